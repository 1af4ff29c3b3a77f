#pragma once
// The Document Description dialog: shows and edits the registered document
// selected in the main window's document list, with its reminders, keeps
// track of unsaved edits and asks before dropping them.
//
// One instance per process at a time: instance() loads it, showModal() shows
// it and unloads it when it closes.
#include "core/database.h"
#include "core/singledialog.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>
#include <memory>

class BatchTable;
class CFileInfo;
class DataCombo;
class DatePicker;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// Its loading raises AppError when there is no database or no row for the
// selected document.
class frmNew : public QDialog, public SingleDialog<frmNew, DialogEnd::Unload>
{
    Q_OBJECT
    friend SingleDialog;

public:
    // Lets the main window's Show Details command show the dialog.
    static void registerCommand();

    // Enables Apply and marks unsaved edits.
    void MarkDirty();
    // Sends the edits of the document and of its reminders in one batch;
    // false when it failed (the edits stay pending). Nothing to send is a
    // success.
    bool SaveChanges();
    bool isDirty() const { return IsDirty; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    explicit frmNew(QWidget *parent);
    ~frmNew() override;

    void buildControls();
    void Form_Load();
    void showDocument();
    void recordReached(const QVariant &category);
    void showIcon(const QString &path);
    void cmbCategory_Change();
    void Option_Click(int index);
    void cmdButton_Click(int index);
    void escapePressed();
    void unload();

    QList<QPair<QString, QVariant>> shownFields() const;
    void writeDocumentRow();
    void keepOneNewReminderRow();
    QList<QPair<QVariant, QVariant>> newReminders() const;
    void dropBlankReminderRows();
    bool handleEnter(QObject *watched);
    void gridEnter();

    QLineEdit *txtFields[15] = {};   // 0, 3, 4, 7, 14
    QPlainTextEdit *notes = nullptr;  // txtFields(12)
    QLabel *imdgLIcon = nullptr;
    DataCombo *cmbSender = nullptr;
    DataCombo *cmbCategory = nullptr;
    DataCombo *cmbSubCategory = nullptr;
    DatePicker *DTPicker1 = nullptr;
    DatePicker *DTPicker2 = nullptr;
    QRadioButton *Option[5] = {};
    QTableView *grdTickler = nullptr;
    QPushButton *cmdButton[3] = {};

    Db::Connection m_db;
    BatchTable *Adodc1 = nullptr;     // the document's row
    BatchTable *rsTickler = nullptr;  // its reminders
    std::unique_ptr<CFileInfo> FileInfo;

    QList<QPair<QString, QVariant>> m_shownAtLoad;  // what a save compares with
    QTime m_sendTime;      // the times of the stored dates, kept when a picker
    QTime m_registerTime;  // changes only the day
    int m_storedReminders = 0;  // rows read; the rows after them are new
    bool IsDirty = false;
    bool m_quiet = false;  // changes the dialog makes itself are no edits
    bool m_unloading = false;
};
