/*
 * Builds the settings dialog page by page, fills it from two stores and writes it back.
 * GetIniValue supplies the folder and address texts, GetRegValue the remaining options. Most
 * choices on the registration index and file name pages are stored the moment they change, because
 * the sample is computed from stored options and not from the controls; Cancel does not take those
 * back. The other values wait for btnOk_Click, which writes the ini entries first and then the
 * options. The two change flags are raised by the control handlers, cleared after loading and
 * after saving, and decide whether Escape asks a question and whether the main window is
 * refreshed.
 */
#include "frmsettings.h"

#include "core/database.h"
#include "core/escapequestion.h"
#include "core/guard.h"
#include "core/mainwindowlink.h"
#include "core/options.h"
#include "core/selection.h"
#include "core/shelldialogs.h"
#include "editing/regindex.h"
#include "platform/apperror.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/runtime.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The database types by position, as shown and as stored in Provider.
const QStringList kDbTypeTexts = {QStringLiteral("SQLite database file"), QStringLiteral("PostgreSQL server")};
// Must keep the order and length of kDbTypeTexts: a position found in one list is used as an index
// into the other, so the text at position 1 is stored as kProviders[1].
const QStringList kProviders = {QString::fromLatin1(Db::kProviderSQLite), QString::fromLatin1(Db::kProviderPostgreSQL)};

// A stored number as a check box or option index; -1 when it is none.
int storedNumber(const QString &option)
{
    // Both the reading and the conversion can raise, so both stand inside the try.
    try {
        return Runtime::CInt(GetRegValue(option));
    } catch (const AppError &) {
        // -1 fails the "> 0" tests of the check boxes as well as the range tests of the option
        // buttons, including the one that starts at 0.
        return -1;
    }
}

// Form_Load reads these texts back through storedNumber(), where only a number above 0 ticks the
// box.
QString checkValue(const QCheckBox *box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

// Adds one labelled line to the form and returns its edit box. The text given here stands only
// until Form_Load replaces it. Neither widget gets a parent here; the form layout hands both to
// the page it belongs to.
QLineEdit *addressBox(const QString &objectName, const QString &text, const QString &labelName,
                      const QString &caption, QFormLayout *form)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(objectName);
    auto *label = new QLabel(caption);
    label->setObjectName(labelName);
    label->setBuddy(box);
    form->addRow(label, box);
    return box;
}
}

