#pragma once
// The option store (text values under the current user's options key) and
// the INI reader.
#include "platform/registry.h"

#include <QString>
#include <QVariant>

// The options key, under the current user.
inline constexpr const char *kOptionsKey = "SOFTWARE\\Parchmoria\\Options";
// Section of the INI file that holds the company data and AllDocs.
inline constexpr const char *kIniSection = "Vellsect";
// The INI file's name in the Windows directory.
inline constexpr const char *kIniFileName = "parchmoria.ini";

// Writes Value, as text, as the option Name; skipped silently when the options
// key does not exist; "Unable to set Registry Value ..." when the write fails.
// A value that cannot be turned into text (Null) raises to the caller.
void SetRegValue(const QString &name, const QVariant &value);
// The option's text; "Not Found" when the value is missing or unreadable; an
// empty (invalid) QVariant after "Unable to get Registry Value ..." when the
// options key does not exist. While the options file is damaged or cannot be
// read (the registry reports that once) both calls keep quiet: reads give the
// empty value, writes are skipped.
QVariant GetRegValue(const QString &name);
// Sets a text value, creating the key when needed; true when it was set.
bool RegWriteString(HKEY hive, const QString &keyPath, const QString &valueName, const QString &value);
// The stored text, defaultValue when it cannot be read (missing key or
// value, 255 characters or more, counted in code points), the empty text
// after an "ERROR #" message.
QVariant RegReadString(HKEY hive, const QString &keyPath, const QString &valueName, const QString &defaultValue);
// A key of section "Vellsect" of parchmoria.ini, cut to 254 characters; the
// home folder (the old "c:\") when the key or the file is missing. Sets
// gsIniPath.
QString GetIniValue(const QString &key);
// "The options file <path> is damaged" (or "... cannot be read") while the
// options cannot be used for that; the empty text otherwise.
QString OptionsFileFault();
// The full path of parchmoria.ini in the Windows directory.
QString IniFilePath();

// The file of the default register in the data folder.
QString DefaultRegisterPath();

// Whether the options key is missing from a hive file that can be read (a
// first run).
bool OptionsKeyMissing();
// First run: creates the options key with its first values when it does not
// exist yet (a hive file that cannot be read is left alone). Returns true
// when it created the key.
bool EnsureFirstRunOptions();
