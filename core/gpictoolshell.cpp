// GPicTool's reading of the desktop's shell icon size.
#include "gpictool.h"

#include "core/globals.h"
#include "core/gregtool.h"
#include "platform/registry.h"
#include "platform/runtime.h"

// Reads the current user's setting afresh on each call, so a change shows at once; a missing value
// raises GetRegStr's error.
qint32 GPicTool::GetShellIconSize() const
{
    const QString size = gRegTool().GetRegStr(QStringLiteral("Control Panel\\Desktop\\WindowMetrics"),
                                              QStringLiteral("Shell Icon Size"), HKEY_CURRENT_USER);
    return Runtime::CLng(size);
}
