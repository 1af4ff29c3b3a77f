#pragma once
// Private INI files with the rules of the old profile functions (not
// QSettings, which differs on each of them):
// - section and key names match without regard to case;
// - blanks around a value are dropped, then one pair of matching enclosing
//   quotes ('...' or "...");
// - a missing key or file gives the default (its trailing blanks dropped);
// - the result is cut to fit the buffer: at most size - 1 characters (code
//   points; a cut never splits one).
// Writes replace the file atomically under a lock file and keep every other
// line as it stands.
#include <QString>

namespace Profile {

// The Windows directory: the folder of the program's INI file.
QString windowsDirectory();

// Reads key of section from file into *out; returns the number of characters
// given back.
int getString(const QString &section, const QString &key, const QString &defaultValue,
              QString *out, int size, const QString &file);
// Sets key of section to value, adding the section, the key or the file when
// they are missing. Every line break in value is written as one blank, so a
// value never adds or changes another line. True when the file was written;
// otherwise error (when given) says why.
bool writeString(const QString &section, const QString &key, const QString &value, const QString &file,
                 QString *error = nullptr);
}
