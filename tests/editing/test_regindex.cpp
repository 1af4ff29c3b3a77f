/*
 * Checks how registration indexes are generated from a category, the stored options and a per-day
 * counter. GenerateRegIndex() joins mnemonic, date and counter with two separators and resets the
 * counter when the stored Date is not today; it does not count up. That step belongs to
 * AdvanceDayCounter(), which leaves the Date alone. The tests set the options, call one of these
 * functions and read the options back, since what is stored afterwards matters as much as the
 * result. LookupField(), the single-value query, is tested separately for each database provider.
 */
#include "support/testmain.h"

#include "docfixture.h"
#include "support/errors.h"
#include "support/providers.h"

#include "editing/regindex.h"
#include "platform/apperror.h"

#include <QTest>
#include <memory>

using namespace docfixture;
using testing::raisedNumber;

namespace {
const QString kNotFound = QStringLiteral("Not Found");  // what a missing option reads as
}

class RegIndexTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<testing::TestRegister> m_reg;

    qint32 addCategory(const QString &title, const QVariant &mnemonic, const testing::Row &more = {})
    {
        return m_reg->addCategory(title, mnemonic, more);
    }

private slots:
    void init()
    {
        freshOptions();
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
    }
    void cleanup() { m_reg.reset(); }

    // 23 November 2001 on the clock throughout.
    void generatedIndexes_data()
    {
        // The first six columns are the input; index, dateAfter and numberAfter are the result and
        // the options expected after the call.
        QTest::addColumn<QVariant>("mnemonic");
        QTest::addColumn<QString>("autoRegIndex");
        QTest::addColumn<QString>("useMnemonic");
        QTest::addColumn<QString>("indexStyle");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("todayNumber");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("dateAfter");
        QTest::addColumn<QString>("numberAfter");

        const QVariant agr = QStringLiteral("AGR");
        const QString today = QStringLiteral("2001 11 23");
        const QString yesterday = QStringLiteral("2001 11 22");
        // Mnemonic, "-", date, "/" and counter make "AGR-20011123/5". The counter still reads 5
        // afterwards, because generating an index does not use the number up.
        QTest::newRow("same day") << agr << "1" << "1" << "1" << today << "5" << "AGR-20011123/5" << today << "5";
        // The stored day is the 22nd and the clock says the 23rd, so the counter starts again at 1
        // and the new date is stored with it.
        QTest::newRow("day change resets") << agr << "1" << "1" << "1" << yesterday << "5" << "AGR-20011123/1" << today << "1";
        // Without a mnemonic its separator goes as well, so the index begins with the date and not
        // with "-".
        QTest::newRow("mnemonic Null") << QVariant() << "1" << "1" << "1" << today << "5" << "20011123/5" << today << "5";
        QTest::newRow("mnemonic empty") << QVariant(QString()) << "1" << "1" << "1" << today << "5" << "20011123/5" << today << "5";
        QTest::newRow("mnemonic off") << agr << "1" << "0" << "1" << today << "5" << "20011123/5" << today << "5";
        QTest::newRow("style 4") << agr << "1" << "1" << "4" << today << "5" << "AGR-011123/5" << today << "5";
        // Styles outside 1 to 6 give an empty date, but both separators stay: "AGR-/5".
        QTest::newRow("style 7") << agr << "1" << "1" << "7" << today << "5" << "AGR-/5" << today << "5";
        QTest::newRow("style 0") << agr << "1" << "1" << "0" << today << "5" << "AGR-/5" << today << "5";
        // Only the leading digits count, so "12abc" reads as 12 and text without digits as 0. The
        // option itself is not tidied up and keeps its old text.
        QTest::newRow("counter 12abc") << agr << "1" << "1" << "1" << today << "12abc" << "AGR-20011123/12" << today << "12abc";
        QTest::newRow("counter missing") << agr << "1" << "1" << "1" << today << kNotFound << "AGR-20011123/0" << today << kNotFound;
        // The stored day is over here too, yet with automatic indexes off neither the date nor the
        // counter is touched.
        QTest::newRow("auto off writes nothing") << agr << "0" << "1" << "1" << yesterday << "5" << "" << yesterday << "5";
    }
    void generatedIndexes()
    {
        QFETCH(QVariant, mnemonic);
        QFETCH(QString, autoRegIndex);
        QFETCH(QString, useMnemonic);
        QFETCH(QString, indexStyle);
        QFETCH(QString, storedDate);
        QFETCH(QString, todayNumber);
        const qint32 id = addCategory(QStringLiteral("Agreements"), mnemonic);
        setOption(QStringLiteral("AutoRegIndex"), autoRegIndex);
        setOption(QStringLiteral("UseMnemonic"), useMnemonic);
        setOption(QStringLiteral("IndexStyle"), indexStyle);
        setOption(QStringLiteral("Date"), storedDate);
        setOption(QStringLiteral("TodayNumber"), todayNumber);

        // QTEST fetches the expected value by column name, which is why the last three columns
        // have no QFETCH above.
        QTEST(GenerateRegIndex(QString::number(id)), "index");
        QTEST(option(QStringLiteral("Date")), "dateAfter");
        QTEST(option(QStringLiteral("TodayNumber")), "numberAfter");
    }

    void separatorsAndDateStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("datePart");
        QTest::newRow("1") << 1 << "20011123";
        QTest::newRow("2") << 2 << "11232001";
        QTest::newRow("3") << 3 << "23112001";
        QTest::newRow("4") << 4 << "011123";
        QTest::newRow("5") << 5 << "112301";
        QTest::newRow("6") << 6 << "231101";
        // A style below the range is treated like one above it: an empty date, no error.
        QTest::newRow("-1") << -1 << "";
    }
    void separatorsAndDateStyles()
    {
        QFETCH(int, style);
        QFETCH(QString, datePart);
        QCOMPARE(FormatIndexDate(QDate(2001, 11, 23), style), datePart);
        // Separators go in as stored, several characters or a missing one alike.
        const qint32 id = addCategory(QStringLiteral("Letters"), QStringLiteral("LT"));
        setOption(QStringLiteral("IndexStyle"), QString::number(style));
        setOption(QStringLiteral("Separator1"), QStringLiteral(" :: "));
        setOption(QStringLiteral("Separator2"), kNotFound);
        // For style 4 this makes "LT :: 011123Not Found1": the text standing for the missing
        // second separator goes into the index like any other.
        QCOMPARE(GenerateRegIndex(QString::number(id)), QStringLiteral("LT :: ") + datePart + kNotFound + "1");
    }

    void failuresGoToTheCaller()
    {
        const qint32 id = addCategory(QStringLiteral("Agreements"), QStringLiteral("AGR"));
        const QString key = QString::number(id);

        // A Date that is no date fails even when no index is wanted.
        setOption(QStringLiteral("AutoRegIndex"), QStringLiteral("0"));
        setOption(QStringLiteral("Date"), kNotFound);
        // Any error will do here; the test does not fix its number.
        QVERIFY(raisedNumber([&] { GenerateRegIndex(key); }) != 0);
        setOption(QStringLiteral("AutoRegIndex"), QStringLiteral("1"));

        // Today's date prevents the daily reset. With an older one the counter would become 1 and
        // the 40000 below would never be read.
        setOption(QStringLiteral("Date"), QStringLiteral("2001 11 23"));
        setOption(QStringLiteral("TodayNumber"), QStringLiteral("40000"));
        // Generating accepts a counter only up to the 16-bit limit of 32767, whereas
        // AdvanceDayCounter() counts 40000 on to 40001.
        QCOMPARE(raisedNumber([&] { GenerateRegIndex(key); }), RuntimeErr::Overflow);

        setOption(QStringLiteral("UseMnemonic"), kNotFound);
        // A small counter rules out the overflow from the step before, so the mismatch comes from
        // UseMnemonic, which holds text where a number is needed.
        setOption(QStringLiteral("TodayNumber"), QStringLiteral("3"));
        QCOMPARE(raisedNumber([&] { GenerateRegIndex(key); }), RuntimeErr::TypeMismatch);
        setOption(QStringLiteral("UseMnemonic"), QStringLiteral("1"));

        // An empty category key fails after the day reset was stored.
        setOption(QStringLiteral("Date"), QStringLiteral("2001 11 20"));
        QCOMPARE(raisedNumber([&] { GenerateRegIndex(QString()); }), RuntimeErr::TypeMismatch);
        // The reset is not undone when the call fails: the new date and the counter 1 are already
        // stored, and the next call on the same day goes on from them.
        QCOMPARE(option(QStringLiteral("Date")), QStringLiteral("2001 11 23"));
        QCOMPARE(option(QStringLiteral("TodayNumber")), QStringLiteral("1"));

        QCOMPARE(raisedNumber([&] { GenerateRegIndex(QString::number(id + 100)); }), kNoCurrentRecord);
    }

    void counterAdvance_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("plain") << "5" << "6";
        QTest::newRow("leading number") << "12abc" << "13";
        // The fraction is dropped before counting: 7.9 reads as 7 and gives 8, where rounding to
        // the nearest number would give 9.
        QTest::newRow("rounded down") << "7.9" << "8";
        QTest::newRow("past 16 bits") << "40000" << "40001";
        QTest::newRow("missing") << kNotFound << "1";
    }
    void counterAdvance()
    {
        QFETCH(QString, stored);
        setOption(QStringLiteral("Date"), QStringLiteral("1999 01 01"));  // not looked at
        setOption(QStringLiteral("TodayNumber"), stored);
        // The Date is long past, yet the counter goes on from the stored number instead of
        // starting again at 1. Resetting is left to GenerateRegIndex().
        AdvanceDayCounter();
        QTEST(option(QStringLiteral("TodayNumber")), "next");
        QCOMPARE(option(QStringLiteral("Date")), QStringLiteral("1999 01 01"));
    }

    void lookupField_data() { testing::addProviderRows(); }
    void lookupField()
    {
        // Uses a register for the provider of the current row, not the SQLite one that init() puts
        // in m_reg.
        PM_TEST_REGISTER(reg);
        const qint32 id = reg.addCategory(QStringLiteral("Contracts"), QVariant(),
                                          {{QStringLiteral("DokKategDaug"), QStringLiteral("/docs/contracts")}});
        const auto lookup = [id](const QString &field, qint32 key) {
            return LookupField(QStringLiteral("KategID"), field, QStringLiteral("tbl_Document_Categories"), key);
        };
        QCOMPARE(lookup(QStringLiteral("DokKategDaug"), id).toString(), QStringLiteral("/docs/contracts"));
        // A Null in an existing row comes back as a Null value, while a missing row raises an
        // error. Callers can therefore tell "no mnemonic" from "no such category".
        QVERIFY(lookup(QStringLiteral("Mnemonic"), id).isNull());
        QCOMPARE(raisedNumber([&] { lookup(QStringLiteral("Mnemonic"), id + 1); }), kNoCurrentRecord);
        // Names are pasted into the statement: anything but a plain name is refused.
        QCOMPARE(raisedNumber([&] { lookup(QStringLiteral("Mnemonic FROM tbl_Contacts --"), id); }),
                 RuntimeErr::InvalidArgument);
    }
};

PM_TEST(RegIndexTest)
#include "test_regindex.moc"
