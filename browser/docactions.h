#pragma once
// The main window's operations on the selection: opening or printing the
// selected file, deleting the selected document (with its related documents
// and their files) or related document, deleting the selected category.
#include <QString>

// Hands the file to the desktop with the verb "open" or "print"; an empty
// path or a path where no file is found is reported instead.
void OpenDocumentFile(const QString &path, const QString &verb);

// Deletes what was clicked last (gsActiveList). Nothing still registered is
// lost on a failure: rows go in one transaction, and a file is deleted only
// when no other row names it (under any spelling) and its row is gone with
// it. Afterwards nothing is selected.
void DeleteSelectedDocument();

// Deletes the row of the selected category or subcategory after a question
// that names it.
void DeleteSelectedCategory();

// The file test of opening and deleting: a file (not a folder), not hidden.
bool DocumentFileFound(const QString &path);
