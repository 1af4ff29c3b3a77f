/*
 * Checks the object behind gUtility(): text formatting, hex dumps, searching, wrapping, cursors,
 * colours, waiting and sound. Table-driven tests pair a _data slot with a slot of the same name,
 * and failures are compared by the number testing::raisedNumber returns. The object keeps state
 * between calls, such as the unread rest of a text in GetNextLine and the saved cursor in
 * HourGlass, so the order of calls inside those tests matters. Text positions count from 1, and a
 * search that finds nothing gives 0.
 */
#include "support/testmain.h"
#include "support/errors.h"

#include "core/collection.h"
#include "core/globals.h"
#include "core/gutility.h"
#include "core/merrors.h"
#include "platform/controls.h"
#include "platform/launcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {
const QString crlf = QStringLiteral("\r\n");

// Runs through A to Z and starts over, so the dumps show printable text and a position is easy to
// check: byte 17 is Q, hex 51.
QByteArray countingBytes(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(0x41 + i % 26));
    return bytes;
}
}

class GUtilityTest : public QObject
{
    Q_OBJECT

private slots:
    // The utility is called while the rows are built, so an error raised there would come out of
    // this slot and not out of formats().
    void formats_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        GUtility &u = gUtility();
        QTest::newRow("hex padded") << u.FmtHex(255, 4) << "00FF";
        // Width keeps the last digits, so 12345 at width 4 loses its leading 1. A negative number
        // is first written as 32 bits, eight digits, and then padded with zeros to the width.
        QTest::newRow("hex cut to last digits") << u.FmtHex(0x12345, 4) << "2345";
        QTest::newRow("hex negative") << u.FmtHex(-1, 10) << "00FFFFFFFF";
        QTest::newRow("int right") << u.FmtInt(42, 5, true) << "   42";
        QTest::newRow("int left") << u.FmtInt(42, 5, false) << "42   ";
        // The cut works on the finished text "-1234" and keeps its last three characters, so the
        // sign is lost too.
        QTest::newRow("int negative cut") << u.FmtInt(-1234, 3, true) << "234";
        // The flag is the reverse of the one in FmtInt: true aligns a text to the left but a
        // number to the right. The cut follows the alignment, so a left-aligned text keeps its
        // beginning and a right-aligned one its end.
        QTest::newRow("str left") << u.FmtStr(QStringLiteral("ab"), 4, true) << "ab  ";
        QTest::newRow("str right") << u.FmtStr(QStringLiteral("ab"), 4, false) << "  ab";
        QTest::newRow("str cut left") << u.FmtStr(QStringLiteral("abcdef"), 3, true) << "abc";
        QTest::newRow("str cut right") << u.FmtStr(QStringLiteral("abcdef"), 3, false) << "def";
        // Only the pair CR LF is taken off; a lone LF stays.
        QTest::newRow("rtrim crlf") << u.RTrimLine(QStringLiteral("line\r\n")) << "line";
        QTest::newRow("rtrim lone lf") << u.RTrimLine(QStringLiteral("line\n")) << "line\n";
        QTest::newRow("strz") << u.StrZToStr(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")) << "ab";
    }
    void formats()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void hexDumps_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("expected");
        // Sixteen bytes take 16 * 3 characters plus one blank after each group of eight, 50 in
        // all. Style 1 adds one more blank, so its text column starts after 51 characters.
        const QString line16 = QStringLiteral("41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ");
        // A short last line is padded to the text column and gets no line break, whereas the full
        // line of 16 bytes in the next row does end in CR LF.
        QTest::newRow("style 1, 3 bytes") << QByteArray("ABC") << 1
                                          << QStringLiteral("41 42 43 ").leftJustified(51) + "ABC";
        QTest::newRow("style 1, 16 bytes") << countingBytes(16) << 1
                                           << line16 + " ABCDEFGHIJKLMNOP" + crlf;
        QTest::newRow("style 1, 17 bytes") << countingBytes(17) << 1
                                           << line16 + " ABCDEFGHIJKLMNOP" + crlf
                                                  + QStringLiteral("51 ").leftJustified(51) + "Q";
        // Style 0 has eight bytes to a line: 8 * 3 + 1 + 1 gives the 26 characters before the
        // text. Bytes 01 and 7F appear as dots there.
        QTest::newRow("style 0, unprintable") << QByteArray("A\x01\x7f", 3) << 0
                                              << QStringLiteral("41 01 7F ").leftJustified(26) + "A..";
        QTest::newRow("style 0, 8 bytes") << countingBytes(8) << 0
                                          << "41 42 43 44 45 46 47 48   ABCDEFGH" + crlf;
        // Style 2 writes one unbroken run without a text column; the second blank after 48 is the
        // group gap.
        QTest::newRow("style 2") << countingBytes(9) << 2 << "41 42 43 44 45 46 47 48  49 ";
        // Styles 3 and 4 stop after 8 and 16 bytes and then add dots. The dots mark a filled line,
        // not a remainder: style 4 writes them for exactly 16 bytes, while the 5 bytes of the next
        // row get none.
        QTest::newRow("style 3, 20 bytes") << countingBytes(20) << 3 << "41 42 43 44 45 46 47 48  ...";
        QTest::newRow("style 3, 5 bytes") << countingBytes(5) << 3 << "41 42 43 44 45 ";
        QTest::newRow("style 4, 16 bytes") << countingBytes(16) << 4 << line16 + "...";
        QTest::newRow("empty") << QByteArray() << 1 << "";
    }
    void hexDumps()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, style);
        QFETCH(QString, expected);
        QCOMPARE(gUtility().HexDump(bytes, style), expected);
        QCOMPARE(gUtility().HexDumpB(bytes, style), expected);
        // An empty array is left out because HexDumpPtr raises on a length of 0, as
        // hexDumpFailures checks, while the other two return an empty text.
        if (!bytes.isEmpty())
            QCOMPARE(gUtility().HexDumpPtr(quintptr(bytes.constData()), bytes.size(), style), expected);
    }

    void hexDumpFailures()
    {
        GUtility &u = gUtility();
        QCOMPARE(testing::raisedNumber([&] { u.HexDump("abc", 5); }), RuntimeErr::DivisionByZero);
        // The length must fit a signed 16-bit number. With 32767 bytes the dump has 98301
        // characters for the bytes and 4095 group blanks, 102396 in all; one byte more raises
        // Overflow.
        QCOMPARE(testing::raisedNumber([&] { u.HexDump(QByteArray(32768, 'x'), 2); }), RuntimeErr::Overflow);
        QCOMPARE(testing::raisedNumber([&] { u.HexDumpPtr(quintptr("abc"), 0, 0); }), RuntimeErr::SubscriptOutOfRange);
        // A full single line of style 2 keeps its bytes.
        QCOMPARE(u.HexDump(QByteArray(32767, 'x'), 2).size(), 32767 * 3 + 32767 / 8);
        // The text is dumped as UTF-8, so this one letter gives two bytes.
        QCOMPARE(u.HexDumpS(QStringLiteral("ą"), 2), QStringLiteral("C4 85 "));
    }

    // Options are bits that add up: 1 matches case, 2 searches backward and 4 accepts whole words
    // only, so 6 is a backward search for whole words.
    void searches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sought");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("expected");
        // Starting at 2 skips the match at 1, so the ONE at 9 is the first one found.
        QTest::newRow("forward ignores case") << "One two ONE" << "one" << 2 << 0 << 9;
        QTest::newRow("forward matching case") << "One two ONE one" << "one" << 1 << 1 << 13;
        QTest::newRow("start 0 counts as 1") << "abc" << "a" << 0 << 0 << 1;
        QTest::newRow("not found") << "abc" << "x" << 1 << 0 << 0;
        QTest::newRow("backward") << "cat cat cat" << "cat" << 11 << 2 << 9;
        // The match at 9 begins beyond the start of 8; the one at 5 covers 5 to 7 and is taken.
        QTest::newRow("backward from middle") << "cat cat cat" << "cat" << 8 << 2 << 5;
        // The end of the text bounds a word just as a blank or a punctuation mark does.
        QTest::newRow("whole word at the very end") << "the cat" << "cat" << 1 << 4 << 5;
        QTest::newRow("whole word skips a match followed by a letter") << "cats, cat." << "cat" << 1 << 4 << 7;
        QTest::newRow("whole word skips a match after a letter") << "bobcat cat" << "cat" << 1 << 4 << 8;
        QTest::newRow("whole word none") << "cats bobcat" << "cat" << 1 << 4 << 0;
        // The match at 5 is followed by an s, so the search goes on backward from it and finds the
        // word at 1.
        QTest::newRow("whole word backward") << "cat cats" << "cat" << 8 << 6 << 1;
        QTest::newRow("whole word backward, none") << "cats bobcat" << "cat" << 11 << 6 << 0;
        QTest::newRow("whole word separators") << "a?cat!b" << "cat" << 1 << 4 << 3;
        // An empty text matches without moving the position on, so the whole-word search has to
        // end by itself with 0.
        QTest::newRow("whole word, empty sought ends") << "abc" << "" << 1 << 4 << 0;
        QTest::newRow("whole word backward, empty sought ends") << "xy" << "" << 2 << 6 << 0;
        // An empty text sought backward from beyond the text is found there.
        QTest::newRow("whole word backward, empty sought beyond the text") << "xy" << "" << 5 << 6 << 6;
    }
    void searches()
    {
        QFETCH(QString, text);
        QFETCH(QString, sought);
        QFETCH(int, start);
        QFETCH(int, options);
        QFETCH(int, expected);
        QCOMPARE(gUtility().FindString(text, sought, start, options), expected);
    }

    void lastOccurrence()
    {
        GUtility &u = gUtility();
        const QString text = QStringLiteral("abcABCabc");
        // A leading start and a trailing compare mode are both optional. Without a mode the case
        // must match: from 8 the result is 1, although ABC stands at 4.
        QCOMPARE(u.InStrR(text, QStringLiteral("abc")), 7);
        QCOMPARE(u.InStrR(8, text, QStringLiteral("abc")), 1);  // the match must end by the start
        // Mode 1 ignores case here, the opposite of option bit 1 in FindString. The match at 7
        // ends at 9, beyond the start, so ABC at 4 is found.
        QCOMPARE(u.InStrR(8, text, QStringLiteral("abc"), 1), 4);
        QCOMPARE(u.InStrR(text, QStringLiteral("ABC"), 0), 4);
        // An empty text is found one past the end: 9 characters give 10.
        QCOMPARE(u.InStrR(text, QString()), 10);
        QCOMPARE(u.InStrR(2, text, QStringLiteral("abc")), 0);
        // A left-out argument shows only at run time. In the last call the 3 counts as the start
        // and the text as the text to search, so the sought text is missing.
        const qint32 missing = MakeUserError(13004);
        QCOMPARE(testing::raisedNumber([&] { u.InStrR(); }), missing);
        QCOMPARE(testing::raisedNumber([&] { u.InStrR(text); }), missing);
        QCOMPARE(testing::raisedNumber([&] { u.InStrR(3, text); }), missing);
    }

    // A text that is not empty starts a new reading, and an empty one asks for the next line of
    // the reading under way. A returned line ends in CR LF even if the text had none there, so an
    // empty result can only mean that the text is spent.
    void nextLines()
    {
        GUtility &u = gUtility();
        QCOMPARE(u.GetNextLine(QStringLiteral("one\r\ntwo\r\nthree")), QStringLiteral("one\r\n"));
        QCOMPARE(u.GetNextLine(QString()), QStringLiteral("two\r\n"));
        QCOMPARE(u.GetNextLine(QString()), QStringLiteral("three\r\n"));
        QCOMPARE(u.GetNextLine(QString()), QString());
        QCOMPARE(u.GetNextLine(QStringLiteral("single")), QStringLiteral("single\r\n"));
        QCOMPARE(u.GetNextLine(QString()), QString());
        // A text ending in CR LF is spent after its last line; a new text restarts.
        QCOMPARE(u.GetNextLine(QStringLiteral("a\r\n")), QStringLiteral("a\r\n"));
        QCOMPARE(u.GetNextLine(QString()), QString());
        // Leaves "y" unread, so that the next call shows a new text dropping the old rest.
        u.GetNextLine(QStringLiteral("x\r\ny"));
        QCOMPARE(u.GetNextLine(QStringLiteral("new")), QStringLiteral("new\r\n"));
    }

    void wraps_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        GUtility &u = gUtility();
        // The break comes after the blank, which stays at the end of its line. "world foo" would
        // take 9 characters at width 8, while "foo bar" takes 7 and stays together.
        QTest::newRow("word wrap") << u.WordWrap(QStringLiteral("hello world foo bar"), 8)
                                   << "hello " + crlf + "world " + crlf + "foo bar";
        QTest::newRow("word wrap short") << u.WordWrap(QStringLiteral("short"), 10) << "short";
        // A word longer than the width leaves the whole text as it was; even the blank before "mn"
        // is not used for a break.
        QTest::newRow("word wrap long word unchanged")
            << u.WordWrap(QStringLiteral("abcdefghijkl mn"), 5) << "abcdefghijkl mn";
        QTest::newRow("word wrap tab") << u.WordWrap(QStringLiteral("ab\tcdefg"), 4) << "ab\t" + crlf + "cdefg";
        // LineWrap drops the blank at a break, unlike WordWrap, and indents the lines that follow
        // by three blanks.
        QTest::newRow("line wrap") << u.LineWrap(QStringLiteral("one two three four"), 9)
                                   << "one two" + crlf + "   three" + crlf + "   four";
        QTest::newRow("line wrap fits") << u.LineWrap(QStringLiteral("one two"), 7) << "one two";
        QTest::newRow("line wrap blank after a full line")
            << u.LineWrap(QStringLiteral("abc def"), 3) << "abc" + crlf + "   def";
        // The indent does not count toward the width: after the cut, "efgh" fills the four
        // characters and its line is 7 long. An overlong word is cut here, where WordWrap leaves
        // it.
        QTest::newRow("line wrap long word cut") << u.LineWrap(QStringLiteral("abcdefgh ij"), 4)
                                                 << "abcd" + crlf + "   efgh" + crlf + "   ij";
        QTest::newRow("line wrap empty") << u.LineWrap(QString(), 5) << "";
    }
    void wraps()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void charactersAndAddresses()
    {
        GUtility &u = gUtility();
        QCOMPARE(u.sNullChr(), QString(QChar(0)));
        QString text = QStringLiteral("abc");
        QCOMPARE(u.CharFromStr(text, 2), quint16('b'));
        // CharToStr and InsertChar change the caller's string in place. InsertChar overwrites the
        // character at the position, so "abX" becomes "QbX" and the length stays 3; position 4 is
        // therefore already outside.
        u.CharToStr(text, 'X', 3);
        QCOMPARE(text, QStringLiteral("abX"));
        u.InsertChar(text, QStringLiteral("Q"), 1);
        QCOMPARE(text, QStringLiteral("QbX"));
        QCOMPARE(testing::raisedNumber([&] { u.InsertChar(text, QStringLiteral("Q"), 4); }), RuntimeErr::InvalidArgument);
        QCOMPARE(testing::raisedNumber([&] { u.InsertChar(text, QStringLiteral("Q"), 0); }), RuntimeErr::InvalidArgument);
        // Outside the text, reading and writing a character are refused alike.
        for (const qint32 outside : {0, -1, 4}) {
            QCOMPARE(testing::raisedNumber([&] { u.CharFromStr(text, outside); }), RuntimeErr::InvalidArgument);
            QCOMPARE(testing::raisedNumber([&] { u.CharToStr(text, 'Z', outside); }), RuntimeErr::InvalidArgument);
        }
        QCOMPARE(testing::raisedNumber([&] { u.CharFromStr(QString(), 1); }), RuntimeErr::InvalidArgument);
        QCOMPARE(text, QStringLiteral("QbX"));

        // The explicit length keeps the bytes behind the NUL in the array, so the test shows that
        // reading by address stops at the NUL.
        const QByteArray stored("Vilnius\0rest", 12);
        QCOMPARE(u.PointerToString(quintptr(stored.constData())), QStringLiteral("Vilnius"));
        QCOMPARE(u.PointerToString(0), QString());
        // The address is that of the string's own buffer, so it is good only while the string
        // lives and is not changed.
        QCOMPARE(u.StringToPointer(text), quintptr(text.constData()));

        const QString word = QStringLiteral("Ąžuolas");
        // Seven letters give nine bytes, since the first two take two bytes each in UTF-8.
        QCOMPARE(u.StrToStrB(word).size(), 9);
        QCOMPARE(u.StrBToStr(u.StrToStrB(word)), word);
    }

    void arraysAndCollections()
    {
        GUtility &u = gUtility();
        QVERIFY(u.IsArrayEmpty(QByteArray()));
        QVERIFY(!u.IsArrayEmpty(QByteArray("a")));
        // A value that is no array counts as an empty one.
        QVERIFY(u.IsArrayEmpty(QVariant(5)));
        QVERIFY(!u.IsArrayEmpty(QVariantList{1}));

        // Numbers are compared by value across int and double, but a number never equals its text,
        // as the "3" below shows. Texts must match in case.
        QVERIFY(u.Among(3, {1, 2.0, 3.0}));
        QVERIFY(u.Among(QStringLiteral("b"), {QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(!u.Among(QStringLiteral("B"), {QStringLiteral("b")}));
        QVERIFY(!u.Among(QStringLiteral("3"), {3}));
        QVERIFY(!u.Among(1, {}));

        Collection items;
        items.Add(QStringLiteral("a"), QStringLiteral("ka"));
        items.Add(QStringLiteral("b"), QStringLiteral("kb"));
        items.Add(QStringLiteral("c"));
        // Replacing by position keeps the place in the order. Replacing by key puts the new item
        // at the end under the same key, so a, B, c becomes B, c, A; the key is found in either
        // case.
        u.CollectionReplace(items, 2, QStringLiteral("B"));
        QCOMPARE(items.Count(), 3);
        QCOMPARE(items.Item(2).toString(), QStringLiteral("B"));
        QCOMPARE(items.Item(3).toString(), QStringLiteral("c"));
        u.CollectionReplace(items, QStringLiteral("KA"), QStringLiteral("A"));
        QCOMPARE(items.Count(), 3);
        QCOMPARE(items.Item(3).toString(), QStringLiteral("A"));  // moved to the end
        QCOMPARE(items.Item(QStringLiteral("ka")).toString(), QStringLiteral("A"));
        QCOMPARE(testing::raisedNumber([&] { u.CollectionReplace(items, QStringLiteral("none"), 1); }),
                 RuntimeErr::InvalidArgument);
    }

    // HourGlass is a toggle: one call saves the cursor and shows the wait cursor, the next puts
    // the saved one back. Calls must come in pairs, because the state lives in the shared object
    // and not in the widget.
    void hourGlassRestoresThePointer()
    {
        GUtility &u = gUtility();
        QWidget window;
        auto &form = *new QWidget(&window);
        // WA_SetCursor tells whether the widget has a cursor of its own. If it had none, restoring
        // must clear the cursor again, not set an arrow.
        QVERIFY(!form.testAttribute(Qt::WA_SetCursor));
        u.HourGlass(&form);
        QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
        u.HourGlass(&form);
        QVERIFY(!form.testAttribute(Qt::WA_SetCursor));

        form.setCursor(Qt::IBeamCursor);
        u.HourGlass(&form);
        u.HourGlass(&form);
        QCOMPARE(form.cursor().shape(), Qt::IBeamCursor);

        // An object without a pointer raises, and still toggles the saved state.
        QObject plain;
        QCOMPARE(testing::raisedNumber([&] { u.HourGlass(&plain); }), MakeUserError(13001));
        // The second failing call brings the toggle back to its resting state; without it the next
        // call on the form would restore instead of showing the wait cursor.
        QCOMPARE(testing::raisedNumber([&] { u.HourGlass(&plain); }), MakeUserError(13001));
        u.HourGlass(&form);
        QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
        u.HourGlass(&form);
        QCOMPARE(form.cursor().shape(), Qt::IBeamCursor);
    }

    void optionArrays()
    {
        GUtility &u = gUtility();
        QWidget form;
        QList<QObject *> buttons;
        for (int i = 0; i < 4; ++i) {
            auto *button = new QRadioButton(&form);
            // The number in the name equals the position in the list, so the expected 2 fits both.
            button->setObjectName(QStringLiteral("Option(%1)").arg(i));
            buttons << button;
        }
        QCOMPARE(testing::raisedNumber([&] { u.GetOption(buttons); }), MakeUserError(13002));
        static_cast<QRadioButton *>(buttons[2])->setChecked(true);
        QCOMPARE(u.GetOption(buttons), qint16(2));

        QList<QObject *> notButtons{new QLabel(&form)};
        // A wrong kind of object and a null pointer raise 13003, which keeps them apart from a
        // proper array with nothing selected, 13002.
        QCOMPARE(testing::raisedNumber([&] { u.GetOption(notButtons); }), MakeUserError(13003));
        QCOMPARE(testing::raisedNumber([&] { u.GetOption({nullptr}); }), MakeUserError(13003));
    }

    void colours()
    {
        GUtility &u = gUtility();
        // A plain colour passes through unchanged. With the top bit set the low part is the index
        // of a system colour, taken from the palette with red in the lowest byte: red 255, green
        // 128, blue 0 would give 0x0080FF. An unknown index gives -1.
        QCOMPARE(u.TranslateColor(0x00123456), 0x00123456);
        const QColor base = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
        QCOMPARE(u.TranslateColor(qint32(0x80000005u)),
                 qint32(base.red() | base.green() << 8 | base.blue() << 16));
        QCOMPARE(u.TranslateColor(qint32(0x80000063u)), -1);
        QCOMPARE(u.TranslateColor(0x01000002), -1);
    }

    void randomNumbers()
    {
        GUtility &u = gUtility();
        QSet<int> seen;
        // Both limits belong to the range. With 600 draws the chance that one of the six numbers
        // never comes up is negligible.
        for (int i = 0; i < 600; ++i) {
            QCOMPARE(u.GetRandom(5, 5), 5);
            seen.insert(u.GetRandom(1, 6));
        }
        QCOMPARE(seen, (QSet<int>{1, 2, 3, 4, 5, 6}));
        // The distance between the limits does not fit a signed 32-bit number, so the call raises
        // instead of wrapping.
        QCOMPARE(testing::raisedNumber([&] { u.GetRandom(-2147483647 - 1, 2147483647); }), RuntimeErr::Overflow);
    }

    void waitingProcessesMessages()
    {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        // Even a wait of 0 runs one round of events, which is enough for the timer that is already
        // due.
        gUtility().DoWaitEvents(0);
        QVERIFY(ran);
        QElapsedTimer timer;
        timer.start();
        gUtility().DoWaitEvents(60);
        // One millisecond is allowed for rounding, since the test's timer and the wait each count
        // in whole milliseconds.
        QVERIFY(timer.elapsed() >= 59);
    }

    // However far the tick counter has run, a wait ends on time: no end
    // time overflows, and the counter's wrap is no end.
    void waitingAtAnyTickCount_data()
    {
        QTest::addColumn<quint32>("ticks");
        // The starts lie 15 ticks below the signed limit and 16 below the wrap, so a wait of 60
        // crosses them. From 0xFFFFFFF0 the end would be 0x2C, a smaller number than the start.
        QTest::newRow("just below the signed limit") << quint32(0x7FFFFFF0u);
        QTest::newRow("just below the wrap") << quint32(0xFFFFFFF0u);
    }
    void waitingAtAnyTickCount()
    {
        QFETCH(quint32, ticks);
        GUtility::setTickCountForTests(ticks);
        // The tick count is static and would reach later tests; the guard sets it back to 0 even
        // when a check returns early.
        auto restore = qScopeGuard([] { GUtility::setTickCountForTests(0); });
        QElapsedTimer timer;
        timer.start();
        gUtility().DoWaitEvents(60);
        QVERIFY(timer.elapsed() >= 59);
        // Catches a wait that misses its end and would run until the counter comes round again.
        QVERIFY(timer.elapsed() < 5000);
        // A negative time is no wait: one round of events.
        timer.restart();
        gUtility().DoWaitEvents(-2147483647 - 1);
        QVERIFY(timer.elapsed() < 1000);
    }

    void soundsGoToThePlayer()
    {
        // A shell script named paplay stands in for the player and copies the file it is given
        // into a log. PATH holds only its directory, so no installed player is found, and the
        // script must call cat by its full path.
        QTemporaryDir bin;
        const QByteArray oldPath = qgetenv("PATH");
        auto restore = qScopeGuard([&] { qputenv("PATH", oldPath); });
        const QString log = bin.filePath(QStringLiteral("played"));
        QFile script(bin.filePath(QStringLiteral("paplay")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n/bin/cat \"$1\" > '%1'\n").arg(log).toUtf8());
        // Closing writes out the buffered text; a file still open for writing could not be
        // executed.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin.path().toUtf8());

        const QByteArray wave("RIFF....WAVEfmt ", 16);
        // Bit 0x4 says that the bytes are the sound itself; without it they name a file, as in the
        // call with 0 below. Without bit 0x1 the call returns after the player has finished, so
        // the log can be read at once.
        QVERIFY(gUtility().PlayWave(wave, 0x4));  // synchronous, from memory
        QFile played(log);
        QVERIFY(played.open(QIODevice::ReadOnly));
        QCOMPARE(played.readAll(), wave);

        {
            Launcher::Recorder recorder;
            QVERIFY(gUtility().PlayWave(wave, 0x5));  // in the background
            QCOMPARE(recorder.started().size(), 1);
            QCOMPARE(QFileInfo(recorder.started()[0].program).fileName(), QStringLiteral("paplay"));
        }
        // A missing named sound file, and no player at all, report false.
        QVERIFY(!gUtility().PlayWave(QByteArray("/no/such.wav"), 0));
        qputenv("PATH", QByteArray("/nonexistent"));
        QVERIFY(!gUtility().PlayWave(wave, 0x4));
        // PATH has no player at this point, yet the empty array raises rather than returning
        // false: the bytes are looked at first.
        QCOMPARE(testing::raisedNumber([] { gUtility().PlayWave(QByteArray(), 0x4); }), RuntimeErr::SubscriptOutOfRange);
    }

    void controlEdges()
    {
        QWidget form;
        auto *box = new QWidget(&form);
        // Positions are the controls' twips.
        Twips::setGeometry(box, 150, 300, 1000, 2001);
        // The right edge is left plus width, 150 + 1000, and the bottom is 300 + 2001. The sizes
        // are not multiples of 15, the twips in a pixel at 96 dpi, so a detour through whole
        // pixels would show.
        QCOMPARE(gUtility().xRight(box), 1150.0f);
        QCOMPARE(gUtility().yBottom(box), 2301.0f);
        QObject plain;
        QCOMPARE(testing::raisedNumber([&] { gUtility().xRight(&plain); }), RuntimeErr::PropertyNotFound);
    }
};

PM_TEST(GUtilityTest)
#include "test_gutility.moc"
