#pragma once
// The selection state the main window publishes and the dialogs read.
#include <QString>

extern QString gsActiveList;        // "ListDokSarasas" or "ListSusieti": where the current item was picked
extern qint32 glDocumentID;         // RastasID of the selected document, 0 for none
extern qint32 glSubDocumentID;      // SubRastasID of the selected related document
extern QString gsDocFilePath;       // file path of the selected item, empty for none
extern QString gsDocDescription;    // the selected item's description
extern qint32 glCategoryID;         // KategID of the selected category, 0 for none or all
extern qint32 glSubCategoryID;      // SubKategID, 0 for none
extern QString gsNodeType;          // "a" category node, "b" subcategory node
extern qint32 glContactID;          // contact selected in the contact tree
extern qint16 giContactLetter;      // character code of the selected letter node, 0 for a single contact
extern bool gbListHasItems;         // the document list was filled from a non-empty result
extern QString gsIniPath;           // full path of the INI file

// Back to the state of a fresh process (tests).
void resetSelectionState();
