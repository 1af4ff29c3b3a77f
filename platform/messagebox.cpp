/*
 * Shows a modal Qt box for a style number and turns the clicked button back into the old runtime's
 * answer, or answers at once without a box while a script is active. Both ways use defaultAnswer,
 * which takes the button order from buttonsOf. The script state is one static shared by MsgBox and
 * the MessageBoxScript functions; begin has to come before queue, because it empties the queue.
 */
#include "messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

namespace {
struct Script {
    bool active = false;
    QQueue<int> answers;
    QList<ShownMessage> log;
};
Script &script()
{
    static Script s;
    return s;
}

struct ButtonSet {
    QList<int> answers;  // in the order the old boxes placed them
    bool hasCancel = false;
};

// The low three bits of the style choose the buttons: 292 (vbYesNo + vbQuestion +
// vbDefaultButton2) leaves 4, so Yes and No. Values without a case, 0 included, get OK alone, so
// the list is never empty.
ButtonSet buttonsOf(int style)
{
    switch (style & 0x7) {
    case vbOKCancel: return {{vbOK, vbCancel}, true};
    case vbAbortRetryIgnore: return {{vbAbort, vbRetry, vbIgnore}, false};
    case vbYesNoCancel: return {{vbYes, vbNo, vbCancel}, true};
    case vbYesNo: return {{vbYes, vbNo}, false};
    case vbRetryCancel: return {{vbRetry, vbCancel}, true};
    default: return {{vbOK}, false};
    }
}

// Style 292 has bit 256 set, so index 1 of Yes, No gives vbNo. An index past the last button falls
// back to the first.
int defaultAnswer(int style)
{
    const ButtonSet set = buttonsOf(style);
    const int index = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    return set.answers.value(index, set.answers.first());
}

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    default: return QMessageBox::No;
    }
}

// Qt lets Escape pick "No" on a Yes/No box; the old boxes ignored it there.
class ProgramMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    bool escapeAllowed = true;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel) && !escapeAllowed) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        // Ignoring the event keeps the box open, so a box without Cancel ends only through one of
        // its buttons.
        if (!escapeAllowed) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

QString displayText(const QString &text)
{
    QString shown = text;
    // CRLF goes first; replacing lone CRs before it would turn each pair into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
}

int MsgBox(const QString &text, int style, const QString &title, QWidget *parent)
{
    const QString shownTitle = title.isEmpty() ? QString::fromLatin1(kAppTitle) : title;
    Script &s = script();
    if (s.active) {
        // A queued answer is returned as it is, even when the style has no such button.
        const int answer = s.answers.isEmpty() ? defaultAnswer(style) : s.answers.dequeue();
        s.log.append({text, shownTitle, style, answer});
        return answer;
    }

    ProgramMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(shownTitle);
    box.setText(displayText(text));
    // The icon values share bits (48 is 32 + 16), so the masked number is compared whole.
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const ButtonSet set = buttonsOf(style);
    QHash<QAbstractButton *, int> answerOf;
    for (int answer : set.answers)
        answerOf.insert(box.addButton(standardButton(answer)), answer);
    const int def = defaultAnswer(style);
    for (auto it = answerOf.cbegin(); it != answerOf.cend(); ++it) {
        if (it.value() == def)
            box.setDefaultButton(qobject_cast<QPushButton *>(it.key()));
        if (it.value() == vbCancel || (set.answers.size() == 1 && it.value() == vbOK))
            box.setEscapeButton(it.key());
    }
    box.escapeAllowed = set.hasCancel || set.answers.size() == 1;
    box.exec();
    return answerOf.value(box.clickedButton(), set.hasCancel ? vbCancel : def);
}

namespace MessageBoxScript {
void begin()
{
    Script &s = script();
    s.active = true;
    s.answers.clear();
    s.log.clear();
}
void end()
{
    // The log is kept, so shown() can still be read after end().
    script().active = false;
    script().answers.clear();
}
bool active() { return script().active; }
void queue(int answer) { script().answers.enqueue(answer); }
QList<ShownMessage> shown() { return script().log; }
QList<ShownMessage> takeShown()
{
    QList<ShownMessage> log = script().log;
    script().log.clear();
    return log;
}
}
