/*
 * Checks how error numbers, texts and sources are built when errors are raised. User errors are
 * or'ed into 0x80040000, while system errors are added to 0x80047148 and carry the system's text.
 * ErrRaiseFor picks the source and the text by error class and number. The remaining tests cover
 * the mapping from errno to system codes and the one shared shell allocator.
 */
#include "support/testmain.h"
#include "support/errors.h"

#include "core/merrors.h"
#include "platform/shellinfo.h"
#include "platform/syserror.h"

#include <QTest>
#include <cerrno>

class MErrorsTest : public QObject
{
    Q_OBJECT

private slots:
    void userErrorNumbers()
    {
        // 13001 is 0x32C9, which fills the low half of 0x80040000.
        QCOMPARE(MakeUserError(13001), qint32(0x800432C9u));
        QCOMPARE(MakeUserError(0), qint32(0x80040000u));
        QCOMPARE(MakeUserError(0), -2147221504);
    }

    void apiErrorCarriesSystemNumberTextAndSource()
    {
        const AppError error = testing::raisedError([] { RaiseApiError(2); });
        // The base is -2147221504 + 29000, so code 2 gives -2147192502.
        QCOMPARE(error.number(), -2147192502);
        QCOMPARE(error.number(), qint32(0x8004714Au));
        QCOMPARE(error.description(), QStringLiteral("The system cannot find the file specified.\r\n"));
        QCOMPARE(error.source(), executableName() + QStringLiteral(".Windows"));

        // An unknown code still raises, with no text.
        const AppError unknown = testing::raisedError([] { RaiseApiError(99999); });
        QCOMPARE(unknown.number(), qint32(0x80047148u) + 99999);
        QVERIFY(unknown.description().isEmpty());
    }

    void apiErrorSumOverflowRaisesOverflow()
    {
        // The sum would be -2147492504, below the smallest qint32, so Overflow is raised in place
        // of a wrapped number.
        const AppError error = testing::raisedError([] { RaiseApiError(-300000); });
        QCOMPARE(error.number(), RuntimeErr::Overflow);
    }

    void apiErrorIfZeroDoesNothing()
    {
        // An error raised here would leave the slot and fail the test, so the bare call is the
        // check.
        RaiseApiErrorIf(0);
        QCOMPARE(testing::raisedError([] { RaiseApiErrorIf(5); }).number(), qint32(0x80047148u) + 5);
    }

    void systemTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("path not found") << 3 << "The system cannot find the path specified.\r\n";
        QTest::newRow("access denied") << 5 << "Access is denied.\r\n";
        QTest::newRow("invalid parameter") << 87 << "The parameter is incorrect.\r\n";
        QTest::newRow("bad path name") << 161 << "The specified path is invalid.\r\n";
        // Known texts end in CR LF; a code without a text gives an empty string instead of
        // raising.
        QTest::newRow("unknown") << 424242 << "";
        QTest::newRow("negative") << -7 << "";
    }
    void systemTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(SystemErrorText(code), text);
    }

    void lastErrorComesFromErrno_data()
    {
        QTest::addColumn<int>("errnoValue");
        QTest::addColumn<int>("code");
        QTest::newRow("ENOENT") << ENOENT << 2;
        QTest::newRow("ENOTDIR") << ENOTDIR << 3;
        QTest::newRow("EACCES") << EACCES << 5;
        QTest::newRow("EINVAL") << EINVAL << 87;
        QTest::newRow("EEXIST") << EEXIST << 80;
        QTest::newRow("ENOSPC") << ENOSPC << 112;
    }
    void lastErrorComesFromErrno()
    {
        QFETCH(int, errnoValue);
        QFETCH(int, code);
        // Set right before the call, since other library calls in between may change errno.
        errno = errnoValue;
        QCOMPARE(SysError::setLastErrorFromErrno(), code);
        // Reads the code stored by the line above, so the two checks must keep this order.
        QCOMPARE(LastSystemErrorText(), SystemErrorText(code));
        QVERIFY(!LastSystemErrorText().isEmpty());
    }

    void classConvention_data()
    {
        QTest::addColumn<int>("errorClass");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("raised");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("description");
        const int utility = int(ErrorClass::Utility);
        // Small numbers are runtime errors whatever the class: 5 and 1000 are raised unchanged
        // with the source ".Runtime", even for PicTool. The rows from 13000 up go through the user
        // error base and take the source of their class.
        QTest::newRow("runtime number") << utility << 5 << 5 << ".Runtime"
                                        << "Invalid procedure call or argument";
        QTest::newRow("runtime 1000") << int(ErrorClass::PicTool) << 1000 << 1000 << ".Runtime" << "";
        QTest::newRow("13001") << utility << 13001 << int(0x800432C9u) << ".Utility"
                               << "HourGlass: Object doesn't have mouse pointer";
        QTest::newRow("13002") << utility << 13002 << int(0x800432CAu) << ".Utility"
                               << "GetOption: None of the options are True";
        QTest::newRow("13003 joined") << utility << 13003 << int(0x800432CBu) << ".Utility"
                                      << "GetOption: Argument is not a control arrayof OptionButtons";
        QTest::newRow("13004") << utility << 13004 << int(0x800432CCu) << ".Utility"
                               << "InStrR: One or more parameters are missing";
        QTest::newRow("base has no text") << utility << 13000 << int(0x800432C8u) << ".Utility" << "";
        QTest::newRow("file info") << int(ErrorClass::FileInfo) << 13070 << (13070 | int(0x80040000u))
                                   << ".FileInfo" << "";
        // The same number has a text under Utility, so texts are looked up by class and number
        // together.
        QTest::newRow("pic tool has no texts") << int(ErrorClass::PicTool) << 13001
                                               << int(0x800432C9u) << ".PicTool" << "";
        QTest::newRow("reg tool") << int(ErrorClass::RegTool) << 13590 << (13590 | int(0x80040000u))
                                  << ".RegTool" << "";
    }
    void classConvention()
    {
        QFETCH(int, errorClass);
        QFETCH(int, number);
        QFETCH(int, raised);
        QFETCH(QString, suffix);
        QFETCH(QString, description);
        // The class travels through the table as an int, which needs no metatype registration, and
        // is cast back here.
        const AppError error = testing::raisedError([&] { ErrRaiseFor(ErrorClass(errorClass), number); });
        QCOMPARE(error.number(), raised);
        QCOMPARE(error.source(), executableName() + suffix);
        QCOMPARE(error.description(), description);
    }

    void shellAllocatorIsObtainedOnce()
    {
        ShellAllocator &first = GetShellAllocator();
        // The count is taken after the first request, so the test holds whether or not an earlier
        // test has already obtained the allocator.
        const int asked = ShellAllocator::obtainedCount();
        QCOMPARE(&GetShellAllocator(), &first);
        QCOMPARE(ShellAllocator::obtainedCount(), asked);

        // The caller owns the list until Free; after that the allocator no longer counts it as
        // allocated.
        const ItemIdList list = first.Alloc(QStringLiteral("/tmp"));
        QVERIFY(list >= 50);
        QCOMPARE(first.pathOf(list), QStringLiteral("/tmp"));
        first.Free(list);
        QVERIFY(!first.isAllocated(list));
    }
};

PM_TEST(MErrorsTest)
#include "test_merrors.moc"
