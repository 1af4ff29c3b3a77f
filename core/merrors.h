#pragma once
// Error routines shared by the core classes: system failures as program
// errors, system message texts, the numbers of the program's own errors, the
// shell's allocator, and the one convention by which GUtility, CFileInfo,
// GPicTool and GRegTool raise their errors.
#include "platform/apperror.h"

#include <QString>

class ShellAllocator;

// The application error base; program errors are their number or this.
constexpr qint32 kAppErrorBase = qint32(0x80040000u);
// System failures are raised as this plus the system code.
constexpr qint32 kSystemErrorBase = qint32(0x80047148u);

// Source suffixes.
inline constexpr const char *kSourceWindows = ".Windows";
inline constexpr const char *kSourceRuntime = ".Runtime";  // numbers up to 1000 from ErrRaise
inline constexpr const char *kSourceUtility = ".Utility";
inline constexpr const char *kSourceFileInfo = ".FileInfo";
inline constexpr const char *kSourcePicTool = ".PicTool";
inline constexpr const char *kSourceRegTool = ".RegTool";

// Raises kSystemErrorBase + code (checked: an overflowing sum raises the
// runtime's overflow error instead) with the system's message for the code.
[[noreturn]] void RaiseApiError(qint32 code);
void RaiseApiErrorIf(qint32 code);
// The system's message for a code (with its final line break), or the empty
// text when the system has none.
QString SystemErrorText(qint32 code);
// SystemErrorText of the last error that a platform call left behind.
QString LastSystemErrorText();
qint32 MakeUserError(qint32 number);

// The shell's task allocator, obtained once and kept for the process.
ShellAllocator &GetShellAllocator();

// The classes that raise their errors by the shared convention.
enum class ErrorClass { Utility, FileInfo, PicTool, RegTool };

// The body of each class's private ErrRaise: numbers up to 1000 are raised
// unchanged with the runtime's own text and the run-time suffix; any other
// number is raised as MakeUserError(number) with the class's suffix and its
// text for that number (the empty text when it has none).
[[noreturn]] void ErrRaiseFor(ErrorClass errorClass, qint32 number);

// Debugging hooks; both do nothing.
inline void BugAssert(bool, const QString &) {}
inline void DebugMessage(const QString &) {}
