#pragma once
// Escape on a dialog with changes: without changes it closes; with changes it
// asks, under "Warning", whether to apply them now: Yes applies, No closes,
// Cancel stays.
#include <QString>
#include <functional>

class QWidget;

void EscapeWithChanges(bool changed, const QString &question, QWidget *owner, const std::function<void()> &apply,
                       const std::function<void()> &close);
