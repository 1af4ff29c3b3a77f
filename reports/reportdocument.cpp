/*
 * Lays a report's sections out on pages and paints them. The ReportDocument constructor walks the
 * top-level rows and their child rows, lets place() fill and measure one section at a time, and
 * starts a new page when the next section would run into the page footer. Page numbers go in after
 * the last page exists, because the total is not known earlier. Positions stay in twips until
 * paintPage() scales the painter to the device, so the same pages serve any resolution.
 */
#include "reportdocument.h"

#include "core/database.h"
#include "platform/runtime.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMap>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <algorithm>

namespace Report {
namespace {

// A twip is a twentieth of a point; 72 points to the inch make 1440.
constexpr double kTwipsPerPoint = 20.0;
constexpr double kTwipsPerInch = 1440.0;

// Measuring and painting both take their flags from here, so that the height worked out for a text
// fits the way it is drawn.
int textFlags(bool wraps)
{
    return Qt::AlignLeft | Qt::AlignTop | (wraps ? Qt::TextWordWrap : Qt::TextSingleLine);
}

// Replaces %d at once, but leaves %p and %P in the text until the pages are counted. A field
// without a row (null rows or row -1) gives the empty text.
QString controlText(const Control &control, const RowSet *rows, int row, const QDate &printDate)
{
    if (control.kind == Control::Kind::Line)
        return QString();
    if (control.kind == Control::Kind::Label) {
        QString text = control.text;
        text.replace(QLatin1String("%d"), Runtime::DateText(printDate));
        return text;
    }
    return rows && row >= 0 ? fieldText(rows->value(row, control.text), control.isDate) : QString();
}

TextStyle styleOf(bool isTitle, bool isGroup)
{
    return isTitle ? TextStyle::Title : isGroup ? TextStyle::Group : TextStyle::Plain;
}

// The metrics are built once, on the first call, and reused for every row; the application object
// must exist by then, as fonts need it.
const QFontMetricsF &metricsOf(TextStyle style)
{
    static const QFontMetricsF plain(reportFont(TextStyle::Plain));
    static const QFontMetricsF group(reportFont(TextStyle::Group));
    static const QFontMetricsF title(reportFont(TextStyle::Title));
    return style == TextStyle::Title ? title : style == TextStyle::Group ? group : plain;
}

// The height a growing control needs for its text.
double neededHeight(const Control &c, const QString &text, TextStyle style)
{
    const QFontMetricsF &metrics = metricsOf(style);
    // Most texts fit on their one line: no wrapping to work out.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= c.width)
        return c.height;
    // The height of 1e9 stands for no limit: only the width makes the text wrap.
    return metrics.boundingRect(QRectF(0, 0, c.width, 1e9), textFlags(true), text).height();
}

// How much each line of controls (by its top) grows to fit its texts.
QMap<int, double> lineGrowth(const Section &section, const QStringList &texts)
{
    const bool isGroup = section.kind == SectionKind::GroupHeader;
    QMap<int, double> growth;
    for (int i = 0; i < section.controls.size(); ++i) {
        const Control &c = section.controls.at(i);
        // Starts each line at 0 or keeps the growth found so far, so a text lower than its control
        // never shrinks the line. Two 285-high controls that need 480 and 640 make their line grow
        // by 355.
        growth.insert(c.top, growth.value(c.top, 0.0));
        if (!c.visible || !c.canGrow || c.width <= 0 || texts.at(i).isEmpty())
            continue;
        growth[c.top] = std::max(growth.value(c.top), neededHeight(c, texts.at(i), styleOf(c.isTitle, isGroup)) - c.height);
    }
    return growth;
}

// The shift of each line: the growth of the lines above it.
double shiftOf(const QMap<int, double> &growth, int top)
{
    // The map runs in order of top, so the loop can stop at the first line that is not above this
    // one. With growths of 355 at 30 and 0 at 315, a control at 315 moves down by 355 and one at
    // 30 stays.
    double shift = 0;
    for (auto it = growth.constBegin(); it != growth.constEnd() && it.key() < top; ++it)
        shift += it.value();
    return shift;
}

double totalGrowth(const QMap<int, double> &growth)
{
    double total = 0;
    for (double g : growth)
        total += g;
    return total;
}

}  // namespace

// The items hold positions on the page, not within the section, so they have to move along with
// the top.
void PlacedSection::moveTo(double newTop)
{
    const double by = newTop - top;
    for (PlacedItem &item : items)
        item.rect.translate(0, by);
    top = newTop;
}

QStringList PlacedSection::texts() const
{
    QList<const PlacedItem *> shown;
    for (const PlacedItem &item : items) {
        if (item.kind != Control::Kind::Line)
            shown.append(&item);
    }
    // Sorts by line, then from left to right. Comparing the tops exactly works because controls of
    // one line get the same shift; controls at the same spot keep their order in the layout.
    std::stable_sort(shown.begin(), shown.end(), [](const PlacedItem *a, const PlacedItem *b) {
        return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
    });
    QStringList texts;
    for (const PlacedItem *item : shown)
        texts.append(item->text);
    return texts;
}

QString fieldText(const QVariant &value, bool isDate)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (isDate) {
        const QDateTime moment = Db::toDateTime(value);
        // A value that does not convert to a date falls through and is shown as its plain text.
        if (moment.isValid())
            return Runtime::DateText(moment);
    }
    return value.toString();
}

