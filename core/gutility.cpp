/*
 * Implements text, search, hex dump and collection helpers that work on their arguments alone,
 * except that GetNextLine keeps its text and position in members between calls. Character
 * positions in arguments and results are one-based and are turned into Qt's zero-based indexes at
 * the point of access. FindString relies on InStrR to search backward and on IsWholeWord for its
 * word test, while the hex dump variants turn their input into bytes and end in HexDump. Refused
 * arguments are reported by throwing.
 */
#include "gutility.h"

#include "core/collection.h"
#include "core/mbytes.h"
#include "core/merrors.h"
#include "platform/runtime.h"

#include <cstring>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The runtime's Left$ and Right$: a negative length is an invalid argument.
QString leftOf(const QString &text, qint32 length)
{
    // Qt's left() gives the whole text for a negative length, so the check must come first.
    if (length < 0)
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    return text.left(length);
}

QString rightOf(const QString &text, qint32 length)
{
    if (length < 0)
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    return text.right(length);
}

bool isWordSeparator(QChar c)
{
    static const QString separators = QStringLiteral(" .,!:?\t\r\n");
    return separators.contains(c);
}

bool isWrapSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Goes by the stored type, not the content: a text such as "12" is no number, while a truth value
// is one.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A truth value counts as the old runtime's -1 or 0.
double numberOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    return value.toDouble();
}

}

void GUtility::ErrRaise(qint32 number) const { ErrRaiseFor(ErrorClass::Utility, number); }

// ---- Characters, byte strings and addresses

QString GUtility::sNullChr() const { return QString(QChar(u'\0')); }

QByteArray GUtility::StrToStrB(const QString &text) const { return text.toUtf8(); }

QString GUtility::StrBToStr(const QByteArray &bytes) const { return QString::fromUtf8(bytes); }

QString GUtility::StrZToStr(const QString &text) const { return MBytes::TrimAtNull(text); }

QString GUtility::PointerToString(quintptr address) const
{
    if (address == 0)
        return QString();
    // The bytes are read up to the first NUL, so the address must lead to readable, NUL-terminated
    // memory; the result is a copy.
    const char *start = reinterpret_cast<const char *>(address);
    return QString::fromUtf8(start, qsizetype(std::strlen(start)));
}

// The address is that of the text's own UTF-16 data, not of a copy: it holds only while the
// caller's string lives and is not changed. Only a null text gives 0.
quintptr GUtility::StringToPointer(const QString &text) const
{
    if (text.isNull())
        return 0;
    return reinterpret_cast<quintptr>(text.constData());
}

// A position outside the text is refused as InsertChar refuses it, rather
// than touching memory outside the text.
quint16 GUtility::CharFromStr(const QString &text, qint32 position) const
{
    if (position < 1 || position > text.size())
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    return text.at(position - 1).unicode();
}

void GUtility::CharToStr(QString &text, quint16 code, qint32 position) const
{
    if (position < 1 || position > text.size())
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    text[position - 1] = QChar(code);
}

void GUtility::InsertChar(QString &text, const QString &character, qint16 position) const
{
    if (position < 1 || position > text.size())
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    // Overwrites one character with the first of the given text, so the length stays the same; an
    // empty text changes nothing.
    if (!character.isEmpty())
        text[position - 1] = character.at(0);
}

// ---- Formatting

QString GUtility::FmtHex(qint32 value, qint16 width) const
{
    // Through quint32 a negative value shows its two's complement, -1 as FFFFFFFF. The zeros go in
    // front and the last width digits are kept: 255 at width 4 gives 00FF, 4660 at width 2 gives
    // 34.
    const QString digits = QString::number(quint32(value), 16).toUpper();
    return rightOf(QString(qMax<qint32>(width, 0), u'0') + digits, width);
}

// Digits that do not fit are cut on the padded side: 12345 at width 3 gives 345 when right-aligned
// and 123 when left-aligned.
QString GUtility::FmtInt(qint16 value, qint16 width, bool right) const
{
    const QString digits = QString::number(value);
    const QString blanks(qMax<qint32>(width, 0), u' ');
    return right ? rightOf(blanks + digits, width) : leftOf(digits + blanks, width);
}

QString GUtility::FmtStr(const QString &text, qint16 width, bool left) const
{
    const QString blanks(qMax<qint32>(width, 0), u' ');
    return left ? leftOf(text + blanks, width) : rightOf(blanks + text, width);
}

QString GUtility::RTrimLine(const QString &text) const
{
    return text.endsWith(kCrLf) ? text.chopped(2) : text;
}

