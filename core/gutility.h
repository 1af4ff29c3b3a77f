#pragma once
// Global utility object; reach it through gUtility() in core/globals.h.
#include <QObject>

class GUtility
{
public:
    GUtility() = default;
    GUtility(const GUtility &) = delete;
    GUtility &operator=(const GUtility &) = delete;
};
