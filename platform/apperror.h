#pragma once
// The program's one error type: number, source and description, as the old
// runtime's error object carried them. Everything the program raises is an
// AppError; event handlers catch it in one guard (core/guard.h).
#include <QString>
#include <exception>
#include <string>

class AppError : public std::exception
{
public:
    AppError(qint32 number, QString source, QString description);
    // A runtime error (numbers up to 1000) with the runtime's standard text.
    static AppError runtime(qint32 number, const QString &source = QString());

    qint32 number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
    std::string m_what;
};

// Standard descriptions of the runtime's own error numbers (6 "Overflow",
// 13 "Type mismatch", ...); the empty text for a number it does not know.
QString runtimeErrorText(qint32 number);

// The executable's name without folder or extension ("parchmoria"), the
// start of every error source.
QString executableName();

// Runtime error numbers the program raises itself.
namespace RuntimeErr {
constexpr qint32 InvalidArgument = 5;
constexpr qint32 Overflow = 6;
constexpr qint32 OutOfMemory = 7;
constexpr qint32 SubscriptOutOfRange = 9;
constexpr qint32 DivisionByZero = 11;
constexpr qint32 TypeMismatch = 13;
constexpr qint32 FileNotFound = 53;
constexpr qint32 FileAlreadyExists = 58;
constexpr qint32 PermissionDenied = 70;
constexpr qint32 PathNotFound = 76;
constexpr qint32 ObjectRequired = 424;
constexpr qint32 PropertyNotFound = 438;
}

// Provider errors of the register database: 0x80004005, the "unspecified
// error" every failed open reports.
constexpr qint32 kDbOpenError = qint32(0x80004005u);
