/*
 * Keeps icons in one list searched by key or by a position that starts at 1, where 0 means not
 * found. Lookups by key go through indexOf() and then iconAt(), and adding or clearing emits
 * changed() so that views can repaint.
 */
#include "imagelist.h"

#include "apperror.h"
#include "controls.h"

ImageList::ImageList(QObject *parent) : QObject(parent) {}

int ImageList::add(const QString &key, const QIcon &picture)
{
    if (!key.isEmpty() && contains(key))
        throw Controls::keyNotUnique();
    m_items.append({key, picture});
    emit changed();
    return count();
}

bool ImageList::contains(const QString &key) const
{
    return indexOf(key) > 0;
}

int ImageList::indexOf(const QString &key) const
{
    // An empty key never matches, so any number of pictures may be added without one.
    if (key.isEmpty())
        return 0;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

QIcon ImageList::icon(const QString &key) const
{
    return iconAt(indexOf(key));
}

QIcon ImageList::iconAt(int index) const
{
    if (index < 1 || index > m_items.size())
        return {};
    return m_items[index - 1].picture;
}

QString ImageList::keyAt(int index) const
{
    if (index < 1 || index > m_items.size())
        return {};
    return m_items[index - 1].key;
}

void ImageList::clear()
{
    m_items.clear();
    emit changed();
}
