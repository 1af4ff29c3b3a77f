#pragma once
// Driving a window as a user would: its controls by objectName, showing it
// active, a combo entry picked by its text, a grid cell typed into through
// the grid's own editor.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace testing {
// The window's control of that name; a missing control stops the test run.
template <class T = QWidget>
T *control(const QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

template <class T = QWidget>
T *control(const QWidget *window, const char *name)
{
    return control<T>(window, QString::fromLatin1(name));
}

// Shows the window and waits until it is the active one.
inline void showActive(QWidget *window, const char *what)
{
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("%s did not become active", what);
}

inline void choose(QComboBox *combo, const QString &entry) { combo->setCurrentIndex(combo->findText(entry)); }
// The texts of a combo's entries, in order.
inline QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Runs the deletions a closed window left behind.
inline void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Types into a cell through the grid's editor and leaves it with the key.
inline void typeInCell(QTableView *grid, int row, int column, const QString &text, Qt::Key leaveKey)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, leaveKey);
}
}
