#pragma once
// A row set as the reports read it: named fields, rows of values, and for
// each row its child row sets (the levels of a hierarchical command), by
// member name. Field and member names match without regard to case (the
// PostgreSQL register gives them in lower case).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QSqlQuery;

class RowSet
{
public:
    struct Row {
        QVariantList values;
        std::vector<RowSet> children;  // in the order of childNames()
    };

    RowSet() = default;
    explicit RowSet(const QStringList &fields) : m_fields(fields) {}
    // All rows of a statement that has run, in its order.
    static RowSet read(QSqlQuery &query);

    const QStringList &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const;  // -1 when there is none
    const QStringList &childNames() const { return m_childNames; }
    int childIndex(const QString &member) const;
    void addChildName(const QString &member) { m_childNames.append(member); }

    int count() const { return int(m_rows.size()); }
    const Row &row(int index) const { return m_rows.at(std::size_t(index)); }
    Row &row(int index) { return m_rows.at(std::size_t(index)); }
    void append(Row row) { m_rows.push_back(std::move(row)); }

    // The value of a field of a row; a null QVariant for a field it lacks.
    QVariant value(int rowIndex, const QString &field) const;
    // The child rows of a row under a member; nullptr when it has none.
    const RowSet *child(int rowIndex, const QString &member) const;

private:
    QStringList m_fields;
    QStringList m_childNames;
    std::vector<Row> m_rows;
};

// The shapes of the hierarchical commands.
namespace Shape {
// Each parent row gets, as member, the child rows whose childColumn equals
// its parentColumn, in the child rows' order.
void relate(RowSet &parent, const RowSet &children, const QString &parentColumn,
            const QString &childColumn, const QString &member);
// One group row per distinct combination of the by columns, in the order the
// combinations first appear; its fields are the by columns (then "Aggr1", the
// row count, when countAs is given), and its member holds the rows of the
// group in their order.
RowSet computeBy(const RowSet &rows, const QStringList &by, const QString &member,
                 const QString &countAs = QString());
}
