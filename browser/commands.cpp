/*
 * Turns Show Details into a window command chosen by the list last picked in: frmNew for
 * ListDokSarasas, frmRelDescr for ListSusieti.
 */
#include "commands.h"

#include "core/selection.h"
#include "core/windowcommands.h"

namespace Commands {

void ShowDetails(QWidget *owner)
{
    if (gsActiveList.compare(QLatin1String("ListDokSarasas"), Qt::CaseInsensitive) == 0)
        showWindow(QStringLiteral("frmNew"), owner);
    else if (gsActiveList.compare(QLatin1String("ListSusieti"), Qt::CaseInsensitive) == 0)
        showWindow(QStringLiteral("frmRelDescr"), owner);
}

}  // namespace Commands
