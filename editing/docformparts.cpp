/*
 * Builds the widgets that document dialogs share and handles their Enter key and their closing.
 * The builders create controls without a parent; adding them to a layout or tab hands them to the
 * page, whose deletion then deletes them. For Enter, a dialog asks enterMove where the focus leads
 * and, for a grid, lets reminderGridEnter do the move. Nothing is kept here between calls, so the
 * dialog holds the returned pointers itself.
 */
#include "docformparts.h"

#include "core/guard.h"
#include "core/shelldialogs.h"
#include "platform/controls.h"
#include "platform/runtime.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFontMetricsF>
#include <cmath>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace DocFormParts {

QLabel *label(const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption);
    l->setObjectName(name);
    return l;
}

QPushButton *button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    // The design size at least, and never less than its caption needs.
    b->setMinimumSize(Twips::toPixelsX(1200), Twips::toPixelsY(300));
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A push button in a QDialog is auto-default from the start, and Enter would then click it.
    // Both flags are cleared so that the key stays free for moving between fields.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

CreateWithFrame buildCreateWithFrame()
{
    CreateWithFrame made;
    made.frame = new QGroupBox(QStringLiteral("Create With"));
    made.frame->setObjectName(QStringLiteral("Frame3"));
    auto *layout = new QVBoxLayout(made.frame);
    made.word = button(QStringLiteral("cmdWord"), QStringLiteral("&Word"));
    made.excel = button(QStringLiteral("cmdExcel"), QStringLiteral("&Excel"));
    made.power = button(QStringLiteral("cmdPower"), QStringLiteral("&PowerPoint"));
    made.addExisting = button(QStringLiteral("cmdAddExisting"), QStringLiteral("&Add Existing"));
    // The order of this list is the order from top to bottom in the frame.
    for (QPushButton *b : {made.word, made.excel, made.power, made.addExisting})
        layout->addWidget(b);
    return made;
}

EnterMove enterMove(const QWidget *dialog, const QObject *watched, std::span<QLineEdit *const> boxes,
                    const QWidget *notes, const QWidget *grid)
{
    // A watched object that is no widget, or that lies outside the dialog, gives None. The dialog
    // itself also gives None, since a widget is not its own ancestor.
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (!widget || !dialog->isAncestorOf(widget))
        return EnterMove::None;
    // The descendants count too, because a cell being edited has its editor inside the grid and
    // the focus is then on that editor. Both grid and notes are dereferenced and must not be null,
    // whereas a null entry in boxes is skipped.
    if (widget == grid || grid->isAncestorOf(widget))
        return EnterMove::Grid;
    for (const QLineEdit *box : boxes) {
        if (box && widget == box)
            return EnterMove::NextField;
    }
    if (widget == notes || notes->isAncestorOf(widget))
        return EnterMove::NextField;
    return EnterMove::None;
}

void reminderGridEnter(QTableView *grid, int dateColumn, int textColumn, const std::function<void(int row)> &leavingText)
{
    grid->setFocus();
    const QModelIndex current = grid->currentIndex();
    // With no current cell the move starts from row 0 and, through the else branch below, lands on
    // that row's text.
    const int row = current.isValid() ? current.row() : 0;
    if (current.isValid() && current.column() == textColumn) {
        leavingText(row);
        // The row count is read after leavingText, so a row which that callback appends is already
        // counted. On the last row the move stays there: with 5 rows, row 4 leads to the date of
        // row 4.
        const int next = qMin(row + 1, grid->model()->rowCount() - 1);
        grid->setCurrentIndex(grid->model()->index(next, dateColumn));
    } else {
        grid->setCurrentIndex(grid->model()->index(row, textColumn));
    }
}

