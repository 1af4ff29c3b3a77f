#pragma once
// New Office files made with LibreOffice, headless, under a private profile
// of this process (so a LibreOffice the user has open is not disturbed).
//
//   Office::ensureAvailable();                       // raises when LibreOffice is missing
//   Office::createFile(Office::Kind::Document, templatePath, "/docs/AGR00124.doc");
//   Office::showToUser("/docs/AGR00124.doc");        // the desktop's opener
//
// A file is converted in a private work folder and only then put at the
// target path, so a failure never leaves a half-written file there.
#include <QString>

class AppError;

namespace Office {

enum class Kind {
    Document,      // ".doc"
    Workbook,      // ".xls"
    Presentation,  // ".ppt"
};

// Error numbers: LibreOffice cannot be found ("can't create object"), and a
// conversion that failed or did not finish in time.
inline constexpr qint32 kOfficeMissing = 429;
inline constexpr qint32 kOfficeFailed = qint32(0x80040000u | 1101);

// The LibreOffice program found on PATH, or the empty text.
QString program();
// Raises kOfficeMissing with a clear description when there is no program.
void ensureAvailable();

// Makes a new file of the kind at targetPath, from templatePath (a .dot,
// .xlt, .pot, an ODF template or any file LibreOffice reads) or blank when
// templatePath is empty. The file is in place when this returns. Raises
// kOfficeMissing or kOfficeFailed; nothing is left at targetPath then. A file
// already at targetPath is never replaced (error 58).
void createFile(Kind kind, const QString &templatePath, const QString &targetPath);

// Converts a file into the format that targetPath's extension names (".doc",
// ".dot", ".xls", ".xlt", ".ppt", ".pot", ".odt", ".txt", ".csv", ...), by
// the same rules as createFile.
void convert(const QString &sourcePath, const QString &targetPath);

// Whether an error came from here (LibreOffice missing, a conversion that
// failed or timed out, a file that could not be put in place).
bool isOfficeError(const AppError &error);

// Opens the file for the user with the desktop's opener; false when the
// opener could not be started.
bool showToUser(const QString &path);

// The time bound of one conversion, in milliseconds (tests shorten it).
int timeoutMs();
void setTimeoutMs(int ms);

}  // namespace Office
