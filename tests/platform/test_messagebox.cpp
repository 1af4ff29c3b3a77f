/*
 * Checks what MsgBox answers, first with a real modal box driven by timers, then with
 * MessageBoxScript answering instead of a user. MsgBox blocks until its box closes, so the key
 * press has to be queued before the call.
 */
#include "support/testmain.h"

#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class MessageBoxTest : public QObject
{
    Q_OBJECT

private:
    // Shows a real box and presses Escape on it, then clicks the given button
    // if the box is still up; returns the box's answer.
    static int answerAfterEscape(int style, QMessageBox::StandardButton fallback)
    {
        // Fires inside the modal loop of the MsgBox call below.
        QTimer::singleShot(50, [fallback] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Escape may close and delete the box, so the second timer holds a guarded pointer. If
            // the box is still up, the click on the fallback lets MsgBox return.
            QPointer<QMessageBox> shown(box);
            QTest::keyClick(box, Qt::Key_Escape);
            QTimer::singleShot(50, [fallback, shown] {
                if (shown && shown->isVisible() && shown->button(fallback))
                    shown->button(fallback)->click();
            });
        });
        return MsgBox(QStringLiteral("Question?"), style);
    }

private slots:
    void escapeAnswersCancelOnlyWhereThereIsOne_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<int>("expected");
        // vbYes can only come from the fallback click, so it shows that Escape gave no answer. In
        // the two cancel rows the fallback would give something other than vbCancel.
        QTest::newRow("yes/no ignores escape") << int(vbYesNo) << int(QMessageBox::Yes) << int(vbYes);
        QTest::newRow("yes/no/cancel cancels") << int(vbYesNoCancel) << int(QMessageBox::Yes) << int(vbCancel);
        QTest::newRow("ok/cancel cancels") << int(vbOKCancel) << int(QMessageBox::Ok) << int(vbCancel);
        QTest::newRow("ok alone closes") << int(vbOKOnly) << int(QMessageBox::Ok) << int(vbOK);
    }
    void escapeAnswersCancelOnlyWhereThereIsOne()
    {
        QFETCH(int, style);
        QFETCH(int, fallback);
        QFETCH(int, expected);
        QCOMPARE(answerAfterEscape(style, QMessageBox::StandardButton(fallback)), expected);
    }

    void scriptedBoxesRecordAndAnswer()
    {
        MessageBoxScript::begin();
        MessageBoxScript::queue(vbNo);
        QCOMPARE(MsgBox(QStringLiteral("Delete?"), vbYesNo, QStringLiteral("Confirm Deletion")), int(vbNo));
        // Nothing queued: the default button answers.
        QCOMPARE(MsgBox(QStringLiteral("Apply?"), vbYesNoCancel | vbDefaultButton2), int(vbNo));
        // Collected before end() finishes the script. The second call passed no title and got the
        // default one.
        const auto shown = MessageBoxScript::takeShown();
        MessageBoxScript::end();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, QStringLiteral("Confirm Deletion"));
        QCOMPARE(shown[1].title, QStringLiteral("Parchmoria"));
    }
};

PM_TEST(MessageBoxTest)
#include "test_messagebox.moc"
