#pragma once
// New Word, Excel and PowerPoint files of a registered document, made from a
// template (or blank) at the path the file naming chooses, then opened for
// the user. Each returns the new file's path, or nothing when it made none.
// Failures of the naming, the lookups or Office are raised to the caller.
#include <QString>
#include <QVariant>
#include <optional>

std::optional<QString> CreateWordDocument(const QString &Description, const QVariant &Folder, const QVariant &Template,
                                          const QString &CategoryKey, const QString &RegIndex);
std::optional<QString> CreateExcelWorkbook(const QString &Description, const QVariant &Folder, const QVariant &Template,
                                           const QString &CategoryKey, const QString &RegIndex);
std::optional<QString> CreatePowerPointPresentation(const QString &Description, const QVariant &Folder,
                                                    const QVariant &Template, const QString &CategoryKey,
                                                    const QString &RegIndex);
