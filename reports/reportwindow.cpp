/*
 * Reads a report's rows, lays them out and sends them to a preview, a printer or a PDF file.
 * bindData() fills m_rows, which stays in use until the next bindData(), so printing and exporting
 * do not read the data again. Pages are not kept: each output builds a new ReportDocument from the
 * layout, the rows, a paper size and today's date. m_printer gives the paper for the preview and
 * the PDF, while printReport() sets up a printer of its own. Rows must be bound before an output
 * is made, as showReport() does.
 */
#include "reportwindow.h"

#include "core/guard.h"
#include "platform/busycursor.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/safefile.h"
#include "platform/spooler.h"
#include "reports/dataenvironment.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// QPointer turns null when its window is destroyed, for instance along with its owner, so an entry
// may outlive its window and instance() then fills it again.
QHash<QString, QPointer<ReportWindow>> &windows()
{
    static QHash<QString, QPointer<ReportWindow>> all;
    return all;
}

QString key(const QString &reportName) { return reportName.toLower(); }

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}
}

ReportWindow *ReportWindow::instance(const QString &reportName, QWidget *owner)
{
    // operator[] adds a null entry for a new name, and the reference lets the assignment below
    // fill it in place. The owner counts only when the window is created; a later call with
    // another owner gets the window as it is.
    QPointer<ReportWindow> &window = windows()[key(reportName)];
    if (!window) {
        const Report::Layout layout = Report::layoutOf(reportName);
        // A layout without a name means there is no such report. The entry stays null, and callers
        // have to expect nullptr.
        if (layout.name.isEmpty())
            return nullptr;
        window = new ReportWindow(layout, owner);
    }
    return window;
}

ReportWindow *ReportWindow::find(const QString &reportName) { return windows().value(key(reportName)); }

