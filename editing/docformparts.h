#pragma once
// Pieces the document dialogs build alike: the "General" page of a document
// (description, sender or receiver, location, the dates and index, category
// and direction frames), labels, command buttons, the "Create With" frame,
// Enter moving between fields, the Add Existing file pick and the end of an
// unloading.
#include <QList>
#include <QString>

#include <functional>
#include <span>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace DocFormParts {

// The controls of the page, made by the dialog; the page lays them out.
struct GeneralPage {
    QWidget *icon = nullptr;  // the file's icon at the top left, when the dialog shows one
    QWidget *description = nullptr;
    QWidget *sender = nullptr;
    QWidget *location = nullptr;
    QWidget *sendDate = nullptr;
    QWidget *registrationDate = nullptr;
    QWidget *registrationIndex = nullptr;
    QWidget *category = nullptr;
    QWidget *subCategory = nullptr;
    QList<QWidget *> hidden;  // hidden boxes that live on the page
    // Runs, guarded, with the number of the direction option chosen.
    std::function<void(int index)> optionChosen;
};

// The page with the labels lblLabels(7), (8), (14), (1), (2), (3), the frames
// Frame1 "Date, Index", Frame2 "Category" and fraDirection "Direction", whose
// option buttons Option(1) to Option(4) it makes into Option[1..4].
QWidget *buildGeneralPage(const GeneralPage &parts, QRadioButton *(&Option)[5]);

// Adds the pages "Tickler" (the reminder grid grdTickler, made here, which
// starts editing on a double click, F2, any key or a click on the selected
// cell) and "Notes" (the given box) to tabs; returns the grid.
QTableView *addTicklerAndNotesPages(QTabWidget *tabs, QWidget *notes);
// Sets a reminder grid's date column to its width in twips, or wider when a
// date in the grid's font needs more.
void setDateColumnWidth(QTableView *grid, int column, int twips);
QLabel *label(const QString &name, const QString &caption);

// A command button of at least 1200 x 300 twips that never takes Enter: Enter moves
// between fields.
QPushButton *button(const QString &name, const QString &caption);

// The frame Frame3 "Create With" with cmdWord, cmdExcel, cmdPower and
// cmdAddExisting one under the other.
struct CreateWithFrame {
    QGroupBox *frame = nullptr;
    QPushButton *word = nullptr;
    QPushButton *excel = nullptr;
    QPushButton *power = nullptr;
    QPushButton *addExisting = nullptr;
};
CreateWithFrame buildCreateWithFrame();

// Where Enter on watched leads in a document dialog: from one of its boxes or
// the notes on to the next field, in the reminder grid a move in the grid.
enum class EnterMove { None, NextField, Grid };
EnterMove enterMove(const QWidget *dialog, const QObject *watched, std::span<QLineEdit *const> boxes,
                    const QWidget *notes, const QWidget *grid);

// Enter in a reminder grid: in the text column on to the next row's date
// (leavingText runs first, with the row), else on to the row's text.
void reminderGridEnter(QTableView *grid, int dateColumn, int textColumn, const std::function<void(int row)> &leavingText);

// The file-open dialog of Add Existing over owner, with its title, starting
// in the current folder, for all files; the current folder is made current
// again after a choice. The empty text when the user cancelled.
QString pickExistingDocument(QWidget *owner, const QString &title);

// The last step of a dialog's unloading, once it is the loaded one no longer:
// the mouse pointer is the desktop's default again, a modal showing ends with
// result, and the dialog is deleted when control is back in the event loop.
void endUnloading(QDialog *dialog, int result);

}  // namespace DocFormParts
