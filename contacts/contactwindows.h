#pragma once
// How the main window's commands show the windows of this module: the
// contact editor, the address book, the About box and the settings dialog
// (modal), the settings beside the main window (Tools > Options), and the
// contact import. Registered by name with showWindow() (core/windowcommands.h).
namespace ContactWindows {
void registerCommands();
}
