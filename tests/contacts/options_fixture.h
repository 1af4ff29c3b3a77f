#pragma once
// Points the options at a test register, the key created first when needed.
#include "support/providers.h"

#include "core/options.h"

namespace testing {
inline void useRegister(const TestRegister &reg)
{
    EnsureFirstRunOptions();
    SetRegValue(QStringLiteral("Provider"), reg.provider());
    SetRegValue(QStringLiteral("DbLocation"), reg.location());
}
}
