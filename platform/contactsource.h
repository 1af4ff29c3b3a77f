#pragma once
// The contact stores the import reads: vCard files on disk, arranged as the
// old mail program's stores were. The root folder holds one folder per store;
// a store's "Contacts" folder (the name matched without regard to case)
// holds .vcf files, each with one or more cards. The root is
// $PARCHMORIA_CONTACT_STORES, else "contact stores" in the data folder.
//
//   <root>/Personal/Contacts/adams.vcf
//   <root>/Work/contacts/team.vcf
//
// Each card is a contact item whose properties carry the mail program's
// names (FullName, CompanyName, BusinessTelephoneNumber, ...), all texts,
// empty where the card has none.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace ContactSource {

struct ContactItem {
    QHash<QString, QString> properties;
    // Why the card could not be read at all (it has no properties then);
    // empty for a card that was read.
    QString unreadable;
    // The property's text; the empty text when the card has none.
    QString property(const QString &name) const { return properties.value(name); }
};

// The root folder of the stores.
QString rootFolder();
// Whether there is a root folder at all (the mail program is "installed").
bool available();
// The stores, as folders, in name order.
QStringList stores();
// The store's Contacts folder, or the empty text when it has none.
QString contactsFolder(const QString &store);
// The card files of a Contacts folder, in name order.
QStringList itemFiles(const QString &folder);
// The contact items of one card file; raises AppError when it cannot be read.
QList<ContactItem> readItems(const QString &file);
// The contact items of vCard text (versions 2.1, 3.0 and 4.0), in UTF-8
// (a byte order mark is dropped) or in UTF-16 with a byte order mark. A card
// without its end and text outside any card give unreadable items.
QList<ContactItem> parseVCards(const QByteArray &data);

}  // namespace ContactSource
