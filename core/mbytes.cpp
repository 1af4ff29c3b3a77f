/*
 * Moves text in and out of NUL-padded UTF-8 fields of fixed size, and joins two 16-bit halves into
 * one number.
 */
#include "mbytes.h"

namespace MBytes {

void StrToBytes(QByteArray &bytes, QString &text)
{
    if (bytes.isEmpty()) {
        bytes = text.toUtf8();
        return;
    }
    const qsizetype size = bytes.size();
    if (text.size() < size)
        text += QString(size - text.size(), QChar(u'\0'));
    const QByteArray encoded = text.toUtf8();
    qsizetype cut = qMin(size, encoded.size());
    // Step back over the continuation bytes of a character that does not fit.
    if (cut < encoded.size())
        while (cut > 0 && (uchar(encoded.at(cut)) & 0xC0) == 0x80)
            --cut;
    // Zeroing the whole field first clears what an earlier, longer text left behind the cut.
    bytes.fill('\0');
    std::copy(encoded.constBegin(), encoded.constBegin() + cut, bytes.begin());
}

QString BytesToStr(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

// The low half is unsigned, so high -1 and low 65535 give -65536 + 65535 = -1.
qint32 MakeDWord(quint16 low, qint16 high) { return qint32(high) * 65536 + qint32(low); }

QString TrimAtNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

}
