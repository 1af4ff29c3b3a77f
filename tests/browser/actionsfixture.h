#pragma once
// A register with documents, related documents and their files on disk, and
// the main window over it, for the tests of the list events and the document
// operations; and a user's clicks on list rows and headers.
#include "docfixture.h"
#include "support/listtexts.h"

#include "browser/form2.h"
#include "core/selection.h"
#include "platform/listview.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

namespace testing {

// The key of a list row for an id: "a", a blank, the id.
inline QString rowKey(qint32 id)
{
    return QStringLiteral("a") + Runtime::Str(qint64(id));
}

inline QString writeFile(const QString &path, const QByteArray &content = "text")
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return path;
}

// Category "Letters" (subcategory "Private") and "Orders"; contacts Adams
// and Baker. Documents, all in "Letters", every file in one folder (with
// their registration indexes and notes):
//   offer   offer.txt, direction 3 (Incoming), L-2, "urgent", with the related documents
//           reply (reply.txt, Baker, 5 March 2024) and memo (no description,
//           contact, date or file);
//   letter  letter.txt, direction 3, L-10, "answered", no related documents;
//   note    no file, direction 1 (Inner), L-3, "keep".
struct Scene {
    explicit Scene(const TestRegister &reg) : reg(reg)
    {
        letters = reg.addCategory(QStringLiteral("Letters"));
        orders = reg.addCategory(QStringLiteral("Orders"));
        privateSub = reg.addSubCategory(letters, QStringLiteral("Private"));
        adams = reg.addContact(QStringLiteral("Adams"));
        baker = reg.addContact(QStringLiteral("Baker"));
        offerFile = writeFile(files.filePath(QStringLiteral("offer.txt")));
        replyFile = writeFile(files.filePath(QStringLiteral("reply.txt")));
        letterFile = writeFile(files.filePath(QStringLiteral("letter.txt")));
        offer = addDocument("Offer", offerFile, 3, moment(2024, 3, 1), adams, "L-2", "urgent");
        letter = addDocument("Letter", letterFile, 3, moment(2024, 3, 2), baker, "L-10", "answered");
        note = addDocument("Note", QVariant(), 1, moment(2024, 3, 3), adams, "L-3", "keep");
        reply = reg.insert(QStringLiteral("tbl_Sub_Documents"), {{QStringLiteral("RastasID"), offer},
                                                                  {QStringLiteral("SubDocDescript"), QStringLiteral("Reply")},
                                                                  {QStringLiteral("ContactID"), baker},
                                                                  {QStringLiteral("SubRastoKelias"), replyFile},
                                                                  {QStringLiteral("SubRastGavimoData"),
                                                                   Db::dateParam(moment(2024, 3, 5), reg.isPostgreSQL())}});
        memo = reg.insert(QStringLiteral("tbl_Sub_Documents"), {{QStringLiteral("RastasID"), offer},
                                                                 {QStringLiteral("SubDocDescript"), QVariant()},
                                                                 {QStringLiteral("ContactID"), QVariant()},
                                                                 {QStringLiteral("SubRastoKelias"), QVariant()}});
    }

    qint32 addDocument(const char *title, const QVariant &path, int direction, const QDateTime &date,
                       const QVariant &contact, const char *index, const char *notes) const
    {
        return reg.addDocument({{QStringLiteral("DokAntraste"), QString::fromUtf8(title)},
                                {QStringLiteral("DokRegistracIndeksas"), QString::fromUtf8(index)},
                                {QStringLiteral("DokPastaba"), QString::fromUtf8(notes)},
                                {QStringLiteral("RastoKel"), path},
                                {QStringLiteral("KategID"), letters},
                                {QStringLiteral("SubKategID"), 0},
                                {QStringLiteral("KryptisID"), direction},
                                {QStringLiteral("DokRegistracData"), Db::dateParam(date, reg.isPostgreSQL())},
                                {QStringLiteral("ContactID"), contact}});
    }

    // The main window over the register, shown, its start-up messages taken.
    std::unique_ptr<Form2> openWindow() const
    {
        pointOptionsAt(reg);
        auto form = std::make_unique<Form2>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            return nullptr;
        MessageBoxScript::takeShown();
        return form;
    }

    qint64 count(const QString &sqlCondition) const
    {
        return reg.db().scalar(QStringLiteral("SELECT count(*) FROM ") + sqlCondition).toLongLong();
    }

    const TestRegister &reg;
    QTemporaryDir files;
    qint32 letters, orders, privateSub, adams, baker;
    QString offerFile, replyFile, letterFile;
    qint32 offer, letter, note, reply, memo;
};

// The user's left click on the row with this key; false when there is none.
inline bool clickRow(ListView &list, const QString &key, Qt::MouseButton button = Qt::LeftButton)
{
    const int position = list.findKey(key);
    if (position == 0)
        return false;
    QTreeView *view = list.reportView();
    const QModelIndex index = list.model()->index(position - 1, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), button, {}, view->visualRect(index).center());
    return true;
}

inline void clickHeader(ListView &list, int position)
{
    QHeaderView *header = list.reportView()->header();
    const int section = position - 1;
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace testing