// Opens the dialog without blocking the caller, or brings the one already open to the front. When
// creating it fails, nothing is shown.
void frmSettings::showModeless(QWidget *owner)
{
    // Asked before instance(), since afterwards a dialog exists in either case and a new one could
    // not be told from an old one.
    const bool wasOpen = exists();
    frmSettings *dialog = nullptr;
    if (!guarded([&] { dialog = instance(); }))
        return;
    // Only a new dialog is moved under the owner. The flags are passed along because setParent()
    // without them would reset them and turn the dialog into an embedded child widget. Changing
    // the parent also hides a widget, so this comes before show().
    if (!wasOpen && owner && dialog->parentWidget() != owner)
        dialog->setParent(owner, dialog->windowFlags());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// Creates all controls first and connects the handlers last, so that the starting values set on
// the way do not count as changes and are not written to the options.
frmSettings::frmSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    // Qt deletes the dialog when it closes, so no pointer to it may be kept past that, and texts
    // not yet saved go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Application Settings"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
                   & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // Default Folder
    auto *folderTab = new QWidget;
    auto *folderLayout = new QGridLayout(folderTab);
    btnDefaultFolder = new QPushButton(QStringLiteral("Default Folder"));
    btnDefaultFolder->setObjectName(QStringLiteral("btnDefaultFolder"));
    btnDefaultFolder->setToolTip(QStringLiteral("Location of New Documents"));
    visidok = new QLineEdit;
    visidok->setObjectName(QStringLiteral("visidok"));
    FilterByDate = new QCheckBox(QStringLiteral("Filter by Date  On"));
    FilterByDate->setObjectName(QStringLiteral("FilterByDate"));
    network = new QCheckBox(QStringLiteral("Network"));
    network->setObjectName(QStringLiteral("network"));
    folderLayout->addWidget(btnDefaultFolder, 0, 0);
    folderLayout->addWidget(visidok, 0, 1);
    folderLayout->addWidget(FilterByDate, 1, 0, 1, 2);
    folderLayout->addWidget(network, 2, 0, 1, 2);
    folderLayout->setRowStretch(3, 1);
    SSTab1->addTab(folderTab, QStringLiteral("Default Folder"));

    // Your Address
    auto *addressTab = new QWidget;
    auto *form = new QFormLayout(addressTab);
    txtCompany = addressBox(QStringLiteral("txtCompany"), QStringLiteral("My_Company"), QStringLiteral("Label11"), QStringLiteral("Company:"), form);
    name = addressBox(QStringLiteral("name"), QStringLiteral("My_Name"), QStringLiteral("Label5"), QStringLiteral("Name:"), form);
    address = addressBox(QStringLiteral("address"), QStringLiteral("My_Street"), QStringLiteral("Label6"), QStringLiteral("Street:"), form);
    city = addressBox(QStringLiteral("city"), QStringLiteral("My_City"), QStringLiteral("Label7"), QStringLiteral("City:"), form);
    Country = addressBox(QStringLiteral("Country"), QStringLiteral("My_Country"), QStringLiteral("Label8"), QStringLiteral("Country:"), form);
    State = addressBox(QStringLiteral("State"), QStringLiteral("My_State"), QStringLiteral("Label9"), QStringLiteral("State/Province:"), form);
    post = addressBox(QStringLiteral("post"), QStringLiteral("My_Postal_Code"), QStringLiteral("Label10"), QStringLiteral("Zip/Postal Code:"), form);
    SSTab1->addTab(addressTab, QStringLiteral("Your Address"));

    // Registration Index
    auto *indexTab = new QWidget;
    auto *indexLayout = new QGridLayout(indexTab);
    auto *Frame2 = new QGroupBox(QStringLiteral("Reg. Index"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *frame2Layout = new QVBoxLayout(Frame2);
    chkCreateIndexAuto = new QCheckBox(QStringLiteral("Create Automatically"));
    chkCreateIndexAuto->setObjectName(QStringLiteral("chkCreateIndexAuto"));
    chkUseMnemonic = new QCheckBox(QStringLiteral("Use Mnemonic"));
    chkUseMnemonic->setObjectName(QStringLiteral("chkUseMnemonic"));
    frame2Layout->addWidget(chkCreateIndexAuto);
    frame2Layout->addWidget(chkUseMnemonic);
    auto *Frame3 = new QGroupBox(QStringLiteral("Separators"));
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *frame3Layout = new QFormLayout(Frame3);
    Separ1 = new QLineEdit;
    Separ1->setObjectName(QStringLiteral("Separ1"));
    Separ2 = new QLineEdit;
    Separ2->setObjectName(QStringLiteral("Separ2"));
    auto *label2 = new QLabel(QStringLiteral("Separator1"));
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label3 = new QLabel(QStringLiteral("Separator2"));
    label3->setObjectName(QStringLiteral("Label3"));
    frame3Layout->addRow(label2, Separ1);
    frame3Layout->addRow(label3, Separ2);
    auto *Frame42 = new QGroupBox(QStringLiteral("Date Style"));
    Frame42->setObjectName(QStringLiteral("Frame42"));
    auto *frame42Layout = new QGridLayout(Frame42);
    // The button ids 1 to 6 are the very numbers stored in IndexStyle, so the order of styleTexts
    // must not change without converting stored values.
    auto *styles = new QButtonGroup(this);
    const QStringList styleTexts = {QStringLiteral("yyyymmdd"), QStringLiteral("mmddyyyy"), QStringLiteral("ddmmyyyy"),
                                    QStringLiteral("yymmdd"), QStringLiteral("mmddyy"), QStringLiteral("ddmmyy")};
    for (int i = 1; i <= 6; ++i) {
        auto *button = new QRadioButton(styleTexts[i - 1]);
        button->setObjectName(QStringLiteral("Option(%1)").arg(i));
        styles->addButton(button, i);
        // Two buttons to a line: number 4 goes to row (4 - 1) / 2 = 1 and column (4 - 1) % 2 = 1,
        // number 5 to row 2 and column 0.
        frame42Layout->addWidget(button, (i - 1) / 2, (i - 1) % 2);
        // The list counts from 0 while the ids count from 1, so the button with id 4 is Option[3].
        Option.append(button);
    }
    auto *label4 = new QLabel(QStringLiteral("Sample"));
    label4->setObjectName(QStringLiteral("Label4"));
    txtSample = new QLineEdit;
    txtSample->setObjectName(QStringLiteral("txtSample"));
    txtSample->setStyleSheet(QStringLiteral("QLineEdit { background-color: palette(button); }"));
    indexLayout->setContentsMargins(6, 4, 6, 4);
    indexLayout->setVerticalSpacing(2);
    indexLayout->addWidget(Frame2, 0, 0);
    indexLayout->addWidget(Frame3, 1, 0);
    indexLayout->addWidget(Frame42, 0, 1);
    auto *sampleRow = new QHBoxLayout;
    sampleRow->addWidget(label4);
    sampleRow->addWidget(txtSample, 1);
    indexLayout->addLayout(sampleRow, 1, 1, Qt::AlignTop);
    SSTab1->addTab(indexTab, QStringLiteral("Registration Index"));

    // Database Location
    auto *dbTab = new QWidget;
    auto *dbLayout = new QGridLayout(dbTab);
    auto *label1 = new QLabel(QStringLiteral("Database Type:"));
    label1->setObjectName(QStringLiteral("Label1"));
    cboDbType = new QComboBox;
    cboDbType->setObjectName(QStringLiteral("cboDbType"));
    cboDbType->setEditable(true);
    // A typed text does not become a new list entry, so the positions keep matching kProviders.
    cboDbType->setInsertPolicy(QComboBox::NoInsert);
    cboDbType->addItems(kDbTypeTexts);
    // Adding items to an empty box selects the first one; undoing that keeps the box from showing
    // a type that was not read from the options.
    cboDbType->setCurrentIndex(-1);
    btnDbName = new QPushButton(QStringLiteral("Database File"));
    btnDbName->setObjectName(QStringLiteral("btnDbName"));
    txtDbLocation = new QLineEdit;
    txtDbLocation->setObjectName(QStringLiteral("txtDbLocation"));
    dbLayout->addWidget(label1, 0, 0);
    dbLayout->addWidget(cboDbType, 0, 1);
    dbLayout->addWidget(btnDbName, 1, 0);
    dbLayout->addWidget(txtDbLocation, 1, 1);
    dbLayout->setRowStretch(2, 1);
    SSTab1->addTab(dbTab, QStringLiteral("Database Location"));

    // File Name
    auto *fileTab = new QWidget;
    auto *fileLayout = new QVBoxLayout(fileTab);
    auto *label14 = new QLabel(QStringLiteral("For File Names of New Documents you can use three different naming systems. "
                                              "Select one, that you like, please."));
    label14->setObjectName(QStringLiteral("Label14"));
    label14->setWordWrap(true);
    auto *Frame1 = new QGroupBox(QStringLiteral("The File Name of New Document "));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *frame1Layout = new QVBoxLayout(Frame1);
    frame1Layout->setSpacing(2);
    // These ids run from 0 to 2 and are stored as FileName, so here the id and the list position
    // are the same number.
    auto *names = new QButtonGroup(this);
    const QStringList nameTexts = {QStringLiteral("Mnemonic+Number"),
                                   QStringLiteral("First 25 letters of document Description+Number"),
                                   QStringLiteral("Like Registration Index")};
    const QStringList sampleTexts = {QStringLiteral("Sample:  AGR00001.doc"), QStringLiteral("Sample:  DocDescription125.doc")};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(nameTexts[i]);
        button->setObjectName(QStringLiteral("optFileName(%1)").arg(i));
        names->addButton(button, i);
        optFileName.append(button);
        frame1Layout->addWidget(button);
        // sampleTexts has two entries, so the third choice must stay out of this block; it gets
        // neither a sample nor a dividing line.
        if (i < 2) {
            auto *sample = new QLabel(sampleTexts[i]);
            sample->setObjectName(i == 0 ? QStringLiteral("Label12") : QStringLiteral("Label13"));
            sample->setIndent(20);
            frame1Layout->addWidget(sample);
            auto *line = new QFrame;
            line->setObjectName(i == 0 ? QStringLiteral("Line1") : QStringLiteral("Line2"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            frame1Layout->addWidget(line);
        }
    }
    fileLayout->addWidget(label14);
    fileLayout->addWidget(Frame1);
    fileLayout->addStretch();
    SSTab1->addTab(fileTab, QStringLiteral("File Name"));

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then click one of them. keyPressEvent swallows Enter for the same result.
    for (QPushButton *button : {btnDefaultFolder, btnDbName, btnOk, btnCancel})
        button->setAutoDefault(false);

    // A twip is 1/1440 inch: at 96 dots per inch 6525 by 3765 twips come to 435 by 251 pixels.
    Twips::setFixedSize(this, 6525, 3765);
    // The design's places, in a layout that grows where the tabs' captions
    // or pages need more room.
    SSTab1->setElideMode(Qt::ElideNone);
    // Without scroll buttons or shortened captions, the minimum size hint used next has to cover
    // the full width of all the tabs.
    SSTab1->setUsesScrollButtons(false);
    // expandedTo() takes the larger width and the larger height separately, so the design size is
    // a lower bound in each direction.
    SSTab1->setMinimumSize(QSize(Twips::toPixelsX(6375), Twips::toPixelsY(3255)).expandedTo(SSTab1->minimumSizeHint()));
    for (QPushButton *button : {btnOk, btnCancel}) {
        button->setMinimumSize(QSize(Twips::toPixelsX(1154), Twips::toPixelsY(300)).expandedTo(button->minimumSizeHint()));
        // Keeps the buttons at their own size; spare width goes to the stretch on their left.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(Twips::toPixelsX(76));
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    const int margin = Twips::toPixelsX(75);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(Twips::toPixelsY(60));
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    SSTab1->setCurrentIndex(0);

    // Handlers; some write their option at once.
    for (QLineEdit *box : {visidok, name, address, city, Country, post})
        connect(box, &QLineEdit::textChanged, this, [this] { settingsChanged(); });
    // Besides the general flag this raises bDbChanged, which makes btnOk_Click tell the main
    // window about the new location.
    connect(txtDbLocation, &QLineEdit::textChanged, this, [this] {
        bDbChanged = true;
        settingsChanged();
    });
    connect(cboDbType->lineEdit(), &QLineEdit::textEdited, this, [this] { settingsChanged(); });
    // Stored at once and left out of the sample, which does not depend on this option.
    connect(chkCreateIndexAuto, &QCheckBox::toggled, this,
            [this] { guarded([this] { SetRegValue(QStringLiteral("AutoRegIndex"), checkValue(chkCreateIndexAuto)); }); });
    // The option has to be written before updateSample() runs, since the sample reads the stored
    // option and would otherwise show the previous state. The same order holds for the date style
    // and both separators.
    connect(chkUseMnemonic, &QCheckBox::toggled, this, [this] {
        guarded([this] { SetRegValue(QStringLiteral("UseMnemonic"), checkValue(chkUseMnemonic)); });
        updateSample();
        settingsChanged();
    });
    // A change of style signals twice, once for the button going off and once for the one coming
    // on. Going from 2 to 5, only the call with id 5 and on set stores a value.
    connect(styles, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        guarded([id] { SetRegValue(QStringLiteral("IndexStyle"), QString::number(id)); });
        updateSample();
    });
    // Needs no new sample, because fncRegIndSample() does not use FileName.
    connect(names, &QButtonGroup::idToggled, this, [](int id, bool on) {
        if (on)
            guarded([id] { SetRegValue(QStringLiteral("FileName"), QString::number(id)); });
    });
    // Runs on each change of the text, typed or set by code. While Form_Load fills the box it
    // therefore writes back the text that was just read.
    connect(Separ1, &QLineEdit::textChanged, this, [this] {
        guarded([this] { SetRegValue(QStringLiteral("Separator1"), Separ1->text()); });
        updateSample();
        settingsChanged();
    });
    connect(Separ2, &QLineEdit::textChanged, this, [this] {
        guarded([this] { SetRegValue(QStringLiteral("Separator2"), Separ2->text()); });
        updateSample();
        settingsChanged();
    });
    // Qt does not support exceptions thrown out of a slot, so the click handlers, which can raise
    // an AppError, run under guarded().
    connect(btnDefaultFolder, &QPushButton::clicked, this, [this] { guarded([this] { btnDefaultFolder_Click(); }); });
    connect(btnDbName, &QPushButton::clicked, this, [this] { guarded([this] { btnDbName_Click(); }); });
    connect(btnOk, &QPushButton::clicked, this, [this] { guarded([this] { btnOk_Click(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { guarded([this] { btnCancel_Click(); }); });
}

// Copies the stored values into the controls. The handlers are already connected and react to
// this, so the change flags are meaningful only after the last lines here have reset them.
void frmSettings::Form_Load()
{
    visidok->setText(GetIniValue(QStringLiteral("AllDocs")));
    txtCompany->setText(GetIniValue(QStringLiteral("Company")));
    name->setText(GetIniValue(QStringLiteral("Name")));
    address->setText(GetIniValue(QStringLiteral("Address")));
    city->setText(GetIniValue(QStringLiteral("City")));
    Country->setText(GetIniValue(QStringLiteral("Country")));
    State->setText(GetIniValue(QStringLiteral("State")));
    post->setText(GetIniValue(QStringLiteral("Postal_Code")));

    // This already triggers updateSample(), before the controls below are filled. That does no
    // harm to the result, since the sample takes its options from the store.
    Separ1->setText(GetRegValue(QStringLiteral("Separator1")).toString());
    Separ2->setText(GetRegValue(QStringLiteral("Separator2")).toString());

    // A missing or unreadable option leaves its control unset.
    chkUseMnemonic->setChecked(storedNumber(QStringLiteral("UseMnemonic")) > 0);
    chkCreateIndexAuto->setChecked(storedNumber(QStringLiteral("AutoRegIndex")) > 0);
    // The stored style counts from 1 and the list from 0: style 4 checks Option[3]. A 0, a 7 or
    // the -1 of an unreadable value checks nothing, and the stored value stays untouched.
    const int style = storedNumber(QStringLiteral("IndexStyle"));
    if (style >= 1 && style <= 6)
        Option[style - 1]->setChecked(true);
    // 0 is a real choice here, which is why storedNumber() reports a missing value as -1 and not
    // as 0.
    const int fileName = storedNumber(QStringLiteral("FileName"));
    if (fileName >= 0 && fileName <= 2)
        optFileName[fileName]->setChecked(true);

    // The stored text must equal an entry of kProviders exactly; anything else gives -1.
    const int position = kProviders.indexOf(GetRegValue(QStringLiteral("Provider")).toString());
    cboDbType->setCurrentIndex(position);
    // Leaves the box blank for an unknown provider. dbTypePosition() then finds no match either,
    // and OK keeps the stored Provider unless the user chooses a type.
    if (position < 0)
        cboDbType->setEditText(QString());
    // Raises bDbChanged through the handler whenever the stored location is not empty, although
    // the user has changed nothing; the reset below undoes that.
    txtDbLocation->setText(GetRegValue(QStringLiteral("DbLocation")).toString());

    // These two are read from the options, although btnOk_Click stores them in the ini file as
    // well.
    FilterByDate->setChecked(storedNumber(QStringLiteral("Filter")) > 0);
    network->setChecked(storedNumber(QStringLiteral("Network")) > 0);

    // Still needed after the handlers' own calls: when no control changed its state during
    // loading, none of them ran and the sample would stay blank.
    updateSample();
    // Has to follow every assignment above, or a freshly opened dialog would count as changed.
    bDbChanged = false;
    bSettingsChanged = false;
}

// Joins the parts from the stored options, with 1 as the running number. With "-" and "/" as
// separators and the mnemonic on, the result is "AGR-", the date, then "/1"; with it off, the date
// and "/1".
QString frmSettings::fncRegIndSample()
{
    QDate day = CounterDay();
    // Not a mere display: when the counter's day is not today, ResetDayCounter() is called and
    // today's date is used in place of the old one.
    if (Clock::today() != day) {
        ResetDayCounter();
        day = Clock::today();
    }
    // The conversion raises on a style that is no number, and updateSample() relies on that to
    // blank the sample.
    const QString datePart = FormatIndexDate(day, Runtime::CLng(GetRegValue(QStringLiteral("IndexStyle"))));
    const QString separator2 = GetRegValue(QStringLiteral("Separator2")).toString();
    if (Runtime::CBool(GetRegValue(QStringLiteral("UseMnemonic"))))
        return QStringLiteral("AGR") + GetRegValue(QStringLiteral("Separator1")).toString() + datePart + separator2
               + QStringLiteral("1");
    // Without the mnemonic the first separator is dropped too, as it has nothing to separate.
    return datePart + separator2 + QStringLiteral("1");
}

// The sample shows nothing while the options it needs are unreadable.
void frmSettings::updateSample()
{
    try {
        txtSample->setText(fncRegIndSample());
    } catch (const AppError &) {
        // Otherwise the previous sample would remain and look like the result of the present
        // options.
        txtSample->clear();
    }
}

void frmSettings::btnDefaultFolder_Click()
{
    const QString folder = Dialogs::pickFolder(this, QStringLiteral("Select the Default Folder for new documents"));
    // An empty result means that no folder was chosen, so the old path and the flag stay as they
    // are.
    if (folder.isEmpty())
        return;
    visidok->setText(folder);
    // Set here as well as in the text handler, which stays silent when the chosen folder equals
    // the text already shown.
    bSettingsChanged = true;
}

void frmSettings::btnDbName_Click()
{
    OPENFILENAME request;
    request.hwndOwner = winId();
    request.lpstrTitle = QStringLiteral("Select the Database File");
    // The filter is a description and its patterns, parted by a null character. It is appended as
    // a QChar because a null inside the literal would be easy to misread.
    request.lpstrFilter = QStringLiteral("SQLite databases (*.sqlite;*.db)") + QChar(0) + QStringLiteral("*.sqlite;*.db");
    const QString file = ShowOpenDialog(request);
    if (file.isEmpty())
        return;
    // A path that differs from the shown one also raises bDbChanged through the text handler.
    txtDbLocation->setText(file);
    bSettingsChanged = true;
}

// The position whose text the type box shows; -1 for a typed text of none.
int frmSettings::dbTypePosition() const { return kDbTypeTexts.indexOf(cboDbType->currentText()); }

// Saves everything not yet stored and closes the dialog. The ini entries go first because their
// failure is reported and ends the method before the options below are touched.
void frmSettings::btnOk_Click()
{
    gsIniPath = IniFilePath();
    const QString section = QLatin1String(kIniSection);
    // An empty field is stored as one blank.
    auto field = [](const QString &value) { return value.isEmpty() ? QStringLiteral(" ") : value; };
    // Only the address fields pass through field(); the folder is written as typed, even when
    // empty.
    const QList<QPair<QString, QString>> entries = {
        {QStringLiteral("AllDocs"), visidok->text()},
        {QStringLiteral("FilterByDateOn"), Runtime::Str(qint64(FilterByDate->isChecked() ? 1 : 0))},
        {QStringLiteral("Network"), Runtime::Str(qint64(network->isChecked() ? 1 : 0))},
        {QStringLiteral("Company"), field(txtCompany->text())},
        {QStringLiteral("Name"), field(name->text())},
        {QStringLiteral("Address"), field(address->text())},
        {QStringLiteral("City"), field(city->text())},
        {QStringLiteral("Country"), field(Country->text())},
        {QStringLiteral("State"), field(State->text())},
        {QStringLiteral("Postal_Code"), field(post->text())},
    };
    for (const auto &entry : entries) {
        QString why;
        // Stops at the first entry that fails. If the fourth one fails, the first three are
        // already in the file, and pressing OK again writes them all once more.
        if (!Profile::writeString(section, entry.first, entry.second, gsIniPath, &why)) {
            // The dialog stays open with the user's values, to try again or cancel.
            MsgBox(QStringLiteral("The settings could not be saved in ") + gsIniPath + QStringLiteral(": ") + why,
                   vbOKOnly | vbExclamation);
            return;
        }
    }

    const int position = dbTypePosition();
    // A typed text that names no known type leaves the stored Provider as it was.
    if (position >= 0)
        SetRegValue(QStringLiteral("Provider"), kProviders[position]);
    // If one of these calls raises, the method ends before accept(): the dialog stays open and the
    // flags stay set, while the ini entries are already written.
    SetRegValue(QStringLiteral("Filter"), checkValue(FilterByDate));
    SetRegValue(QStringLiteral("Network"), checkValue(network));
    SetRegValue(QStringLiteral("DbLocation"), txtDbLocation->text());

    // Runs after DbLocation is stored, because the status text is read back from the option. There
    // may be no main window, so the link is tested first.
    if (bDbChanged) {
        if (MainWindowLink *mainWindow = mainWindowLink()) {
            mainWindow->setStatusSourceText(QStringLiteral("Source : ") + GetRegValue(QStringLiteral("DbLocation")).toString()
                                            + QStringLiteral("   "));
            mainWindow->sendRefreshKey();
        }
    }
    // Cleared before closing, so that nothing run by the closing sees changes still waiting.
    bDbChanged = false;
    bSettingsChanged = false;
    accept();
}

// Drops the values waiting for OK. Options that their handlers have already stored keep their new
// values.
void frmSettings::btnCancel_Click() { reject(); }

// Hands over the change flag, the question and both ways out: applying runs the same code as OK,
// discarding the same as Cancel.
void frmSettings::escapePressed()
{
    EscapeWithChanges(bSettingsChanged,
                      QStringLiteral("You have settings changes that have not applied.\r\n\r\nDo you want to apply these now?"),
                      this, [this] { btnOk_Click(); }, [this] { btnCancel_Click(); });
}

void frmSettings::keyPressEvent(QKeyEvent *event)
{
    // Caught before QDialog sees it, since QDialog would reject at once and changes would be lost
    // without a question.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        guarded([this] { escapePressed(); });
        return;
    }
    // Accepted and ignored, so that Enter in a text field neither saves nor closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
