/*
 * Builds the contact view of the main window's tree. The contacts are read once in name order and
 * sorted into 26 lists by ContactTreeLetter, and then the root, the letters and their contacts are
 * added, parents before children.
 */
#include "contacttree.h"

#include "browser/form2.h"
#include "core/database.h"
#include "platform/treeview.h"

#include <QCoreApplication>
#include <QList>
#include <QSqlQuery>

namespace {
// The national letters that sort under a plain letter of the tree.
constexpr struct {
    char16_t national;
    char plain;
} kNationalLetters[] = {
    {u'\u0104', 'A'}, {u'\u010C', 'C'}, {u'\u0116', 'E'}, {u'\u012E', 'I'},
    {u'\u0160', 'S'}, {u'\u0172', 'U'}, {u'\u017D', 'Z'},
};

// The collation replaces both %1 marks, in the comparison and in the sort. Rows with a null
// FullName drop out too, because a comparison with null is never true in SQL.
QString contactsSql(const Db::Connection &db)
{
    return QStringLiteral("SELECT ContactID,CompanyName,FullName AS FN FROM tbl_Contacts WHERE FullName <> '\"'%1 "
                          "ORDER BY FullName%1")
        .arg(db.collateNames());
}
}

QChar ContactTreeLetter(const QString &fullName)
{
    if (fullName.isEmpty())
        return {};
    // Upper-casing comes first, so the table above needs capitals only.
    const QChar first = fullName.at(0).toUpper();
    if (first >= QLatin1Char('A') && first <= QLatin1Char('Z'))
        return first;
    for (const auto &pair : kNationalLetters) {
        if (first.unicode() == pair.national)
            return QLatin1Char(pair.plain);
    }
    return {};
}

void LoadContactTree()
{
    TreeView &tree = *Form2::instance().acxTreeKategorijos();
    struct Contact {
        QString key;
        QString name;
    };
    // One pass over the contacts in name order, each kept under its letter.
    QList<Contact> byLetter[26];
    {
        const Db::Connection db = Db::open();
        QSqlQuery contacts = db.query(contactsSql(db));
        while (contacts.next()) {
            const QString name = contacts.value(2).toString();
            const QChar letter = ContactTreeLetter(name);
            // A name that starts with a digit, a sign or an unlisted letter gets no node in the
            // tree.
            if (letter.isNull())
                continue;
            // The letter is between A and Z here, so the index stays within 0 to 25; a name
            // starting with Č goes under C, index 2.
            byLetter[letter.unicode() - 'A'].append(
                {QStringLiteral("ID") + QString::number(contacts.value(0).toLongLong()), name});
        }
    }

    TreeNode *root = tree.addNode(QString(), TreeView::tvwLast, QStringLiteral("ALL"), QStringLiteral("CONTACTS"));
    root->setExpandedImage(QStringLiteral("Open"));
    for (int i = 0; i < 26; ++i) {
        // The letter serves as key and caption; its single character is how TreeNodeClick tells it
        // from an "ID" key.
        const QString letter(QChar(u'A' + i));
        tree.addNode(QStringLiteral("ALL"), TreeView::tvwChild, letter, letter, QStringLiteral("Closed"),
                     QStringLiteral("Twist"));
        for (const Contact &contact : byLetter[i])
            tree.addNode(letter, TreeView::tvwChild, contact.key, contact.name, QStringLiteral("Open"),
                         QStringLiteral("Point"));
    }
    QCoreApplication::processEvents();
    tree.setSelectedNode(root);
    root->setExpanded(true);
}
