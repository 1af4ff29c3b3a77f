/*
 * Runs the dialog that edits one stored related document. Loading opens the row whose key is the
 * selected glSubDocumentID, looks up the parent's description for display and shows the row; the
 * base class then sends the changed fields on OK.
 */
#include "frmreldescr.h"

#include "editing/datacombo.h"
#include "editing/regindex.h"

#include "core/guard.h"
#include "core/selection.h"
#include "core/windowcommands.h"
#include "platform/apperror.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

void frmRelDescr::showModal(QWidget *owner)
{
    showModalWith(owner, {}, reportDataError);
}

void frmRelDescr::registerCommand()
{
    registerWindowCommand(QStringLiteral("frmRelDescr"), &frmRelDescr::showModal);
}

frmRelDescr::frmRelDescr(QWidget *parent)
    : RelatedDocDialog(QStringLiteral("frmRelDescr"), QStringLiteral("Description of Related Document"), 4, parent)
{
    QWidget *order[] = {cmdCancel, findChild<QWidget *>(QStringLiteral("txtFields(1)")),
                        findChild<QWidget *>(QStringLiteral("txtFields(3)")), cmbContact, cmdOK, txtParent,
                        locationBox()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmRelDescr::Form_Load()
{
    openRows(QStringLiteral("SubRastasID = ") + QString::number(glSubDocumentID));
    // The box under "Parent Document:" shows the parent's description; the
    // selection's description is the related document's own here.
    QVariant parent;
    // A failed lookup is kept silent and leaves parent null, which shows as an empty box, so the
    // related document can still be edited.
    guarded([&] {
        parent = LookupField(QStringLiteral("RastasID"), QStringLiteral("DokAntraste"), QStringLiteral("tbl_Documents"),
                             glDocumentID);
    }, FailurePolicy::Silent);
    txtParent->setPlainText(parent.isNull() ? QString() : parent.toString());
    // Filling the boxes raises the unsaved-edits mark, so markClean() must come after it; its
    // snapshot is what sendRow() compares with.
    showRow();
    markClean();
}

void frmRelDescr::unloaded() { releaseInstance(this); }
