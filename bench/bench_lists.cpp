// Times the document list's fill against its bare statement and against the
// engine's own limit on registers of growing size (50 categories, 2,000
// contacts, N documents), in a private folder that leaves the user's options
// and register alone.
//
//   build/bin/bench_lists [--sizes 1000,10000,50000] [--runs 3]
//   build/bin/bench_lists --provider postgresql --connection "host=... dbname=..."
//
// One line per case and size:
//   case=root-sender docs=50000 fill_ms=78.6 bare_ms=93.4 raw_ms=42.3 ratio=0.84 raw_ratio=1.86 rss_kb=17456
// bare_ms is the statement read through Qt SQL, every value taken as text;
// raw_ms the same statement with the same bound values stepped through the
// SQLite C API, every column's text taken (SQLite only). rss_kb is what the
// process grew by from the empty list to the filled one. root-sender-icons
// gives the documents files of five types on disk. startup is a main window
// created, shown and its first list filled; its ratios are to its own
// statement (the root's). On PostgreSQL each size is a new schema of the
// database named by the connection text, dropped at the end.
#include "browser/doclist.h"
#include "browser/docqueries.h"
#include "browser/form2.h"
#include "core/database.h"
#include "core/options.h"
#include "core/selection.h"
#include "platform/apperror.h"
#include "platform/listview.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>

