/*
 * Defines the process-wide selection globals and one function that puts each of them back to its
 * starting value, so a global added here also needs a line in that function.
 */
#include "selection.h"

QString gsActiveList;
qint32 glDocumentID = 0;
qint32 glSubDocumentID = 0;
QString gsDocFilePath;
QString gsDocDescription;
qint32 glCategoryID = 0;
qint32 glSubCategoryID = 0;
QString gsNodeType;
qint32 glContactID = 0;
qint16 giContactLetter = 0;
bool gbListHasItems = false;
QString gsIniPath;

void resetSelectionState()
{
    gsActiveList.clear();
    glDocumentID = 0;
    glSubDocumentID = 0;
    gsDocFilePath.clear();
    gsDocDescription.clear();
    glCategoryID = 0;
    glSubCategoryID = 0;
    gsNodeType.clear();
    glContactID = 0;
    giContactLetter = 0;
    gbListHasItems = false;
    gsIniPath.clear();
}
