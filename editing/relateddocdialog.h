#pragma once
// What the New Related Document and the Related Document Description dialogs
// share: the fields of one related document (description, send/receive date,
// sender or receiver, file location, parent), its row of tbl_Sub_Documents,
// the unsaved-edits mark, OK, Cancel and the Escape question.
#include "core/database.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>

class AppError;
class BatchTable;
class DataCombo;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class RelatedDocDialog : public QDialog
{
    Q_OBJECT

public:
    // The read-only box of the file's path (a file drop writes it).
    QLineEdit *locationBox() const { return m_location; }
    bool isDirty() const { return IsDirty; }

    // How a failed loading is reported: the related-document rows' data
    // error.
    static void reportDataError(const AppError &error);

protected:
    // locationIndex: the number of the location box in txtFields.
    RelatedDocDialog(const QString &name, const QString &caption, int locationIndex, QWidget *parent);

    // The grid of the one tab, for controls of the dialog's own.
    QGridLayout *tabLayout() const { return m_tabLayout; }

    // Opens the connection, the related-document rows that filter selects,
    // and the contacts of the combo.
    void openRows(const QString &filter);
    // Shows the first row's fields in the boxes (none when there is no row).
    void showRow();
    // Clears the unsaved-edits mark; for a stored row the boxes' contents
    // become what a later OK compares with.
    void markClean();
    // newRow: OK inserts the row with every field; otherwise it writes the
    // fields changed since markClean().
    void setNewRow(bool newRow) { m_newRow = newRow; }

    QString fieldText(int index) const;
    void setFieldText(int index, const QString &text);

    void cmdOK_Click();
    void cmdCancel_Click();
    void unload();
    // Called when the dialog unloads: it is the loaded one no longer.
    virtual void unloaded() = 0;

    ~RelatedDocDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

    Db::Connection m_db;
    BatchTable *datPrimaryRS = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QPlainTextEdit *txtParent = nullptr;
    DataCombo *cmbContact = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    bool IsDirty = false;

private:
    void escapePressed();
    void sendRow();
    QList<QPair<QString, QVariant>> shownFields() const;

    QPlainTextEdit *m_description = nullptr;  // txtFields(1)
    QList<QPair<int, QLineEdit *>> m_boxes;   // the one-line txtFields by number
    QLineEdit *m_location = nullptr;
    QGridLayout *m_tabLayout = nullptr;
    QList<QPair<QString, QVariant>> m_shownAtLoad;
    bool m_newRow = false;
    bool m_unloading = false;
};
