#pragma once
// The New Contact dialog (the contact editor): a new contact with its phones
// and web pages.
#include "core/singledialog.h"

#include <QDialog>
#include <QList>

#include "core/database.h"

class ChildRows;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class frmCorr : public QDialog, public SingleDialog<frmCorr>
{
    Q_OBJECT
    friend SingleDialog;

public:
    void AddNewContactRecord();
    // Returns false when the contact could not be written (the failure was shown).
    bool SaveNewContact();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;
    void done(int result) override;

private:
    explicit frmCorr(QWidget *parent = nullptr);
    void Form_Load();
    void currentRowChanged();
    void cmdAddPhone_Click();
    void cmdAddURL_Click();
    void cmdOK_Click();
    void cmdClose_Click();
    void escapePressed();
    void gridEnter(QTableView *grid);
    void openNewRowLine(QTableView *grid, ChildRows *rows, int firstColumn);
    QString fieldText(int index) const;
    void setFieldText(int index, const QString &text);
    QList<QPair<QString, QString>> contactTexts() const;
    qint32 writeContact(bool homePages);

    QTabWidget *SSTab1;
    QList<QWidget *> txtFields;  // 0..10 line edits, 11 the notes box
    QTableView *grdDataGrid;
    QTableView *grdHomePages;
    QPushButton *cmdAddPhone;
    QPushButton *cmdAddURL;
    QPushButton *cmdOK;
    QPushButton *cmdClose;

    Db::Connection m_connection;
    ChildRows *m_contact = nullptr;     // the new contact: one row
    ChildRows *m_phones = nullptr;      // its phones
    ChildRows *m_homePages = nullptr;   // its web pages
    bool bContactChanged = false;
    bool m_closing = false;             // a closing that writes nothing and asks nothing
};
