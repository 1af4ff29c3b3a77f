/*
 * Copies the contacts of the vCard stores into the address book's tables, card by card, passing
 * over names that are already there. run() asks first, picks a contacts folder, opens the shared
 * connection and hands the cards of each file to importItem(). Database work is done in steps:
 * step() turns an AppError into a question and remembers a refusal, so that the loops and later
 * steps see that the user gave up. The connection has to be open before a name is looked up;
 * otherwise requireConnection() raises error 91.
 */
#include "contactimport.h"

#include "core/options.h"
#include "platform/apperror.h"
#include "platform/contactsource.h"
#include "platform/messagebox.h"

#include <functional>

Db::Connection gImportConnection;

namespace {
const QString kNotInstalled = QStringLiteral(
    "An error occured while importing data.  The vCard contact stores are not there and are required for this command.");

// The contact fields and how many characters each keeps (0: all).
struct FieldMap {
    const char *property;
    const char *column;
    int cut;
};
const FieldMap kContactFields[] = {
    {"CompanyName", "CompanyName", 50},
    {"Title", "Title", 50},
    {"FullName", "FullName", 50},
    {"BusinessAddressStreet", "Address", 255},
    {"BusinessAddressCity", "City", 50},
    {"BusinessAddressState", "StateOrProvince", 20},
    {"BusinessAddressPostalCode", "PostalCode", 20},
    {"BusinessAddressCountry", "Country", 0},
    {"Email1Address", "EmailName", 50},
};
const QPair<const char *, const char *> kPhones[] = {
    {"BusinessTelephoneNumber", "Business"},
    {"HomeTelephoneNumber", "Home"},
    {"MobileTelephoneNumber", "Mobile"},
    {"BusinessFaxNumber", "Fax"},
    {"PagerNumber", "Pager"},
};

// "Object variable not set": the import's connection is not there.
constexpr qint32 kObjectVariableNotSet = 91;
// "Invalid file format": a card of a contact file cannot be read.
constexpr qint32 kInvalidFileFormat = 321;

void requireConnection()
{
    if (!gImportConnection.isOpen())
        throw AppError::runtime(kObjectVariableNotSet);
}

// Continue means only that the import goes on: a step that failed and was answered with Yes
// returns it too. A caller that depends on the step's result must also test that result or
// m_stepFailed.
enum class Outcome { Continue, Stop };

// One import: the steps run one by one; a failure asks whether to go on with
// the next step.
class Import
{
public:
    bool run();

private:
    Outcome step(const std::function<void()> &body);
    void importItem(const ContactSource::ContactItem &item);
    void importRows(const ContactSource::ContactItem &item);

