/*
 * Reads or replaces a whole file in one call, closing it on return.
 */
#pragma once
// Whole-file reads and writes for test fixtures.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace testing {
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}
}
