#pragma once
// The one process-wide instance of a dialog: made and loaded (Form_Load) on
// first use, shown modally over the window that asks for it, and made again
// after it has gone.
//
//   class frmCorr : public QDialog, public SingleDialog<frmCorr>
//   {
//       friend SingleDialog;  // makes it through its constructor, loads it
//       explicit frmCorr(QWidget *parent = nullptr);
//       void Form_Load();
//   };
//   frmCorr::showModal(owner);
//
// How a dialog goes when it is closed is its own: one that deletes itself on
// closing uses SingleDialog<X>; one with an unload() of its own (which calls
// releaseInstance(this)) uses SingleDialog<X, DialogEnd::Unload>, and an
// ended modal showing unloads it too.
#include "core/guard.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"

#include <QPointer>
#include <QWidget>
#include <functional>

enum class DialogEnd {
    DeleteOnClose,  // the dialog deletes itself when closed
    Unload,         // the dialog's unload() ends it; run after a modal showing
};

template <class Dialog, DialogEnd End = DialogEnd::DeleteOnClose>
class SingleDialog
{
public:
    // The loaded dialog, made and loaded on first use. A loading that raises
    // deletes the dialog again and passes the error on.
    static Dialog *instance()
    {
        QPointer<Dialog> &dialog = loadedDialog();
        if (!dialog) {
            auto *made = new Dialog(nullptr);
            // Known as the loaded dialog while it loads: a loading that yields
            // to pending events may reach for it.
            dialog = made;
            try {
                made->Form_Load();
            } catch (...) {
                delete made;
                throw;
            }
        }
        return dialog;
    }

    static bool exists() { return !loadedDialog().isNull(); }

    // Loads the dialog when needed and shows it modally over owner; a failed
    // loading is reported (its description in a message box) and shows
    // nothing.
    static void showModal(QWidget *owner = nullptr) { showModalWith(owner, {}); }

protected:
    // The same with a step on the loaded dialog before it shows, and a report
    // of one's own for a failed loading.
    static void showModalWith(QWidget *owner, const std::function<void(Dialog &)> &prepare,
                              const std::function<void(const AppError &)> &onLoadFailure = reportDescription)
    {
        Dialog *dialog = nullptr;
        if (!guarded([&] { dialog = instance(); }, onLoadFailure))
            return;
        if (prepare)
            prepare(*dialog);
        if (owner && dialog->parentWidget() != owner)
            dialog->setParent(owner, dialog->windowFlags());
        const QPointer<Dialog> alive(dialog);
        dialog->exec();
        if constexpr (End == DialogEnd::Unload) {
            // Not unloaded yet (hidden some other way): unload it now.
            if (alive && loadedDialog() == alive)
                alive->unload();
        }
    }

    // An unloading dialog is no longer the loaded one, even before it is
    // deleted: the next instance() makes a new one.
    static void releaseInstance(const Dialog *dialog)
    {
        if (loadedDialog().data() == dialog)
            loadedDialog() = nullptr;
    }

private:
    static QPointer<Dialog> &loadedDialog()
    {
        static QPointer<Dialog> dialog;
        return dialog;
    }
    static void reportDescription(const AppError &error) { MsgBox(error.description()); }
};
