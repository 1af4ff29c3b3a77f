#pragma once
// The About box: the program's icon, title, version and notices, and a
// button that starts the system information tool.
#include "core/singledialog.h"

#include <QDialog>

#include "platform/registry.h"

class QLabel;
class QPushButton;

class frmAbout : public QDialog, public SingleDialog<frmAbout>
{
    Q_OBJECT
    friend SingleDialog;

public:
    // Starts the system information tool, or says that it is unavailable.
    void StartSysInfo();
    // Reads one registry value into value: texts unchanged, 32-bit numbers
    // as "&h" and their bytes in hexadecimal; false when the key or value
    // cannot be read (value is then empty).
    bool GetKeyValue(HKEY root, const QString &keyPath, const QString &valueName, QString &value);

private:
    explicit frmAbout(QWidget *parent = nullptr);
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lblDisclaimer;
    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;
};
