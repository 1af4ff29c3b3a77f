#include "support/testmain.h"

#include "core/mbytes.h"

#include <QTest>

class MBytesTest : public QObject
{
    Q_OBJECT

private slots:
    void bytesFromText()
    {
        // An array without elements takes all the text's bytes.
        QByteArray bytes;
        QString text = QStringLiteral("abc");
        MBytes::StrToBytes(bytes, text);
        QCOMPARE(bytes, QByteArray("abc"));
        QCOMPARE(text, QStringLiteral("abc"));

        // A fixed-size field: the caller's text is padded with NULs to its size.
        QByteArray field(14, 'x');
        MBytes::StrToBytes(field, text);
        QCOMPARE(text.size(), 14);
        QCOMPARE(text, QStringLiteral("abc") + QString(11, QChar(0)));
        QCOMPARE(field, QByteArray("abc") + QByteArray(11, '\0'));
        QCOMPARE(MBytes::BytesToStr(field), QStringLiteral("abc"));

        // A longer text is cut to the field, never inside a character.
        QByteArray small(4, 'x');
        QString longer = QStringLiteral("abcą");
        MBytes::StrToBytes(small, longer);
        QCOMPARE(small, QByteArray("abc\0", 4));
        QByteArray exact(5, 'x');
        MBytes::StrToBytes(exact, longer);
        QCOMPARE(MBytes::BytesToStr(exact), QStringLiteral("abcą"));
    }

    void words()
    {
        QCOMPARE(MBytes::MakeDWord(quint16(0xFFFF), 1), 131071);
        QCOMPARE(MBytes::MakeDWord(1, -1), -65535);
        QCOMPARE(MBytes::MakeDWord(0, 0), 0);
        QCOMPARE(MBytes::TrimAtNull(QStringLiteral("ab") + QChar(0) + QStringLiteral("c")), QStringLiteral("ab"));
        QCOMPARE(MBytes::TrimAtNull(QStringLiteral("abc")), QStringLiteral("abc"));
        QCOMPARE(MBytes::BytesToStr(QByteArray("no nul")), QStringLiteral("no nul"));
    }
};

PM_TEST(MBytesTest)
#include "test_mbytes.moc"
