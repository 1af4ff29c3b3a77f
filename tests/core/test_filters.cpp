/*
 * Feeds single source lines to CBugFilter and compares the rewritten line and the return value.
 * The filter type selects the rewriting, while the source name and the line number passed to
 * Translate end up in the text of expanded assertions. The last test checks the base interfaces,
 * which change and store nothing.
 */
#include "support/testmain.h"

#include "core/filters.h"

#include <QTest>

class FiltersTest : public QObject
{
    Q_OBJECT

private slots:
    // Types 0 and 1 comment Bug lines out and in, 2 and 3 do the same for Profile lines, 4 and 5
    // expand and trim BugAssert, and 6 changes nothing. Only blanks may stand before a keyword for
    // it to be commented out.
    void translatesLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        const QString call = QStringLiteral("    BugAssert i > 0");
        QTest::newRow("0 comments out") << 0 << call << QStringLiteral("    'BugAssert i > 0");
        QTest::newRow("1 comments back in") << 1 << QStringLiteral("    'BugAssert i > 0") << call;
        QTest::newRow("0 not after a tab") << 0 << QStringLiteral("\tBugMessage x") << QStringLiteral("\tBugMessage x");
        QTest::newRow("0 not after code") << 0 << QStringLiteral("x = 1: BugMessage x") << QStringLiteral("x = 1: BugMessage x");
        QTest::newRow("0 keyword has case") << 0 << QStringLiteral("bugMessage x") << QStringLiteral("bugMessage x");
        QTest::newRow("1 only commented lines") << 1 << call << call;
        QTest::newRow("2 profile out") << 2 << QStringLiteral("ProfileStart") << QStringLiteral("'ProfileStart");
        QTest::newRow("2 leaves Bug lines") << 2 << call << call;
        QTest::newRow("3 profile in") << 3 << QStringLiteral("  'ProfileStop") << QStringLiteral("  ProfileStop");
        QTest::newRow("4 expands") << 4 << QStringLiteral("BugAssert i > 0")
                                   << QStringLiteral("BugAssert i > 0, \"i > 0, file Util, line 16\"");
        // The old message is dropped and built anew from the condition, the source name and the
        // line number.
        QTest::newRow("4 replaces a message") << 4 << QStringLiteral("BugAssert ok, \"old\"")
                                              << QStringLiteral("BugAssert ok, \"ok, file Util, line 16\"");
        // The blank before the comment counts as part of the condition, so "ok " is quoted with
        // it.
        QTest::newRow("4 keeps a comment") << 4 << QStringLiteral("BugAssert ok 'why")
                                           << QStringLiteral("BugAssert ok , \"ok , file Util, line 16\" 'why");
        QTest::newRow("4 inside a comment") << 4 << QStringLiteral("' BugAssert ok") << QStringLiteral("' BugAssert ok");
        QTest::newRow("4 needs the blank") << 4 << QStringLiteral("BugAssert(ok)") << QStringLiteral("BugAssert(ok)");
        // Trimming removes everything from the comma up to the comment mark, including the blank
        // between them.
        QTest::newRow("5 trims") << 5 << QStringLiteral("BugAssert ok, \"ok, file Util, line 16\" 'why")
                                 << QStringLiteral("BugAssert ok'why");
        QTest::newRow("5 inside a comment") << 5 << QStringLiteral("'BugAssert ok, \"m\"") << QStringLiteral("'BugAssert ok, \"m\"");
        QTest::newRow("6 no change") << 6 << call << call;
    }
    void translatesLines()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        CBugFilter filter;
        filter.setFilterType(type);
        filter.setSource(QStringLiteral("Util"));
        // The result is 2 even when the line stays as it was; the base class returns 0.
        QCOMPARE(filter.Translate(line, 16), 2);
        QCOMPARE(line, expected);
    }

    // A number above or below the range selects 6, no change, and does not keep the earlier type.
    void filterTypeOutOfRangeIsNoChange()
    {
        CBugFilter filter;
        QCOMPARE(filter.FilterType(), 0);
        filter.setFilterType(9);
        QCOMPARE(filter.FilterType(), 6);
        filter.setFilterType(-1);
        QCOMPARE(filter.FilterType(), 6);
    }

    void interfacesDoNothingOfTheirOwn()
    {
        IFilter plain;
        plain.setSource(QStringLiteral("x"));
        QCOMPARE(plain.Source(), QString());
        QString line = QStringLiteral("BugAssert x");
        QCOMPARE(plain.Translate(line, 1), 0);
        QCOMPARE(line, QStringLiteral("BugAssert x"));
        QVERIFY(!IUseFile().UseFile(1, 2, 3));

        CBugFilter filter;
        // Called through the base reference, the setter and getter must still reach the storage in
        // CBugFilter.
        IFilter &asFilter = filter;
        asFilter.setTarget(QStringLiteral("out.bas"));
        QCOMPARE(asFilter.Target(), QStringLiteral("out.bas"));
    }
};

PM_TEST(FiltersTest)
#include "test_filters.moc"
