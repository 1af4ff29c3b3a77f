#pragma once
// The program's one message box. Styles and answers keep the old runtime's
// values so that callers read as the old program did:
//   MsgBox(text, vbYesNo | vbQuestion | vbDefaultButton2, "Warning")
// Tests script the answers (MessageBoxScript) and read what was shown.
#include <QList>
#include <QString>

class QWidget;

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The program's title, carried by every box shown without a title of its own.
inline constexpr const char *kAppTitle = "Parchmoria";

// Shows a modal box and returns the answer. A lone CR in the text breaks the
// line. Escape answers Cancel where there is a Cancel button and does nothing
// on boxes without one (Yes/No, Abort/Retry/Ignore); OK-only boxes close on it.
int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = QString(), QWidget *parent = nullptr);

// What tests see of a box.
struct ShownMessage {
    QString text;   // as the caller passed it
    QString title;  // as shown (the program's title when none was given)
    int style = 0;
    int answer = 0;
};

// Scripting for tests: while active, no box is shown; each MsgBox takes the
// next queued answer, or its default button's answer when none is queued.
namespace MessageBoxScript {
void begin();                 // start scripting, clearing queue and log
void end();                   // back to real boxes
bool active();
void queue(int answer);       // the answer of the next box
QList<ShownMessage> shown();  // boxes since begin() or takeShown()
QList<ShownMessage> takeShown();
}
