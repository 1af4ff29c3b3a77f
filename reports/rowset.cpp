/*
 * Holds query results in memory and builds hierarchies from them, by relating two row sets or by
 * grouping one. Both shapes turn column values into text keys with keyOf() and look them up in a
 * hash, so rows keep their order without a sort. A row's children are found by position, so its
 * children must line up with the set's child names.
 */
#include "rowset.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
int indexOf(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A value as a key for grouping and relating; Null is a value of its own.
QString keyOf(const QVariant &value)
{
    // The "=" keeps an empty text, which gives "=", apart from Null.
    return value.isNull() ? QStringLiteral("\x01") : QStringLiteral("=") + value.toString();
}
}

// Starts with query.next(), so a row the query already stands on is not included.
RowSet RowSet::read(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields.append(record.fieldName(i));
    RowSet rows(fields);
    while (query.next()) {
        Row row;
        row.values.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row.values.append(query.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

int RowSet::fieldIndex(const QString &name) const { return indexOf(m_fields, name); }
int RowSet::childIndex(const QString &member) const { return indexOf(m_childNames, member); }

QVariant RowSet::value(int rowIndex, const QString &field) const
{
    const int column = fieldIndex(field);
    return column < 0 ? QVariant() : row(rowIndex).values.value(column);
}

const RowSet *RowSet::child(int rowIndex, const QString &member) const
{
    const int index = childIndex(member);
    const Row &r = row(rowIndex);
    // The second check covers a row appended without children after the member's name was added.
    return index < 0 || std::size_t(index) >= r.children.size() ? nullptr : &r.children.at(std::size_t(index));
}

namespace Shape {

// Call it once the parent has all its rows, as only those present get a child set. With child keys
// 2, 1, 2, parent 2 gets child rows 0 and 2. A Null key matches nothing, not even another Null,
// and such a parent gets an empty set.
void relate(RowSet &parent, const RowSet &children, const QString &parentColumn,
            const QString &childColumn, const QString &member)
{
    const int childKey = children.fieldIndex(childColumn);
    QHash<QString, QList<int>> byKey;
    for (int i = 0; i < children.count(); ++i) {
        const QVariant key = children.row(i).values.value(childKey);
        if (!key.isNull())
            byKey[keyOf(key)].append(i);
    }
    parent.addChildName(member);
    const int parentKey = parent.fieldIndex(parentColumn);
    for (int p = 0; p < parent.count(); ++p) {
        RowSet level(children.fields());
        const QVariant key = parent.row(p).values.value(parentKey);
        if (!key.isNull()) {
            for (int i : byKey.value(keyOf(key)))
                level.append(children.row(i));
        }
        parent.row(p).children.push_back(std::move(level));
    }
}

RowSet computeBy(const RowSet &rows, const QStringList &by, const QString &member, const QString &countAs)
{
    QList<int> columns;
    for (const QString &name : by)
        columns.append(rows.fieldIndex(name));
    QStringList fields = by;
    if (!countAs.isEmpty())
        fields.append(countAs);
    RowSet groups(fields);
    groups.addChildName(member);

    QHash<QString, int> groupOf;
    for (int i = 0; i < rows.count(); ++i) {
        const RowSet::Row &source = rows.row(i);
        QVariantList values;
        QString key;
        for (int column : columns) {
            const QVariant value = source.values.value(column);
            values.append(value);
            // The separator keeps combinations apart: without it, "a=b" with "c" and "a" with
            // "b=c" would both give "=a=b=c".
            key += keyOf(value) + QLatin1Char('\x1f');
        }
        auto found = groupOf.constFind(key);
        int g;
        if (found == groupOf.constEnd()) {
            RowSet::Row group;
            group.values = values;
            group.children.push_back(RowSet(rows.fields()));
            groups.append(std::move(group));
            // An index is kept, not a pointer, because append() may move the groups in memory.
            g = groups.count() - 1;
            groupOf.insert(key, g);
        } else {
            g = *found;
        }
        groups.row(g).children.front().append(source);
    }
    if (!countAs.isEmpty()) {
        // Counted once the groups are full, and appended last to match the position of the countAs
        // field.
        for (int g = 0; g < groups.count(); ++g)
            groups.row(g).values.append(groups.row(g).children.front().count());
    }
    return groups;
}

}  // namespace Shape
