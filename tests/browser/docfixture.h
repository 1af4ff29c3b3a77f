#pragma once
// What the main window's data tests share: the options pointed at a test
// register, a fixed clock, the texts of a list's rows and a click on a tree
// node.
#include "support/providers.h"

#include "core/options.h"
#include "core/selection.h"
#include "platform/clock.h"
#include "platform/listview.h"
#include "platform/messagebox.h"
#include "platform/treeview.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>

namespace testing {
// The options at the register, with the date range off.
inline void pointOptionsAt(const TestRegister &reg)
{
    reg.pointOptions();
    SetRegValue(QStringLiteral("Filter"), QStringLiteral("0"));
}

inline QDateTime moment(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A data test runs on 15 November 2001, 12:00, with its message boxes
// scripted; after it the clock runs again and nothing stays selected.
inline void beginDataTest()
{
    Clock::setFixed(moment(2001, 11, 15, 12, 0));
    MessageBoxScript::begin();
}

inline void endDataTest()
{
    MessageBoxScript::end();
    Clock::reset();
    resetSelectionState();
}

inline QStringList rowTexts(const ListView &list)
{
    QStringList texts;
    for (int i = 1; i <= list.count(); ++i)
        texts << list.item(i).text;
    return texts;
}

// The user's left click on the tree node with this key.
inline void clickNode(TreeView &tree, const QString &key)
{
    TreeNode *node = tree.node(key);
    QVERIFY2(node, qPrintable(key));
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
}
}
