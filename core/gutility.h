#pragma once
// Global utility object; reach it through gUtility() in core/globals.h.
#include <QObject>

#include "core/paths.h"
class GUtility : public GUtilityPaths
{
public:
    GUtility() = default;
    GUtility(const GUtility &) = delete;
    GUtility &operator=(const GUtility &) = delete;
};
