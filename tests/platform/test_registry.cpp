/*
 * Checks a file-backed registry: each hive is a text file in the export format of the Windows
 * registry editor, reached through handles and result codes like those of the Windows calls. The
 * tests write values through setText and read them through readText, or put raw bytes into the
 * hive file and see what Registry makes of them. Shared state lives in those files under a TestEnv
 * made for each run, and MessageBoxScript catches the boxes that report a broken file.
 */
#include "support/files.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "platform/messagebox.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {
// Relative to a hive; the hive is passed apart as a handle such as HKEY_CURRENT_USER.
const QString kKey = QStringLiteral("SOFTWARE\\Parchmoria\\Options");

// Creates the key if needed, sets one text and closes the handle. The first failure is returned:
// setValue is skipped when createKey fails, and the result of closeKey is not looked at.
long setText(HKEY hive, const QString &path, const QString &name, const QString &text)
{
    HKEY key = 0;
    long rc = Registry::createKey(hive, path, Registry::KeyAllAccess, &key);
    if (rc == Registry::Success)
        rc = Registry::setValue(key, name, text);
    Registry::closeKey(key);
    return rc;
}

// Reads a value as the option store does: into a buffer of 255 characters.
long readText(HKEY hive, const QString &path, const QString &name, QString *text, quint32 *type = nullptr)
{
    HKEY key = 0;
    long rc = Registry::openKey(hive, path, Registry::KeyQueryValue, &key);
    // On failure *text keeps what it had, so callers check the result code first.
    if (rc != Registry::Success)
        return rc;
    // Goes in as the room in the buffer and comes back as the length of the value, both counted in
    // characters with the closing NUL.
    quint32 size = 255;
    QString buffer;
    rc = Registry::queryValue(key, name, type, &buffer, &size);
    Registry::closeKey(key);
    // Cuts off the NUL: the text 32 comes back with size 3, so left(2) is taken.
    if (rc == Registry::Success)
        *text = buffer.left(int(size) - 1);
    return rc;
}
}

class RegistryTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The environment comes first because the hive files live in it. From begin() on, message
        // boxes are recorded instead of shown, so a damaged hive cannot block the run.
        m_env = std::make_unique<testing::TestEnv>();
        MessageBoxScript::begin();
    }
    void cleanup()
    {
        // Undone in reverse order of init.
        MessageBoxScript::end();
        m_env.reset();
    }

    void writesTheExportFormatAndReadsItBack()
    {
        // One text with all that the format has to handle: backslashes, quotes, letters beyond
        // ASCII and a line break.
        const QString odd = QStringLiteral("C:\\a \"quoted\" ąžuolas\nsecond line");
        QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("DbLocation"), QStringLiteral("/x/a.sqlite")), Registry::Success);
        QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("Odd"), odd), Registry::Success);
        // Names and paths match without case; the first spelling stays.
        QCOMPARE(setText(HKEY_CURRENT_USER, QStringLiteral("software\\PARCHMORIA\\options"), QStringLiteral("Dblocation"),
                         QStringLiteral("/y/b.sqlite")),
                 Registry::Success);
        QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("Empty"), QString()), Registry::Success);

        const QString file = Registry::hiveFilePath(HKEY_CURRENT_USER);
        QCOMPARE(file, m_env->path(QStringLiteral("registry/HKEY_CURRENT_USER.reg")));
        // Values stand in the order they were first written. Backslashes and quotes are escaped
        // with a backslash, while the line break inside Odd is written as it is.
        QCOMPARE(QString::fromUtf8(testing::readFile(file)),
                 QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\SOFTWARE\\Parchmoria\\Options]\n"
                                "\"DbLocation\"=\"/y/b.sqlite\"\n"
                                "\"Odd\"=\"C:\\\\a \\\"quoted\\\" ąžuolas\nsecond line\"\n"
                                "\"Empty\"=\"\"\n\n"));

        QString text;
        quint32 type = 0;
        QCOMPARE(readText(HKEY_CURRENT_USER, kKey, QStringLiteral("DBLOCATION"), &text, &type), Registry::Success);
        QCOMPARE(text, QStringLiteral("/y/b.sqlite"));
        QCOMPARE(type, Registry::RegSz);
        QCOMPARE(readText(HKEY_CURRENT_USER, kKey, QStringLiteral("Odd"), &text), Registry::Success);
        QCOMPARE(text, odd);
        // An empty text is a value that exists and reads with Success; a name that is not there
        // gives FileNotFound.
        QCOMPARE(readText(HKEY_CURRENT_USER, kKey, QStringLiteral("Empty"), &text), Registry::Success);
        QCOMPARE(text, QString());
        QCOMPARE(readText(HKEY_CURRENT_USER, kKey, QStringLiteral("Missing"), &text), Registry::FileNotFound);
        // Parents of a stored key exist; unrelated keys do not.
        HKEY key = 0;
        QCOMPARE(Registry::openKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Parchmoria"), Registry::KeyQueryValue, &key),
                 Registry::Success);
        // A path is taken relative to the open key passed in, not only to a hive.
        QCOMPARE(Registry::openKey(key, QStringLiteral("Options"), Registry::KeyQueryValue, &key), Registry::Success);
        // Parch is the start of Parchmoria but no key of its own, so matching has to go by whole
        // path parts.
        QCOMPARE(Registry::openKey(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Parch"), Registry::KeyQueryValue, &key),
                 Registry::FileNotFound);
        // A failed open sets the handle to 0 and does not leave the earlier one in it.
        QCOMPARE(key, HKEY(0));
        // A key or value that is not found is an ordinary result and shows no box.
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void eachCallReadsTheFileAfresh()
    {
        QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("A"), QStringLiteral("1")), Registry::Success);
        HKEY key = 0;
        QCOMPARE(Registry::openKey(HKEY_CURRENT_USER, kKey, Registry::KeyQueryValue, &key), Registry::Success);
        // Replaces the file behind the open handle. The query below must give 2, so a handle may
        // not serve values kept from the time it was opened.
        QVERIFY(testing::writeFile(Registry::hiveFilePath(HKEY_CURRENT_USER),
                 "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Parchmoria\\Options]\n\"A\"=\"2\"\n"));
        QString buffer;
        quint32 size = 255;
        QCOMPARE(Registry::queryValue(key, QStringLiteral("A"), nullptr, &buffer, &size), Registry::Success);
        // The buffer holds the NUL too, which readText cuts off for its callers.
        QCOMPARE(buffer, QStringLiteral("2") + QChar(0));
        // A query-only handle cannot write.
        QCOMPARE(Registry::setValue(key, QStringLiteral("A"), QStringLiteral("3")), Registry::AccessDenied);
        QCOMPARE(Registry::closeKey(key), Registry::Success);
        // A closed handle is refused and does not fall back to the key it once named.
        QCOMPARE(Registry::queryValue(key, QStringLiteral("A"), nullptr, &buffer, &size), Registry::InvalidHandle);
    }

    void bufferSizeDecidesWhatCanBeRead_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<long>("result");
        // The limit is 255 characters with the NUL: 254 + 1 just fits, while 255 + 1 = 256 does
        // not.
        QTest::newRow("254 fits with its NUL") << 254 << Registry::Success;
        QTest::newRow("255 needs 256") << 255 << Registry::MoreData;
        QTest::newRow("300") << 300 << Registry::MoreData;
    }
    void bufferSizeDecidesWhatCanBeRead()
    {
        QFETCH(int, length);
        QFETCH(long, result);
        const QString value(length, QChar(0x0105));  // characters, not UTF-8 bytes, count
        QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("Long"), value), Registry::Success);
        HKEY key = 0;
        QCOMPARE(Registry::openKey(HKEY_CURRENT_USER, kKey, Registry::KeyQueryValue, &key), Registry::Success);
        quint32 type = 0;
        quint32 size = 0;
        // A null buffer only asks for the size, the way to learn how much room is needed.
        QCOMPARE(Registry::queryValue(key, QStringLiteral("Long"), &type, nullptr, &size), Registry::Success);
        QCOMPARE(size, quint32(length + 1));
        size = 255;
        QString buffer;
        QCOMPARE(Registry::queryValue(key, QStringLiteral("Long"), nullptr, &buffer, &size), result);
        // The needed size comes back with MoreData as well, so a caller can try again with a
        // buffer that fits.
        QCOMPARE(size, quint32(length + 1));
        if (result == Registry::Success)
            QCOMPARE(buffer.left(length), value);
        Registry::closeKey(key);
    }

    void keepsWhatItDoesNotWriteItself()
    {
        // As the registry editor exports it: BOM, CRLF, comments, typed data.
        const QByteArray exported =
            "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
            "; exported by hand\r\n"
            "[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\r\n"
            "\"Shell Icon Size\"=\"32\"\r\n"
            "\"Dword\"=dword:0000001f\r\n"
            "\"Bytes\"=hex:01,02,\\\r\n  03\r\n"
            "\"Wide\"=hex(2):41,00,42,00,00,00\r\n"
            "\"Hollow\"=hex(1):\r\n"
            "@=\"default\"\r\n\r\n";
        // Written straight to the file, since setText could produce neither the typed values nor
        // the comment and CRLF line ends.
        QVERIFY(testing::writeFile(Registry::hiveFilePath(HKEY_CURRENT_USER), exported));
        const QString metrics = QStringLiteral("Control Panel\\Desktop\\WindowMetrics");
        QString text;
        quint32 type = 0;
        QCOMPARE(readText(HKEY_CURRENT_USER, metrics, QStringLiteral("Shell Icon Size"), &text), Registry::Success);
        QCOMPARE(text, QStringLiteral("32"));
        // A hex(2) value holds its text as bytes, two for each character with the low byte first;
        // it reads back as AB, without the closing zero pair.
        QCOMPARE(readText(HKEY_CURRENT_USER, metrics, QStringLiteral("Wide"), &text, &type), Registry::Success);
        QCOMPARE(type, Registry::RegExpandSz);
        QCOMPARE(text, QStringLiteral("AB"));
        QCOMPARE(readText(HKEY_CURRENT_USER, metrics, QStringLiteral("Dword"), &text, &type), Registry::Success);
        QCOMPARE(type, Registry::RegDword);
        // An empty name stands for the default value of the key, the line that starts with @.
        QCOMPARE(readText(HKEY_CURRENT_USER, metrics, QString(), &text), Registry::Success);
        QCOMPARE(text, QStringLiteral("default"));
        HKEY key = 0;
        QCOMPARE(Registry::openKey(HKEY_CURRENT_USER, metrics, Registry::KeyQueryValue, &key), Registry::Success);
        quint32 size = 0;
        // The value runs over two lines joined by a backslash, and all three bytes have to count.
        QCOMPARE(Registry::queryValue(key, QStringLiteral("Bytes"), &type, nullptr, &size), Registry::Success);
        QCOMPARE(type, Registry::RegBinary);
        QCOMPARE(size, 3u);
        // A text value without any bytes, not even a NUL, has size 0 and is still found.
        QCOMPARE(Registry::queryValue(key, QStringLiteral("Hollow"), &type, nullptr, &size), Registry::Success);
        QCOMPARE(size, 0u);
        Registry::closeKey(key);

        // A write to an unrelated key makes Registry write the whole file again, which puts every
        // other line at risk.
        QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("Provider"), QStringLiteral("SQLite")), Registry::Success);
        const QString rewritten = QString::fromUtf8(testing::readFile(Registry::hiveFilePath(HKEY_CURRENT_USER)));
        // The lines must survive word for word, unused types and the comment included, but with LF
        // for CRLF. The \\n in each pattern proves that, as a line still ending in CRLF would not
        // match.
        for (const char *line : {"; exported by hand\n", "\"Dword\"=dword:0000001f\n", "\"Bytes\"=hex:01,02,\\\n  03\n",
                                 "\"Hollow\"=hex(1):\n", "@=\"default\"\n", "\"Provider\"=\"SQLite\"\n"})
            QVERIFY2(rewritten.contains(QString::fromUtf8(line)), line);
        QCOMPARE(readText(HKEY_CURRENT_USER, metrics, QStringLiteral("Wide"), &text), Registry::Success);
        QCOMPARE(text, QStringLiteral("AB"));
    }

    void damagedHiveIsReportedOnceAndKeptIntact_data()
    {
        // Each row spoils the file in one way, and the whole hive is then refused instead of being
        // read in part.
        QTest::addColumn<QByteArray>("contents");
        const QByteArray header = "Windows Registry Editor Version 5.00\n\n";
        const QByteArray key = "[HKEY_CURRENT_USER\\SOFTWARE\\Parchmoria\\Options]\n";
        QTest::newRow("no header") << QByteArray(key + "\"A\"=\"1\"\n");
        QTest::newRow("cut inside a text") << QByteArray(header + key + "\"A\"=\"1\n");
        QTest::newRow("stray line") << QByteArray(header + key + "\"A\"=\"1\"\ngarbage\n");
        QTest::newRow("value outside a key") << QByteArray(header + "\"A\"=\"1\"\n" + key);
        QTest::newRow("another hive") << QByteArray(header + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n");
        // Only an escaped backslash or quote appears in what Registry writes; \\x is neither.
        QTest::newRow("bad escape") << QByteArray(header + key + "\"A\"=\"c:\\x\"\n");
        QTest::newRow("not UTF-8") << QByteArray(header + key + "\"A\"=\"\xC0\xC1\"\n");
        // A dword is written with eight hex digits, as in 0000001f above; this one has two.
        QTest::newRow("bad dword") << QByteArray(header + key + "\"A\"=dword:12\n");
    }
    void damagedHiveIsReportedOnceAndKeptIntact()
    {
        QFETCH(QByteArray, contents);
        const QString file = Registry::hiveFilePath(HKEY_CURRENT_USER);
        QVERIFY(testing::writeFile(file, contents));
        HKEY key = 0;
        // Opening, creating and both ways of writing must each fail with BadDb. A write that went
        // ahead would replace the damaged file and lose what could still be rescued by hand.
        QCOMPARE(Registry::openKey(HKEY_CURRENT_USER, kKey, Registry::KeyQueryValue, &key), Registry::BadDb);
        QCOMPARE(Registry::createKey(HKEY_CURRENT_USER, kKey, Registry::KeyAllAccess, &key), Registry::BadDb);
        QCOMPARE(setText(HKEY_CURRENT_USER, QStringLiteral("Other"), QStringLiteral("B"), QStringLiteral("2")), Registry::BadDb);
        QCOMPARE(Registry::createKeyWithValues(HKEY_CURRENT_USER, kKey, {{QStringLiteral("A"), QStringLiteral("2")}}),
                 Registry::BadDb);
        QCOMPARE(testing::readFile(file), contents);
        // Five failed calls on the same damage, counting the one inside setText, must give a
        // single box. takeShown also empties the record, so the count further down starts from
        // zero.
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains(file));
        QVERIFY(shown[0].text.contains(QStringLiteral("damaged")));

        // Repaired, it works again; damaged anew, it is reported anew.
        QFile::remove(file);
        // The successful write marks the hive as sound again, so the same bytes put back count as
        // new damage and bring a new box.
        QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("A"), QStringLiteral("1")), Registry::Success);
        QVERIFY(testing::writeFile(file, contents));
        QCOMPARE(Registry::openKey(HKEY_CURRENT_USER, kKey, Registry::KeyQueryValue, &key), Registry::BadDb);
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
    }

    void unreadableHiveIsReportedAndLeftAlone()
    {
        // A folder in the file's place cannot be read by anyone, root included.
        const QString file = Registry::hiveFilePath(HKEY_CURRENT_USER);
        // The inner folder also makes the one in the file's place non-empty, so a plain delete
        // could not clear it away.
        QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
        HKEY key = 0;
        // A file that cannot be read gives AccessDenied, unlike one that can be read but is
        // damaged, which gives BadDb. Again the two failures bring one box.
        QCOMPARE(Registry::openKey(HKEY_CURRENT_USER, kKey, Registry::KeyQueryValue, &key), Registry::AccessDenied);
        QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("A"), QStringLiteral("1")), Registry::AccessDenied);
        QVERIFY(QDir(file + QStringLiteral("/inside")).exists());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains(QStringLiteral("cannot be read")));
    }

    void emptyFileIsAnEmptyHive()
    {
        // A file with nothing but a line break counts as new, not as one that lost its header, so
        // a key is just not found and the first write succeeds.
        QVERIFY(testing::writeFile(Registry::hiveFilePath(HKEY_CURRENT_USER), "\n"));
        HKEY key = 0;
        QCOMPARE(Registry::openKey(HKEY_CURRENT_USER, kKey, Registry::KeyQueryValue, &key), Registry::FileNotFound);
        QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("A"), QStringLiteral("1")), Registry::Success);
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void machineHiveIsReadOnly()
    {
        const QString file = Registry::hiveFilePath(HKEY_LOCAL_MACHINE);
        QCOMPARE(file, m_env->path(QStringLiteral("machine/HKEY_LOCAL_MACHINE.reg")));
        const QByteArray contents = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor]\n\"A\"=\"1\"\n";
        QVERIFY(testing::writeFile(file, contents));
        QString text;
        QCOMPARE(readText(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor"), QStringLiteral("a"), &text), Registry::Success);
        QCOMPARE(text, QStringLiteral("1"));
        HKEY key = 0;
        // Asking for write access is what gets refused, even for a key that exists; the read above
        // opens the same key with KeyQueryValue.
        QCOMPARE(Registry::createKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor"), Registry::KeyAllAccess, &key),
                 Registry::AccessDenied);
        QCOMPARE(Registry::openKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor"), Registry::KeyAllAccess, &key),
                 Registry::AccessDenied);
        QCOMPARE(testing::readFile(file), contents);
    }

    void concurrentWritersLoseNothing()
    {
        // Three writers with 40 values each make 120 values in one key of one file. As each write
        // replaces the file, a writer that started from an old copy would drop the values of the
        // others.
        constexpr int count = 40;
        QList<QProcess *> writers;
        for (const char *prefix : {"First", "Second"}) {
            // The test object owns the processes, so they are cleaned up even if a check returns
            // early.
            auto *process = new QProcess(this);
            // REGISTRY_WRITER is a helper program set by the build; it gets the key, a name prefix
            // and the number of values to write.
            process->start(QStringLiteral(REGISTRY_WRITER), {kKey, QString::fromLatin1(prefix), QString::number(count)});
            writers.append(process);
        }
        // Writes from this process while the two others are still at work, so that the writes can
        // overlap.
        for (int i = 1; i <= count; ++i)
            QCOMPARE(setText(HKEY_CURRENT_USER, kKey, QStringLiteral("Here%1").arg(i), QString::number(i)), Registry::Success);
        for (QProcess *process : writers) {
            // Both must have finished without error before the values are counted; otherwise a
            // late write would look like a lost one.
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }
        // Each writer stored its numbers under prefix plus number, so First7 must read 7, and one
        // lost write shows up by its name.
        for (const char *prefix : {"First", "Second", "Here"}) {
            for (int i = 1; i <= count; ++i) {
                QString text;
                QCOMPARE(readText(HKEY_CURRENT_USER, kKey, QString::fromLatin1(prefix) + QString::number(i), &text),
                         Registry::Success);
                QCOMPARE(text, QString::number(i));
            }
        }
        // The lock file must be gone once the last writer is done.
        QVERIFY(!QFile::exists(Registry::hiveFilePath(HKEY_CURRENT_USER) + QStringLiteral(".lock")));
    }

private:
    std::unique_ptr<testing::TestEnv> m_env;
};

PM_TEST(RegistryTest)
#include "test_registry.moc"
