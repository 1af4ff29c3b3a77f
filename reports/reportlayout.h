#pragma once
// The layout of a report: its sections in order, each with its controls
// (labels, data fields, lines) placed in twips, and the data it is bound to.
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace Report {

// The report's fonts: 8-point text, bold in group headers, and a 14-point
// bold title. Sized in twips: the painter draws in twips, so that a font
// reaches any device at its point size.
enum class TextStyle { Plain, Group, Title };
QFont reportFont(TextStyle style);

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct Control {
    enum class Kind { Label, Field, Line };
    Kind kind = Kind::Label;
    QString name;  // objectName
    QString text;  // a label's caption (codes %d, %p, %P allowed); a field's data field
    int left = 0, top = 0, width = 0, height = 0;  // twips, within the section
    bool visible = true;
    bool canGrow = false;  // grows in height to fit its text
    bool isDate = false;   // the value is shown as a date
    bool isTitle = false;  // the report's title
};

struct Section {
    SectionKind kind = SectionKind::Detail;
    int height = 0;  // twips
    QList<Control> controls;
};

struct Layout {
    QString name;          // the report's name ("DataReport1")
    QString caption;       // the window's title
    QString dataMember;    // the top-level command of the data environment
    QString detailMember;  // the child level the detail section repeats over
    int reportWidth = 0;   // twips
    int margin = 1440;     // twips, on all four sides
    QList<Section> sections;

    // The section of a kind, or nullptr when the report has none with controls.
    const Section *section(SectionKind kind) const;
};

// The program's reports by name; an empty layout (no name) for any other.
Layout layoutOf(const QString &reportName);
QStringList reportNames();

}  // namespace Report
