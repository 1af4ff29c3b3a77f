#pragma once
// Where the program keeps and finds its files on this desktop.
#include <QString>

namespace AppFolders {
// Read-only resources (snow.ico, schema scripts): <exe>/../share/parchmoria/,
// with a trailing "/".
QString resourceFolder();
// Files the program writes (the default register, temp.url):
// $XDG_DATA_HOME/parchmoria/ (default ~/.local/share/parchmoria/), with a
// trailing "/"; created on first use.
QString dataFolder();
// The folder of parchmoria.ini: $PARCHMORIA_WINDIR, else
// $XDG_CONFIG_HOME/parchmoria (default ~/.config/parchmoria); no trailing "/".
QString windowsDirectory();
// The folder of the current user's hive file: $PARCHMORIA_REGISTRY, else
// $XDG_CONFIG_HOME/parchmoria; no trailing "/".
QString userRegistryFolder();
// The folder of the machine's hive file (read only): $PARCHMORIA_MACHINE_REGISTRY,
// else /etc/parchmoria.
QString machineRegistryFolder();
// The user's home folder with a trailing "/" (the old drive root).
QString homeRoot();
}
