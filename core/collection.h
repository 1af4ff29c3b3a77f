#pragma once
// An ordered collection of items, each with an optional key (keys match
// without regard to case); positions count from 1, as the old collections did.
#include <QList>
#include <QString>
#include <QVariant>

class Collection
{
public:
    qint32 Count() const { return qint32(m_entries.size()); }
    // Adds at the end, or before the item at position `before` (1 to Count()).
    // A key already present raises 457; a position out of range raises 5.
    void Add(const QVariant &item, const QString &key = QString(), qint32 before = 0);
    void Remove(qint32 index);         // 9 when out of range
    void Remove(const QString &key);   // 5 when the key is absent
    QVariant Item(qint32 index) const;         // 9 when out of range
    QVariant Item(const QString &key) const;   // 5 when the key is absent
    QString KeyAt(qint32 index) const;         // the empty text when unkeyed

private:
    qint32 find(const QString &key) const;
    struct Entry {
        QString key;
        QVariant item;
    };
    QList<Entry> m_entries;
};
