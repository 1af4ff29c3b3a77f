/*
 * Tests how DialNumber treats an empty number, a cancelled question, a number with punctuation and
 * a failed request. Each test sets whether a tel handler is present, puts a Launcher::Recorder in
 * place, queues the answer where a question is expected, and only then calls DialNumber. What
 * comes back is read from two places: the message boxes shown and the program starts recorded.
 */
#include "support/testmain.h"
#include "telhandler.h"

#include "contacts/dialing.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"

#include <QTest>

class DialingTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { MessageBoxScript::begin(); }
    void cleanup() { MessageBoxScript::end(); }

    void emptyNumberIsRefusedWithoutACall()
    {
        // A handler is present here, so the missing start can only come from the empty number.
        testing::setTelHandler(true);
        Launcher::Recorder recorder;
        DialNumber(QString());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Dial number isn't selected!"));
        QCOMPARE(shown[0].title, QStringLiteral("Unable to dial"));
        QCOMPARE(shown[0].style, int(vbOKOnly | vbCritical));
        QVERIFY(recorder.started().isEmpty());
    }

    void cancelAtThePickupQuestionPlacesNoCall()
    {
        testing::setTelHandler(true);
        Launcher::Recorder recorder;
        MessageBoxScript::queue(vbCancel);
        DialNumber(QStringLiteral("555 1234"));
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Please pickup the phone and choose OK to dial 555 1234"));
        QCOMPARE(shown[0].title, QStringLiteral("Dial Number"));
        QCOMPARE(shown[0].style, int(vbOKCancel | vbInformation));
        QVERIFY(recorder.started().isEmpty());
    }

    void numberGoesToTheTelHandlerExactlyAsTyped()
    {
        testing::setTelHandler(true);
        Launcher::Recorder recorder;
        MessageBoxScript::queue(vbOK);
        DialNumber(QStringLiteral("+370 (5) 212-34 56"));
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);  // the question only
        QCOMPARE(recorder.started().size(), 1);
        QCOMPARE(recorder.started()[0].program, QStringLiteral("xdg-open"));
        // The number travels as one argument, with its spaces, brackets and hyphen neither
        // stripped nor escaped.
        QCOMPARE(recorder.started()[0].arguments, QStringList{QStringLiteral("tel:+370 (5) 212-34 56")});
    }

    void failedRequestIsReported_data()
    {
        QTest::addColumn<bool>("handlerPresent");
        QTest::addColumn<bool>("startSucceeds");
        QTest::newRow("no tel handler") << false << true;
        QTest::newRow("handler does not start") << true << false;
    }
    void failedRequestIsReported()
    {
        QFETCH(bool, handlerPresent);
        QFETCH(bool, startSucceeds);
        testing::setTelHandler(handlerPresent);
        Launcher::Recorder recorder(startSucceeds);
        MessageBoxScript::queue(vbOK);
        DialNumber(QStringLiteral("555-1234"));
        const auto shown = MessageBoxScript::takeShown();
        // Entry 0 is the pickup question answered with OK; entry 1 is the failure.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, QStringLiteral("Unable to dial number 555-1234\r\rMake sure no other devices are using the Com port"));
        QCOMPARE(shown[1].title, QStringLiteral("Dial Number Error"));
        QCOMPARE(shown[1].style, int(vbOKOnly | vbCritical));
        // Without a handler no start is attempted. With one, the start that fails is still
        // recorded, so the list is not empty.
        QCOMPARE(recorder.started().isEmpty(), !handlerPresent);
    }
};

PM_TEST(DialingTest)
#include "test_dialing.moc"
