/*
 * Keeps one pointer without owning it; each registration replaces the last.
 */
#include "mainwindowlink.h"

namespace {
MainWindowLink *gLink = nullptr;
}

void registerMainWindowLink(MainWindowLink *link) { gLink = link; }

MainWindowLink *mainWindowLink() { return gLink; }
