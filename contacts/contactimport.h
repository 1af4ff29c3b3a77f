#pragma once
// The import of the contact stores' contacts (vCard files) into the address
// book, and the contact lookup by name that it uses.
#include <QVariant>

#include "core/database.h"

// The import's database connection; opened by each import and left open for
// FindContactByName.
extern Db::Connection gImportConnection;

// Asks first; true when every item of the Contacts folder was processed.
bool ImportOutlookData();
// True when the contact stores are there.
bool InitOutlook();
// The ContactID of the first contact whose FullName equals name (without
// regard to case), or Null.
QVariant FindContactByName(const QString &name);
