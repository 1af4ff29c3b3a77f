#pragma once
// What the desktop's shell tells about its items: display names, type names,
// icons and attributes of files, folders, drives and special folders.
#include <QHash>
#include <QString>

// An item identifier list: a number that stands for one shell item (a path)
// while it is allocated; 0 is none.
using ItemIdList = qint32;

// The shell's task allocator: hands out and frees item identifier lists.
class ShellAllocator
{
public:
    // Asks the shell for its allocator (there is one per process).
    static ShellAllocator &obtain();
    // How often obtain() was asked.
    static int obtainedCount();

    ItemIdList Alloc(const QString &path);
    void Free(ItemIdList list);
    bool isAllocated(ItemIdList list) const { return m_lists.contains(list); }
    // The item's path; the empty text for a list that is not allocated.
    QString pathOf(ItemIdList list) const { return m_lists.value(list); }

private:
    ShellAllocator() = default;
    QHash<ItemIdList, QString> m_lists;
    // Well above the small numbers that name special folders.
    ItemIdList m_next = 0x10000;
};
