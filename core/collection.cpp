/*
 * Keeps items in one ordered list and finds keys by scanning it from the front. Positions from
 * callers count from 1 and are checked, then lowered by one to index the list. Add refuses a key
 * already present, so at most one entry matches a given non-empty key.
 */
#include "collection.h"

#include "platform/apperror.h"

namespace {
constexpr qint32 kKeyInUse = 457;
}

qint32 Collection::find(const QString &key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return qint32(i);
    return -1;
}

void Collection::Add(const QVariant &item, const QString &key, qint32 before)
{
    // An empty key skips the check, so there may be many unkeyed items.
    if (!key.isEmpty() && find(key) >= 0)
        throw AppError(kKeyInUse, executableName(),
                       QStringLiteral("This key is already associated with an element of this collection"));
    if (before != 0 && (before < 1 || before > Count()))
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    // Both checks come before any change, so a refused Add leaves the list as it was. Position 1
    // inserts at index 0; the default 0 appends.
    const Entry entry{key, item};
    if (before == 0)
        m_entries.append(entry);
    else
        m_entries.insert(before - 1, entry);
}

void Collection::Remove(qint32 index)
{
    if (index < 1 || index > Count())
        throw AppError::runtime(RuntimeErr::SubscriptOutOfRange);
    m_entries.removeAt(index - 1);
}

void Collection::Remove(const QString &key)
{
    const qint32 at = find(key);
    if (at < 0)
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    m_entries.removeAt(at);
}

QVariant Collection::Item(qint32 index) const
{
    if (index < 1 || index > Count())
        throw AppError::runtime(RuntimeErr::SubscriptOutOfRange);
    return m_entries[index - 1].item;
}

QVariant Collection::Item(const QString &key) const
{
    const qint32 at = find(key);
    if (at < 0)
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    return m_entries[at].item;
}

QString Collection::KeyAt(qint32 index) const
{
    if (index < 1 || index > Count())
        throw AppError::runtime(RuntimeErr::SubscriptOutOfRange);
    return m_entries[index - 1].key;
}
