#pragma once
// Global utility object; reach it through gPicTool() in core/globals.h.
#include <QObject>

class GPicTool
{
public:
    GPicTool() = default;
    GPicTool(const GPicTool &) = delete;
    GPicTool &operator=(const GPicTool &) = delete;
};
