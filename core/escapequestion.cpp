/*
 * Runs at most one of the two callbacks; an answer that is neither Yes nor No calls neither, so
 * the dialog stays as it is.
 */
#include "core/escapequestion.h"

#include "platform/messagebox.h"

void EscapeWithChanges(bool changed, const QString &question, QWidget *owner, const std::function<void()> &apply,
                       const std::function<void()> &close)
{
    if (!changed) {
        close();
        return;
    }
    const int answer = MsgBox(question, vbYesNoCancel | vbExclamation, QStringLiteral("Warning"), owner);
    if (answer == vbYes)
        apply();
    else if (answer == vbNo)
        close();
}