    QString m_outcome;
    bool m_result = false;
    bool m_stopped = false;
    bool m_stepFailed = false;  // a step of the current item failed
    int m_imported = 0;         // contacts written whole
    int m_failed = 0;           // contacts (or unreadable files) a failure hit
};

// Runs the body unless the import was stopped earlier; then the body is not run at all. Only
// AppError is caught here, and anything else thrown leaves the import.
Outcome Import::step(const std::function<void()> &body)
{
    if (m_stopped)
        return Outcome::Stop;
    try {
        body();
        return Outcome::Continue;
    } catch (const AppError &error) {
        m_stepFailed = true;
        m_outcome = QStringLiteral("Contacts did not import.");
        // Without a connection the later database steps would fail in the same way, so this error
        // ends the import without asking.
        if (error.number() == kObjectVariableNotSet) {
            MsgBox(kNotInstalled, vbOKOnly);
            m_result = false;
            m_stopped = true;
            return Outcome::Stop;
        }
        const int answer = MsgBox(QStringLiteral("An error occured while importing data. The error was ")
                                      + QStringLiteral("error number ") + QString::number(error.number())
                                      + QStringLiteral(": ") + error.description()
                                      + QStringLiteral("Would you like to continue trying to import data?"),
                                  vbYesNo | vbCritical, QStringLiteral("Error in ImportOutlookData()"));
        if (answer == vbYes)
            return Outcome::Continue;
        m_result = false;
        m_stopped = true;
        return Outcome::Stop;
    }
}

void Import::importItem(const ContactSource::ContactItem &item)
{
    // Cleared for each card, so that a card with several failed steps still counts as one failed
    // contact.
    m_stepFailed = false;
    importRows(item);
    if (m_stepFailed)
        ++m_failed;
}

void Import::importRows(const ContactSource::ContactItem &item)
{
    if (!item.unreadable.isEmpty()) {
        // Thrown inside a step so that an unreadable card raises the same question, and is counted
        // the same way, as a failed insert.
        step([&] { throw AppError(kInvalidFileFormat, executableName(), item.unreadable); });
        return;
    }
    const QString fullName = item.property(QStringLiteral("FullName"));
    if (fullName.isEmpty())
        return;
    QVariant found;
    // Names are stored cut to 50 characters, so the lookup cuts too: a name of 60 characters
    // searched whole would not match its stored form and would be added again by the next import.
    if (step([&] { found = FindContactByName(fullName.left(50)); }) == Outcome::Stop || !found.isNull())
        return;

    qint32 contactId = 0;
    const Outcome added = step([&] {
        QList<QPair<QString, QVariant>> values;
        for (const FieldMap &field : kContactFields) {
            const QString value = item.property(QLatin1String(field.property));
            // An empty property is left out of the INSERT instead of being written as empty text.
            // With a cut of 20, "North Rhine-Westphalia" is stored as "North Rhine-Westphal"; a
            // cut of 0 keeps the whole value.
            if (!value.isEmpty())
                values.append({QLatin1String(field.column), field.cut ? value.left(field.cut) : value});
        }
        requireConnection();
        contactId = gImportConnection.insertRow(QStringLiteral("tbl_Contacts"), QStringLiteral("ContactID"), values);
    });
    // Without its contact row an item's pages and phones would belong to
    // nobody (or to the contact before it): they are left out.
    if (added == Outcome::Stop || contactId == 0)
        return;

    const QString page = item.property(QStringLiteral("BusinessHomePage"));
    if (!page.isEmpty()
        && step([&] {
               gImportConnection.insertRow(QStringLiteral("tbl_HomePages"), QStringLiteral("HomeID"),
                                           {{QStringLiteral("ContactID"), contactId}, {QStringLiteral("HomeWWW"), page}});
           }) == Outcome::Stop)
        return;
    for (const auto &[property, kind] : kPhones) {
        const QString number = item.property(QLatin1String(property));
        if (number.isEmpty())
            continue;
        if (step([&] {
                gImportConnection.insertRow(QStringLiteral("tbl_Phones"), QStringLiteral("PhoneID"),
                                            {{QStringLiteral("ContactID"), contactId},
                                             {QStringLiteral("PhoneName"), QString::fromLatin1(kind)},
                                             {QStringLiteral("PhoneNumber"), number}});
            }) == Outcome::Stop)
            return;
    }
    // Reached only when no step stopped the import. A card with a failure that was answered with
    // Yes is counted by importItem() instead, so no card enters both counts.
    if (!m_stepFailed)
        ++m_imported;
}

bool Import::run()
{
    if (MsgBox(QStringLiteral("Importing data will bring in ALL contacts from the vCard contact stores.")
                   + QStringLiteral(" Do you wish to continue?"),
               vbYesNo | vbQuestion, QStringLiteral("Contact Manager"))
        != vbYes)
        return false;
    if (!InitOutlook()) {
        MsgBox(kNotInstalled, vbOKOnly);
        return false;
    }

    // The last store with a Contacts folder gives it.
    QString folder;
    const QStringList stores = ContactSource::stores();
    for (qsizetype i = stores.size() - 1; i >= 0 && folder.isEmpty(); --i)
        folder = ContactSource::contactsFolder(stores[i]);
    if (folder.isEmpty()) {
        MsgBox(QStringLiteral("Unable to find vCard Contacts folder"), vbOKOnly | vbCritical);
        return false;
    }

    step([] {
        // The old connection is dropped first, so that a failing open leaves none instead of the
        // one from an earlier import. If the user then chooses to go on, the first name lookup
        // raises error 91 and stops the import.
        gImportConnection = Db::Connection();
        gImportConnection = Db::open(Db::ConnectionForm::Plain);
    });
    for (const QString &file : ContactSource::itemFiles(folder)) {
        QList<ContactSource::ContactItem> items;
        m_stepFailed = false;
        const Outcome read = step([&] { items = ContactSource::readItems(file); });
        // Tested before the loop below, because importItem() clears the flag for each card.
        if (m_stepFailed)
            ++m_failed;  // its cards, however many, count as one
        if (read == Outcome::Stop)
            break;
        for (const ContactSource::ContactItem &item : std::as_const(items)) {
            importItem(item);
            if (m_stopped)
                break;
        }
        if (m_stopped)
            break;
    }
    if (!m_stopped) {
        m_outcome = QStringLiteral("Contacts successfully imported.");
        m_result = true;
    }
    // Replaces either earlier text once something failed, for example "12 contact(s) imported, 2
    // failed." The result stays true if the user went on past the failures to the end.
    if (m_failed > 0)
        m_outcome = QStringLiteral("%1 contact(s) imported, %2 failed.").arg(m_imported).arg(m_failed);
    MsgBox(m_outcome, vbOKOnly, QStringLiteral("Import Contacts from vCard files"));
    return m_result;
}
}  // namespace

bool InitOutlook() { return ContactSource::available(); }

bool ImportOutlookData()
{
    Import import;
    return import.run();
}

QVariant FindContactByName(const QString &name)
{
    // Turns a lookup without an open connection into error 91, which step() recognises.
    requireConnection();
    const QVariant id = gImportConnection.scalar(
        QStringLiteral("SELECT ContactID, FullName FROM tbl_Contacts WHERE FullName = ?") + gImportConnection.collateNames(), {name});
    return id.isNull() ? QVariant() : id;
}
