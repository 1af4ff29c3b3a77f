/*
 * Runs the dialog that adds a related document. Loading opens a row set holding no stored row,
 * inserts a blank one and shows it, then fills in the parent's description and today's date. Three
 * buttons make a new Office file through the creators of officedocs, named with a proposed
 * registration index, and a fourth picks a file that exists; each puts the resulting path in the
 * location box. The row itself is sent by the base class when OK is clicked.
 */
#include "frmrelated.h"

#include "editing/datacombo.h"
#include "editing/docformparts.h"
#include "editing/officedocs.h"
#include "editing/regindex.h"

#include "core/batchtable.h"
#include "core/guard.h"
#include "core/selection.h"
#include "core/windowcommands.h"
#include "platform/apperror.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
using Creator = std::optional<QString> (*)(const QString &, const QVariant &, const QVariant &, const QString &,
                                           const QString &);
// Ties a creator to the texts shown when its preconditions fail. The texts go through
// QLatin1String, so they must stay within Latin-1.
struct CreateWith {
    Creator creator;
    const char *descriptionRequired;
    const char *title;
};
const CreateWith kWord{CreateWordDocument, "SubDocument Description Required!", "Unable to create a new Word Document"};
const CreateWith kExcel{CreateExcelWorkbook, "Document Description Required!", "Unable to create a new Excel Document"};
const CreateWith kPower{CreatePowerPointPresentation, "SubDocument Description Required!",
                        "Unable to create a new PowerPoint Document"};
}  // namespace

void frmRelated::showModal(QWidget *owner) { showModalWithFile(QString(), owner); }

void frmRelated::showModalWithFile(const QString &path, QWidget *owner)
{
    // Holds path by reference, so it may run only while showModalWithFile() has not returned. An
    // empty path, as showModal() passes, leaves the location box alone.
    const auto preset = [&path](frmRelated &dialog) {
        if (!path.isEmpty())
            dialog.locationBox()->setText(path);
    };
    showModalWith(owner, preset, reportDataError);
}

void frmRelated::registerCommand()
{
    registerDropWindowCommand(QStringLiteral("frmRelated"), [](QWidget *owner, const QString &droppedFile) {
        showModalWithFile(droppedFile, owner);
    });
}

frmRelated::frmRelated(QWidget *parent)
    : RelatedDocDialog(QStringLiteral("frmRelated"), QStringLiteral("New Related Document"), 5, parent)
{
    const DocFormParts::CreateWithFrame createWithFrame = DocFormParts::buildCreateWithFrame();
    cmdWord = createWithFrame.word;
    cmdExcel = createWithFrame.excel;
    cmdPower = createWithFrame.power;
    cmdAddExisting = createWithFrame.addExisting;
    // The base class fills columns 0 and 1 of the grid, so the frame takes column 2, beside rows 0
    // to 3.
    tabLayout()->addWidget(createWithFrame.frame, 0, 2, 4, 1, Qt::AlignTop);
    move(Twips::toPixelsX(1095), Twips::toPixelsY(330));  // opens where it was laid out, not centred

    // b is captured by value because the connections outlive the loop variable.
    for (QPushButton *b : {cmdWord, cmdExcel, cmdPower})
        connect(b, &QPushButton::clicked, this, [this, b] { guarded([this, b] { createWith(b); }); });
    connect(cmdAddExisting, &QPushButton::clicked, this, [this] { guarded([this] { cmdAddExisting_Click(); }); });

    // The names looked up are the object names the base constructor gives its boxes; a change
    // there has to be repeated here.
    QWidget *order[] = {cmdCancel, findChild<QWidget *>(QStringLiteral("txtFields(1)")),
                        findChild<QWidget *>(QStringLiteral("txtFields(3)")), cmdWord, cmdExcel, cmdPower,
                        cmdAddExisting, cmdOK, cmbContact, txtParent, locationBox()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmRelated::Form_Load()
{
    // Only the new row is edited here: no stored row is read.
    openRows(QStringLiteral("SubRastasID = 0"));
    setNewRow(true);
    // When the insert fails, its message is shown and loading goes on; sendRow() inserts the row
    // at OK if it finds none.
    guarded([this] { AddNewRelated(); }, [this](const AppError &error) {
        MsgBox(error.description(), vbOKOnly, QString(), this);
    });
    txtParent->setPlainText(gsDocDescription);
    // Has to follow AddNewRelated(), whose showRow() overwrites the date box, and precede
    // markClean(), because setting a box raises the unsaved-edits mark.
    setFieldText(3, Runtime::DateText(Clock::today()));
    markClean();
}

void frmRelated::AddNewRelated()
{
    datPrimaryRS->insertRow(0);
    showRow();
}

// The checks run before the lookup, so a refused click makes no file. A lookup or Office error
// leaves through the guarded() call around the click.
void frmRelated::createWith(QPushButton *button)
{
    const CreateWith &kind = button == cmdWord ? kWord : button == cmdExcel ? kExcel : kPower;
    if (fieldText(1).isEmpty()) {
        MsgBox(QLatin1String(kind.descriptionRequired), vbOKOnly | vbCritical, QLatin1String(kind.title), this);
        return;
    }
    if (!locationBox()->text().isEmpty())
        return;  // a file is attached already
    // Without a category there is no folder and no mnemonic to name the
    // file by.
    if (glCategoryID == 0) {
        MsgBox(QStringLiteral("Select any Category, please!"), vbOKOnly | vbExclamation, QLatin1String(kind.title),
               this);
        return;
    }
    const QVariant folder = LookupField(QStringLiteral("KategID"), QStringLiteral("DokKategDaug"),
                                        QStringLiteral("tbl_Document_Categories"), glCategoryID);
    // The index a new document of the category would be proposed now; the
    // day counter stays where it is.
    const QString categoryKey = QString::number(glCategoryID);
    // The null template makes the creator start from a blank file, without its question about a
    // missing template.
    const std::optional<QString> path =
        kind.creator(fieldText(1), folder, QVariant(), categoryKey, GenerateRegIndex(categoryKey));
    // With no path the location box stays empty, so the user can click again; once it is filled,
    // the check above turns further clicks away.
    if (path)
        locationBox()->setText(*path);
}

// Unlike createWith(), this needs neither description nor category and replaces a path already in
// the box. An empty choice keeps the old one.
void frmRelated::cmdAddExisting_Click()
{
    const QString chosen = DocFormParts::pickExistingDocument(this, QStringLiteral("Select the Document"));
    if (!chosen.isEmpty())
        locationBox()->setText(chosen);
}

void frmRelated::unloaded() { releaseInstance(this); }
