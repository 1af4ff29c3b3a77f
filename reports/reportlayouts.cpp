/*
 * Builds the layouts of the program's reports from short tables of fields and labels. layoutOf()
 * runs the maker functions until one gives the wanted name; a maker starts its layout with make()
 * and fills it through section(), which works out lines, names and widths. fitColumns() then moves
 * columns whose values would be cut, so the positions handed out can differ from those in the
 * tables. All measures are twips, and each call builds its layout anew.
 */
#include "reportlayout.h"

#include "platform/runtime.h"

#include <QFontMetricsF>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Report {

QFont reportFont(TextStyle style)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // The pixel size holds twips: 8 points give 160 and 14 points give 280, which the painter's
    // scaling brings back to the point size on the device.
    font.setPixelSize(int((style == TextStyle::Title ? 14 : 8) * 20));
    font.setBold(style != TextStyle::Plain);
    return font;
}

namespace {

// kTopGap is left above a section's first line and below its last, kColumnGap between neighbouring
// columns, and kRuleGap is the room a rule adds to its section.
constexpr int kLineHeight = 285;
constexpr int kTitleHeight = 480;
constexpr int kTopGap = 30;
constexpr int kColumnGap = 60;
constexpr int kRuleGap = 45;

// Bits that can be combined, as in Label | NextLine. An item with neither Label nor Title is a
// data field.
enum Flags { Plain = 0, Hidden = 1, Grows = 2, Label = 4, Title = 8, NextLine = 16 };

struct Item {
    const char *text;  // a field, or a label's caption
    int left;
    int flags;
};

// Date fields are known by their names. One that is missing here is shown as plain text and gets
// no room reserved by neededWidth().
bool isDateField(const QString &field)
{
    static const QSet<QString> dates = {QStringLiteral("DokRegistracData"), QStringLiteral("TicklerDate"),
                                        QStringLiteral("DokGavSiuntData")};
    return dates.contains(field);
}

// The visible controls of a section that sit in columns, by line (top).
QMap<int, QList<Control *>> columnLines(Section &s)
{
    // The pointers lead into s.controls, so they hold only as long as no control is added or
    // removed.
    QMap<int, QList<Control *>> lines;
    for (Control &c : s.controls) {
        if (c.visible && !c.isTitle && c.kind != Control::Kind::Line)
            lines[c.top].append(&c);
    }
    return lines;
}

// Each control in a column is as wide as the room up to the next one on its
// line, or up to the report's right edge.
void setWidths(Section &s, int reportWidth)
{
    for (const QList<Control *> &line : columnLines(s)) {
        for (Control *c : line) {
            int right = reportWidth;
            for (const Control *other : line) {
                // Only controls further to the right set a limit, in whatever order the line lists
                // them. With neighbours at 567 and 5669, the first is 5669 - 60 - 567 = 5042 wide.
                if (other->left > c->left)
                    right = std::min(right, other->left - kColumnGap);
            }
            c->width = std::max(0, right - c->left);
        }
    }
}

// The width a field's values need at least in the report font: a date with
// its time, the longest registration index the program makes (a three-letter
// mnemonic, separators, an eight-digit date and a four-digit day counter).
int neededWidth(const Control &c)
{
    // A label needs 0 and so never sets off a shift. Fields other than dates and the registration
    // index also come out as 0, which lets their columns give up room.
    if (c.kind != Control::Kind::Field)
        return 0;
    const QFontMetricsF metrics(reportFont(TextStyle::Plain));
    double widest = 0;
    if (c.isDate)
        widest = Runtime::WidestDateText(metrics, true);
    else if (c.text == QLatin1String("DokRegistracIndeksas"))
        widest = metrics.horizontalAdvance(QStringLiteral("WWW-20001228/8888"));
    // Rounded up, so that a fraction of a twip does not cut the last character.
    return int(std::ceil(widest));
}

// Widens the columns whose values would be cut: the room comes from the
// widest column after it on its line, and every control of the report in
// between (headings too) moves right with it, so that columns stay in line.
void fitColumns(Layout &layout)
{
    // The sections whose lines make the columns; the page footer and the
    // report's own header and footer keep their places.
    const auto inColumns = [](const Section &s) {
        return s.kind == SectionKind::PageHeader || s.kind == SectionKind::GroupHeader || s.kind == SectionKind::Detail
               || s.kind == SectionKind::GroupFooter;
    };
    // Moves controls by their position, whatever their section, so a heading at the same left as
    // its field goes with it. The range takes in upTo, since the donor gives its room by starting
    // further right. The widths follow from the new positions and are set again for each section.
    auto shiftBetween = [&layout, &inColumns](int after, int upTo, int by) {
        for (Section &s : layout.sections) {
            if (!inColumns(s))
                continue;
            for (Control &c : s.controls) {
                if (!c.isTitle && c.kind != Control::Kind::Line && c.left > after && c.left <= upTo)
                    c.left += by;
            }
            setWidths(s, layout.reportWidth);
        }
    };
    for (int s = 0; s < layout.sections.size(); ++s) {
        if (!inColumns(layout.sections[s]))
            continue;
        bool moved = true;
        // A few rounds settle any report; the bound keeps a layout whose
        // sections pull against each other from looping.
        for (int round = 0; moved && round < 32; ++round) {
            moved = false;
            for (const QList<Control *> &line : columnLines(layout.sections[s])) {
                for (const Control *c : line) {
                    const int shortfall = neededWidth(*c) - c->width;
                    if (shortfall <= 0)
                        continue;
                    // The donor is the column to the right with the most width beyond its own
                    // need; of equals, the first listed.
                    const Control *donor = nullptr;
                    for (const Control *other : line) {
                        if (other->left > c->left && (!donor || other->width - neededWidth(*other)
                                                                    > donor->width - neededWidth(*donor)))
                            donor = other;
                    }
                    // Without one column that can spare the whole shortfall, this column stays as
                    // it is; room is not gathered from several.
                    if (!donor || donor->width - neededWidth(*donor) < shortfall)
                        continue;
                    // If the index column of DataReport4 (left 4535, width 1641) needs 1700, the
                    // shortfall is 59. The columns at 6236 and 7937 move to 6295 and 7996, which
                    // makes it 6295 - 60 - 4535 = 1700 wide; the last column pays, as its right
                    // edge is fixed.
                    shiftBetween(c->left, donor->left, shortfall);
                    moved = true;
                    // The shift changed positions and widths, so the lines are collected and
                    // checked again from the first.
                    break;
                }
                if (moved)
                    break;
            }
        }
    }
}

// A section of lines of controls. A control is as wide as the room up to the
// next one on its line, or up to the report's right edge; hidden fields take
// no room. A rule can go under the lines or over them.
Section section(SectionKind kind, int reportWidth, std::initializer_list<Item> items, bool ruleUnder = false,
                bool ruleOver = false)
{
    Section s;
    s.kind = kind;
    // A rule over the lines pushes the first one down, from 30 to 75.
    int top = kTopGap + (ruleOver ? kRuleGap : 0);
    int lineHeight = 0;
    QSet<QString> names;
    int labels = 0;
    for (const Item &item : items) {
        if (item.flags & NextLine) {
            // A new line starts right below the tallest control of the one before: after a title
            // at 30, which is 480 high, the headings stand at 510.
            top += lineHeight;
            lineHeight = 0;
        }
        Control c;
        c.text = QString::fromUtf8(item.text);
        c.kind = (item.flags & (Label | Title)) ? Control::Kind::Label : Control::Kind::Field;
        if (c.kind == Control::Kind::Label) {
            c.name = QStringLiteral("Label%1").arg(++labels);
        } else {
            c.name = c.text;
            // Keeps names unique within the section: a second FullName becomes FullName2, while
            // its text still names the field to read.
            for (int n = 2; names.contains(c.name); ++n)
                c.name = c.text + QString::number(n);
        }
        names.insert(c.name);
        c.left = item.left;
        c.top = top;
        c.height = (item.flags & Title) ? kTitleHeight : kLineHeight;
        c.visible = !(item.flags & Hidden);
        c.canGrow = item.flags & Grows;
        c.isTitle = item.flags & Title;
        c.isDate = c.kind == Control::Kind::Field && isDateField(c.text);
        // setWidths() passes over titles, so a title gets its width here, up to the right edge.
        if (c.isTitle)
            c.width = reportWidth - c.left;
        lineHeight = std::max(lineHeight, c.height);
        s.controls.append(c);
    }
    setWidths(s, reportWidth);
    s.height = top + lineHeight + kTopGap;
    auto rule = [&](int y) {
        Control c;
        c.kind = Control::Kind::Line;
        // The number counts all controls of the section, not just the rules: after six labels the
        // rule is Line7.
        c.name = QStringLiteral("Line%1").arg(int(s.controls.size()) + 1);
        c.top = y;
        c.width = reportWidth;
        s.controls.append(c);
    };
    if (ruleOver)
        rule(kTopGap / 2);
    // The rule lies where the section ended, and the section then grows by the gap: with one line
    // that is 345, then 390. As the rule's top is below the lines, ReportDocument moves it down
    // when they grow.
    if (ruleUnder) {
        rule(s.height);
        s.height += kRuleGap;
    }
    return s;
}

Section ruleOnly(SectionKind kind, int reportWidth)
{
    Section s;
    s.kind = kind;
    // The rule lies in the middle, with 30 above it and 30 below.
    s.height = 2 * kTopGap;
    Control c;
    c.kind = Control::Kind::Line;
    c.name = QStringLiteral("Line1");
    c.top = kTopGap;
    c.width = reportWidth;
    s.controls.append(c);
    return s;
}

// Leaves the sections to the caller and the margin at its default.
Layout make(const char *name, const char *caption, const char *member, const char *detail, int width)
{
    Layout layout;
    layout.name = QString::fromLatin1(name);
    layout.caption = QString::fromUtf8(caption);
    layout.dataMember = QString::fromLatin1(member);
    layout.detailMember = QString::fromLatin1(detail);
    layout.reportWidth = width;
    return layout;
}

using K = SectionKind;

// None of its fields has a needed width, so fitColumns() leaves these positions as they are
// written.
Layout categories()
{
    const int w = 11940;
    Layout l = make("DataReport1", "Categories", "Categories", "SubCategories", w);
    l.sections = {
        section(K::ReportHeader, w, {{"CATEGORIES", 0, Title}}),
        section(K::PageHeader, w,
                {{"Mnem", 1950, Label},
                 {"Location of files", 2490, Label},
                 {"WORD Template", 4440, Label},
                 {"EXCEL Template", 7425, Label},
                 {"POWERPOINT Template", 9675, Label}},
                true),
        section(K::GroupHeader, w,
                {{"KategID", 0, Hidden},
                 {"DokKategorija", 45, Grows},
                 {"Mnemonic", 2025, Plain},
                 {"DokKategDaug", 2520, Grows},
                 {"DokTemplates", 4440, Grows},
                 {"DokTemplatesExel", 7425, Grows},
                 {"DokTemplatesPowPoint", 9675, Grows}},
                true),
        section(K::Detail, w,
                {{"SubKategID", 0, Hidden},
                 {"DokSubKategorija", 315, Plain},
                 {"SubDokTemplates", 4440, Grows},
                 {"SubDokTemplatesExel", 7425, Grows},
                 {"SubDokTemplatesPowPoint", 9675, Grows}}),
    };
    return l;
}

Layout phoneList()
{
    // The hidden ids at 0 take no room from the fields that share their place; FullName reaches up
    // to 3969 - 60 = 3909.
    const int w = 6750;
    Layout l = make("PhoneList", "Telephone List", "Contacts", "Phones", w);
    l.sections = {
        section(K::ReportHeader, w, {{"Telephone List", 0, Title}}),
        section(K::GroupHeader, w, {{"ContactID", 0, Hidden}, {"FullName", 0, Grows}, {"CompanyName", 3969, Grows}}),
        section(K::Detail, w, {{"PhoneID", 0, Hidden}, {"PhoneName", 100, Plain}, {"PhoneNumber", 1701, Plain}}),
    };
    return l;
}

// When the date or the index needs more room, DokKategorija gives it. The second FullName of the
// group header, at 5669, lies in the range moved and shifts too.
Layout byContacts()
{
    const int w = 8970;
    Layout l = make("DataReport2", "List by Contacts", "DocByCor_Grouping", "DocByCor", w);
    l.sections = {
        section(K::PageHeader, w, {{"List of Documents by Contacts", 0, Title}}),
        section(K::GroupHeader, w, {{"ContactID", 0, Hidden}, {"FullName", 567, Grows}, {"FullName", 5669, Plain}}),
        section(K::Detail, w,
                {{"DokAntraste", 567, Grows},
                 {"RastasID", 0, Hidden},
                 {"DokRegistracData", 3402, Plain},
                 {"DokRegistracIndeksas", 5102, Plain},
                 {"DokKategorija", 6803, Plain}}),
    };
    return l;
}

// The headings have the same lefts as the detail fields under them. Change both together, because
// fitColumns() moves them by position and would otherwise leave them out of line.
Layout byCategory()
{
    const int w = 11087;
    Layout l = make("DataReport4", "List of Documents by Category", "Command2_Grouping", "Command2", w);
    l.sections = {
        section(K::PageHeader, w,
                {{"List of Documents by Category", 0, Title},
                 {"Doc. Description", 567, Label | NextLine},
                 {"Reg. Index", 4535, Label},
                 {"Reg. Date", 6236, Label},
                 {"Sender/Receiver", 7937, Label}}),
        section(K::GroupHeader, w, {{"KategID", 0, Hidden}, {"DokKategorija", 0, Grows}}),
        section(K::Detail, w,
                {{"DokAntraste", 567, Grows},
                 {"DokRegistracIndeksas", 4535, Plain},
                 {"DokRegistracData", 6236, Plain},
                 {"ContactID", 0, Hidden},
                 {"FullName", 7937, Grows}}),
    };
    return l;
}

Layout reminder()
{
    // TicklerDate has 2268 - 60 - 567 = 1641 to start with; any more comes from TicklerText, which
    // can wrap.
    const int w = 8610;
    Layout l = make("DataReport5", "Reminder", "Tickler_Grouping", "Tickler", w);
    l.sections = {
        section(K::PageHeader, w, {{"Reminder", 0, Title}}),
        section(K::GroupHeader, w, {{"RastasID", 0, Hidden}, {"DokAntraste", 0, Grows}}),
        section(K::Detail, w, {{"TicklerDate", 567, Plain}, {"TicklerText", 2268, Grows}}),
    };
    return l;
}

// The group header has two lines, names at 30 and the address at 315; a name that wraps pushes the
// address down. The group footer draws a rule after each contact's phones.
Layout addressBook()
{
    const int w = 6960;
    Layout l = make("AddressBooks", "Addresses", "AddressBook_Grouping", "AddressBook", w);
    l.sections = {
        section(K::ReportHeader, w, {{"Address Book", 0, Title}}),
        section(K::GroupHeader, w,
                {{"ContactID", 0, Hidden},
                 {"FullName", 0, Grows},
                 {"CompanyName", 3402, Grows},
                 {"Address", 0, NextLine},
                 {"City", 1701, Plain},
                 {"StateOrProvince", 3402, Plain},
                 {"Country", 5102, Plain}}),
        section(K::Detail, w, {{"PhoneName", 0, Grows}, {"PhoneNumber", 3969, Plain}}),
        ruleOnly(K::GroupFooter, w),
    };
    return l;
}

Layout phones()
{
    // Its width is the telephone list's, a report of the same columns.
    const int w = 6750;
    Layout l = make("DataReport3", "Phones", "Command1_Grouping", "Command1", w);
    l.sections = {
        section(K::ReportHeader, w, {{"Phones", 0, Title}}),
        section(K::GroupHeader, w, {{"ContactID", 0, Hidden}, {"FullName", 0, Plain}}),
        section(K::Detail, w, {{"PhoneName", 0, Grows}, {"PhoneNumber", 2300, Grows}}),
    };
    return l;
}

// The one layout with a page footer; its 390 twips are taken from the body of each page. The date
// column starts with only 1134 - 60 - 100 = 974, and when it needs more, DokAntraste gives the
// room first, having the most to spare (3276).
Layout thisMonth()
{
    const int w = 10860;
    Layout l = make("rptThisMonth", "This Month", "This_Month_Grouping", "This_Month", w);
    l.sections = {
        section(K::PageHeader, w, {{"List Of documents By Categories", 0, Title}}),
        section(K::GroupHeader, w, {{"DokKategorija", 0, Grows}, {"KategID", 0, Hidden}}),
        section(K::Detail, w,
                {{"DokRegistracData", 100, Plain},
                 {"DokRegistracIndeksas", 1134, Grows},
                 {"DokAntraste", 2900, Plain},
                 {"FullName", 6236, Grows},
                 {"DokKategorija", 8504, Grows},
                 {"RastasID", 0, Hidden}}),
        section(K::PageFooter, w,
                {{"Printed:", 0, Label},
                 {"%d", 900, Label},
                 {"page", 2500, Label},
                 {"%p", 3200, Label},
                 {"of", 4000, Label},
                 {"%P", 4400, Label}},
                false, true),
    };
    return l;
}

}  // namespace

// Gives the first section of the kind. The pointer leads into this layout and must not be used
// after the layout is gone or its sections change.
const Section *Layout::section(SectionKind kind) const
{
    for (const Section &s : sections) {
        if (s.kind == kind)
            return &s;
    }
    return nullptr;
}

// Kept by hand beside the list of makers in layoutOf(): a new report needs its name here and its
// maker there.
QStringList reportNames()
{
    return {QStringLiteral("DataReport1"), QStringLiteral("PhoneList"),    QStringLiteral("DataReport2"),
            QStringLiteral("DataReport4"), QStringLiteral("DataReport5"),  QStringLiteral("AddressBooks"),
            QStringLiteral("DataReport3"), QStringLiteral("rptThisMonth")};
}

Layout layoutOf(const QString &reportName)
{
    static const QList<Layout (*)()> makers = {categories, phoneList, byContacts, byCategory,
                                               reminder,   addressBook, phones,   thisMonth};
    for (auto maker : makers) {
        Layout layout = maker();
        if (layout.name.compare(reportName, Qt::CaseInsensitive) == 0) {
            // Done for the matching layout only, as it measures fonts, which the makers themselves
            // do not.
            fitColumns(layout);
            return layout;
        }
    }
    return Layout();
}

}  // namespace Report
