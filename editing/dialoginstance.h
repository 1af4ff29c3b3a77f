#pragma once
// The one instance of a dialog that is loaded afresh after each closing:
// created and loaded on first use, gone when it closes (the dialog deletes
// itself on close).
#include "core/guard.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

// The loaded instance in slot, made by create and loaded by load when there
// is none; a failed loading raises and leaves no instance.
template <class Dialog>
Dialog *loadedInstance(QPointer<Dialog> &slot, const std::function<Dialog *()> &create,
                       const std::function<void(Dialog *)> &load)
{
    if (!slot) {
        std::unique_ptr<Dialog> dialog(create());
        load(dialog.get());
        slot = dialog.release();
    }
    return slot;
}

// Shows the loaded instance modally over owner; a failed loading is
// reported (by onError, else its description) and shows nothing.
inline void execLoaded(const std::function<QDialog *()> &instance, QWidget *owner,
                       const std::function<void(const AppError &)> &onError = {})
{
    QDialog *dialog = nullptr;
    const auto load = [&] { dialog = instance(); };
    if (!(onError ? guarded(load, onError) : guarded(load)))
        return;
    if (owner && dialog->parentWidget() != owner)
        dialog->setParent(owner, dialog->windowFlags());
    dialog->exec();
}