QSizeF paperTwips(const QPrinter &printer)
{
    // Takes the whole sheet, printer margins included, because the layout brings its own margin:
    // 595 x 842 points give 11900 x 16840 twips.
    return printer.pageLayout().fullRect(QPageLayout::Point).size() * kTwipsPerPoint;
}

ReportDocument::ReportDocument(const Layout &layout, const RowSet &rows, const QSizeF &paper, const QDate &printDate)
    : m_layout(layout), m_paper(paper), m_printDate(printDate)
{
    const double margin = layout.margin;
    const Section *reportHeader = layout.section(SectionKind::ReportHeader);
    const Section *pageHeader = layout.section(SectionKind::PageHeader);
    const Section *groupHeader = layout.section(SectionKind::GroupHeader);
    const Section *detail = layout.section(SectionKind::Detail);
    const Section *groupFooter = layout.section(SectionKind::GroupFooter);
    const Section *pageFooter = layout.section(SectionKind::PageFooter);
    const Section *reportFooter = layout.section(SectionKind::ReportFooter);
    // The body may reach down to here. On paper 12240 high, with a margin of 1440 and a footer of
    // 390, that is 10410; without a footer it is the bottom margin.
    const double footerTop = paper.height() - margin - (pageFooter ? pageFooter->height : 0);

    double y = 0;
    bool pageHasBody = false;
    // The report header goes on the first page alone, above the page header. Headers do not count
    // as body, so pageHasBody stays false until add() places a section.
    auto startPage = [&] {
        m_pages.append(Page());
        y = margin;
        pageHasBody = false;
        if (m_pages.size() == 1 && reportHeader) {
            m_pages.last().sections.append(place(*reportHeader, nullptr, -1, y));
            y += m_pages.last().sections.last().height;
        }
        if (pageHeader) {
            m_pages.last().sections.append(place(*pageHeader, nullptr, -1, y));
            y += m_pages.last().sections.last().height;
        }
    };
    auto finishPage = [&] {
        if (pageFooter)
            m_pages.last().sections.append(place(*pageFooter, nullptr, -1, footerTop));
    };
    auto add = [&](const Section *section, const RowSet *source, int row) {
        if (!section)
            return;
        // Placed at 0 first, because the height is known only once the texts are measured, and the
        // height decides on which page the section goes.
        PlacedSection placed = place(*section, source, row, 0);
        // A section too tall for the room left still goes on a page without body; a new page would
        // give it no more room, and each one would start another.
        if (pageHasBody && y + placed.height > footerTop) {
            finishPage();
            startPage();
        }
        // Comes after the page check, since startPage() sets y back to the top of the new page.
        placed.moveTo(y);
        y += placed.height;
        m_pages.last().sections.append(std::move(placed));
        pageHasBody = true;
    };

    // Runs before the rows are looked at, so a report without rows still has one page with its
    // headers and footers.
    startPage();
    for (int g = 0; g < rows.count(); ++g) {
        add(groupHeader, &rows, g);
        const RowSet *children = rows.child(g, layout.detailMember);
        if (children && children->count() > 0) {
            for (int d = 0; d < children->count(); ++d)
                add(detail, children, d);
        } else {
            add(detail, nullptr, -1);  // a group without child rows shows one empty detail
        }
        add(groupFooter, &rows, g);
    }
    add(reportFooter, nullptr, -1);
    // add() closes a page only when another follows, so the last one gets its footer here.
    finishPage();

    const QString total = QString::number(m_pages.size());
    for (int p = 0; p < m_pages.size(); ++p) {
        for (PlacedSection &section : m_pages[p].sections) {
            for (PlacedItem &item : section.items) {
                // Only labels are searched: a field whose value happens to hold "%p" is shown as
                // it is. The replacement regards case, which keeps %p (this page) apart from %P
                // (the total).
                if (item.kind == Control::Kind::Label && item.text.contains(QLatin1Char('%'))) {
                    item.text.replace(QLatin1String("%p"), QString::number(p + 1));
                    item.text.replace(QLatin1String("%P"), total);
                }
            }
        }
    }
}

