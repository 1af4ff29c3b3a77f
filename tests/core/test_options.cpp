/*
 * Checks how named options are stored under one registry key and how settings are read from an ini
 * file, including what the user is told when either fails. Before a test runs, a new environment
 * is built and message boxes are recorded instead of shown; the test then writes and reads options
 * and compares both the returned values and the recorded boxes. The registry is a text file, so
 * some tests write or compare its bytes directly. Tests that store an option must first create the
 * key, because writing an option never does. Recording ends before the environment is dropped.
 */
#include "support/files.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "core/options.h"
#include "core/selection.h"
#include "platform/appfolders.h"
#include "platform/apperror.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/runtime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {
// The expected messages and the hand-written hive below spell this path out again, so a change
// here must be made there too.
const QString kKeyPath = QStringLiteral("SOFTWARE\\Parchmoria\\Options");

// SetRegValue drops its write when the key is absent, so a test that stores options calls this
// first. A failed QCOMPARE leaves just this helper: the failure is recorded, but the calling test
// goes on.
void createOptionsKey()
{
    HKEY key = 0;
    QCOMPARE(Registry::createKey(HKEY_CURRENT_USER, kKeyPath, Registry::KeyAllAccess, &key), Registry::Success);
    Registry::closeKey(key);
}

// Makes a folder refuse new files; false when this machine cannot.
bool makeUnwritable(const QString &folder)
{
    // Takes away the owner's write permission, which is enough for an ordinary user.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const QString probe = folder + QStringLiteral("/probe");
    QFile file(probe);
    // Opening a probe file shows whether the folder really refuses new files, which the permission
    // bits alone do not tell.
    if (file.open(QIODevice::WriteOnly)) {
        file.close();
        // The probe has to go before the folder is made immutable, since it could not be deleted
        // afterwards.
        QFile::remove(probe);
        // root ignores permissions; an immutable folder stops it too.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
            return false;
        // Probes again, because an exit code of 0 from chattr does not prove that new files are
        // now refused.
        if (file.open(QIODevice::WriteOnly)) {
            file.close();
            QFile::remove(probe);
            return false;
        }
    }
    return true;
}

// Undoes both ways of locking. It is also called after makeUnwritable returned false, because the
// permissions may have been reduced by then.
void makeWritable(const QString &folder)
{
    // The immutable flag goes first, since permissions of an immutable folder cannot be changed.
    // The exit code is ignored: often the flag was never set.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
}

class OptionsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row as well, so no row sees options stored
    // by another.
    void init()
    {
        m_env = std::make_unique<testing::TestEnv>();
        resetSelectionState();
        MessageBoxScript::begin();
    }
    void cleanup()
    {
        MessageBoxScript::end();
        m_env.reset();
    }

    // An empty writeName means that nothing is stored. Names for writing and reading are separate
    // columns so that a row can store under one spelling and read under another.
    void readsAndWritesOptions_data()
    {
        QTest::addColumn<QString>("writeName");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("readName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing value") << QString() << QVariant() << QStringLiteral("Provider") << QStringLiteral("Not Found");
        // 254 characters is the longest text that reads back; one more gives the same "Not Found"
        // as a missing value.
        QTest::newRow("254 characters") << QStringLiteral("DbLocation") << QVariant(QString(254, QLatin1Char('x')))
                                        << QStringLiteral("DbLocation") << QString(254, QLatin1Char('x'));
        QTest::newRow("255 characters") << QStringLiteral("DbLocation") << QVariant(QString(255, QLatin1Char('x')))
                                        << QStringLiteral("DbLocation") << QStringLiteral("Not Found");
        // Characters are counted, not UTF-16 units: an emoji is one.
        const QString emoji = QStringLiteral("\U0001F600");
        // 253 letters and one emoji are 254 characters but 255 UTF-16 units, so a limit counted in
        // units would wrongly refuse this row.
        QTest::newRow("254 characters, one an emoji") << QStringLiteral("DbLocation") << QVariant(QString(253, QLatin1Char('x')) + emoji)
                                                      << QStringLiteral("DbLocation") << QString(253, QLatin1Char('x')) + emoji;
        QTest::newRow("255 characters, one an emoji") << QStringLiteral("DbLocation") << QVariant(QString(254, QLatin1Char('x')) + emoji)
                                                      << QStringLiteral("DbLocation") << QStringLiteral("Not Found");
        // A stored empty text must stay distinct from a missing value, which reads as "Not Found".
        QTest::newRow("empty text") << QStringLiteral("Separator1") << QVariant(QString()) << QStringLiteral("Separator1")
                                    << QString();
        // Value names match whatever their case, so both spellings reach one value.
        QTest::newRow("Dblocation is DbLocation") << QStringLiteral("Dblocation") << QVariant(QStringLiteral("/r/a.sqlite"))
                                                  << QStringLiteral("DbLocation") << QStringLiteral("/r/a.sqlite");
        QTest::newRow("number in plain decimal") << QStringLiteral("TodayNumber") << QVariant(2) << QStringLiteral("TodayNumber")
                                                 << QStringLiteral("2");
        // Runtime::Str puts a blank where a minus sign would stand, and the store keeps it: 125
        // becomes " 125". The plain number in the row above gets no blank.
        QTest::newRow("file number with its blank") << QStringLiteral("FileNumber") << QVariant(Runtime::Str(qint64(125)))
                                                    << QStringLiteral("FileNumber") << QStringLiteral(" 125");
    }
    void readsAndWritesOptions()
    {
        QFETCH(QString, writeName);
        QFETCH(QVariant, written);
        QFETCH(QString, readName);
        QFETCH(QString, expected);
        createOptionsKey();
        if (!writeName.isEmpty())
            SetRegValue(writeName, written);
        const QVariant value = GetRegValue(readName);
        // The type is checked before the text because an invalid QVariant also converts to an
        // empty string and would pass the "empty text" row.
        QCOMPARE(value.metaType().id(), int(QMetaType::QString));
        QCOMPARE(value.toString(), expected);
        // With the key present, a missing or overlong value is answered quietly with "Not Found";
        // no box appears.
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void fileNumberReadsBackAsItsNumber()
    {
        createOptionsKey();
        SetRegValue(QStringLiteral("FileNumber"), Runtime::Str(qint64(125)));
        // CInt skips the leading blank of " 125", so the stored form still serves as a number.
        QCOMPARE(Runtime::CInt(GetRegValue(QStringLiteral("FileNumber"))), qint16(125));
    }

    void missingKeyReportsReadsAndSkipsWrites()
    {
        // Without the key the write is dropped silently, and not even the hive file comes into
        // being.
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("SQLite"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!QFile::exists(Registry::hiveFilePath(HKEY_CURRENT_USER)));

        // A missing key differs from a missing value: the result is an invalid QVariant and a
        // message is shown. The conversions below turn that result into "", 0 and false, so
        // callers may convert it unchecked.
        const QVariant empty = GetRegValue(QStringLiteral("DbLocation"));
        QVERIFY(!empty.isValid());
        QCOMPARE(Runtime::CStr(empty), QString());
        QCOMPARE(Runtime::CInt(empty), qint16(0));
        QCOMPARE(Runtime::CBool(empty), false);
        // A second failed read must report again, which makes two messages in the order of the
        // reads.
        QVERIFY(!GetRegValue(QStringLiteral("Provider")).isValid());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, QStringLiteral("Unable to get Registry Value SOFTWARE\\Parchmoria\\Options\\DbLocation"));
        QCOMPARE(shown[0].title, QStringLiteral("Parchmoria"));
        QCOMPARE(shown[0].style, int(vbOKOnly));
        QCOMPARE(shown[1].text, QStringLiteral("Unable to get Registry Value SOFTWARE\\Parchmoria\\Options\\Provider"));
    }

    void nullValueRaisesToTheCaller()
    {
        createOptionsKey();
        try {
            // This QVariant has a type but holds no value, so it is null. The resulting error 94
            // has to leave SetRegValue as an exception and not end up in a message box.
            SetRegValue(QStringLiteral("Separator2"), QVariant(QMetaType(QMetaType::Int)));
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.number(), 94);
        }
        // The error comes before anything is stored, so the value is still missing.
        QCOMPARE(GetRegValue(QStringLiteral("Separator2")).toString(), QStringLiteral("Not Found"));
    }

    void failedWriteIsReported()
    {
        createOptionsKey();
        // Stores a first value while the folder is still writable, giving the failed write
        // something it could damage.
        SetRegValue(QStringLiteral("Filter"), QStringLiteral("0"));
        const QString folder = m_env->path(QStringLiteral("registry"));
        const QByteArray before = testing::readFile(Registry::hiveFilePath(HKEY_CURRENT_USER));
        if (!makeUnwritable(folder)) {
            // Even a failed attempt has changed the permissions, so they are restored before the
            // test is skipped.
            makeWritable(folder);
            QSKIP("cannot make a folder unwritable here");
        }
        // Just the folder is locked, not the hive file itself, and that alone must make the write
        // fail.
        SetRegValue(QStringLiteral("Filter"), QStringLiteral("1"));
        // Unlocked before the checks, because a failing QCOMPARE returns at once and would leave
        // the folder locked.
        makeWritable(folder);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Unable to set Registry Value SOFTWARE\\Parchmoria\\Options\\Filter"));
        // The hive must be unchanged byte for byte, and the read below must still find the old
        // "0".
        QCOMPARE(testing::readFile(Registry::hiveFilePath(HKEY_CURRENT_USER)), before);
        QCOMPARE(GetRegValue(QStringLiteral("Filter")).toString(), QStringLiteral("0"));
    }

    void lowLevelRoutines()
    {
        // RegWriteString creates the key the option store never creates.
        QVERIFY(RegWriteString(HKEY_CURRENT_USER, QStringLiteral("Software\\Other"), QStringLiteral("A"), QStringLiteral("1")));
        // Stored as "A" and read as "a": names ignore case here too.
        QCOMPARE(RegReadString(HKEY_CURRENT_USER, QStringLiteral("Software\\Other"), QStringLiteral("a"), QStringLiteral("d")).toString(),
                 QStringLiteral("1"));
        // An absent key yields the caller's default, without the message GetRegValue would show.
        QCOMPARE(RegReadString(HKEY_CURRENT_USER, QStringLiteral("Software\\None"), QStringLiteral("A"), QStringLiteral("d")).toString(),
                 QStringLiteral("d"));
        // The machine-wide root refuses writes. These routines report that through their result
        // alone, hence no boxes.
        QVERIFY(!RegWriteString(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Other"), QStringLiteral("A"), QStringLiteral("1")));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void valueWithoutItsNulIsARuntimeFailure()
    {
        // hex(1) is the text type given as raw bytes. With no bytes listed, even the closing NUL
        // is absent.
        QVERIFY(testing::writeFile(Registry::hiveFilePath(HKEY_CURRENT_USER),
                 "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Parchmoria\\Options]\n\"Hollow\"=hex(1):\n"));
        // The failure stays inside GetRegValue: it shows one box and returns an empty but valid
        // string, unlike the invalid QVariant for a missing key.
        const QVariant value = GetRegValue(QStringLiteral("Hollow"));
        QCOMPARE(value.metaType().id(), int(QMetaType::QString));
        QCOMPARE(value.toString(), QString());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("ERROR # 5 : 0\rPlease exit and try again."));
    }

    void iniValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("value") << QStringLiteral("AllDocs") << QStringLiteral("/home/docs");
        QTest::newRow("empty value") << QStringLiteral("Company") << QString();
        // The data function runs before init has built the environment, so the row carries a
        // marker that the test replaces with the real home folder. The default is for absent keys;
        // the empty Company stays empty.
        QTest::newRow("missing key") << QStringLiteral("City") << QStringLiteral("<home>");
        // Each of these letters takes two bytes in UTF-8, so a cut after 254 bytes would leave 127
        // letters and fail.
        QTest::newRow("300 characters cut to 254") << QStringLiteral("Address") << QString(254, QChar(0x0117));
        // The file holds 253 letters, two emoji and "yy", 257 characters. The first 254 end with
        // the whole first emoji, both of its UTF-16 units included.
        QTest::newRow("cut in characters, never inside one")
            << QStringLiteral("Name") << QString(253, QLatin1Char('x')) + QStringLiteral("\U0001F600");
    }
    void iniValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        if (expected == QLatin1String("<home>"))
            expected = AppFolders::homeRoot();
        const QString ini = m_env->path(QStringLiteral("windows/parchmoria.ini"));
        QVERIFY(testing::writeFile(ini, "[Vellsect]\nAllDocs=/home/docs\nCompany=\nAddress=" + QString(300, QChar(0x0117)).toUtf8()
                                         + "\nName=" + QString(253, QLatin1Char('x')).toUtf8() + "\U0001F600\U0001F600yy\n"));
        QCOMPARE(GetIniValue(key), expected);
        // Reading a value also fills in gsIniPath.
        QCOMPARE(gsIniPath, ini);
    }

    void missingIniFileGivesTheDefault()
    {
        // The path starts empty and is set by the first lookup, even when no file is there.
        QVERIFY(gsIniPath.isEmpty());
        QCOMPARE(GetIniValue(QStringLiteral("AllDocs")), AppFolders::homeRoot());
        QCOMPARE(gsIniPath, m_env->path(QStringLiteral("windows/parchmoria.ini")));
    }

    void firstRunCreatesTheOptions()
    {
        // The Date option comes from the clock, so the clock is fixed to make it "2024 03 07".
        Clock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(10, 0)));
        // No key is created beforehand: the first run has to make it, and returns true when it
        // did.
        QVERIFY(EnsureFirstRunOptions());
        Clock::reset();
        const QList<QPair<QString, QString>> expected = {
            {QStringLiteral("Provider"), QStringLiteral("SQLite")},
            {QStringLiteral("DbLocation"), m_env->path(QStringLiteral("data/parchmoria/Parchdata.sqlite"))},
            {QStringLiteral("Filter"), QStringLiteral("0")},
            {QStringLiteral("Network"), QStringLiteral("0")},
            {QStringLiteral("AutoRegIndex"), QStringLiteral("1")},
            {QStringLiteral("UseMnemonic"), QStringLiteral("1")},
            {QStringLiteral("IndexStyle"), QStringLiteral("1")},
            {QStringLiteral("Separator1"), QStringLiteral("-")},
            {QStringLiteral("Separator2"), QStringLiteral("/")},
            {QStringLiteral("FileName"), QStringLiteral("0")},
            {QStringLiteral("Date"), QStringLiteral("2024 03 07")},
            {QStringLiteral("TodayNumber"), QStringLiteral("1")},
            {QStringLiteral("FileNumber"), QStringLiteral(" 1")},
        };
        // FileNumber is expected as " 1" with its blank, TodayNumber as "1" without.
        for (const auto &pair : expected)
            QCOMPARE(GetRegValue(pair.first).toString(), pair.second);

        // Later runs keep what the user set.
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("PostgreSQL"));
        QVERIFY(!EnsureFirstRunOptions());
        QCOMPARE(GetRegValue(QStringLiteral("Provider")).toString(), QStringLiteral("PostgreSQL"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void firstRunLeavesADamagedHiveAlone()
    {
        // This hive lacks the header line that the valid one above begins with. It must not be
        // mistaken for a first run, since writing defaults would destroy the entry it holds.
        const QByteArray damaged = "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n\"A\"=\"1\"\n";
        QVERIFY(testing::writeFile(Registry::hiveFilePath(HKEY_CURRENT_USER), damaged));
        QVERIFY(!EnsureFirstRunOptions());
        QCOMPARE(testing::readFile(Registry::hiveFilePath(HKEY_CURRENT_USER)), damaged);
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
    }

private:
    // Held by pointer so that init can build a new environment and cleanup can destroy it for each
    // run.
    std::unique_ptr<testing::TestEnv> m_env;
};

PM_TEST(OptionsTest)
#include "test_options.moc"
