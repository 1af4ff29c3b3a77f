#pragma once
// Driving the category dialogs as a user would: controls by name, typing in
// grid cells, double-clicks on cells, and reading the register back.
#include "support/providers.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace categoryfixture {

template <class T>
T *control(QWidget *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Shows the dialog's loaded instance, active.
template <class Dialog>
Dialog *openDialog()
{
    Dialog *dialog = Dialog::instance();
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        qWarning("the dialog did not become active");
    return dialog;
}

inline QTableView *grid(QWidget *dialog) { return control<QTableView>(dialog, "grdDataGrid"); }

inline QLineEdit *box(QWidget *dialog, int index)
{
    return control<QLineEdit>(dialog, qPrintable(QStringLiteral("txtFields(%1)").arg(index)));
}

inline void click(QWidget *dialog, const char *button)
{
    QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
}

inline QModelIndex cell(QTableView *grid, int row, int column) { return grid->model()->index(row, column); }

// Types text at the end of a cell's text; Enter ends the edit when asked.
inline void typeInCell(QTableView *grid, int row, int column, const QString &text, bool enter = true)
{
    grid->setFocus();
    // Moving to another row may write the row left and read the rows again.
    grid->setCurrentIndex(cell(grid, row, column));
    grid->edit(grid->currentIndex());
    // The keys go to the cell's editor, whichever window is active.
    QWidget *editor = grid->indexWidget(grid->currentIndex());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, text);
    if (enter) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view takes the edit after the key
    }
}

inline void doubleClickCell(QTableView *grid, int row, int column)
{
    grid->setCurrentIndex(cell(grid, row, column));
    const QModelIndex at = grid->currentIndex();
    grid->scrollTo(at);
    // A double-click comes after the press and release of its first click.
    const QPoint centre = grid->visualRect(at).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
}

inline QString text(QAbstractItemView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

// Types as the user does, each key to whatever has the focus.
inline void typeAtFocus(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Lets the register take subcategory rows again.
inline void dropRefusal(const testing::TestRegister &reg, const QString &name)
{
    reg.db().execute(reg.isPostgreSQL() ? QStringLiteral("DROP TRIGGER %1 ON tbl_Sub_Categories").arg(name)
                                        : QStringLiteral("DROP TRIGGER %1").arg(name));
}

inline int count(const testing::TestRegister &reg, const QString &sql) { return reg.db().scalar(sql).toInt(); }

inline QString value(const testing::TestRegister &reg, const QString &sql)
{
    return reg.db().scalar(sql).toString();
}

}  // namespace categoryfixture
