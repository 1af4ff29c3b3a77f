// Times the document list's fill against its bare statement on registers of
// growing size (50 categories, 2,000 contacts, N documents), in a private
// folder that leaves the user's options and register alone.
//
//   build/bin/bench_lists [--sizes 1000,10000,50000] [--runs 3]
//
// One line per case and size:
//   case=root-sender docs=50000 fill_ms=412.0 bare_ms=160.3 ratio=2.57
// root-sender-icons gives the documents files of five types on disk; its
// ratio is to stay within twice root-sender's.
#include "browser/docqueries.h"
#include "browser/form2.h"
#include "core/database.h"
#include "core/options.h"
#include "core/selection.h"
#include "platform/listview.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
constexpr int kCategories = 50;
constexpr int kContacts = 2000;

struct Options {
    QList<int> sizes{1000, 10000, 50000};
    int runs = 3;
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

// A register of `documents` documents spread over the categories, contacts,
// directions and ten years of registration dates.
QString buildRegister(const QTemporaryDir &dir, int documents)
{
    const QString path = dir.filePath(QStringLiteral("register-%1.sqlite").arg(documents));
    Db::createSQLiteRegister(path);
    const Db::Connection db = Db::openSpec({QString::fromLatin1(Db::kProviderSQLite), path});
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
    return path;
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

double bestOf(int runs, const std::function<void()> &body)
{
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        body();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
}

void report(const char *name, int documents, double fillMs, double bareMs)
{
    std::printf("case=%s docs=%d fill_ms=%.1f bare_ms=%.1f ratio=%.2f\n", name, documents, fillMs, bareMs,
                bareMs > 0 ? fillMs / bareMs : 0.0);
    std::fflush(stdout);
}

// The tree's root in the sender layout: every document.
void rootSender(int documents, int runs)
{
    const double fill = bestOf(runs, [] { ListCategoryDocuments(0, 0); });
    const double bare = bestOf(runs, [] { runBare(BuildContactViewSQL(0)); });
    report("root-sender", documents, fill, bare);
}

// One contact in the category layout: the whole register read, the
// contact's rows kept, each with its category's name.
void contactCategory(int documents, int runs)
{
    glContactID = 38;
    const double fill = bestOf(runs, [] { ListByContact(0); });
    const double bare = bestOf(runs, [] { runBare(BuildContactViewSQL(0)); });
    report("contact-category", documents, fill, bare);
}

// The tree's root in the sender layout with every document's file on disk,
// the files sharing five types: each row's icon key comes from its file.
// Its fill is to cost at most twice root-sender's.
void rootSenderIcons(const QTemporaryDir &dir, int documents, int runs)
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
    const double fill = bestOf(runs, [] { ListCategoryDocuments(0, 0); });
    const double bare = bestOf(runs, [] { runBare(BuildContactViewSQL(0)); });
    report("root-sender-icons", documents, fill, bare);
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

    EnsureFirstRunOptions();
    SetRegValue(QStringLiteral("Provider"), QString::fromLatin1(Db::kProviderSQLite));
    SetRegValue(QStringLiteral("Filter"), QStringLiteral("0"));
    std::unique_ptr<Form2> form;
    for (const int documents : options.sizes) {
        SetRegValue(QStringLiteral("DbLocation"), buildRegister(dir, documents));
        if (!form)
            form = std::make_unique<Form2>();
        rootSender(documents, options.runs);
        contactCategory(documents, options.runs);
        rootSenderIcons(dir, documents, options.runs);
        if (form->ListDokSarasas()->count() == 0)
            std::fprintf(stderr, "bench_lists: the list is empty\n");
        Db::closeAll();
    }
    return 0;
}