ReportWindow::ReportWindow(const Report::Layout &layout, QWidget *owner)
    : QDialog(owner), m_layout(layout), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(layout.name);
    setWindowTitle(layout.caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setUpPrinter(*m_printer);

    cmdPrint = toolButton(this, "cmdPrint", QStringLiteral("Print"));
    cmdExport = toolButton(this, "cmdExport", QStringLiteral("Export"));
    cmdZoomIn = toolButton(this, "cmdZoomIn", QStringLiteral("Zoom In"));
    cmdZoomOut = toolButton(this, "cmdZoomOut", QStringLiteral("Zoom Out"));
    lblPages = new QLabel(this);
    lblPages->setObjectName(QStringLiteral("lblPages"));

    preview = new QPrintPreviewWidget(m_printer.get(), this);
    preview->setObjectName(QStringLiteral("preview"));
    // The preview asks for its pages through this signal. The document is built anew on each
    // request, so it shows the rows and paper of that moment.
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *target) { guarded([&] { document().print(*target); }); });
    connect(preview, &QPrintPreviewWidget::previewChanged, this, &ReportWindow::updatePageLabel);

    connect(cmdPrint, &QToolButton::clicked, this, [this] { guarded([this] { printReport(); }); });
    connect(cmdExport, &QToolButton::clicked, this, [this] { guarded([this] { cmdExport_Click(); }); });
    connect(cmdZoomIn, &QToolButton::clicked, preview, [this] { preview->zoomIn(); });
    connect(cmdZoomOut, &QToolButton::clicked, preview, [this] { preview->zoomOut(); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(cmdPrint);
    bar->addWidget(cmdExport);
    bar->addWidget(cmdZoomIn);
    bar->addWidget(cmdZoomOut);
    bar->addStretch();
    bar->addWidget(lblPages);
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(4, 4, 4, 4);
    layoutBox->addLayout(bar);
    layoutBox->addWidget(preview, 1);
    resize(900, 700);
}

ReportWindow::~ReportWindow() = default;

// Reads the spooler's settings on each call, so a change made since the last call takes effect.
// The printer's name goes first, because the paper measured further down belongs to the chosen
// printer. A name that is not among the available printers leaves the printer as it was.
void ReportWindow::setUpPrinter(QPrinter &printer) const
{
    const Spooler::PrinterSettings settings = Spooler::currentSettings();
    if (!settings.name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(settings.name))
        printer.setPrinterName(settings.name);
    printer.setFullPage(true);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (settings.orientation == Spooler::kLandscape) {
        orientation = QPageLayout::Landscape;
    } else if (settings.orientation == 0) {
        // Without a printer's setting the report takes the paper's side it fits on.
        printer.setPageOrientation(QPageLayout::Portrait);
        // Measured in portrait, set just above, so that an orientation left from an earlier call
        // does not count. With paper 12240 twips wide, a report of 10000 with margins of 1440
        // needs 12880 and turns to landscape; one that needs exactly 12240 stays portrait.
        if (m_layout.reportWidth + 2 * m_layout.margin > Report::paperTwips(printer).width())
            orientation = QPageLayout::Landscape;
    }
    printer.setPageOrientation(orientation);
    // A duplex value other than these three leaves the printer's own setting.
    if (settings.duplex == Spooler::kSimplex)
        printer.setDuplex(QPrinter::DuplexNone);
    else if (settings.duplex == Spooler::kDuplexVertical)
        printer.setDuplex(QPrinter::DuplexLongSide);
    else if (settings.duplex == Spooler::kDuplexHorizontal)
        printer.setDuplex(QPrinter::DuplexShortSide);
}

// The rows come first, since updatePreview() makes the preview ask for pages drawn from them. When
// reading raises an error, the earlier rows and pages stay.
void ReportWindow::bindData()
{
    m_rows = DataEnvironment1::instance().rows(m_layout.dataMember);
    setUpPrinter(*m_printer);
    preview->updatePreview();
}

void ReportWindow::showReport(bool modal)
{
    {
        // The block ends the busy cursor before exec(), which returns only when the window closes.
        const BusyCursor busy;
        bindData();
    }
    if (modal) {
        // Set on each showing, because the same window may have been shown the other way before.
        setWindowModality(Qt::ApplicationModal);
        exec();
    } else {
        setWindowModality(Qt::NonModal);
        show();
        raise();
        activateWindow();
    }
}

Report::ReportDocument ReportWindow::document() const
{
    return Report::ReportDocument(m_layout, m_rows, Report::paperTwips(*m_printer), Clock::today());
}

bool ReportWindow::exportPdf(const QString &path)
{
    // Made whole in memory, then written as one file: a write that fails
    // leaves no part of a PDF, and a file it was to replace stays.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    {
        // The writer ends with this block, before the buffer's content is read for the file.
        QPdfWriter pdf(&content);
        QPageLayout layout = m_printer->pageLayout();
        // Full page puts the origin at the paper's corner, as setFullPage() does for the printer,
        // so both outputs share the same coordinates.
        layout.setMode(QPageLayout::FullPageMode);
        pdf.setPageLayout(layout);
        pdf.setTitle(m_layout.caption);
        pdf.setCreator(QStringLiteral("Parchmoria"));
        Report::ReportDocument(m_layout, m_rows, Report::paperTwips(*m_printer), Clock::today()).print(pdf);
    }
    return SafeFile::write(path, content.data(), nullptr, SafeFile::MissingFolder::Fail);
}

// Works on a separate printer, so choices made in the dialog do not change the preview or a later
// export. The paper is measured after the dialog, so the pages fit the paper picked there and may
// break differently from the preview.
void ReportWindow::printReport()
{
    QPrinter target(QPrinter::HighResolution);
    setUpPrinter(target);
    target.setDocName(m_layout.caption);
    if (!Dialogs::pickPrinter(&target, this))
        return;
    Report::ReportDocument(m_layout, m_rows, Report::paperTwips(target), Clock::today()).print(target);
}

void ReportWindow::cmdExport_Click()
{
    Dialogs::SaveRequest request;
    request.owner = this;
    request.title = QStringLiteral("Export");
    request.filters = {QStringLiteral("PDF files (*.pdf)")};
    request.defaultExtension = QStringLiteral("pdf");
    const QString path = Dialogs::pickSaveFile(request);
    if (path.isEmpty())
        return;
    // The second button, No, is the default, so pressing Enter at once keeps the existing file.
    if (QFileInfo::exists(path) &&
        MsgBox(path + QStringLiteral(" already exists.\rDo you want to replace it?"),
               vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("Export"), this) != vbYes)
        return;
    if (!exportPdf(path))
        MsgBox(QStringLiteral("The report could not be written to ") + path, vbOKOnly | vbExclamation,
               QStringLiteral("Export"), this);
}

void ReportWindow::updatePageLabel()
{
    lblPages->setText(QStringLiteral("Pages: %1").arg(preview->pageCount()));
}