QWidget *buildGeneralPage(const GeneralPage &parts, QRadioButton *(&Option)[5])
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    // All columns shift by c. Without an icon the labels are in column 0 and the fields span 1 and
    // 2; with one they are in 1 and span 2 and 3. The frames use the same offset, so Frame1 ends
    // at column c + 1 and the two right-hand frames start at c + 2.
    const int c = parts.icon ? 1 : 0;  // the icon takes the first column
    if (parts.icon)
        layout->addWidget(parts.icon, 0, 0, 3, 1, Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(label(QStringLiteral("lblLabels(7)"), QStringLiteral("Description:")), 0, c);
    layout->addWidget(parts.description, 0, c + 1, 1, 2);
    layout->addWidget(label(QStringLiteral("lblLabels(8)"), QStringLiteral("Sender/Receiver:")), 1, c);
    layout->addWidget(parts.sender, 1, c + 1, 1, 2);
    layout->addWidget(label(QStringLiteral("lblLabels(14)"), QStringLiteral("Location:")), 2, c);
    layout->addWidget(parts.location, 2, c + 1, 1, 2);

    auto *Frame1 = new QGroupBox(QStringLiteral("Date, Index"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *dates = new QGridLayout(Frame1);
    dates->addWidget(label(QStringLiteral("lblLabels(1)"), QStringLiteral("Send/Receive Date:")), 0, 0);
    dates->addWidget(parts.sendDate, 0, 1);
    dates->addWidget(label(QStringLiteral("lblLabels(2)"), QStringLiteral("Registration Date:")), 1, 0);
    dates->addWidget(parts.registrationDate, 1, 1);
    dates->addWidget(label(QStringLiteral("lblLabels(3)"), QStringLiteral("Registration Index:")), 2, 0);
    dates->addWidget(parts.registrationIndex, 2, 1);
    layout->addWidget(Frame1, 3, 0, 2, c + 2);

    auto *Frame2 = new QGroupBox(QStringLiteral("Category"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *categories = new QVBoxLayout(Frame2);
    categories->addWidget(parts.category);
    categories->addWidget(parts.subCategory);
    layout->addWidget(Frame2, 3, c + 2);

    auto *fraDirection = new QGroupBox(QStringLiteral("Direction"));
    fraDirection->setObjectName(QStringLiteral("fraDirection"));
    auto *directions = new QGridLayout(fraDirection);
    const QStringList captions = {QStringLiteral("Inner"), QStringLiteral("Outgoing"), QStringLiteral("Incoming"),
                                  QStringLiteral("Other")};
    // Options count from 1 to match their object names, so Option[0] is left untouched and
    // captions are read at i - 1. The grid position is two per row: option 3 goes to row 1, column
    // 0.
    for (int i = 1; i <= 4; ++i) {
        Option[i] = new QRadioButton(captions.at(i - 1));
        Option[i]->setObjectName(QStringLiteral("Option(%1)").arg(i));
        directions->addWidget(Option[i], (i - 1) / 2, (i - 1) % 2);
        if (parts.optionChosen) {
            // The callback is copied into the connection, so parts need not outlive this call. A
            // change of direction toggles two buttons, one off and one on; only the one going on
            // reports, so the callback runs once for each choice.
            QObject::connect(Option[i], &QRadioButton::toggled, Option[i], [chosen = parts.optionChosen, i](bool on) {
                if (on)
                    guarded([&] { chosen(i); });
            });
        }
    }
    layout->addWidget(fraDirection, 4, c + 2);
    for (int i = 0; i < parts.hidden.size(); ++i) {
        // Hidden explicitly, since a child that is merely not shown yet would appear together with
        // the page.
        parts.hidden[i]->hide();
        layout->addWidget(parts.hidden[i], 5, i);
    }
    return page;
}

QString pickExistingDocument(QWidget *owner, const QString &title)
{
    OPENFILENAME request;
    request.hwndOwner = owner ? owner->winId() : 0;
    request.lpstrTitle = title;
    request.lpstrInitialDir = QDir::currentPath();
    // The filter is a caption and its pattern separated by a null character, which is added as a
    // QChar because a null inside a C string would end it.
    request.lpstrFilter = QStringLiteral("All files (*.*)") + QChar(0) + QStringLiteral("*.*");
    return ShowOpenDialog(request);
}

void setDateColumnWidth(QTableView *grid, int column, int twips)
{
    // The widest month's date in the grid's font, with the cell's margins.
    const int widest = int(std::ceil(Runtime::WidestDateText(QFontMetricsF(grid->font(), grid), false)));
    // A focus margin of 2 pixels, for example, gives 2 * (2 + 1) + 4 = 10 extra pixels. The wider
    // of the design width and this need wins.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 4;
    grid->setColumnWidth(column, qMax(Twips::toPixelsX(twips), widest + margins));
}

QTableView *addTicklerAndNotesPages(QTabWidget *tabs, QWidget *notes)
{
    // The grid leaves here without a model. One has to be set before reminderGridEnter is used, as
    // that function dereferences it.
    auto *grid = new QTableView;
    grid->setObjectName(QStringLiteral("grdTickler"));
    // A date longer than its column is cut short, never broken over two lines.
    grid->setWordWrap(false);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    auto *ticklerPage = new QWidget;
    auto *ticklerLayout = new QVBoxLayout(ticklerPage);
    ticklerLayout->addWidget(grid);
    tabs->addTab(ticklerPage, QStringLiteral("Tickler"));

    auto *notesPage = new QWidget;
    auto *notesLayout = new QVBoxLayout(notesPage);
    notesLayout->addWidget(notes);
    tabs->addTab(notesPage, QStringLiteral("Notes"));
    return grid;
}

void endUnloading(QDialog *dialog, int result)
{
    // Override cursors form a stack, so restoring one could uncover another; the loop runs until
    // none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The qualified call goes straight to QDialog and passes over an override of done in the
    // dialog's own class, which could start the unloading again. The deletion is deferred because
    // the caller may still be running inside one of the dialog's own handlers.
    if (dialog->isVisible())
        dialog->QDialog::done(result);
    dialog->deleteLater();
}

}  // namespace DocFormParts
