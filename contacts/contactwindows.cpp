#include "contactwindows.h"

#include "contacts/contactimport.h"
#include "contacts/frmabout.h"
#include "contacts/frmcoresp.h"
#include "contacts/frmcorr.h"
#include "contacts/frmsettings.h"
#include "core/windowcommands.h"

namespace ContactWindows {

void registerCommands()
{
    registerWindowCommand(QStringLiteral("frmCorr"), [](QWidget *owner) { frmCorr::showModal(owner); });
    registerWindowCommand(QStringLiteral("frmCoresp"), [](QWidget *owner) { frmCoresp::showModal(owner); });
    registerWindowCommand(QStringLiteral("frmAbout"), [](QWidget *owner) { frmAbout::showModal(owner); });
    registerWindowCommand(QStringLiteral("frmSettings"), [](QWidget *owner) { frmSettings::showModal(owner); });
    // Only Tools > Options leaves the main window usable beside the settings.
    registerWindowCommand(QStringLiteral("mnuOptions"), [](QWidget *owner) { frmSettings::showModeless(owner); });
    // The import asks its own question first and reports its own outcome.
    registerWindowCommand(QStringLiteral("ImportOutlookData"), [](QWidget *) { ImportOutlookData(); });
}

}  // namespace ContactWindows
