/*
 * Turns error numbers into AppError exceptions, with sources built from the executable's name and
 * a suffix. System codes go through RaiseApiError, which adds them to a base and takes the
 * system's text; the classes' own numbers go through ErrRaiseFor, which picks suffix and text by
 * class.
 */
#include "merrors.h"

#include "platform/shellinfo.h"
#include "platform/syserror.h"

namespace {

QString sourceWith(const char *suffix) { return executableName() + QLatin1String(suffix); }

const char *suffixOf(ErrorClass errorClass)
{
    switch (errorClass) {
    case ErrorClass::Utility: return kSourceUtility;
    case ErrorClass::FileInfo: return kSourceFileInfo;
    case ErrorClass::PicTool: return kSourcePicTool;
    case ErrorClass::RegTool: return kSourceRegTool;
    }
    return kSourceUtility;
}

QString classText(ErrorClass errorClass, qint32 number)
{
    if (errorClass != ErrorClass::Utility)
        return QString();
    switch (number) {
    case 13001: return QStringLiteral("HourGlass: Object doesn't have mouse pointer");
    case 13002: return QStringLiteral("GetOption: None of the options are True");
    case 13003: return QStringLiteral("GetOption: Argument is not a control array") + QStringLiteral("of OptionButtons");
    case 13004: return QStringLiteral("InStrR: One or more parameters are missing");
    default: return QString();
    }
}

ShellAllocator *gShellAllocator = nullptr;

}

void RaiseApiError(qint32 code)
{
    const QString source = sourceWith(kSourceWindows);
    const QString message = SystemErrorText(code);
    qint32 number = 0;
    // The code may be any 32-bit value, so the sum is checked; a wrapped one would name a
    // different error.
    if (__builtin_add_overflow(kSystemErrorBase, code, &number))
        throw AppError::runtime(RuntimeErr::Overflow);
    throw AppError(number, source, message);
}

void RaiseApiErrorIf(qint32 code)
{
    if (code != 0)
        RaiseApiError(code);
}

QString SystemErrorText(qint32 code)
{
    // The old message buffer held 256 characters.
    return SysError::text(code).left(256);
}

QString LastSystemErrorText() { return SystemErrorText(SysError::lastError()); }

// The base is set by OR, not added, so marking a number twice changes nothing.
qint32 MakeUserError(qint32 number) { return number | kAppErrorBase; }

ShellAllocator &GetShellAllocator()
{
    // Obtained at the first call and kept, so later calls return the same allocator.
    if (!gShellAllocator)
        gShellAllocator = &ShellAllocator::obtain();
    return *gShellAllocator;
}

void ErrRaiseFor(ErrorClass errorClass, qint32 number)
{
    // Numbers up to 1000, negative ones included, count as runtime errors; 13004 goes on to the
    // class's own source and text.
    if (number <= 1000)
        throw AppError::runtime(number, sourceWith(kSourceRuntime));
    throw AppError(MakeUserError(number), sourceWith(suffixOf(errorClass)), classText(errorClass, number));
}
