/*
 * Answers the save and open pickers from a timer, since a picker call returns only after its
 * dialog has closed. whenDialogUp must therefore be called before the picker: it waits for the
 * dialog, lets the test look at it, types a name and presses the accept button. The returned path
 * is then compared with one in a temporary folder.
 */
#include "support/testmain.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Tries the Open button first and falls back to Save, so one helper serves both pickers.
QPushButton *acceptButton(QFileDialog *dialog)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    QPushButton *accept = box->button(QDialogButtonBox::Open);
    return accept ? accept : box->button(QDialogButtonBox::Save);
}

// Runs check on the file dialog once it is up, then accepts it with name.
void whenDialogUp(const std::function<void(QFileDialog *)> &check, const QString &name)
{
    // Captured by value, because the timer fires after this function has returned.
    QTimer::singleShot(20, [check, name] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Tries again every 20 ms until the active modal window is a file dialog.
            whenDialogUp(check, name);
            return;
        }
        check(dialog);
        // The line edit is found by the name it has in Qt's own file dialog; a native dialog has
        // no such child.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), name);
        QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
    });
}

// Strips the shortcut mark, so "&Save" compares as "Save".
QString acceptText(QFileDialog *dialog) { return acceptButton(dialog)->text().remove(QLatin1Char('&')); }
}

// The file pickers as the user sees them: the save picker's button reads
// Save, the open picker's Open; both return the name typed, the save picker
// with its default extension.
class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void saveAndOpenPickers()
    {
        QTemporaryDir folder;
        Dialogs::FileRequest request;
        request.title = QStringLiteral("Export");
        request.filters = {QStringLiteral("PDF files (*.pdf)")};
        request.initialFolder = folder.path();
        request.defaultExtension = QStringLiteral("pdf");

        QString mode;
        QString button;
        const auto look = [&](QFileDialog *dialog) {
            mode = dialog->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save") : QStringLiteral("open");
            button = acceptText(dialog);
        };
        whenDialogUp(look, QStringLiteral("report"));
        QCOMPARE(Dialogs::pickSaveFile(request), folder.filePath(QStringLiteral("report.pdf")));
        QCOMPARE(mode, QStringLiteral("save"));
        QCOMPARE(button, QStringLiteral("Save"));

        whenDialogUp(look, QStringLiteral("letter.pdf"));
        QCOMPARE(Dialogs::pickOpenFile(request), folder.filePath(QStringLiteral("letter.pdf")));
        QCOMPARE(mode, QStringLiteral("open"));
        QCOMPARE(button, QStringLiteral("Open"));
    }
};

PM_TEST(DialogsTest)
#include "test_dialogs.moc"
