/*
 * Shows the program's name, version and notices in a fixed-size dialog and starts the system
 * information tool on request. The constructor builds the controls with provisional texts, and
 * Form_Load() then puts in the title and the version from the constants. StartSysInfo() finds the
 * tool through GetKeyValue(), which reads one value from the registry and gives it back as text.
 */
#include "frmabout.h"

#include "platform/appfolders.h"
#include "platform/controls.h"
#include "platform/launcher.h"
#include "platform/registry.h"
#include "platform/messagebox.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The program's version: major, minor, revision.
constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 0;

// snow.ico from the program's resource folder, where its pictures are read.
QIcon programIcon()
{
    return QIcon(AppFolders::resourceFolder() + QStringLiteral("snow.ico"));
}
}

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // close() also deletes the dialog, so no pointer to it may be used after the OK button has
    // closed it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Parchmoria"));
    setWindowIcon(programIcon());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(programIcon().pixmap(32, 32));
    picIcon->setAlignment(Qt::AlignTop);

    lblTitle = new QLabel(QStringLiteral("Parchmoria"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    // Scaled from the dialog's own font, so the title keeps its proportion when the desktop font
    // changes: 8 points become 12.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    lblVersion = new QLabel(QStringLiteral("3.0 beta"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    lblDescription = new QLabel(
        QStringLiteral("A register of documents for single users and small workgroups."), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);

    // An etched separator: a grey line over a white one.
    auto *line0 = new QFrame(this);
    line0->setObjectName(QStringLiteral("Line1(0)"));
    line0->setFixedHeight(1);
    line0->setStyleSheet(QStringLiteral("background-color: white;"));
    auto *line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1(1)"));
    line1->setFixedHeight(1);
    line1->setStyleSheet(QStringLiteral("background-color: grey;"));

    lblDisclaimer = new QLabel(
        QStringLiteral("Warning: this program is provided as is, without warranty of any kind. "
                       "Keep copies of your register and of your documents."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // An auto-default button takes the Enter key while it has the focus. Switched off here, Enter
    // stays with OK.
    cmdSysInfo->setAutoDefault(false);

    auto *texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addWidget(lblDescription);
    texts->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(picIcon);
    top->addLayout(texts, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer, 1, Qt::AlignTop);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The grey line1 goes in before the white line0, against the order of their numbers, to give
    // the grey-over-white look.
    layout->addWidget(line1);
    layout->addWidget(line0);
    layout->setSpacing(6);
    layout->addLayout(bottom);
    Twips::setFixedSize(this, 7200, 3900);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
}

// Replaces the constructor's window title, heading and version text. With the constants 3, 0 and 0
// the version reads "Version 3.0.0".
void frmAbout::Form_Load()
{
    const QString title = QString::fromLatin1(kAppTitle);
    setWindowTitle(QStringLiteral("About ") + title);
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    lblTitle->setText(title);
}

// OK is the cancel button too: Escape presses it (QDialog's reject), which
// closes the box like OK does.
void frmAbout::cmdOK_Click() { close(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

// Tries two registry places in turn. The first holds the full path of the tool; the second is read
// only when the first cannot be, and holds just the folder, to which the program's name is added.
// If the first value is there but the tool does not start, the second is not tried.
void frmAbout::StartSysInfo()
{
    QString path;
    bool started = false;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), path)) {
        started = Launcher::startDetached(path, {});
    } else if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"), path)) {
        const QString tool = path + QStringLiteral("/MSINFO32.EXE");
        if (QFileInfo(tool).isFile())
            started = Launcher::startDetached(tool, {});
    }
    // One message covers all the ways to fail: neither value found, no such file in the folder, or
    // a start that did not succeed.
    if (!started)
        MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), vbOKOnly, QString::fromLatin1(kAppTitle), this);
}

// Opens the key, queries the value and converts it by its type. Once the key is open, each way out
// has to close it, the failing query included.
bool frmAbout::GetKeyValue(HKEY root, const QString &keyPath, const QString &valueName, QString &value)
{
    // Reading needs no more than read access, and the machine's hive is read
    // only: asking for full access there would always fail.
    HKEY key = 0;
    if (Registry::openKey(root, keyPath, Registry::KeyRead, &key) != Registry::Success) {
        value.clear();
        return false;
    }
    quint32 type = 0;
    // Passed by address with the buffer's limit of 1024; after the query it is taken as the length
    // of the data, and the buffer is cut to it.
    quint32 size = 1024;
    QString buffer;
    if (Registry::queryValue(key, valueName, &type, &buffer, &size) != Registry::Success) {
        value.clear();
        Registry::closeKey(key);
        return false;
    }
    buffer.truncate(int(size));
    // Registry texts are commonly stored with their terminating zero. One is taken off, because it
    // would otherwise become part of the path that StartSysInfo() launches or extends.
    if (!buffer.isEmpty() && buffer.back() == QChar(0))
        buffer.chop(1);
    if (type == Registry::RegSz) {
        value = buffer;
    } else if (type == Registry::RegDword) {
        QString hex = QStringLiteral("&h");
        for (qsizetype i = buffer.size() - 1; i >= 0; --i)
            hex += QString::number(buffer.at(i).unicode() & 0xFF, 16).toUpper();
        value = hex;
    }
    Registry::closeKey(key);
    return true;
}
