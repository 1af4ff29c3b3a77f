#pragma once
// The address book: contacts by the first letter of their names, the
// current contact's fields, phones and web pages, and the commands to dial,
// delete, add a contact, browse a web page and write an e-mail.
#include "core/singledialog.h"

#include <QDialog>
#include <QList>
#include <QVariant>

#include "core/database.h"

class AppError;
class ChildRows;
class ListView;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class StatusBar;
class ToolBar;

class frmCoresp : public QDialog, public SingleDialog<frmCoresp>
{
    Q_OBJECT
    friend SingleDialog;

public:
    void FillContactList();
    void BindPhoneAndHomePageGrids();
    void FilterContactsByLetter(int index);
    void OpenURL(const QString &url);
    void SendMailTo(const QString &address);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit frmCoresp(QWidget *parent = nullptr);
    void Form_Load();
    void refreshContacts();
    void showContactSet();
    void moveTo(int position);
    void showCurrentRecord();
    bool hasCurrentContact() const { return m_current >= 0; }
    void saveContact();
    void commitGridEdits();
    bool askToSaveContact();
    void writePending(bool contact, bool phones, bool homePages);
    void lvwFullNames_ItemClick(int index);
    void lvwFullNames_ColumnClick(int position);
    void Toolbar1_ButtonClick(const QString &key);
    void gridRowColChange(QTableView *grid);
    void ensureNewRowLine(ChildRows *rows);
    void dataError(const AppError &error);
    QString fieldText(int index) const;

    ToolBar *Toolbar1;
    QLineEdit *txtDial;
    QLineEdit *txtURL;
    QList<QPushButton *> Command2;
    ListView *lvwFullNames;
    QList<QWidget *> txtFields;
    QTableView *grdDataGrid;
    QTableView *dgrHP;
    StatusBar *StatusBar1;

    Db::Connection cnShape;
    QString m_recordSource;               // the contact query of the data control
    QVariantList m_recordParams;
    QList<QVariantList> rsContacts;       // the contacts of the current filter
    int m_current = -1;                   // position of the current contact, -1 for none
    ChildRows *m_contact = nullptr;       // the current contact, for writing
    ChildRows *rsPhones = nullptr;
    ChildRows *rsHomePages = nullptr;
    bool bContactChanged = false;
    bool bPhonesChanged = false;
    bool bHomePagesChanged = false;
    bool m_binding = false;               // the boxes are being filled from the record
};
