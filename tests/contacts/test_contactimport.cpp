/*
 * Feeds contact cards to the import and compares the outcome with exact expected values, at two
 * levels. Two tests hand bytes straight to ContactSource::parseVCards and look at the items it
 * returns. The others set up a store root, queue answers in MessageBoxScript, run
 * ImportOutlookData and then read the boxes shown, the rows of the register, or both.
 * ImportOutlookData takes no arguments, so the options must point at the test register and the
 * environment variable at the store root before the call, and the answers must be queued in the
 * order the questions come.
 */
#include "support/files.h"
#include "support/providers.h"
#include "support/testmain.h"

#include "contacts/contactimport.h"
#include "platform/contactsource.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// A store root of the test's own: stores and their card files.
class Stores
{
public:
    // The member m_dir is built before this body runs, so its path already exists here. The
    // variable belongs to the whole process, so two Stores alive at once would overwrite each
    // other's root.
    Stores() { qputenv("PARCHMORIA_CONTACT_STORES", m_dir.path().toLocal8Bit()); }
    // The body runs before m_dir is destroyed, so the variable is cleared before its folder goes.
    ~Stores() { qunsetenv("PARCHMORIA_CONTACT_STORES"); }
    // Writes one card file at root/store/folder/file. The folder name can be given because the
    // import must also find it in another letter case. A failed QVERIFY here marks the test as
    // failed but returns from this helper only, so the calling test runs on.
    void addCards(const QString &store, const QString &file, const QByteArray &cards, const QString &folder = QStringLiteral("Contacts"))
    {
        const QString path = m_dir.filePath(store + QLatin1Char('/') + folder);
        // Creates the missing parent folders too and succeeds when the path is already there, so a
        // store can receive several files, one call each.
        QDir().mkpath(path);
        QVERIFY(testing::writeFile(path + QLatin1Char('/') + file, cards));
    }
    // Makes a store that exists but holds no contacts folder, so that it can be told apart from a
    // store that is not there at all.
    void addStoreWithout(const QString &store) { QDir().mkpath(m_dir.filePath(store + QStringLiteral("/Inbox"))); }
    // Builds the path without asking whether anything is there; the failure test uses it to name a
    // link target that does not exist.
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private:
    // Owns the tree on disk: QTemporaryDir removes it with its contents when the Stores object
    // goes.
    QTemporaryDir m_dir;
};

QByteArray card(const QByteArray &body) { return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "END:VCARD\r\n"; }

// Counts the whole table, rows that the test itself put there before the import included. The
// table name goes into the SQL as it is, so pass a literal.
int count(const testing::TestRegister &reg, const QString &table)
{
    return reg.db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}
}

class ContactImportTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, so a row starts with its own message script.
    void init() { MessageBoxScript::begin(); }
    // Qt Test calls this also after a row that failed, so the script is ended even when a check
    // returned early.
    void cleanup() { MessageBoxScript::end(); }

    // One stream with four cards of versions 3.0, 2.1 and 4.0 shows that the parser goes by each
    // card's own syntax and yields the items in the order of the cards. The first card lists a
    // home address before the work one and gives each telephone kind once, so a value that landed
    // under the wrong property would show.
    void cardsBecomeContactItems()
    {
        const QByteArray data =
            "BEGIN:VCARD\r\nVERSION:3.0\r\n"
            "FN:Ada Adams\r\nORG:Adams & Co;Sales\r\nTITLE:Director\r\n"
            "ADR;TYPE=HOME:;;Home St 1;Hometown;;;\r\n"
            "ADR;TYPE=WORK,PREF:;;Gedimino pr. 1\\, 2nd floor;Vilnius;Vilniaus;LT-01103;Lithuania\r\n"
            "EMAIL;TYPE=INTERNET:ada@example.org\r\n"
            "URL:https://adams.example.org\r\n"
            "TEL;TYPE=WORK,VOICE:+370 5 212 3456\r\nTEL;TYPE=HOME:8 5 111\r\nTEL;TYPE=CELL:+370 600 1\r\n"
            "TEL;TYPE=WORK,FAX:+370 5 212 3457\r\nTEL;TYPE=PAGER:999\r\n"
            "NOTE:a long\r\n  folded note\r\n"
            "END:VCARD\r\n"
            // Version 2.1: bare types, quoted-printable in another charset.
            "BEGIN:VCARD\r\nVERSION:2.1\r\n"
            "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:J=FCrgen M=FCller\r\n"
            "TEL;WORK;VOICE:030 123\r\n"
            "END:VCARD\r\n"
            // Version 2.1 without FN: the name parts make the full name.
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Brown;Anne;M.;Dr.;\r\nEND:VCARD\r\n"
            // Version 4.0: telephone numbers as tel: addresses.
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ąžuolas\r\n"
            "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:+370-600-2\r\n"
            "END:VCARD\r\n";
        const auto items = ContactSource::parseVCards(data);
        QCOMPARE(items.size(), 4);
        const auto &ada = items[0];
        QCOMPARE(ada.property(QStringLiteral("FullName")), QStringLiteral("Ada Adams"));
        // ORG is a list parted by semicolons; the first part is the company, and the department
        // after it must not end up in the name.
        QCOMPARE(ada.property(QStringLiteral("CompanyName")), QStringLiteral("Adams & Co"));
        QCOMPARE(ada.property(QStringLiteral("Title")), QStringLiteral("Director"));
        // The work address is taken although the home address stands first in the card. The comma
        // is written with a backslash in the card, and the backslash must be gone from the value.
        QCOMPARE(ada.property(QStringLiteral("BusinessAddressStreet")), QStringLiteral("Gedimino pr. 1, 2nd floor"));
        QCOMPARE(ada.property(QStringLiteral("BusinessAddressCity")), QStringLiteral("Vilnius"));
        QCOMPARE(ada.property(QStringLiteral("BusinessAddressState")), QStringLiteral("Vilniaus"));
        QCOMPARE(ada.property(QStringLiteral("BusinessAddressPostalCode")), QStringLiteral("LT-01103"));
        QCOMPARE(ada.property(QStringLiteral("BusinessAddressCountry")), QStringLiteral("Lithuania"));
        QCOMPARE(ada.property(QStringLiteral("Email1Address")), QStringLiteral("ada@example.org"));
        QCOMPARE(ada.property(QStringLiteral("BusinessHomePage")), QStringLiteral("https://adams.example.org"));
        QCOMPARE(ada.property(QStringLiteral("BusinessTelephoneNumber")), QStringLiteral("+370 5 212 3456"));
        QCOMPARE(ada.property(QStringLiteral("HomeTelephoneNumber")), QStringLiteral("8 5 111"));
        QCOMPARE(ada.property(QStringLiteral("MobileTelephoneNumber")), QStringLiteral("+370 600 1"));
        // This number is typed both WORK and FAX: FAX decides, or it would compete with the
        // business number above.
        QCOMPARE(ada.property(QStringLiteral("BusinessFaxNumber")), QStringLiteral("+370 5 212 3457"));
        QCOMPARE(ada.property(QStringLiteral("PagerNumber")), QStringLiteral("999"));
        // The byte FC, written as =FC, is ü in ISO-8859-1; read as UTF-8 it would not be a valid
        // character.
        QCOMPARE(items[1].property(QStringLiteral("FullName")), QStringLiteral("Jürgen Müller"));
        QCOMPARE(items[1].property(QStringLiteral("BusinessTelephoneNumber")), QStringLiteral("030 123"));
        // N holds family name, given name, middle name, prefix and suffix in that order, so the
        // full name is put together as prefix, given, middle, family. The empty suffix must leave
        // no trailing space.
        QCOMPARE(items[2].property(QStringLiteral("FullName")), QStringLiteral("Dr. Anne M. Brown"));
        QCOMPARE(items[3].property(QStringLiteral("FullName")), QStringLiteral("Ąžuolas"));
        // The tel: scheme is taken off and the hyphens stay. The type is a quoted list,
        // "cell,voice", which must be opened up before cell can be recognised.
        QCOMPARE(items[3].property(QStringLiteral("MobileTelephoneNumber")), QStringLiteral("+370-600-2"));
    }

    // Byte order marks are read past; a card that cannot be read at all is
    // an item that says why.
    void encodingsAndUnreadableCards_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("names");       // of the cards read
        QTest::addColumn<QStringList>("unreadable");  // why the others were not
        // The first name has letters outside ASCII, so a wrong decoding changes the name and
        // cannot pass unnoticed.
        const QByteArray two = card("FN:Ąžuolas\r\n") + card("FN:Second\r\n");
        const QStringList both = {QStringLiteral("Ąžuolas"), QStringLiteral("Second")};
        // Encodes the same two cards as UTF-16 by hand, mark first, then two bytes a character. Ą
        // is U+0104: little-endian writes 04 01, big-endian 01 04.
        auto utf16 = [&](bool littleEndian) {
            QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
            for (const QChar c : QString::fromUtf8(two)) {
                const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
                out.append(littleEndian ? low : high).append(littleEndian ? high : low);
            }
            return out;
        };
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + two << both << QStringList();
        QTest::newRow("UTF-16 little-endian") << utf16(true) << both << QStringList();
        QTest::newRow("UTF-16 big-endian") << utf16(false) << both << QStringList();
        QTest::newRow("card without its end")
            << QByteArray("BEGIN:VCARD\r\nFN:Cut\r\n") + card("FN:Whole\r\n") + "BEGIN:VCARD\r\nFN:Last\r\n"
            << QStringList{QStringLiteral("Whole")}
            << QStringList{QStringLiteral("the card that begins on line 1 has no end"),
                           QStringLiteral("the card that begins on line 7 has no end")};
        // Two stray lines in a row give one message, which names the first of them.
        QTest::newRow("text that is no card") << QByteArray("hello\r\nworld\r\n") + card("FN:Whole\r\n")
                                              << QStringList{QStringLiteral("Whole")}
                                              << QStringList{QStringLiteral("line 1 is not part of a card")};
    }
    // Splits the items by whether unreadable holds a reason. Order is checked within each list,
    // but not between cards read and cards refused.
    void encodingsAndUnreadableCards()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, names);
        QFETCH(QStringList, unreadable);
        QStringList read, why;
        for (const auto &item : ContactSource::parseVCards(data)) {
            if (item.unreadable.isEmpty())
                read << item.property(QStringLiteral("FullName"));
            else
                why << item.unreadable;
        }
        QCOMPARE(read, names);
        QCOMPARE(why, unreadable);
    }

    void anUnreadableCardCountsAsFailed_data() { testing::addProviderRows(); }
    // A file can be good in part: its first card is imported and the cut one is reported and
    // counted. The byte order mark in front must spoil neither the first card nor the line count.
    void anUnreadableCardCountsAsFailed()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        Stores root;
        root.addCards(QStringLiteral("Personal"), QStringLiteral("1.vcf"),
                      QByteArray("\xEF\xBB\xBF") + card("FN:First\r\n") + "BEGIN:VCARD\r\nFN:Cut\r\n");
        // The first yes starts the import, the second goes on after the error. The closing box has
        // no answer queued.
        MessageBoxScript::queue(vbYes);
        MessageBoxScript::queue(vbYes);
        QVERIFY(ImportOutlookData());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 3);
        QVERIFY2(shown[1].text.contains(QStringLiteral("1.vcf cannot be read: the card that begins on line 5 has no end")),
                 qPrintable(shown[1].text));
        QCOMPARE(shown[1].title, QStringLiteral("Error in ImportOutlookData()"));
        QCOMPARE(shown[2].text, QStringLiteral("1 contact(s) imported, 1 failed."));
        QCOMPARE(shown[2].title, QStringLiteral("Import Contacts from vCard files"));
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT FullName FROM tbl_Contacts")).toString(), QStringLiteral("First"));
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 1);
    }

    void aRefusedPhoneCountsItsContactAsFailed_data() { testing::addProviderRows(); }
    // Here the cards are fine and the register refuses a row. The contact whose telephone could
    // not be stored counts as failed, and the import still goes on to the next card.
    void aRefusedPhoneCountsItsContactAsFailed()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        Stores root;
        root.addCards(QStringLiteral("Personal"), QStringLiteral("1.vcf"),
                      card("FN:Phoned\r\nTEL;TYPE=WORK:555\r\n") + card("FN:Plain\r\n"));
        testing::refuseStatements(reg, QStringLiteral("INSERT"), QStringLiteral("tbl_Phones"));
        MessageBoxScript::queue(vbYes);
        MessageBoxScript::queue(vbYes);
        QVERIFY(ImportOutlookData());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 3);
        QVERIFY2(shown[1].text.contains(QStringLiteral("refused")), qPrintable(shown[1].text));
        QCOMPARE(shown[2].text, QStringLiteral("1 contact(s) imported, 1 failed."));
        // Both contacts are there although the outcome says one was imported: the failed one keeps
        // the row written before its telephone was refused.
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 2);  // rows are kept as they are written
        QCOMPARE(count(reg, QStringLiteral("tbl_Phones")), 0);
    }

    void declinedOrMissingStoresImportNothing_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<bool>("stores");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("last");
        for (const QString &p : testing::providers()) {
            // An empty text means that nothing is shown after the question.
            testing::newProviderRow(p, "no at the question") << true << int(vbNo) << QString();
            testing::newProviderRow(p, "no stores") << false << int(vbYes)
                                                    << QStringLiteral("An error occured while importing data.  The vCard contact stores are not there and are required for this command.");
        }
    }
    void declinedOrMissingStoresImportNothing()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        QFETCH(bool, stores);
        QFETCH(int, answer);
        QFETCH(QString, last);
        std::unique_ptr<Stores> root;
        if (stores) {
            root = std::make_unique<Stores>();
            // A card is waiting to be imported, so the zero count at the end is due to the answer
            // and not to an empty store.
            root->addCards(QStringLiteral("Personal"), QStringLiteral("a.vcf"), card("FN:Ada\r\n"));
        } else {
            // Set by hand, because a Stores object would create the root that this row needs to be
            // absent.
            qputenv("PARCHMORIA_CONTACT_STORES", "/nonexistent/contact stores");
        }
        MessageBoxScript::queue(answer);
        QVERIFY(!ImportOutlookData());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), last.isEmpty() ? 1 : 2);  // no outcome box follows
        QCOMPARE(shown[0].title, QStringLiteral("Contact Manager"));
        QCOMPARE(shown[0].style, int(vbYesNo | vbQuestion));
        if (!last.isEmpty())
            QCOMPARE(shown[1].text, last);
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 0);
        // The row without stores has no Stores destructor to clear the variable for the tests that
        // follow.
        qunsetenv("PARCHMORIA_CONTACT_STORES");
    }

    void theLastStoreWithContactsIsUsed_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<bool>("secondHasContacts");
        QTest::addColumn<QString>("imported");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "only the first has one") << false << QStringLiteral("From A");
            testing::newProviderRow(p, "both have one") << true << QStringLiteral("From B");
        }
    }
    // Contacts come from a single store, not from all of them together: with cards in both A and
    // B, B wins and A's card stays out. A later store without a contacts folder does not take the
    // place of an earlier one that has it.
    void theLastStoreWithContactsIsUsed()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        QFETCH(bool, secondHasContacts);
        QFETCH(QString, imported);
        Stores root;
        root.addCards(QStringLiteral("A"), QStringLiteral("a.vcf"), card("FN:From A\r\n"));
        // B's folder is spelled with a small c, unlike A's, so this row also shows that the letter
        // case of the folder name does not matter.
        if (secondHasContacts)
            root.addCards(QStringLiteral("B"), QStringLiteral("b.vcf"), card("FN:From B\r\n"), QStringLiteral("contacts"));
        else
            root.addStoreWithout(QStringLiteral("B"));
        MessageBoxScript::queue(vbYes);
        QVERIFY(ImportOutlookData());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 2);
        // With no failure the closing box carries this plain sentence instead of the two counts.
        QCOMPARE(shown[1].text, QStringLiteral("Contacts successfully imported."));
        QCOMPARE(shown[1].title, QStringLiteral("Import Contacts from vCard files"));
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT FullName FROM tbl_Contacts")).toString(), imported);
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 1);
    }

    void contactsArriveWithTheirPhonesPagesAndCuts_data() { testing::addProviderRows(); }
    // Covers what is stored, cut or skipped. Of five cards two are added, the long one and the
    // first Only Name; with the contact already in the register that makes three.
    void contactsArriveWithTheirPhonesPagesAndCuts()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        // The name and the street are longer than what is stored, 60 against 50 and 300 against
        // 255, while 80 letters of country are kept whole. The checks below measure the lengths.
        const QByteArray longName(60, 'N');
        const QByteArray longStreet(300, 's');
        const QByteArray longCountry(80, 'c');
        reg.addContact(QStringLiteral("existing person"));
        Stores root;
        root.addCards(QStringLiteral("Personal"), QStringLiteral("cards.vcf"),
                      card("FN:" + longName + "\r\nADR;TYPE=WORK:;;" + longStreet + ";;;;" + longCountry + "\r\n"
                           "URL:http://long.example.org/" + QByteArray(100, 'p') + "\r\n"
                           "TEL;TYPE=WORK:1\r\nTEL;TYPE=HOME:2\r\nTEL;TYPE=CELL:3\r\nTEL;TYPE=FAX:4\r\nTEL;TYPE=PAGER:5\r\n")
                          + card("FN:Existing Person\r\nTEL;TYPE=WORK:77\r\n")   // any letter case: skipped whole
                          + card("FN:Only Name\r\n")
                          + card("FN:Only Name\r\nTEL:88\r\n")                  // the same name twice in one run
                          + card("ORG:No Name Ltd\r\n"));                       // no full name: skipped
        MessageBoxScript::queue(vbYes);
        QVERIFY(ImportOutlookData());
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 3);

        // Looks the contact up by its first 50 letters in lower case, so this passes only if the
        // name was cut and the look-up ignores case.
        const qint32 longId = FindContactByName(QString::fromLatin1(longName.left(50)).toLower()).toInt();
        QVERIFY(longId > 0);
        QSqlQuery q = reg.db().query(QStringLiteral("SELECT FullName, Address, Country FROM tbl_Contacts WHERE ContactID = ")
                                     + QString::number(longId));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString().size(), 50);
        QCOMPARE(q.value(1).toString().size(), 255);
        QCOMPARE(q.value(2).toString().size(), 80);
        // The address is stored whole: 24 characters up to the last slash and 100 after it.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT HomeWWW FROM tbl_HomePages WHERE ContactID = ") + QString::number(longId))
                     .toString().size(),
                 124);
        QSqlQuery phones = reg.db().query(QStringLiteral("SELECT PhoneName, PhoneNumber FROM tbl_Phones WHERE ContactID = ")
                                          + QString::number(longId) + QStringLiteral(" ORDER BY PhoneID"));
        QStringList kinds;
        while (phones.next())
            kinds.append(phones.value(0).toString() + QLatin1Char('=') + phones.value(1).toString());
        // Ordered by PhoneID, the rows show the order in which the kinds were written.
        QCOMPARE(kinds, (QStringList{QStringLiteral("Business=1"), QStringLiteral("Home=2"), QStringLiteral("Mobile=3"),
                                     QStringLiteral("Fax=4"), QStringLiteral("Pager=5")}));
        QCOMPARE(count(reg, QStringLiteral("tbl_Phones")), 5);  // none of the skipped cards'
        QCOMPARE(count(reg, QStringLiteral("tbl_HomePages")), 1);

        QSqlQuery only = reg.db().query(QStringLiteral("SELECT CompanyName, Title, Address, City, EmailName, Dear, Notes "
                                                       "FROM tbl_Contacts WHERE FullName = ?"),
                                        {QStringLiteral("Only Name")});
        QVERIFY(only.next());
        // What a card does not give is stored as null, not as an empty string.
        for (int c = 0; c < 7; ++c)
            QVERIFY(only.value(c).isNull());

        // A second run recognises the cut names and adds nothing.
        MessageBoxScript::queue(vbYes);
        // The 60-letter name has to be cut before it is compared; taken whole, it would not match
        // the 50 letters stored, and a fourth contact would appear.
        QVERIFY(ImportOutlookData());
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 3);
    }

    void aFailureAsksWhetherToGoOn_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("contacts");
        for (const QString &p : testing::providers()) {
            // The closing box counts what failed, also when the import went on.
            testing::newProviderRow(p, "yes goes on") << int(vbYes) << true << QStringLiteral("2 contact(s) imported, 1 failed.") << 2;
            testing::newProviderRow(p, "no stops") << int(vbNo) << false << QStringLiteral("1 contact(s) imported, 1 failed.") << 1;
        }
    }
    // The broken file sits between two good ones by name, so the number of contacts tells whether
    // the import reached the third: two after yes, one after no. The contact imported before the
    // failure stays in either case.
    void aFailureAsksWhetherToGoOn()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QString, outcome);
        QFETCH(int, contacts);
        Stores root;
        root.addCards(QStringLiteral("Personal"), QStringLiteral("1.vcf"), card("FN:First\r\n"));
        root.addCards(QStringLiteral("Personal"), QStringLiteral("3.vcf"), card("FN:Third\r\n"));
        // A card file that cannot be read.
        QVERIFY(QFile::link(root.path(QStringLiteral("gone.vcf")), root.path(QStringLiteral("Personal/Contacts/2.vcf"))));
        // This answers the opening question; the answer under test goes to the question asked at
        // the failure.
        MessageBoxScript::queue(vbYes);
        MessageBoxScript::queue(answer);
        QCOMPARE(ImportOutlookData(), result);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 3);
        // The text is checked at its start and its end only, which leaves the description of the
        // error between them open.
        QVERIFY(shown[1].text.startsWith(QStringLiteral("An error occured while importing data. The error was error number 70: ")));
        QVERIFY(shown[1].text.endsWith(QStringLiteral("Would you like to continue trying to import data?")));
        QCOMPARE(shown[1].title, QStringLiteral("Error in ImportOutlookData()"));
        QCOMPARE(shown[1].style, int(vbYesNo | vbCritical));
        // The closing box comes after a no as well, with the counts up to the point where the
        // import stopped.
        QCOMPARE(shown[2].text, outcome);
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), contacts);
    }
};

PM_TEST(ContactImportTest)
#include "test_contactimport.moc"
