#include "docactions.h"

#include "browser/doclist.h"
#include "browser/docqueries.h"
#include "browser/form2.h"
#include "browser/relatedlist.h"
#include "core/database.h"
#include "core/fileops.h"
#include "core/selection.h"
#include "platform/imagelist.h"
#include "platform/listview.h"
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

// Rows of the register that name the file, under whatever spelling of its
// path ("T//c.txt", "T/./c.txt", a link to it), apart from the given
// document and related document (0 for none).
qint64 rowsNamingFile(const Db::Connection &db, const QString &path, qint32 exceptDocument, qint32 exceptRelated)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return 0;
    qint64 naming = 0;
    const auto countIn = [&](const QString &sql) {
        QSqlQuery paths = db.query(sql);
        while (paths.next()) {
            if (QFileInfo(paths.value(0).toString()).canonicalFilePath() == file)
                ++naming;
        }
    };
    countIn(QStringLiteral("SELECT RastoKel FROM tbl_Documents WHERE RastoKel IS NOT NULL AND RastasID <> ")
            + QString::number(exceptDocument));
    countIn(QStringLiteral("SELECT SubRastoKelias FROM tbl_Sub_Documents WHERE SubRastoKelias IS NOT NULL "
                           "AND SubRastasID <> ")
            + QString::number(exceptRelated));
    return naming;
}

// The shell deletes one named file only: a name with wildcards is refused
// before anything is deleted.
bool refuseWildcards(const QString &path)
{
    if (!HasWildcards(path) || !DocumentFileFound(path))
        return false;
    MsgBox(QStringLiteral("This document's file cannot be deleted: its name holds \"*\" or \"?\".")
               + QLatin1Char('\r') + path,
           vbOKOnly | vbExclamation, kRefusedTitle);
    return true;
}

// After a deletion nothing is selected: the document commands wait for the
// next click on a row.
void selectNothing(bool documentGone)
{
    gsActiveList.clear();
    gsDocFilePath.clear();
    gsDocDescription.clear();
    glSubDocumentID = 0;
    Form2 &form = Form2::instance();
    form.ListSusieti()->setSelectedIndex(0);
    if (documentGone) {
        glDocumentID = 0;
        form.ListDokSarasas()->setSelectedIndex(0);
    }
    DisableDocumentCommands();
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
    if (refuseUnreachable(path) || refuseWildcards(path))
        return false;
    const Db::Connection db = Db::open();
    const bool deletesFile =
        DocumentFileFound(path) && rowsNamingFile(db, path, exceptDocument, exceptRelated) == 0;
    // Every question before the transaction: nobody else waits on the answer.
    if (deletesFile ? !ConfirmDeleteAnyFile(path) : !confirmRowOnly(description))
        return false;
    Db::Transaction transaction(db);
    db.execute(deleteSql);
    if (deletesFile && !DeleteAnyFile(path, Shell::FOF_NOCONFIRMATION))
        return false;  // failed: the row stays
    transaction.commit();
    return true;
}

void deleteDocumentWithoutRelated()
{
    const qint32 id = glDocumentID;
    const bool gone =
        deleteRowWithFile(kDocumentDeleteSql + QString::number(id), gsDocFilePath, gsDocDescription, id, 0);
    // The list is shown afresh whether the document went or stayed.
    ListSelectedDocuments(Form2::instance().cboDirection()->currentIndex(), false);
    if (gone)
        selectNothing(true);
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
        if (refuseUnreachable(path) || refuseWildcards(path))
            return;
    }
    if (MsgBox(QStringLiteral("Do you wish to delete document and their subdocuments?"), vbYesNo | vbQuestion,
               kConfirmTitle) != vbYes)
        return;

    // All rows or none; the files go only once their rows are gone for good,
    // and only those no other row names. One file under two spellings goes
    // once.
    QStringList doomed;
    {
        Db::Transaction transaction(db);
        for (const RelatedRow &row : related)
            db.execute(kRelatedDeleteSql + QString::number(row.id));
        db.execute(kDocumentDeleteSql + QString::number(id));
        QStringList files;
        for (const QString &path : std::as_const(paths)) {
            const QString file = QFileInfo(path).canonicalFilePath();
            if (DocumentFileFound(path) && !files.contains(file) && rowsNamingFile(db, path, 0, 0) == 0) {
                files << file;
                doomed << path;
            }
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
    selectNothing(true);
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
    // The desktop reports for itself when nothing opens the file; printing
    // is ours, so a type nothing here prints is told.
    const qint32 started = Shell::execute(&Form2::instance(), verb, path, QString(), QString(), 1);
    if (started == Shell::SE_ERR_NOASSOC && verb.compare(QLatin1String("print"), Qt::CaseInsensitive) == 0)
        MsgBox(QStringLiteral("Nothing here can print a file of this type:") + QLatin1Char('\r') + path,
               vbOKOnly | vbExclamation, QStringLiteral("Unable to print Document"));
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
        if (deleteRowWithFile(kRelatedDeleteSql + QString::number(id), gsDocFilePath, gsDocDescription, 0, id)) {
            FillRelatedList();
            selectNothing(false);
        }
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
    // The question names the row that goes: the node clicked last, which
    // need not be the one under the pop-up.
    QString question;
    QString sql;
    const Db::Connection db = Db::open();
    if (gsNodeType.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0) {
        const QString id = QString::number(glCategoryID);
        const QSqlRecord row =
            db.firstRow(QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories WHERE KategID = ") + id);
        if (row.isEmpty())
            return;  // gone already
        question = QStringLiteral("Do you wish to delete Category \"%1\" and its SubCategories?")
                       .arg(row.value(0).toString());
        sql = QStringLiteral("DELETE FROM tbl_Document_Categories ")
              + QStringLiteral("WHERE tbl_Document_Categories.KategID=") + id;
    } else if (gsNodeType.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0) {
        const QString id = QString::number(glSubCategoryID);
        const QSqlRecord row =
            db.firstRow(QStringLiteral("SELECT DokSubKategorija FROM tbl_Sub_Categories WHERE SubKategID = ") + id);
        if (row.isEmpty())
            return;
        question = QStringLiteral("Do you wish to delete SubCategory \"%1\"?").arg(row.value(0).toString());
        sql = QStringLiteral("DELETE FROM tbl_Sub_Categories ") + QStringLiteral("WHERE tbl_Sub_Categories.SubKategID=")
              + id;
    } else {
        return;
    }
    if (MsgBox(question, vbYesNo | vbExclamation, kConfirmTitle) != vbYes)
        return;
    db.execute(sql);
}
