#pragma once
// Pieces the document dialogs build alike: the "General" page of a document
// (description, sender or receiver, location, the dates and index, category
// and direction frames), labels, and the Add Existing file pick.
#include <QList>
#include <QString>

class QLabel;
class QRadioButton;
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
};

// The page with the labels lblLabels(7), (8), (14), (1), (2), (3), the frames
// Frame1 "Date, Index", Frame2 "Category" and fraDirection "Direction", whose
// option buttons Option(1) to Option(4) it makes into Option[1..4].
QWidget *buildGeneralPage(const GeneralPage &parts, QRadioButton *(&Option)[5]);

QLabel *label(const QString &name, const QString &caption);

// The file-open dialog of Add Existing over owner, with its title, starting
// in the current folder, for all files; the current folder is made current
// again after a choice. The empty text when the user cancelled.
QString pickExistingDocument(QWidget *owner, const QString &title);

}  // namespace DocFormParts
