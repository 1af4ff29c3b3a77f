#include "support/faults.h"
#include "support/files.h"
#include "support/providers.h"
#include "support/testmain.h"

#include "core/selection.h"
#include "editing/frmcopyfile.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The Copy/Move File dialog meeting faults of the file system as a user
// would: a document whose path names a pipe, and a disk that fills up.
class CopyFaultsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_files;

    QString folder(const QString &name) const
    {
        const QString path = m_files->filePath(name);
        QDir().mkpath(path);
        return path;
    }
    static QStringList entries(const QString &path)
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Opens the dialog on the document row and presses the button with the
    // folder "to" as destination; returns the one message shown.
    QString press(const char *button, const QString &file, qint32 document)
    {
        gsActiveList = QStringLiteral("ListDokSarasas");
        gsDocFilePath = file;
        gsDocDescription = QStringLiteral("Minutes");
        glDocumentID = document;
        frmCopyFile *dialog = frmCopyFile::instance();
        dialog->show();
        dialog->findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(folder(QStringLiteral("to")));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        const auto shown = MessageBoxScript::takeShown();
        return shown.size() == 1 ? shown.first().text : QStringLiteral("<%1 messages>").arg(shown.size());
    }

private slots:
    void init()
    {
        m_files = std::make_unique<QTemporaryDir>();
        resetSelectionState();
        MessageBoxScript::begin();
    }
    void cleanup()
    {
        MessageBoxScript::end();
        if (frmCopyFile::exists())
            delete frmCopyFile::instance();
    }

    // Copy and Move of a pipe are refused at once (opening it would hang
    // the program); the row still names it and nothing reaches "to".
    void pipeIsRefused_data() { testing::addProviderRows(); }
    void pipeIsRefused()
    {
        PM_TEST_REGISTER(reg);
        const QString pipe = folder(QStringLiteral("from")) + QStringLiteral("/minutes.doc");
        QVERIFY(testing::makeFifo(pipe));
        const qint32 document = reg.addDocument({{"DokAntraste", "Minutes"}, {"RastoKel", pipe}});
        const QString refusal = QStringLiteral("It is a named pipe, a device or a socket, not a regular file.");
        QCOMPARE(press("cmdCopy", pipe, document), QStringLiteral("Cannot copy minutes.doc: ") + refusal);
        QCOMPARE(press("cmdMove", pipe, document), QStringLiteral("Cannot move minutes.doc: ") + refusal);
        QVERIFY(entries(folder(QStringLiteral("to"))).isEmpty());
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT RastoKel FROM tbl_Documents")).toString(), pipe);
        QCOMPARE(gsDocFilePath, pipe);
    }

    // A copy that does not fit (the file-size limit stands in for a full
    // disk) is reported, and leaves no part of the file behind.
    void copyThatDoesNotFitIsReported()
    {
        const QString file = folder(QStringLiteral("from")) + QStringLiteral("/scan.pdf");
        QVERIFY(testing::writeFile(file, QByteArray(256 * 1024, 'x')));
        QString message;
        {
            testing::FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.isActive());
            message = press("cmdCopy", file, 7);
        }
        QCOMPARE(message,
                 QStringLiteral("Cannot copy scan.pdf: The file size exceeds the limit allowed and cannot be saved."));
        QVERIFY(entries(folder(QStringLiteral("to"))).isEmpty());
        QCOMPARE(QFileInfo(file).size(), 256 * 1024);
    }
};

PM_TEST(CopyFaultsTest)
#include "test_copyfaults.moc"
