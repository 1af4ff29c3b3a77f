#pragma once
// GUtility's members for paths, files, folders, searches and the operating
// system. Paths use "/" between folder and name; the root of an absolute path
// is its first character, and the network form //server/share/ has its root
// end at the "/" after the share name. Positions are 1-based.
#include <QString>

class GUtilityPaths
{
public:
    // Full paths are built in buffers of this many characters (the end mark
    // included): a full form of 260 characters or more is refused.
    static constexpr int kMaxPath = 260;

    // Path forms.
    QString NormalizePath(const QString &path) const;
    void DenormalizePath(QString &path) const;
    // The full path of a name, resolved against the current folder; the three
    // positions are those of ParsePath. The directory part is read as well:
    // it keeps the caller's value when the path has no root form.
    QString GetFullPath(const QString &fileName, qint32 *filePart = nullptr, qint32 *extPart = nullptr,
                        qint32 *dirPart = nullptr) const;
    QString GetFileFullSpec(const QString &fileName) const;
    QString GetFileDir(const QString &fileName) const;
    QString GetFileBase(const QString &fileName) const;
    QString GetFileBaseExt(const QString &fileName) const;
    QString GetFileExt(const QString &fileName) const;
    qint16 GetExtPos(const QString &path) const;

    // Existence and content.
    bool ExistFile(const QString &fileName) const;
    bool ExistFileDir(const QString &path) const;
    bool Exists(const QString &pattern) const;
    QString GetFileText(const QString &fileName) const;
    bool IsRTF(const QString &fileName) const;
    void SaveFileStr(const QString &fileName, const QString &text) const;
    qint32 SaveFileText(const QString &fileName, const QString &text) const;

    // Searches and special places. A search path is a list of folders
    // separated by ":"; the empty one means the program's folder, the current
    // folder and then PATH.
    QString SearchDirs(const QString &fileName, const QString &extension, const QString &searchPath,
                       qint32 *filePart = nullptr, qint32 *extPart = nullptr, qint32 *dirPart = nullptr) const;
    QString SearchForExe(const QString &programName) const;
    QString GetTempDir() const;
    QString GetTempFile(const QString &prefix, QString &folder) const;
    QString ExpandEnvStr(const QString &text) const;
    QString GetLabel(const QString &root) const;

    // Operating system.
    bool HasShell() const;
    bool IsNT() const { return true; }
    bool IsExe() const { return true; }

    // Tests: make HasShell report false to reach the plain-file fall-backs.
    static void setHasShellForTests(bool hasShell);
};
