/*
 * Reads a registry text in two queries on one open key: the first learns its size, the second
 * fills a buffer of that size.
 */
#include "gregtool.h"

#include "core/merrors.h"

namespace {
// Closes the key however the read ends.
struct OpenedKey {
    HKEY handle = 0;
    ~OpenedKey()
    {
        if (handle)
            Registry::closeKey(handle);
    }
};
}

QString GRegTool::GetRegStr(const QString &keyPath, const QString &valueName, HKEY hive) const
{
    OpenedKey key;
    RaiseApiErrorIf(qint32(Registry::openKey(hive, keyPath, Registry::KeyQueryValue, &key.handle)));
    quint32 type = 0;
    quint32 size = 0;
    RaiseApiErrorIf(qint32(Registry::queryValue(key.handle, valueName, &type, nullptr, &size)));
    // A size of 0 must leave here: size is unsigned, so size - 1 would wrap round.
    if (size == 0)
        return QString();
    // The size counts the terminator: 5 means 4 characters.
    QString buffer(qsizetype(size - 1), QChar(0));
    RaiseApiErrorIf(qint32(Registry::queryValue(key.handle, valueName, &type, &buffer, &size)));
    return buffer.left(qsizetype(size) - 1);
}

void GRegTool::ErrRaise(qint32 number) const { ErrRaiseFor(ErrorClass::RegTool, number); }
