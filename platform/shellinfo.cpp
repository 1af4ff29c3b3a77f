#include "shellinfo.h"

namespace {
int gObtained = 0;
}

ShellAllocator &ShellAllocator::obtain()
{
    static ShellAllocator allocator;
    ++gObtained;
    return allocator;
}

int ShellAllocator::obtainedCount() { return gObtained; }

ItemIdList ShellAllocator::Alloc(const QString &path)
{
    const ItemIdList list = m_next++;
    m_lists.insert(list, path);
    return list;
}

void ShellAllocator::Free(ItemIdList list) { m_lists.remove(list); }
