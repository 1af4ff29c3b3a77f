/*
 * Adapts the old shell dialog calls to the Dialogs and Shell helpers. ShowOpenDialog first
 * normalises the request into NUL-ended texts and fixed-size buffers, then builds an OpenRequest
 * from it, and finally cuts the texts back at their first NUL for the caller. Both path pickers
 * turn a path that is too long for the old buffer into the empty text, which callers see as a
 * cancel.
 */
#include "shelldialogs.h"

#include "core/mbytes.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QFileInfo>
#include <QStringList>

namespace {
const QChar kNul(0);

// The old buffers: a path and its end mark in 260 characters, a chosen file
// in 255.
constexpr int kMaxPath = 260;
constexpr int kFileBuffer = 255;

// Drops trailing spaces only; tabs and NULs stay, unlike with QString::trimmed().
QString rightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// "label NUL pattern NUL label NUL pattern NUL NUL" as Qt filters.
QStringList filtersOf(const QString &filter)
{
    const QStringList parts = filter.split(kNul);
    QStringList filters;
    // Needs a whole pair: "L NUL P NUL" splits into L, P and an empty rest, and the i + 1 bound
    // skips that rest.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty() && parts.at(i + 1).isEmpty())
            break;
        filters.append(Dialogs::nameFilter(parts.at(i), parts.at(i + 1)));
    }
    return filters;
}
}

QString TrimAtNull(const QString &text) { return MBytes::TrimAtNull(text); }

void ShowFileProperties(const QString &FileName, WId OwnerHwnd)
{
    Shell::showProperties(FileName, OwnerHwnd ? QWidget::find(OwnerHwnd) : nullptr);
}

QString BrowseForFolder(const QString &Title)
{
    const QString chosen = Dialogs::pickFolder(nullptr, Title);
    if (chosen.isEmpty())
        return QString();
    // Only folders of the file system have a path, and it must fit the buffer.
    const QFileInfo info(chosen);
    // The end mark takes one of the 260 characters, so 259 is the longest path accepted.
    if (!info.isDir() || info.absoluteFilePath().size() >= kMaxPath)
        return QString();
    return info.absoluteFilePath();
}

QString ShowOpenDialog(OPENFILENAME &request)
{
    request.lStructSize = 76;
    request.lpstrTitle = rightTrimmed(request.lpstrTitle) + kNul;
    request.lpstrFileTitle = QString(kFileBuffer, kNul);
    request.lpstrFile = QString(kFileBuffer, kNul);
    request.nMaxFile = kFileBuffer;
    request.lpstrInitialDir = rightTrimmed(request.lpstrInitialDir) + kNul;
    request.lpstrDefExt = rightTrimmed(request.lpstrDefExt) + kNul;
    request.lpstrFilter = rightTrimmed(request.lpstrFilter) + kNul;
    request.lpfnHook = 0;
    request.flags = 0;
    request.nFilterIndex = 1;

    Dialogs::OpenRequest open;
    open.owner = request.hwndOwner ? QWidget::find(request.hwndOwner) : nullptr;
    open.title = TrimAtNull(request.lpstrTitle);
    open.filters = filtersOf(request.lpstrFilter);
    // The record counts filters from 1 and the list from 0, so the first filter, 1, becomes 0.
    open.selectedFilter = request.nFilterIndex - 1;
    open.initialFolder = TrimAtNull(request.lpstrInitialDir);
    open.defaultExtension = TrimAtNull(request.lpstrDefExt);
    QString chosen = Dialogs::pickOpenFile(open);
    if (!chosen.isEmpty())
        chosen = QFileInfo(chosen).absoluteFilePath();
    // A path that does not fit the buffer is no choice.
    const bool choice = !chosen.isEmpty() && chosen.size() < kFileBuffer;
    if (choice) {
        request.lpstrFile = chosen + QString(kFileBuffer - chosen.size(), kNul);
        const QFileInfo info(chosen);
        // For "/home/a.txt" the offset is 11 - 5 = 6; the dot is at 1 in the name, so the
        // extension starts at 6 + 1 + 1 = 8.
        request.nFileOffset = qint16(chosen.size() - info.fileName().size());
        const qsizetype dot = info.fileName().lastIndexOf(QLatin1Char('.'));
        request.nFileExtension = dot < 0 ? 0 : qint16(request.nFileOffset + dot + 1);
    }

    request.lpstrTitle = TrimAtNull(request.lpstrTitle);
    // Without a choice the buffer still holds only NULs, so this leaves it empty.
    request.lpstrFile = TrimAtNull(request.lpstrFile);
    request.lpstrFileTitle = TrimAtNull(request.lpstrFileTitle);
    request.lpstrInitialDir = TrimAtNull(request.lpstrInitialDir);
    request.lpstrFilter = TrimAtNull(request.lpstrFilter);
    return choice ? request.lpstrFile : QString();
}
