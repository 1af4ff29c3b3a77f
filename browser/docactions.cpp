#include "docactions.h"

#include "browser/docqueries.h"
#include "browser/form2.h"
#include "browser/relatedlist.h"
#include "core/database.h"
#include "core/fileops.h"
#include "core/selection.h"
#include "platform/imagelist.h"
#include "platform/messagebox.h"
#include "platform/shell.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

namespace {
const QString kConfirmTitle = QStringLiteral("Confirm Deletion");
const QString kRefusedTitle = QStringLiteral("Unable to delete as requested");

const QString kRelatedRowsSql = QStringLiteral("SELECT tbl_Sub_Documents.*, tbl_Sub_Documents.RastasID ")
                                + QStringLiteral("FROM tbl_Sub_Documents ")
                                + QStringLiteral("WHERE tbl_Sub_Documents.RastasID=");
const QString kDocumentDeleteSql = QStringLiteral("DELETE FROM tbl_Documents ")
                                   + QStringLiteral("WHERE tbl_Documents.RastasID=");
const QString kRelatedDeleteSql = QStringLiteral("DELETE FROM tbl_Sub_Documents ")
                                  + QStringLiteral("WHERE tbl_Sub_Documents.SubRastasID=");

// Whether the folder that holds (or held) the file can be searched; a file
// there that is gone is then known to be gone.
bool folderReachable(const QString &path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.isDir() && folder.isExecutable();
}

bool refuseUnreachable(const QString &path)
{
    if (path.isEmpty() || folderReachable(path))
        return false;
    MsgBox(QStringLiteral("The folder of this document's file cannot be reached:") + QLatin1Char('\r') + path,
           vbOKOnly | vbExclamation, kRefusedTitle);
    return true;
}

bool confirmRowOnly(const QString &description)
{
    return MsgBox(QStringLiteral("Do you wish to delete \"%1\"?").arg(description), vbYesNo | vbQuestion,
                  kConfirmTitle) == vbYes;
}

// Rows of the register that name the file, apart from the given document and
// related document (0 for none).
qint64 rowsNamingFile(const Db::Connection &db, const QString &path, qint32 exceptDocument, qint32 exceptRelated)
{
    const qint64 documents =
        db.scalar(QStringLiteral("SELECT count(*) FROM tbl_Documents WHERE RastoKel = ? AND RastasID <> ")
                      + QString::number(exceptDocument),
                  {path})
            .toLongLong();
    const qint64 related =
        db.scalar(QStringLiteral("SELECT count(*) FROM tbl_Sub_Documents WHERE SubRastoKelias = ? AND SubRastasID <> ")
                      + QString::number(exceptRelated),
                  {path})
            .toLongLong();
    return documents + related;
}

struct RelatedRow {
    qint32 id;
    QString path;  // empty for none
};

std::vector<RelatedRow> relatedRows(const Db::Connection &db, qint32 documentId)
{
    QSqlQuery records = db.query(kRelatedRowsSql + QString::number(documentId));
    const QSqlRecord fields = records.record();
    const int idField = fields.indexOf(QStringLiteral("SubRastasID"));
    const int pathField = fields.indexOf(QStringLiteral("SubRastoKelias"));
    std::vector<RelatedRow> rows;
    while (records.next())
        rows.push_back({records.value(idField).toInt(), records.value(pathField).toString()});
    return rows;
}

// One row and at most its one file: the row is deleted in a transaction that
// is committed only when the file went too. A row without a file that can be
// deleted (none, gone, or named by another row) goes after a question.
// Returns whether the row went.
bool deleteRowWithFile(const QString &deleteSql, const QString &path, const QString &description,
                       qint32 exceptDocument, qint32 exceptRelated)
{
    if (refuseUnreachable(path))
        return false;
    const Db::Connection db = Db::open();
    const bool deletesFile =
        DocumentFileFound(path) && rowsNamingFile(db, path, exceptDocument, exceptRelated) == 0;
    if (!deletesFile && !confirmRowOnly(description))
        return false;
    Db::Transaction transaction(db);
    db.execute(deleteSql);
    if (deletesFile && !DeleteAnyFile(path))
        return false;  // refused or failed: the row stays
    transaction.commit();
    return true;
}

void deleteDocumentWithoutRelated()
{
    const qint32 id = glDocumentID;
    deleteRowWithFile(kDocumentDeleteSql + QString::number(id), gsDocFilePath, gsDocDescription, id, 0);
    // The list is shown afresh whether the document went or stayed.
    ListSelectedDocuments(Form2::instance().cboDirection()->currentIndex(), false);
}

void deleteDocumentWithRelated(const Db::Connection &db, qint32 id, const std::vector<RelatedRow> &related)
{
    QStringList paths;
    for (const RelatedRow &row : related) {
        if (!row.path.isEmpty())
            paths << row.path;
    }
    if (!gsDocFilePath.isEmpty())
        paths << gsDocFilePath;
    paths.removeDuplicates();
    for (const QString &path : std::as_const(paths)) {
        if (refuseUnreachable(path))
            return;
    }
    if (MsgBox(QStringLiteral("Do you wish to delete document and their subdocuments?"), vbYesNo | vbQuestion,
               kConfirmTitle) != vbYes)
        return;

    // All rows or none; the files go only once their rows are gone for good,
    // and only those no other row names.
    QStringList doomed;
    {
        Db::Transaction transaction(db);
        for (const RelatedRow &row : related)
            db.execute(kRelatedDeleteSql + QString::number(row.id));
        db.execute(kDocumentDeleteSql + QString::number(id));
        for (const QString &path : std::as_const(paths)) {
            if (DocumentFileFound(path) && rowsNamingFile(db, path, 0, 0) == 0)
                doomed << path;
        }
        transaction.commit();
    }
    for (const QString &path : std::as_const(doomed))
        DeleteAnyFile(path);

    Form2 &form = Form2::instance();
    form.imlstLIcon()->clear();
    form.imlstSIcon()->clear();
    ListCategoryDocuments(0, 0);
    FillRelatedList();
}

void showSelectDocument()
{
    MsgBox(QStringLiteral("Select document, please!"), vbOKOnly | vbExclamation, kRefusedTitle);
}
}

