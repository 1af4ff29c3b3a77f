#pragma once
// The file name and full path of a new document's file, by the naming style
// of the option FileName: "0" category code and running file number, "1" the
// start of the description and a random number, "2" the registration index.
#include <QString>
#include <QVariant>
#include <optional>

struct DocNameParts {
    QString Description;
    QString MnemonicNumber;  // category code and running file number, e.g. AGR00124
    QString RegIndex;
};

// Stateless: one instance per naming.
class CDocFileName
{
public:
    // The file name without extension, or nothing when the naming failed
    // (style "2" with an empty index, after telling the user).
    std::optional<QString> DocFileName(const QString &Style, const QString &Description,
                                       const QString &MnemonicNumber, const QString &RegIndex);

private:
    std::optional<QString> BuildFileName(const QString &Style, const DocNameParts &Parts);
    QString ReplaceSpecialChars(const QString &Text);
};

// Folder, one "/", name and Extension (Extension with its dot). A Null Folder
// takes the INI key AllDocs. Takes a file number for every style. Nothing
// when the naming failed.
std::optional<QString> BuildNewDocPath(const QString &Description, const QString &Extension, const QVariant &Folder,
                                       const QString &CategoryKey, const QString &RegIndex);

// The category's code (its mnemonic, else the first three characters of its
// title, else "WMN") and the running file number in five digits; stores the
// next number (" 125").
QString NextFileNumberName(qint32 CategoryId);

// The message for a new file's path that is already taken.
QString FileExistsMessage(const QString &Path);