namespace {
constexpr int kCategories = 50;
constexpr int kContacts = 2000;

struct Options {
    QList<int> sizes{1000, 10000, 50000};
    int runs = 3;
    bool postgres = false;
    QString connection;  // libpq's connection text
};

Options parseArguments(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--sizes")) {
            options.sizes.clear();
            for (const QString &size : arguments.at(i + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                options.sizes << size.toInt();
        } else if (arguments.at(i) == QLatin1String("--runs")) {
            options.runs = std::max(1, arguments.at(i + 1).toInt());
        } else if (arguments.at(i) == QLatin1String("--provider")) {
            options.postgres = arguments.at(i + 1).compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
        } else if (arguments.at(i) == QLatin1String("--connection")) {
            options.connection = arguments.at(i + 1);
        }
    }
    return options;
}

// Everything the program reads and writes goes into the folder.
void usePrivateFolders(const QTemporaryDir &dir)
{
    for (const char *name : {"PARCHMORIA_REGISTRY", "PARCHMORIA_WINDIR", "PARCHMORIA_MACHINE_REGISTRY",
                             "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, dir.filePath(QLatin1String(name)).toLocal8Bit());
}

// An empty register: a new file, or a new schema on the server.
Db::ConnectionTarget emptyRegister(const QTemporaryDir &dir, const Options &options, int documents, QString *schema)
{
    if (!options.postgres) {
        const QString path = dir.filePath(QStringLiteral("register-%1.sqlite").arg(documents));
        Db::createSQLiteRegister(path);
        return {QString::fromLatin1(Db::kProviderSQLite), path};
    }
    *schema = QStringLiteral("bench_%1_%2").arg(documents).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                 QLatin1Char('0'));
    const Db::Connection server = Db::openTarget({QString::fromLatin1(Db::kProviderPostgreSQL), options.connection});
    server.execute(QStringLiteral("CREATE SCHEMA ") + *schema);
    const Db::ConnectionTarget target{QString::fromLatin1(Db::kProviderPostgreSQL),
                                  options.connection
                                      + QStringLiteral(" options='-csearch_path=%1,public'").arg(*schema)};
    Db::runSchemaScript(Db::openTarget(target), Db::schemaScript(target.provider));
    return target;
}

void dropSchema(const Options &options, const QString &schema)
{
    if (schema.isEmpty())
        return;
    Db::closeAll();
    const Db::Connection server = Db::openTarget({QString::fromLatin1(Db::kProviderPostgreSQL), options.connection});
    server.execute(QStringLiteral("SET client_min_messages = warning"));
    server.execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
    Db::closeAll();
}

// A register of `documents` documents spread over the categories, contacts,
// directions and ten years of registration dates.
void fillRegister(const Db::ConnectionTarget &target, int documents)
{
    const Db::Connection db = Db::openTarget(target);
    Db::Transaction batch(db);
    for (int i = 1; i <= kCategories; ++i)
        db.execute(QStringLiteral("INSERT INTO tbl_Document_Categories (DokKategorija, Mnemonic) VALUES (?, ?)"),
                   {QStringLiteral("Category %1").arg(i), QStringLiteral("C%1").arg(i % 100)});
    for (int i = 1; i <= kContacts; ++i)
        db.execute(QStringLiteral("INSERT INTO tbl_Contacts (FullName, CompanyName) VALUES (?, ?)"),
                   {QStringLiteral("Contact %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Company %1").arg(i)});
    const QDateTime first(QDate(2015, 1, 1), QTime(0, 0));
    for (int i = 1; i <= documents; ++i) {
        db.execute(QStringLiteral("INSERT INTO tbl_Documents (DokRegistracData, DokRegistracIndeksas, DokAntraste, "
                                  "DokPastaba, RastoKel, ContactID, KategID, SubKategID, KryptisID) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                   {first.addDays((i * 7) % 3650), QStringLiteral("C%1-20150101/%2").arg(i % kCategories).arg(i),
                    QStringLiteral("Document %1").arg(i), QStringLiteral("Notes of document %1").arg(i),
                    QStringLiteral("/home/user/Documents/register/document-%1.odt").arg(i), 1 + (i * 37) % kContacts,
                    1 + i % kCategories, 1 + i % 4});
    }
    batch.commit();
}

// The statement executed and every column of every row read, without a list.
void runBare(const DocStatement &statement)
{
    const Db::Connection db = Db::open();
    QSqlQuery records = db.query(statement.sql, statement.params);
    const int columns = records.record().count();
    qint64 sink = 0;
    while (records.next()) {
        for (int c = 0; c < columns; ++c)
            sink += records.value(c).toString().size();
    }
    if (sink < 0)
        std::puts("");
}

// The engine's limit: the statement stepped through the SQLite C API on the
// connection's own handle, the parameters bound as the database layer binds
// them, every column's text taken.
void runRaw(const DocStatement &statement)
{
    const Db::Connection db = Db::open();
    const QVariant handle = db.database().driver()->handle();
    sqlite3 *sqlite = *static_cast<sqlite3 *const *>(handle.constData());
    const QByteArray sql = statement.sql.toUtf8();
    sqlite3_stmt *step = nullptr;
    if (sqlite3_prepare_v2(sqlite, sql.constData(), int(sql.size()), &step, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_lists: %s\n", sqlite3_errmsg(sqlite));
        return;
    }
    for (int i = 0; i < statement.params.size(); ++i) {
        const QVariant value = statement.params.at(i);
        QByteArray text;
        if (value.typeId() == QMetaType::QDate)
            text = Db::dateParam(value.toDate().startOfDay(), false).toString().toUtf8();
        else if (value.typeId() == QMetaType::QDateTime)
            text = Db::dateParam(value.toDateTime(), false).toString().toUtf8();
        else
            text = value.toString().toUtf8();
        if (value.isNull())
            sqlite3_bind_null(step, i + 1);
        else
            sqlite3_bind_text(step, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    const int columns = sqlite3_column_count(step);
    qint64 sink = 0;
    while (sqlite3_step(step) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            sink += sqlite3_column_text(step, c) != nullptr;
            sink += sqlite3_column_bytes(step, c);
        }
    }
    sqlite3_finalize(step);
    if (sink < 0)
        std::puts("");
}

double elapsedMs(const std::function<void()> &body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return double(timer.nsecsElapsed()) / 1e6;
}

// What the process holds now, in kB.
long residentKb()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

struct Figures {
    double fill = 0;
    double bare = 0;
    double raw = 0;
    long rssKb = 0;
};

// Best of the runs: each run does `prepare` (not timed), then times the
// fill, the bare statement and the raw one. rss_kb: the growth from `empty`
// to the end of the runs.
Figures measure(int runs, bool postgres, const std::function<void()> &empty, const std::function<void()> &prepare,
                const std::function<void()> &fill, const DocStatement &statement)
{
    empty();
    const long before = residentKb();
    Figures best;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const double fillMs = elapsedMs(fill);
        const double bareMs = elapsedMs([&] { runBare(statement); });
        const double rawMs = postgres ? 0.0 : elapsedMs([&] { runRaw(statement); });
        best.fill = run == 0 ? fillMs : std::min(best.fill, fillMs);
        best.bare = run == 0 ? bareMs : std::min(best.bare, bareMs);
        best.raw = run == 0 ? rawMs : std::min(best.raw, rawMs);
    }
    best.rssKb = residentKb() - before;
    return best;
}

// A fill of the main window's list, from the list the run before left.
Figures measureFill(int runs, bool postgres, const std::function<void()> &fill, const DocStatement &statement)
{
    return measure(runs, postgres, ShowEmptyDocumentList, [] {}, fill, statement);
}

void report(const char *name, int documents, const Figures &figures)
{
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("case=%s docs=%d fill_ms=%.1f bare_ms=%.1f raw_ms=%.1f ratio=%.2f raw_ratio=%.2f rss_kb=%ld\n", name,
                documents, figures.fill, figures.bare, figures.raw, ratio(figures.fill, figures.bare),
                ratio(figures.fill, figures.raw), figures.rssKb);
    std::fflush(stdout);
}

// The tree's root in the sender layout: every document.
void rootSender(int documents, int runs, bool postgres)
{
    report("root-sender", documents,
           measureFill(runs, postgres, [] { ListCategoryDocuments(0, 0); }, BuildContactViewSQL(0)));
}

// One contact in the category layout: the whole register read, the
// contact's rows kept, each with its category's name.
void contactCategory(int documents, int runs, bool postgres)
{
    glContactID = 38;
    report("contact-category", documents, measureFill(runs, postgres, [] { ListByContact(0); }, BuildContactViewSQL(0)));
}

// A main window created, shown and its first list (the root's) filled.
void startup(std::unique_ptr<Form2> &form, int documents, int runs, bool postgres)
{
    const auto noWindow = [&form] { form.reset(); };
    const auto start = [&form] {
        form = std::make_unique<Form2>();
        form->show();
        QCoreApplication::processEvents();
    };
    report("startup", documents, measure(runs, postgres, noWindow, noWindow, start, BuildContactViewSQL(0)));
    if (form->ListDokSarasas()->count() < 2)
        std::fprintf(stderr, "bench_lists: the first list is not the register's\n");
}

// The tree's root in the sender layout with every document's file on disk,
// the files sharing five types: each row's icon key comes from its file.
void rootSenderIcons(const QTemporaryDir &dir, int documents, int runs, bool postgres)
{
    const QString folder = dir.filePath(QStringLiteral("files-%1").arg(documents));
    QDir().mkpath(folder);
    const char *types[] = {"odt", "ods", "pdf", "txt", "doc"};
    const Db::Connection db = Db::open();
    {
        Db::Transaction batch(db);
        for (int i = 1; i <= documents; ++i) {
            const QString path = QStringLiteral("%1/document-%2.%3").arg(folder).arg(i).arg(QLatin1String(types[i % 5]));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                std::fprintf(stderr, "bench_lists: cannot write %s\n", qPrintable(path));
            db.execute(QStringLiteral("UPDATE tbl_Documents SET RastoKel = ? WHERE RastasID = %1").arg(i), {path});
        }
        batch.commit();
    }
    report("root-sender-icons", documents,
           measureFill(runs, postgres, [] { ListCategoryDocuments(0, 0); }, BuildContactViewSQL(0)));
}
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_lists: no temporary folder\n");
        return 1;
    }
    usePrivateFolders(dir);
    QApplication app(argc, argv);
    const Options options = parseArguments(app.arguments());

    if (options.postgres && options.connection.isEmpty()) {
        std::fprintf(stderr, "bench_lists: --provider postgresql needs --connection \"libpq text\"\n");
        return 2;
    }

    EnsureFirstRunOptions();
    SetRegValue(QStringLiteral("Filter"), QStringLiteral("0"));
    std::unique_ptr<Form2> form;
    try {
        for (const int documents : options.sizes) {
            QString schema;
            const Db::ConnectionTarget target = emptyRegister(dir, options, documents, &schema);
            fillRegister(target, documents);
            SetRegValue(QStringLiteral("Provider"), target.provider);
            SetRegValue(QStringLiteral("DbLocation"), target.location);
            if (!form)
                form = std::make_unique<Form2>();
            rootSender(documents, options.runs, options.postgres);
            contactCategory(documents, options.runs, options.postgres);
            startup(form, documents, options.runs, options.postgres);
            rootSenderIcons(dir, documents, options.runs, options.postgres);
            if (form->ListDokSarasas()->count() == 0)
                std::fprintf(stderr, "bench_lists: the list is empty\n");
            form.reset();
            Db::closeAll();
            dropSchema(options, schema);
        }
    } catch (const AppError &error) {
        std::fprintf(stderr, "bench_lists: %s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