bool DocumentFileFound(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

void OpenDocumentFile(const QString &path, const QString &verb)
{
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("Path to Location of this Document not included!"), vbOKOnly | vbInformation,
               QStringLiteral("File not found"));
        return;
    }
    if (!DocumentFileFound(path)) {
        MsgBox(QStringLiteral("Path to file is invalid!"), vbOKOnly | vbCritical,
               QStringLiteral("Unable to open Document"));
        return;
    }
    // The desktop reports for itself when nothing handles the verb.
    Shell::execute(&Form2::instance(), verb, path, QString(), QString(), 1);
}

void DeleteSelectedDocument()
{
    const bool documentList = gsActiveList.compare(QLatin1String("ListDokSarasas"), Qt::CaseInsensitive) == 0;
    const bool relatedList = gsActiveList.compare(QLatin1String("ListSusieti"), Qt::CaseInsensitive) == 0;
    // No document selected (none clicked yet, or the list was refilled since).
    if ((!documentList && !relatedList) || glDocumentID == 0) {
        showSelectDocument();
        return;
    }

    if (relatedList) {
        const qint32 id = glSubDocumentID;
        if (deleteRowWithFile(kRelatedDeleteSql + QString::number(id), gsDocFilePath, gsDocDescription, 0, id))
            FillRelatedList();
        return;
    }

    const qint32 id = glDocumentID;
    const Db::Connection db = Db::open();
    const std::vector<RelatedRow> related = relatedRows(db, id);
    if (related.empty())
        deleteDocumentWithoutRelated();
    else
        deleteDocumentWithRelated(db, id, related);
}

void DeleteSelectedCategory()
{
    QString question;
    QString sql;
    if (gsNodeType.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0) {
        question = QStringLiteral("Do you wish to delete Category and SubCategories?");
        sql = QStringLiteral("DELETE FROM tbl_Document_Categories ")
              + QStringLiteral("WHERE tbl_Document_Categories.KategID=") + QString::number(glCategoryID);
    } else if (gsNodeType.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0) {
        question = QStringLiteral("Do you wish to delete SubCategory?");
        sql = QStringLiteral("DELETE FROM tbl_Sub_Categories ") + QStringLiteral("WHERE tbl_Sub_Categories.SubKategID=")
              + QString::number(glSubCategoryID);
    } else {
        return;
    }
    if (MsgBox(question, vbYesNo | vbExclamation, kConfirmTitle) != vbYes)
        return;
    Db::open().execute(sql);
}
