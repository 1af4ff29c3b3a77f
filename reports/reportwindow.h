#pragma once
// The window of a report: its pages in a preview, with printing on the
// current printer and export to a PDF file. One window per report for the
// whole process, created when the report is first shown.
#include "reports/reportdocument.h"
#include "reports/reportlayout.h"
#include "reports/rowset.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolButton;

class ReportWindow : public QDialog
{
    Q_OBJECT

public:
    // The report's window, created on first use (owned by owner, when given).
    static ReportWindow *instance(const QString &reportName, QWidget *owner = nullptr);
    // The report's window when it exists, else nullptr.
    static ReportWindow *find(const QString &reportName);
    ~ReportWindow() override;

    // Reads the rows of the report's data member from the data environment
    // now; the register's errors raise to the caller.
    void bindData();
    // Binds the data and shows the window: modal waits until it closes.
    void showReport(bool modal);

    const Report::Layout &layout() const { return m_layout; }
    const RowSet &rows() const { return m_rows; }
    // The report laid out on the paper it prints on.
    Report::ReportDocument document() const;
    // The printer the report prints on, set up as the current printer's
    // settings say (orientation, duplex).
    QPrinter *printer() const { return m_printer.get(); }

    // Writes the report's pages to a PDF file; false when it cannot.
    bool exportPdf(const QString &path);
    // Prints on the current printer after the printer dialog's OK.
    void printReport();

private:
    ReportWindow(const Report::Layout &layout, QWidget *owner);
    void setUpPrinter(QPrinter &printer) const;
    void cmdExport_Click();
    void updatePageLabel();

    Report::Layout m_layout;
    RowSet m_rows;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *preview;
    QToolButton *cmdPrint;
    QToolButton *cmdExport;
    QToolButton *cmdZoomIn;
    QToolButton *cmdZoomOut;
    QLabel *lblPages;
};