// A text that is not empty starts a new run and discards one in progress; an empty one asks for
// the next line. Each line comes back with a line break, added if the last one lacks it, so a
// blank line differs from the empty result at the end.
QString GUtility::GetNextLine(const QString &text)
{
    if (!text.isEmpty()) {
        m_lineText = text;
        m_linePosition = 1;
        m_lineLength = qint32(text.size());
    } else if (m_lineText.isEmpty()) {
        return QString();
    }
    const qsizetype from = m_linePosition - 1;
    const qsizetype crlf = m_lineText.indexOf(kCrLf, from);
    if (crlf < 0) {
        const QString line = m_lineText.mid(from) + kCrLf;
        m_lineText.clear();
        m_linePosition = m_lineLength = 0;
        return line;
    }
    const QString line = m_lineText.mid(from, crlf + 2 - from);
    // The next line starts after both break characters: for "a\r\nb" crlf is 1 and the position
    // becomes 4, the b.
    m_linePosition = qint32(crlf) + 3;
    // A break at the very end closes the run here, so no extra blank line follows it.
    if (m_linePosition > m_lineLength) {
        m_lineText.clear();
        m_linePosition = m_lineLength = 0;
    }
    return line;
}

QString GUtility::WordWrap(const QString &text, qint32 width) const
{
    const qint64 length = text.size();
    QString output;
    qint64 start = 1;
    qint64 candidate = width;
    while (candidate < length) {
        qint64 at = candidate;
        while (at >= start && !isWrapSeparator(text.at(at - 1)))
            --at;
        // One stretch without a separator inside the width gives up the whole wrapping: the
        // original text is returned and the breaks made so far are dropped. A width below 1 ends
        // here in the first round.
        if (at < start)
            return text;
        output += text.mid(start - 1, at - start + 1) + kCrLf;
        start = at + 1;
        candidate = start + width;
    }
    return output + text.mid(start - 1);
}

// Lines of at most `width` characters, cut at the last blank that fits; a word
// longer than a line is cut at the width. Each later line is indented by
// three blanks; the last line has no line break.
QString GUtility::LineWrap(const QString &text, qint16 width) const
{
    if (text.isEmpty() || width < 1)
        return text;
    const qsizetype length = text.size();
    QString output;
    qsizetype start = 0;  // index of the line's first character
    while (length - start > width) {
        qsizetype blank = start + width;  // the blank may follow a full line
        while (blank >= start && text.at(blank) != u' ')
            --blank;
        if (blank >= start) {
            // The blank itself is dropped and the indent is not counted in the width: "aaa bbb" at
            // width 3 gives aaa, a line break, three blanks and bbb.
            output += text.mid(start, blank - start) + kCrLf + QStringLiteral("   ");
            start = blank + 1;
        } else {
            output += text.mid(start, width) + kCrLf + QStringLiteral("   ");
            start += width;
        }
    }
    return output + text.mid(start);
}

// ---- Searching

