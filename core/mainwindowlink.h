#pragma once
// The few things a dialog may do to the main window, declared here so that
// dialogs need not know the main window's class. The main window registers
// itself when it is created and unregisters when it goes.
#include <QString>

class QWidget;

class MainWindowLink
{
public:
    virtual ~MainWindowLink() = default;
    // Sets the text of panel 2 of the status bar ("Source : ...").
    virtual void setStatusSourceText(const QString &text) = 0;
    // Sends the refresh key (F5): the refresh runs once the current event
    // (a closing dialog) is over, as a queued call.
    virtual void sendRefreshKey() = 0;
    // The main window itself, as owner of dialogs and printer settings.
    virtual QWidget *window() = 0;
};

// Registers the main window (nullptr to unregister).
void registerMainWindowLink(MainWindowLink *link);
// The registered main window, or nullptr when there is none (tests, start-up).
MainWindowLink *mainWindowLink();
