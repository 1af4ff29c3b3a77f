#pragma once
// What a list view shows, read back for comparison.
#include "platform/listview.h"

#include <QStringList>

namespace testing {
// The texts of one column (0 the row's text), top to bottom.
inline QStringList columnTexts(const ListView &list, int column)
{
    QStringList texts;
    for (int i = 1; i <= list.count(); ++i)
        texts << (column == 0 ? list.item(i).text : list.item(i).subItems.value(column - 1));
    return texts;
}
}  // namespace testing
