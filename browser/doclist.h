#pragma once
// Filling the main window's document list: the two column layouts, the row
// fillers with their letter and one-contact selections, the empty state, the
// status text, the name lookups and the document commands' enabled states.
#include <QString>
#include <QVariant>

namespace Db {
class Connection;
class TextRows;
}

class QAction;

// A menu or pop-up item of the main window by its name; raises 424 (object
// required) when there is none.
QAction &FormItem(const char *name);

// Shown in any list cell whose value is Null.
inline constexpr const char *kNullMarker = "*_*_*_*";

// The value unchanged, or the Null marker when it is Null.
QVariant NullToMarker(const QVariant &value);

// The contact's FullName / the category's DokKategorija; the Null marker when
// the id is Null, the name is Null, or no row has the id.
QString GetContactName(const QVariant &contactId);
QString GetCategoryName(const QVariant &categoryId);

// Empty the list and give it the five columns of a layout.
void SetSenderColumns();
void SetCategoryColumns();
// One column "Documents" and the placeholder row; clears the selected
// document and disables the document commands.
void ShowEmptyDocumentList();

// Add one row per kept record of a document statement's result, positioned on
// its first record; then the count into the status bar and gbListHasItems.
void FillDocumentRows(Db::TextRows &records);
// Keeps the records whose contact name starts with the letter (upper-cased).
void FillDocumentRowsByLetter(Db::TextRows &records, qint16 letter);
// Keeps the records of glContactID; the third column is the category name,
// looked up on the runner's connection.
void FillContactDocumentRows(Db::TextRows &records, const Db::Connection &db);

// The document commands of the File menu, the toolbar and the document
// pop-up: all disabled, or set by whether gsDocFilePath is empty.
void DisableDocumentCommands();
void EnableDocumentCommands();
