#pragma once
// A report laid out on pages: its sections filled from the rows they repeat
// over, placed in twips on paper of a given size, and painted on any device
// (the preview, a printer, a PDF file).
#include "reports/reportlayout.h"
#include "reports/rowset.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace Report {

struct PlacedItem {
    QString name;          // the control's objectName
    Control::Kind kind = Control::Kind::Label;
    QString text;          // what it shows
    QRectF rect;           // twips, on the page
    bool wraps = false;
    bool isTitle = false;
    bool isGroup = false;  // in a group header: shown bold, apart from the details
};

struct PlacedSection {
    SectionKind kind = SectionKind::Detail;
    double top = 0;     // twips, on the page
    double height = 0;  // twips, after growing
    QList<PlacedItem> items;  // the visible controls

    // The texts of the visible labels and fields, left to right.
    QStringList texts() const;
    void moveTo(double newTop);
};

struct Page {
    QList<PlacedSection> sections;
};

class ReportDocument
{
public:
    // Lays the report out on paper of the given size (twips); the date is
    // the one the label code %d shows.
    ReportDocument(const Layout &layout, const RowSet &rows, const QSizeF &paper, const QDate &printDate);

    const QList<Page> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    const QSizeF &paper() const { return m_paper; }
    // Every placed section in reading order, page after page.
    QList<PlacedSection> sections() const;

    // Paints a page on a device of the given resolution whose origin is the
    // paper's top left corner.
    void paintPage(QPainter &painter, int page, double dpiX, double dpiY) const;
    // All pages on a printer, one sheet each.
    void print(QPrinter &printer) const;
    // All pages on a paged device (a PDF writer) whose page layout is in
    // full-page mode, one sheet each.
    void print(QPagedPaintDevice &device) const;

private:
    PlacedSection place(const Section &section, const RowSet *rows, int row, double top) const;

    Layout m_layout;
    QSizeF m_paper;
    QDate m_printDate;
    QList<Page> m_pages;
};

// The text a field shows for a value: the empty text for Null, dates in the
// system's short form (the time only when it is not midnight).
QString fieldText(const QVariant &value, bool isDate);

// The paper size of a printer in twips.
QSizeF paperTwips(const QPrinter &printer);

}  // namespace Report
