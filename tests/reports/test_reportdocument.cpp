/*
 * Checks how report layouts and rows become placed pages. Rows are built by hand, a layout is
 * fetched by its report name, and ReportDocument puts the two together into pages of sections
 * holding items with positions. Two tests look at those positions, one checks the layouts
 * themselves against real font widths without building a document, and one checks which items are
 * marked as group text. The last two go through all the names in reportNames, so a report added
 * there is tested too.
 */
#include "support/testmain.h"

#include "reports/reportdocument.h"

#include "platform/runtime.h"

#include <QFontMetricsF>
#include <QTest>

using Report::PlacedSection;
using Report::SectionKind;

namespace {
// A group row with the given fields and, under member, detail rows of one field.
RowSet groups(const QStringList &fields, const QList<QVariantList> &groupValues, const QString &member,
              const QString &detailField, int detailsPerGroup)
{
    RowSet rows(fields);
    // The child set pushed for each row below belongs to this one name, so each row must get
    // exactly one, even when it holds no details.
    rows.addChildName(member);
    for (const QVariantList &values : groupValues) {
        RowSet::Row row;
        row.values = values;
        RowSet details({detailField});
        for (int d = 0; d < detailsPerGroup; ++d)
            details.append({{QStringLiteral("item %1").arg(d + 1)}, {}});
        row.children.push_back(details);
        rows.append(row);
    }
    return rows;
}

// Searches in page order, so a section kind that repeats gives its earliest placement. The result
// is null if there is none, and may be used only while the document lives.
const PlacedSection *first(const Report::ReportDocument &document, SectionKind kind)
{
    for (const Report::Page &page : document.pages())
        for (const PlacedSection &section : page.sections)
            if (section.kind == kind)
                return &section;
    return nullptr;
}

// Null means that no item of that name was placed, which is also how a test sees that a hidden
// control was left out.
const Report::PlacedItem *item(const PlacedSection &section, const QString &name)
{
    for (const Report::PlacedItem &i : section.items)
        if (i.name == name)
            return &i;
    return nullptr;
}

// Sizes are in twentieths of a point, 1440 to the inch: 297 mm / 25.4 * 1440 is about 16838, and
// 210 mm gives 11906.
const QSizeF kLandscapeA4(16838, 11906);
const QSizeF kPortraitA4(11906, 16838);
}

class ReportDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void grownFieldPushesLowerLinesAndSections()
    {
        // Long enough to need a second line in its column; a short name would leave each position
        // as designed and show nothing.
        const QString longName = QStringLiteral("Hieronymus Bartholomew Maximilian von Unterschleißheim-Oberwiesenfeld");
        const RowSet rows = groups({QStringLiteral("ContactID"), QStringLiteral("FullName"), QStringLiteral("Address")},
                                   {{1, longName, QStringLiteral("1 Main St")}}, QStringLiteral("AddressBook"),
                                   QStringLiteral("PhoneName"), 1);
        const Report::ReportDocument document(Report::layoutOf(QStringLiteral("AddressBooks")), rows, kPortraitA4,
                                              QDate(2024, 5, 1));
        const PlacedSection *header = first(document, SectionKind::GroupHeader);
        const PlacedSection *detail = first(document, SectionKind::Detail);
        QVERIFY(header && detail);
        const Report::PlacedItem *name = item(*header, QStringLiteral("FullName"));
        const Report::PlacedItem *address = item(*header, QStringLiteral("Address"));
        QVERIFY(name && address);
        QVERIFY(!item(*header, QStringLiteral("ContactID")));  // hidden
        QVERIFY(name->rect.height() > 285);                     // grew to a second line
        // The growth must be passed on step by step: the address starts below the taller name, the
        // header reaches down to the end of the address, and the detail starts below the header. A
        // break at any step would print text over text.
        QVERIFY(address->rect.top() >= name->rect.bottom());
        QVERIFY(detail->top >= header->top + header->height);
        QVERIFY(header->top + header->height >= address->rect.bottom());
    }

    void pagesHoldHeadersFootersAndBodyApart()
    {
        QList<QVariantList> many;
        // 40 groups of 3 details make 120 detail rows, enough for more than two pages, so there is
        // at least one page between the first and the last.
        for (int g = 0; g < 40; ++g)
            many.append({QStringLiteral("Category %1").arg(g), g});
        const RowSet rows = groups({QStringLiteral("DokKategorija"), QStringLiteral("KategID")}, many,
                                   QStringLiteral("This_Month"), QStringLiteral("DokAntraste"), 3);
        const Report::ReportDocument document(Report::layoutOf(QStringLiteral("rptThisMonth")), rows, kLandscapeA4,
                                              QDate(2024, 5, 1));
        QVERIFY(document.pageCount() > 2);
        int details = 0;
        for (const Report::Page &page : document.pages()) {
            QCOMPARE(page.sections.first().kind, SectionKind::PageHeader);
            QCOMPARE(page.sections.last().kind, SectionKind::PageFooter);
            const PlacedSection &footer = page.sections.last();
            // The footer is tied to the paper, not to the text above it: its lower edge lies at
            // 11906 - 1440 = 10466 on each page, however full the page is.
            QCOMPARE(footer.top + footer.height, kLandscapeA4.height() - 1440);
            // Holds the lower edge of the section before, starting with the page header. Each body
            // section must begin at or below it and end above the footer.
            double y = page.sections.first().top + page.sections.first().height;
            // Leaves out the first and last sections, which are the page header and footer checked
            // above.
            for (int s = 1; s + 1 < page.sections.size(); ++s) {
                const PlacedSection &body = page.sections.at(s);
                QVERIFY(body.top >= y);  // no overlap
                y = body.top + body.height;
                QVERIFY(y <= footer.top);
                // The comparison adds 1 for a detail and 0 for anything else. Counted over all
                // pages, a row lost or repeated at a page break would change the total of 120.
                details += body.kind == SectionKind::Detail;
            }
        }
        QCOMPARE(details, 120);

        // The report header comes once, on the first page, above the page header.
        const Report::ReportDocument categories(Report::layoutOf(QStringLiteral("DataReport1")),
                                                groups({QStringLiteral("DokKategorija")}, many,
                                                       QStringLiteral("SubCategories"),
                                                       QStringLiteral("DokSubKategorija"), 3),
                                                kLandscapeA4, QDate(2024, 5, 1));
        QVERIFY(categories.pageCount() > 1);
        QCOMPARE(categories.pages().at(0).sections.at(0).kind, SectionKind::ReportHeader);
        QCOMPARE(categories.pages().at(0).sections.at(0).texts(), QStringList{QStringLiteral("CATEGORIES")});
        QCOMPARE(categories.pages().at(0).sections.at(1).kind, SectionKind::PageHeader);
        for (int p = 1; p < categories.pageCount(); ++p)
            QCOMPARE(categories.pages().at(p).sections.at(0).kind, SectionKind::PageHeader);
    }

    // Dates with their time and the longest index fit their columns in the
    // report font; columns on a line never run into each other.
    void columnsHoldTheirValues()
    {
        // Measured in the report's own plain font, so a change of font or size that makes the
        // values too wide for their columns fails here.
        const QFontMetricsF metrics(Report::reportFont(Report::TextStyle::Plain));
        const double dateWidth =
            metrics.horizontalAdvance(Runtime::DateText(QDateTime(QDate(2001, 10, 31), QTime(14, 30))));
        const double indexWidth = metrics.horizontalAdvance(QStringLiteral("GR-20261219/1000"));
        for (const QString &name : Report::reportNames()) {
            const Report::Layout layout = Report::layoutOf(name);
            // Collected over all sections of one report, for the check of the headings after the
            // loop.
            QList<int> fieldLefts;
            for (const Report::Section &section : layout.sections) {
                // Controls with the same top form one line. The map holds pointers into layout,
                // which stays unchanged until the end of this round.
                QMap<int, QList<const Report::Control *>> lines;
                for (const Report::Control &c : section.controls) {
                    // Hidden controls print nothing, and titles and ruled lines may span the
                    // columns, so none of them takes part in the width and overlap checks.
                    if (!c.visible || c.isTitle || c.kind == Report::Control::Kind::Line)
                        continue;
                    lines[c.top].append(&c);
                    if (c.kind == Report::Control::Kind::Field)
                        fieldLefts.append(c.left);
                    const QString where = name + QLatin1Char(' ') + c.name;
                    if (c.isDate)
                        QVERIFY2(c.width >= dateWidth, qPrintable(where));
                    if (c.text == QLatin1String("DokRegistracIndeksas"))
                        QVERIFY2(c.width >= indexWidth, qPrintable(where));
                    QVERIFY2(c.left + c.width <= layout.reportWidth, qPrintable(where));
                }
                // Each pair comes up in both orders, and the test on left picks the one with the
                // left-hand control first. A control at 100 that is 500 wide needs its neighbour
                // at 600 or further right. Two controls with the same left pass the condition both
                // ways and fail unless they have no width.
                for (const auto &line : lines) {
                    for (const Report::Control *a : line)
                        for (const Report::Control *b : line)
                            if (a != b && a->left <= b->left)
                                QVERIFY2(a->left + a->width <= b->left, qPrintable(name + QLatin1Char(' ') + a->name));
                }
            }
            // The list by category heads its columns: each heading stays over its column.
            if (name == QLatin1String("DataReport4")) {
                // The match is exact: moving a column in the layout without moving its heading,
                // even by one unit, fails here.
                for (const Report::Control &c : layout.section(SectionKind::PageHeader)->controls)
                    if (!c.isTitle)
                        QVERIFY2(fieldLefts.contains(c.left), qPrintable(c.text));
            }
        }
    }

    // Group rows are set apart: bold, details plain, in every grouped report.
    void groupRowsAreBold()
    {
        for (const QString &name : Report::reportNames()) {
            const Report::Layout layout = Report::layoutOf(name);
            const Report::Section *group = layout.section(SectionKind::GroupHeader);
            // Stops before the pointer is used. It also means that each name in reportNames must
            // have a group header.
            QVERIFY2(group, qPrintable(name));
            // The row is made to fit whatever layout comes up: its fields are the texts of the
            // group controls and its child name is the layout's own detail member. The texts of
            // fixed labels become fields too, which does no harm.
            QStringList groupFields;
            for (const Report::Control &c : group->controls)
                groupFields.append(c.text);
            RowSet rows(groupFields);
            rows.addChildName(layout.detailMember);
            RowSet::Row row;
            for (int i = 0; i < groupFields.size(); ++i)
                row.values.append(QStringLiteral("value"));
            RowSet details({QStringLiteral("any")});
            details.append({{QStringLiteral("x")}, {}});
            row.children.push_back(details);
            rows.append(row);
            const Report::ReportDocument document(layout, rows, kLandscapeA4, QDate(2024, 5, 1));
            const PlacedSection *header = first(document, SectionKind::GroupHeader);
            const PlacedSection *detail = first(document, SectionKind::Detail);
            QVERIFY(header && detail);
            // Ruled lines carry no text, so they are excused from the group mark.
            for (const Report::PlacedItem &i : header->items)
                QVERIFY2(i.kind == Report::Control::Kind::Line || i.isGroup, qPrintable(name + QLatin1Char(' ') + i.name));
            for (const Report::PlacedItem &i : detail->items)
                QVERIFY(!i.isGroup);
        }
        // The items only carry a mark; the weight comes from the font chosen for the style. Both
        // parts are needed for a group row to stand out.
        QVERIFY(Report::reportFont(Report::TextStyle::Group).bold());
        QVERIFY(!Report::reportFont(Report::TextStyle::Plain).bold());
    }
};

PM_TEST(ReportDocumentTest)
#include "test_reportdocument.moc"