qint32 GUtility::FindString(const QString &text, const QString &sought, qint32 start, qint32 options) const
{
    const bool matchCase = options & 1;
    const bool backward = options & 2;
    const bool wholeWord = options & 4;
    if (start == 0)
        start = 1;
    const qint32 length = qint32(sought.size());
    // Forward, the search goes on after the match; an empty text sought still
    // moves it on, so that it always ends.
    const qint32 step = qMax(length, 1);
    for (;;) {
        qint32 position = 0;
        if (backward) {
            position = InStrR(start, text, sought, matchCase ? 0 : 1);
        } else if (start >= 1) {
            const qsizetype found =
                text.indexOf(sought, start - 1, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
            position = found < 0 ? 0 : qint32(found) + 1;
        }
        if (position == 0)
            return 0;
        // A match that fails the word test is passed over and the search goes on: for the whole
        // word "cat" in "catcat cat", positions 1 and 4 fail and 8 is returned.
        if (!wholeWord || IsWholeWord(text, position, length))
            return position;
        if (backward) {
            // Go on with the matches that end before this one begins. An
            // empty text sought is found just after the start, so the start
            // goes back by two, or the search would never end.
            start = position - (length > 0 ? 1 : 2);
            if (start < 1)
                return 0;
        } else {
            start = position + step;
            if (start > text.size())
                return 0;
        }
    }
}

qint32 GUtility::InStrR(const QVariant &first, const QVariant &second, const QVariant &third,
                        const QVariant &fourth) const
{
    if (!first.isValid())
        ErrRaise(13004);
    qint64 start = 0;
    QString text;
    QString sought;
    QVariant comparison;
    // The type of the first argument alone decides the form: a text means there is no start, and
    // the search begins at the text's end.
    if (first.typeId() == QMetaType::QString) {
        if (!second.isValid())
            ErrRaise(13004);
        text = first.toString();
        sought = second.toString();
        comparison = third;
        start = text.size();
    } else {
        if (!second.isValid() || !third.isValid())
            ErrRaise(13004);
        start = Runtime::CLng(first);
        text = second.toString();
        sought = third.toString();
        comparison = fourth;
    }
    const Qt::CaseSensitivity sensitivity =
        comparison.isValid() && Runtime::CLng(comparison) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qint64 length = sought.size();
    // A match has to end at or before start: start 6 and three characters sought make 4 the first
    // position tried.
    qint64 position = start - length + 1;
    if (length == 0)
        return position >= 1 ? qint32(position) : 0;
    // A start beyond the text is pulled back so that each slice compared has the full length; a
    // text shorter than the one sought makes the position 0 or less and skips the loop.
    position = qMin<qint64>(position, text.size() - length + 1);
    for (; position >= 1; --position)
        if (QStringView(text).mid(position - 1, length).compare(sought, sensitivity) == 0)
            return qint32(position);
    return 0;
}

bool GUtility::IsWholeWord(const QString &text, qint32 position, qint32 length) const
{
    // Beyond the end of the text there is no word to touch.
    if (position >= 2 && position - 2 < text.size() && !isWordSeparator(text.at(position - 2)))
        return false;
    const qint64 after = qint64(position) + length;
    if (after > text.size())
        return true;
    return isWordSeparator(text.at(after - 1));
}

// ---- Hexadecimal dumps

QString GUtility::HexDump(const QByteArray &bytes, qint32 style) const
{
    // Its counters are 16-bit.
    if (bytes.size() > 32767)
        throw AppError::runtime(RuntimeErr::Overflow);
    qint32 lineLength = 0;
    switch (style) {
    case 0:
    case 3: lineLength = 8; break;
    case 1:
    case 4: lineLength = 16; break;
    case 2: lineLength = 32767; break;
    default: throw AppError::runtime(RuntimeErr::DivisionByZero);
    }
    const bool withCharacters = style <= 1;
    QString hex;
    QString characters;
    QString output;
    for (qint32 count = 1; count <= bytes.size(); ++count) {
        const uchar byte = uchar(bytes.at(count - 1));
        hex += QStringLiteral("%1 ").arg(uint(byte), 2, 16, QChar(u'0')).toUpper();
        if (withCharacters)
            characters += byte >= 32 && byte <= 126 ? QChar(byte) : QChar(u'.');
        if (count % 8 == 0)
            hex += u' ';
        if (count % lineLength == 0) {
            if (style >= 3) {
                hex += QStringLiteral("...");
                break;
            }
            // The single line of style 2 stays whole.
            if (withCharacters) {
                output += hex + u' ' + characters + kCrLf;
                hex.clear();
                characters.clear();
            }
        }
    }
    if (!withCharacters)
        return hex;
    // A full line has 8 * 3 + 1 = 25 or 16 * 3 + 2 = 50 columns of hex and one blank before the
    // characters, so padding a short last line to 26 or 51 puts its characters in the same column.
    if (bytes.size() % lineLength != 0)
        output += hex.leftJustified(lineLength == 8 ? 26 : 51) + characters;
    return output;
}

QString GUtility::HexDumpS(const QString &text, qint32 style) const { return HexDump(text.toUtf8(), style); }

QString GUtility::HexDumpB(const QByteArray &bytes, qint32 style) const { return HexDump(bytes, style); }

QString GUtility::HexDumpPtr(quintptr address, qint32 count, qint32 style) const
{
    if (count < 1)
        throw AppError::runtime(RuntimeErr::SubscriptOutOfRange);
    if (address == 0)
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    return HexDump(QByteArray(reinterpret_cast<const char *>(address), count), style);
}

// ---- Arrays and collections

bool GUtility::IsArrayEmpty(const QVariant &array) const
{
    switch (array.typeId()) {
    case QMetaType::QByteArray: return array.toByteArray().isEmpty();
    case QMetaType::QVariantList: return array.toList().isEmpty();
    case QMetaType::QStringList: return array.toStringList().isEmpty();
    default: return true;  // not an array: there is no element to read
    }
}

bool GUtility::Among(const QVariant &value, const QVariantList &candidates) const
{
    for (const QVariant &candidate : candidates) {
        // Numbers of different types are compared as doubles, so 2 matches 2.0 and a truth value
        // matches -1 or 0; a number never matches a text.
        if (isNumber(value) && isNumber(candidate)) {
            if (numberOf(value) == numberOf(candidate))
                return true;
        } else if (value.typeId() == QMetaType::QString && candidate.typeId() == QMetaType::QString) {
            if (value.toString() == candidate.toString())
                return true;
        } else if (!value.isNull() && value.typeId() == candidate.typeId() && value == candidate) {
            // Other kinds need the same type, and a null value matches nothing here.
            return true;
        }
    }
    return false;
}

void GUtility::CollectionReplace(Collection &collection, const QVariant &indexOrKey, const QVariant &item) const
{
    if (isNumber(indexOrKey)) {
        const qint32 index = Runtime::CLng(indexOrKey);
        // The new item goes in at index and pushes the old one to index + 1, which is then
        // removed: for 3, the one removed is 4.
        collection.Add(item, QString(), index);
        collection.Remove(index + 1);
    } else {
        const QString key = indexOrKey.toString();
        // By key the order is reversed, so that the old item has given up the key before the new
        // one takes it.
        collection.Remove(key);
        collection.Add(item, key);
    }
}
