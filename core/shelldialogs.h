#pragma once
// The shell's standard dialogs: a file's properties, the folder browser and
// the file-open dialog with the old request record.
#include <QString>
#include <QWidget>

// The old file-open request: the caller fills the owner, the title, the
// filter (label, NUL, pattern; more pairs may follow) and optionally the
// initial folder; ShowOpenDialog sets the rest and gives the results back.
struct OPENFILENAME {
    qint32 lStructSize = 0;
    WId hwndOwner = 0;
    qint32 hInstance = 0;
    QString lpstrFilter;
    QString lpstrCustomFilter;
    qint32 nMaxCustFilter = 0;
    qint32 nFilterIndex = 0;
    QString lpstrFile;
    qint32 nMaxFile = 0;
    QString lpstrFileTitle;
    qint32 nMaxFileTitle = 0;
    QString lpstrInitialDir;
    QString lpstrTitle;
    qint32 flags = 0;
    qint16 nFileOffset = 0;     // 0-based position of the file name in lpstrFile
    qint16 nFileExtension = 0;  // 0-based position of the extension after its dot; 0 for none
    QString lpstrDefExt;
    qint32 lCustData = 0;
    qint32 lpfnHook = 0;
    QString lpTemplateName;
};

// Shows the file's properties (no result; a missing file shows nothing).
void ShowFileProperties(const QString &FileName, WId OwnerHwnd);
// The chosen folder's path ("/" for the root), or the empty text.
QString BrowseForFolder(const QString &Title);
// The chosen file's full path, or the empty text when cancelled or when the
// path does not fit the 255-character buffer. The current folder stays as it
// was, after a choice as after a cancel.
QString ShowOpenDialog(OPENFILENAME &request);
// The text before its first NUL.
QString TrimAtNull(const QString &text);
