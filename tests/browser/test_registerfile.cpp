// The register file and the options at start-up, as a user meets them: the
// first run, a register that went missing, two first runs at once, a damaged
// options file, a register the user may only read, a register file that the
// standard sqlite3 shell checks, compacts, dumps and queries, and a register
// made by an earlier version of the program.
#include "docfixture.h"
#include "support/files.h"
#include "support/providers.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "browser/firstrun.h"
#include "browser/form2.h"
#include "core/database.h"
#include "core/options.h"
#include "core/windowcommands.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "platform/statusbar.h"
#include "platform/treeview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QStringList nodeTexts(const TreeView &tree)
{
    QStringList texts;
    for (int i = 1; i <= tree.nodeCount(); ++i)
        texts << tree.nodeAt(i)->text();
    return texts;
}

bool anyOptionMessage(const QList<ShownMessage> &shown)
{
    for (const ShownMessage &message : shown) {
        if (message.text.startsWith(QLatin1String("Unable to")) || message.text.contains(QLatin1String("Provider cannot")))
            return true;
    }
    return false;
}

// Runs the sqlite3 shell on a file; its standard output, or a failed test.
struct Shell {
    int exitCode = -1;
    QString out;
    QString err;
};
Shell sqlite3(const QString &file, const QStringList &commands, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), QStringList{file} + commands);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Root writes a file whatever its mode. While this lives the test thread
// gives up that override, so a file without write permission is read-only
// to the program as it is to any user.
class WithoutFileOverride
{
public:
    WithoutFileOverride()
    {
        syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &m_header, reduced);
    }
    ~WithoutFileOverride() { syscall(SYS_capset, &m_header, m_saved); }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
};

// The settings dialog is offered: counts the times.
struct SettingsOffered {
    int times = 0;
    SettingsOffered()
    {
        registerWindowCommand(QStringLiteral("frmSettings"), [this](QWidget *) { ++times; });
    }
    ~SettingsOffered() { registerWindowCommand(QStringLiteral("frmSettings"), {}); }
};
}  // namespace

class RegisterFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { testing::beginDataTest(); }
    void cleanup()
    {
        Db::closeAll();
        testing::endDataTest();
    }

    // The first run makes an empty default register and opens it without a
    // word; a later start whose register went away reports it and offers the
    // settings, and makes no new file.
    void defaultRegisterIsMadeOnlyOnTheFirstRun()
    {
        testing::TestEnv env;
        PrepareFirstRun();
        const QString file = DefaultRegisterPath();
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(GetRegValue(QStringLiteral("DbLocation")).toString(), file);
        {
            Form2 form;
            QCOMPARE(nodeTexts(*form.acxTreeKategorijos()), QStringList{QStringLiteral("CATEGORIES")});
            QCOMPARE(MessageBoxScript::takeShown().size(), 0);
        }
        Db::closeAll();
        QVERIFY(QFile::remove(file));

        SettingsOffered settings;
        PrepareFirstRun();
        QVERIFY(!QFile::exists(file));
        Form2 form;
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().title, QStringLiteral("Connection to database error:"));
        QVERIFY2(shown.last().text.contains(file), qPrintable(shown.last().text));
        QCOMPARE(settings.times, 1);
        QCOMPARE(form.acxTreeKategorijos()->nodeCount(), 0);
        QVERIFY(!QFile::exists(file));
    }

    // Instances started together on a first run all go on with the one
    // register that the first of them put in place.
    void firstRunsAtOnceShareOneRegister()
    {
        for (int round = 0; round < 4; ++round) {
            testing::TestEnv env;
            const QString gate = env.path(QStringLiteral("go"));
            std::vector<std::unique_ptr<QProcess>> instances;
            for (int i = 0; i < 4; ++i) {
                instances.push_back(std::make_unique<QProcess>());
                instances.back()->start(QStringLiteral(FIRST_RUN), {gate});
                QVERIFY(instances.back()->waitForStarted());
            }
            QVERIFY(testing::writeFile(gate, {}));
            for (auto &instance : instances) {
                QVERIFY(instance->waitForFinished(60000));
                QVERIFY2(instance->exitCode() == 0, instance->readAllStandardError().constData());
            }
            const QString file = DefaultRegisterPath();
            QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
            QCOMPARE(GetRegValue(QStringLiteral("DbLocation")).toString(), file);
            const Db::Connection db = Db::open();
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tbl_Document_Categories")).toInt(), 0);
            Db::closeAll();
        }
    }

    // A damaged options file: the one message that names it, then only the
    // register's connection error, which says why, and the settings; the
    // file is never written.
    void damagedOptionsFileIsNamedOnce()
    {
        testing::TestEnv env;
        const QString hive = Registry::hiveFilePath(HKEY_CURRENT_USER);
        const QByteArray damaged("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\n\"Provider");
        QVERIFY(testing::writeFile(hive, damaged));
        SettingsOffered settings;

        PrepareFirstRun();
        Form2 form;
        QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.first().text.contains(hive) && shown.first().text.contains(QLatin1String("damaged")),
                 qPrintable(shown.first().text));
        QVERIFY(!anyOptionMessage(shown));
        const QString why = QStringLiteral("The options file %1 is damaged").arg(hive);
        for (const ShownMessage &message : shown.mid(1))
            QVERIFY2(message.text.contains(why), qPrintable(message.text));
        QCOMPARE(shown.last().title, QStringLiteral("Connection to database error:"));
        QCOMPARE(settings.times, 1);
        QCOMPARE(form.StatusBar1()->panel(2)->text(), QStringLiteral("Source :    "));

        // Later reads and writes of options keep quiet while it stays so.
        SetRegValue(QStringLiteral("TodayNumber"), 2);
        QVERIFY(!GetRegValue(QStringLiteral("Separator1")).isValid());
        form.menuItem(QStringLiteral("mnuRefresh"))->trigger();
        shown = MessageBoxScript::takeShown();
        QVERIFY(!anyOptionMessage(shown));
        for (const ShownMessage &message : shown)
            QVERIFY2(message.text.contains(why), qPrintable(message.text));
        QCOMPARE(testing::readFile(hive), damaged);
    }

    // A register the user may only read: the tree loads; the clean-up runs
    // only when it has rows to delete, and then says why it failed.
    void readOnlyRegisterShowsItsTree_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<bool>("blankRow");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "nothing to delete") << false;
            testing::newProviderRow(p, "a blank subcategory") << true;
        }
    }
    void readOnlyRegisterShowsItsTree()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(bool, blankRow);
        const qint32 alpha = reg.addCategory(QStringLiteral("Alpha"));
        reg.addSubCategory(alpha, QStringLiteral("One"));
        if (blankRow)
            reg.insert(QStringLiteral("tbl_Sub_Categories"), {{QStringLiteral("KategID"), 0}});
        testing::pointOptionsAt(reg);
        Db::closeAll();

        std::unique_ptr<WithoutFileOverride> readOnly;
        if (reg.isPostgreSQL()) {
            QString location = reg.location();
            location.replace(QLatin1String(",public'"), QLatin1String(",public -cdefault_transaction_read_only=on'"));
            QVERIFY(location != reg.location());
            SetRegValue(QStringLiteral("DbLocation"), location);
        } else {
            QVERIFY(QFile::setPermissions(reg.location(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            readOnly = std::make_unique<WithoutFileOverride>();
        }
        {
            Form2 form;
            QCOMPARE(nodeTexts(*form.acxTreeKategorijos()),
                     (QStringList{QStringLiteral("CATEGORIES"), QStringLiteral("Alpha"), QStringLiteral("One")}));
            const QList<ShownMessage> shown = MessageBoxScript::takeShown();
            if (!blankRow) {
                QCOMPARE(shown.size(), 0);
            } else {
                QCOMPARE(shown.size(), 1);
                QVERIFY2(shown.at(0).text.startsWith(
                             QLatin1String("The subcategories without a title or category could not be deleted: ")),
                         qPrintable(shown.at(0).text));
                QVERIFY2(shown.at(0).text.contains(QLatin1String("read"), Qt::CaseInsensitive), qPrintable(shown.at(0).text));
            }
        }
        Db::closeAll();
        readOnly.reset();
        QFile::setPermissions(reg.location(), QFile::ReadOwner | QFile::WriteOwner);
        reg.pointOptions();
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories")).toInt(), blankRow ? 2 : 1);
    }

    // The sqlite3 shell checks, compacts, dumps and queries a register the
    // program made and used; the program opens the restored dump.
    void standardShellWorksOnTheRegister()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(),
                 "the sqlite3 shell is missing: run scripts/setup");
        testing::TestRegister reg(QStringLiteral("SQLite"));
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        reg.addContact(QStringLiteral("\u0105sotis"));
        const qint32 beta = reg.addCategory(QStringLiteral("beta"));
        reg.addCategory(QStringLiteral("\u0104\u017Euolas"));
        reg.addSubCategory(beta, QStringLiteral("One"));
        reg.insert(QStringLiteral("tbl_Sub_Categories"), {{QStringLiteral("KategID"), beta}});
        reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Letter")}, {QStringLiteral("ContactID"), adams},
                         {QStringLiteral("KategID"), beta}});
        testing::pointOptionsAt(reg);
        const QStringList tree = {QStringLiteral("CATEGORIES"), QStringLiteral("\u0104\u017Euolas"),
                                  QStringLiteral("beta"), QStringLiteral("One")};
        {
            Form2 form;  // lists, and deletes the blank subcategory
            QCOMPARE(nodeTexts(*form.acxTreeKategorijos()), tree);
        }
        QCOMPARE(MessageBoxScript::takeShown().size(), 0);
        Db::closeAll();

        Shell check = sqlite3(reg.location(), {QStringLiteral("PRAGMA integrity_check")});
        QCOMPARE(check.err, QString());
        QCOMPARE(check.out, QStringLiteral("ok\n"));
        Shell vacuum = sqlite3(reg.location(), {QStringLiteral("VACUUM")});
        QCOMPARE(vacuum.err, QString());
        QCOMPARE(vacuum.exitCode, 0);
        Shell byName = sqlite3(reg.location(), {QStringLiteral("SELECT ContactID FROM tbl_Contacts WHERE FullName = 'Adams'")});
        QCOMPARE(byName.err, QString());
        QCOMPARE(byName.out.trimmed().toInt(), adams);

        Shell dump = sqlite3(reg.location(), {QStringLiteral(".dump")});
        QCOMPARE(dump.exitCode, 0);
        const QString restored = QFileInfo(reg.location()).path() + QStringLiteral("/Restored.sqlite");
        Shell restore = sqlite3(restored, {}, dump.out.toUtf8());
        QCOMPARE(restore.err, QString());
        QCOMPARE(restore.exitCode, 0);
        QCOMPARE(sqlite3(restored, {QStringLiteral("PRAGMA integrity_check")}).out, QStringLiteral("ok\n"));

        SetRegValue(QStringLiteral("DbLocation"), restored);
        Form2 form;
        QCOMPARE(nodeTexts(*form.acxTreeKategorijos()), tree);
        QCOMPARE(form.ListDokSarasas()->count(), 1);
        QCOMPARE(MessageBoxScript::takeShown().size(), 0);
    }

    // A register whose name columns carry the collation (as earlier versions
    // made them) opens, sorts and compares as before.
    void registerOfAnEarlierSchemaWorks()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Old.sqlite"));
        QCOMPARE(sqlite3(file, {QStringLiteral("PRAGMA user_version = 1")}).exitCode, 0);
        QString script = Db::schemaScript(QStringLiteral("SQLite"));
        for (const char *column : {"FullName", "DokKategorija", "DokSubKategorija"}) {
            const QString plain = QLatin1String(column) + QStringLiteral(" TEXT,");
            QVERIFY(script.contains(plain));
            script.replace(plain, QLatin1String(column) + QStringLiteral(" TEXT COLLATE names,"));
        }
        const Db::Connection db = Db::openTarget({QStringLiteral("SQLite"), file});
        Db::runSchemaScript(db, script);
        for (const char *title : {"beta", "Alpha", "\u0104\u017Euolas"})
            db.insertRow(QStringLiteral("tbl_Document_Categories"), QStringLiteral("KategID"),
                         {{QStringLiteral("DokKategorija"), QString::fromUtf8(title)}});
        const qint32 adams = db.insertRow(QStringLiteral("tbl_Contacts"), QStringLiteral("ContactID"),
                                          {{QStringLiteral("FullName"), QStringLiteral("Adams")}});
        EnsureFirstRunOptions();
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("SQLite"));
        SetRegValue(QStringLiteral("DbLocation"), file);

        Form2 form;
        QCOMPARE(nodeTexts(*form.acxTreeKategorijos()),
                 (QStringList{QStringLiteral("CATEGORIES"), QStringLiteral("Alpha"), QStringLiteral("\u0104\u017Euolas"),
                              QStringLiteral("beta")}));
        QCOMPARE(MessageBoxScript::takeShown().size(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ContactID FROM tbl_Contacts WHERE FullName = ?") + db.collateNames(),
                           {QStringLiteral("ADAMS")})
                     .toInt(),
                 adams);
    }

    // A location is the file exactly as stored, a trailing blank included.
    void locationIsTakenAsStored()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        reg.addCategory(QStringLiteral("Blank-ended"));
        Db::closeAll();
        const QString blankEnded = reg.location() + QLatin1Char(' ');
        QVERIFY(QFile::rename(reg.location(), blankEnded));
        testing::pointOptionsAt(reg);
        SetRegValue(QStringLiteral("DbLocation"), blankEnded);

        Form2 form;
        QCOMPARE(form.StatusBar1()->panel(2)->text(), QStringLiteral("Source : ") + blankEnded + QStringLiteral("   "));
        QCOMPARE(nodeTexts(*form.acxTreeKategorijos()),
                 (QStringList{QStringLiteral("CATEGORIES"), QStringLiteral("Blank-ended")}));
        QCOMPARE(MessageBoxScript::takeShown().size(), 0);
        QVERIFY(!QFile::exists(reg.location()));
        Db::closeAll();
        QFile::rename(blankEnded, reg.location());
    }
};

PM_TEST(RegisterFileTest)
#include "test_registerfile.moc"
