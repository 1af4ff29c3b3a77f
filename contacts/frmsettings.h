#pragma once
// The Application Settings dialog (Tools > Options): the default folder, the
// date filter and network marks, the user's address, the registration index
// options with a sample, the register's type and location, and the naming
// style of new files.
#include "core/singledialog.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmSettings : public QDialog, public SingleDialog<frmSettings>
{
    Q_OBJECT
    friend SingleDialog;

public:
    // Beside the main window (Tools > Options), which leaves an open dialog
    // as it is; showModal() after a failed connection.
    static void showModeless(QWidget *owner = nullptr);

    // The sample registration index. Raises on options it cannot read.
    QString fncRegIndSample();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit frmSettings(QWidget *parent = nullptr);
    void Form_Load();
    void updateSample();
    void btnDefaultFolder_Click();
    void btnDbName_Click();
    void btnOk_Click();
    void btnCancel_Click();
    void escapePressed();
    int dbTypePosition() const;
    void settingsChanged() { bSettingsChanged = true; }

    QTabWidget *SSTab1;
    QPushButton *btnDefaultFolder;
    QLineEdit *visidok;
    QCheckBox *FilterByDate;
    QCheckBox *network;
    QLineEdit *txtCompany;
    QLineEdit *name;
    QLineEdit *address;
    QLineEdit *city;
    QLineEdit *Country;
    QLineEdit *State;
    QLineEdit *post;
    QCheckBox *chkCreateIndexAuto;
    QCheckBox *chkUseMnemonic;
    QLineEdit *Separ1;
    QLineEdit *Separ2;
    QList<QRadioButton *> Option;  // 1..6 at positions 0..5
    QLineEdit *txtSample;
    QComboBox *cboDbType;
    QPushButton *btnDbName;
    QLineEdit *txtDbLocation;
    QList<QRadioButton *> optFileName;  // 0..2
    QPushButton *btnOk;
    QPushButton *btnCancel;

    bool bSettingsChanged = false;
    bool bDbChanged = false;
};
