#pragma once
// The New Document dialog: registers one new document with its reminders,
// proposes a registration index and today's dates, and creates the
// document's file from the category's Office template or attaches one.
//
// One instance per process at a time: instance() loads it (a file drop sets
// the location box of the loaded dialog first), showModal() shows it and
// unloads it when it closes.
#include "core/singledialog.h"

#include <QDialog>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSqlQueryModel;
class QStandardItemModel;
class QTableView;
class QPushButton;

class frmNewDocument : public QDialog, public SingleDialog<frmNewDocument, DialogEnd::Unload>
{
    Q_OBJECT
    friend SingleDialog;

public:
    // Lets the main window's New Document commands show the dialog.
    static void registerCommand();

    // The location box: a file drop writes the dropped path here.
    QLineEdit *locationBox() const { return txtFields[5]; }

    // The value of a data combo: the key of its chosen row, or an empty
    // value when none is chosen.
    QVariant categoryValue() const;
    QVariant subCategoryValue() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    explicit frmNewDocument(QWidget *parent = nullptr);
    ~frmNewDocument() override;

    void buildControls();
    void Form_Load();
    void AddNewDocument();
    QVariant GetDefaultFolder();

    void cmbCategory_Change();
    void Option_Click(int index);
    void createWith(QPushButton *button);
    void cmdAddExisting_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void unload();

    void storeDocument();
    void keepOneNewReminderRow();
    bool handleEnter(QObject *watched);

    QLineEdit *txtFields[8] = {};
    QPlainTextEdit *notes = nullptr;  // txtFields(6)
    QComboBox *cmbSender = nullptr;
    QComboBox *cmbCategory = nullptr;
    QComboBox *cmbSubCategory = nullptr;
    QRadioButton *Option[5] = {};
    QTableView *grdTickler = nullptr;
    QPushButton *cmdWord = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdPower = nullptr;
    QPushButton *cmdAddExisting = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdOK = nullptr;

    QSqlQueryModel *Adodc2 = nullptr;  // contacts
    QSqlQueryModel *Adodc3 = nullptr;  // categories
    QSqlQueryModel *Adodc4 = nullptr;  // subcategories of the chosen category
    QStandardItemModel *tickler = nullptr;  // the new document's reminders

    bool IsLoaded = false;
    bool m_stored = false;
};
