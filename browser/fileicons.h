#pragma once
// File-type icons of the list rows: a file path becomes an image key, and the
// main window's two icon lists (imlstLIcon, imlstSIcon) hold the pictures
// under it. The lists are a cache by file type: a type's icons are fetched
// once, and later rows of that type only name the key.
#include <QHash>
#include <QStringEncoder>
#include <QString>
#include <QStringView>

class CFileInfo;

// The text the row fillers pass for a row without a file.
inline constexpr const char *kNoFilePath = "jj";
// The key of the default picture, snow.ico.
inline constexpr const char *kDefaultIconKey = "pctEmpty";

// The image key for the file at Path, after making sure both lists hold
// pictures under it: the file's type name, a shortcut's (or a non-path
// item's) display name, or "pctEmpty" for no file.
QString GetFileIconKey(const QString &Path);
// Adds the large and the small shell icon of Info under Key unless the key is
// present. An item without an icon gets a blank picture.
void AddFileIcons(const CFileInfo &Info, const QString &Key);
// Adds snow.ico under Key to both lists unless the key is present; a missing or
// unreadable snow.ico gives a blank picture.
void AddDefaultIcon(const QString &Key);

// GetFileIconKey for the rows of one fill. Each row's file is still looked
// for (a missing file shows the default picture, a shortcut its own), but
// the shell is asked once per file type met in the fill: a plain file's key
// follows from its extension, a folder's is the one folder type. The look-up
// goes from the file's folder, opened once per fill (a folder that is not
// there holds no file); a folder that many rows name is read whole once
// instead, when that costs less than looking up its files one by one.
class FileIconKeys
{
public:
    FileIconKeys();
    ~FileIconKeys();
    FileIconKeys(const FileIconKeys &) = delete;
    FileIconKeys &operator=(const FileIconKeys &) = delete;

    const QString &key(QStringView path);

private:
    enum class Kind { Missing, File, Folder, Link, Other };  // Other: a pipe, socket or device
    struct Folder;
    Kind kindOf(QStringView path);
    Folder *folderOf(QStringView folder);
    void forgetFolders();
    const QString &defaultKey();

    QHash<QString, QString> m_byExtension;
    QString m_folderKey;
    QString m_defaultKey;
    QString m_lastExtension;
    QString m_lastKey;
    QString m_uncached;
    QHash<QString, Folder *> m_folders;
    QString m_lastFolderPath;
    Folder *m_lastFolder = nullptr;
    QByteArray m_name;
    QStringEncoder m_encoder{QStringConverter::Utf8};  // as QFile::encodeName
};

// Tests: read the default picture from this file instead of the program's
// folder (the empty text goes back to the program's folder).
void setDefaultIconFileForTests(const QString &path);
