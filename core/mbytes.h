#pragma once
// Byte routines for fixed-size text fields kept as bytes (UTF-8).
#include <QByteArray>
#include <QString>

namespace MBytes {
// An empty array becomes the text's bytes; an array of n bytes receives the
// text's first n bytes, the text (the caller's) first padded with NULs to n
// characters when it is shorter. A character is never split: bytes after
// the last whole one are zero.
void StrToBytes(QByteArray &bytes, QString &text);
// The bytes as text, cut at the first NUL.
QString BytesToStr(const QByteArray &bytes);
// high (signed) * 65536 + low (0 to 65535).
qint32 MakeDWord(quint16 low, qint16 high);
// The text before its first NUL; the whole text when it has none.
QString TrimAtNull(const QString &text);
}
