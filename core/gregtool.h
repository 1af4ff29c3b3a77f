#pragma once
// Global utility object; reach it through gRegTool() in core/globals.h.
#include <QObject>

class GRegTool
{
public:
    GRegTool() = default;
    GRegTool(const GRegTool &) = delete;
    GRegTool &operator=(const GRegTool &) = delete;
};
