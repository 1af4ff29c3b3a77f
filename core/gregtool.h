#pragma once
// Registry text reader; reach the one instance through gRegTool() in
// core/globals.h. It keeps no state.
#include "platform/registry.h"

#include <QString>

class GRegTool
{
public:
    GRegTool() = default;
    GRegTool(const GRegTool &) = delete;
    GRegTool &operator=(const GRegTool &) = delete;

    // The text value valueName of keyPath under hive. A failing registry
    // call (a missing key or value: code 2) raises the system error for its
    // code.
    QString GetRegStr(const QString &keyPath, const QString &valueName, HKEY hive) const;

private:
    [[noreturn]] void ErrRaise(qint32 number) const;
};
