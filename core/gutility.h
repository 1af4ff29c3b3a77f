#pragma once
// The general utility object: text and byte conversions, formatting, searches,
// hex dumps, paths and files (core/paths.h), windows, colours and sounds
// (core/gutilitywindow.cpp); reach it through gUtility() in core/globals.h.
// Byte strings are byte buffers, addresses are addresses of this process, and
// a text's "ANSI bytes" are its UTF-8 bytes.
#include <QByteArray>
#include <QCursor>
#include <QList>
#include <QString>
#include <QVariant>

class Collection;
class QObject;
class QWidget;

#include "core/paths.h"
class GUtility : public GUtilityPaths
{
public:
    GUtility() = default;
    GUtility(const GUtility &) = delete;
    GUtility &operator=(const GUtility &) = delete;

    // Characters, byte strings and addresses.
    QString sNullChr() const;
    QByteArray StrToStrB(const QString &text) const;
    QString StrBToStr(const QByteArray &bytes) const;
    QString StrZToStr(const QString &text) const;
    QString PointerToString(quintptr address) const;
    quintptr StringToPointer(const QString &text) const;
    quint16 CharFromStr(const QString &text, qint32 position) const;
    void CharToStr(QString &text, quint16 code, qint32 position) const;
    void InsertChar(QString &text, const QString &character, qint16 position) const;
    qint32 GetProc(qint32 procedure) const { return procedure; }
    void SwapBytes(quint8 &, quint8 &) const {}
    void SwapIntegers(qint16 &, qint16 &) const {}
    void SwapLongs(qint32 &, qint32 &) const {}

    // Formatting.
    QString FmtHex(qint32 value, qint16 width) const;
    QString FmtInt(qint16 value, qint16 width, bool right = true) const;
    QString FmtStr(const QString &text, qint16 width, bool left = true) const;
    QString RTrimLine(const QString &text) const;
    QString GetNextLine(const QString &text);
    QString WordWrap(const QString &text, qint32 width) const;
    QString LineWrap(const QString &text, qint16 width) const;

    // Searching. Options of FindString: 1 match case, 2 backward, 4 whole words.
    qint32 FindString(const QString &text, const QString &sought, qint32 start = 1, qint32 options = 0) const;
    // (start, text, sought[, comparison]) or (text, sought[, comparison]);
    // an absent argument is an invalid QVariant.
    qint32 InStrR(const QVariant &first = QVariant(), const QVariant &second = QVariant(),
                  const QVariant &third = QVariant(), const QVariant &fourth = QVariant()) const;

    // Hexadecimal dumps; styles 0 and 1 give lines of 8 and 16 bytes with
    // their characters, 2 one line of hex, 3 and 4 the first line's hex.
    QString HexDump(const QByteArray &bytes, qint32 style) const;
    QString HexDumpS(const QString &text, qint32 style) const;
    QString HexDumpB(const QByteArray &bytes, qint32 style) const;
    QString HexDumpPtr(quintptr address, qint32 count, qint32 style) const;

    // Arrays and collections.
    bool IsArrayEmpty(const QVariant &array) const;
    bool Among(const QVariant &value, const QVariantList &candidates) const;
    void CollectionReplace(Collection &collection, const QVariant &indexOrKey, const QVariant &item) const;

    // Windows, colours, random numbers, waiting and sounds.
    void HourGlass(QObject *object);
    qint16 GetOption(const QList<QObject *> &buttons) const;
    qint32 TranslateColor(qint32 color, qint32 palette = 0) const;
    qint32 GetRandom(qint32 low, qint32 high) const;
    // Waits at least that long (a negative time as 0), processing events.
    void DoWaitEvents(qint32 milliseconds) const;
    // Tests: the tick counter (milliseconds, wrapping at 2^32 as the old
    // one did) reads this value now and counts on from it.
    static void setTickCountForTests(quint32 ticks);
    bool PlayWave(const QByteArray &sound, qint32 flags) const;
    // The right and bottom edges of a control, in twips.
    float xRight(QObject *control) const;
    float yBottom(QObject *control) const;

private:
    bool IsWholeWord(const QString &text, qint32 position, qint32 length) const;
    [[noreturn]] void ErrRaise(qint32 number) const;

    // GetNextLine's text in progress.
    QString m_lineText;
    qint32 m_linePosition = 0;
    qint32 m_lineLength = 0;
    // HourGlass's one saved pointer.
    bool m_pointerSaved = false;
    bool m_savedWasDefault = true;
    QCursor m_savedPointer;
};