PlacedSection ReportDocument::place(const Section &section, const RowSet *rows, int row, double top) const
{
    QStringList texts;
    // Hidden controls get an entry too, so that texts and controls share one index.
    for (const Control &c : section.controls)
        texts.append(controlText(c, rows, row, m_printDate));
    const QMap<int, double> growth = lineGrowth(section, texts);
    PlacedSection placed;
    placed.kind = section.kind;
    placed.top = top;
    placed.height = section.height + totalGrowth(growth);
    const double margin = m_layout.margin;
    for (int i = 0; i < section.controls.size(); ++i) {
        const Control &c = section.controls.at(i);
        if (!c.visible)
            continue;
        PlacedItem item;
        item.name = c.name;
        item.kind = c.kind;
        item.text = texts.at(i);
        item.wraps = c.canGrow;
        item.isTitle = c.isTitle;
        item.isGroup = section.kind == SectionKind::GroupHeader;
        const double shift = shiftOf(growth, c.top);
        // Growing controls take the whole growth of their line, even when a neighbour caused it;
        // the others keep their height, and the lines below move down for both.
        const double height = c.height + (c.canGrow ? growth.value(c.top) : 0.0);
        item.rect = QRectF(margin + c.left, top + c.top + shift, c.width, height);
        placed.items.append(item);
    }
    return placed;
}

QList<PlacedSection> ReportDocument::sections() const
{
    QList<PlacedSection> all;
    for (const Page &page : m_pages)
        all += page.sections;
    return all;
}

void ReportDocument::paintPage(QPainter &painter, int page, double dpiX, double dpiY) const
{
    if (page < 0 || page >= m_pages.size())
        return;
    painter.save();
    // From here on one unit is a twip: at 96 dpi, 1440 units cover 96 pixels. The fonts are sized
    // in the same unit and scale along.
    painter.scale(dpiX / kTwipsPerInch, dpiY / kTwipsPerInch);
    // The pen's width is in twips as well: 15 is three quarters of a point.
    painter.setPen(QPen(Qt::black, 15));
    for (const PlacedSection &section : m_pages.at(page).sections) {
        for (const PlacedItem &item : section.items) {
            if (item.kind == Control::Kind::Line) {
                painter.drawLine(item.rect.topLeft(), item.rect.topRight());
                continue;
            }
            painter.setFont(reportFont(styleOf(item.isTitle, item.isGroup)));
            painter.drawText(item.rect, textFlags(item.wraps), item.text);
        }
    }
    painter.restore();
}

void ReportDocument::print(QPrinter &printer) const
{
    // Puts the origin at the paper's corner, where paintPage() expects it; otherwise the printer's
    // margins would be added to the report's own.
    printer.setFullPage(true);
    // The cast picks the overload for paged devices; without it this method would call itself.
    print(static_cast<QPagedPaintDevice &>(printer));
}

void ReportDocument::print(QPagedPaintDevice &device) const
{
    QPainter painter(&device);
    for (int p = 0; p < m_pages.size(); ++p) {
        // The painter starts on the first sheet, so a new page is asked for only between pages.
        if (p > 0)
            device.newPage();
        paintPage(painter, p, device.logicalDpiX(), device.logicalDpiY());
    }
}

}  // namespace Report
