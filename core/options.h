#pragma once
// The option store (text values under the current user's options key) and
// the INI reader.
#include <QString>
#include <QVariant>

// Hive handles of the registry stand-in (platform/registry.h).
using HKEY = quintptr;

// The options key, under the current user.
inline constexpr const char *kOptionsKey = "SOFTWARE\\Parchmoria\\Options";

// Writes Value, as text, as the option Name; skipped silently when the options
// key does not exist; "Unable to set Registry Value ..." when the write fails.
void SetRegValue(const QString &name, const QVariant &value);
// The option's text; "Not Found" when the value is missing or unreadable; an
// empty (invalid) QVariant after "Unable to get Registry Value ..." when the
// options key does not exist.
QVariant GetRegValue(const QString &name);
bool RegWriteString(HKEY hive, const QString &keyPath, const QString &valueName, const QString &value);
QVariant RegReadString(HKEY hive, const QString &keyPath, const QString &valueName, const QString &defaultValue);
// A key of section "Vellsect" of parchmoria.ini; "c:\" when missing. Sets gsIniPath.
QString GetIniValue(const QString &key);

// First run: creates the options key with its first values when it does not
// exist yet. Returns true when it created the key.
bool EnsureFirstRunOptions();
