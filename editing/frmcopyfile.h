#pragma once
// The Copy/Move File dialog: copies or moves the file of the item picked in
// the main window into another folder; a move stores the file's new path.
#include "core/singledialog.h"

#include <QDialog>

class AppError;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The part of Path after its last "/", or the whole of Path when it holds
// none; a path ending in "/" gives the empty text.
QString GetFileNameFromPath(const QString &Path);

class frmCopyFile : public QDialog, public SingleDialog<frmCopyFile>
{
    Q_OBJECT

public:
    // Makes the main window's Copy and Move commands open it.
    static void registerCommand();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend SingleDialog;
    explicit frmCopyFile(QWidget *parent = nullptr);
    void Form_Load();
    void cmdDestFolder_Click();
    void cmdCopy_Click();
    void cmdMove_Click();
    void cmdClose_Click();
    // The target of a copy or move; false (after the message) when no
    // destination is given.
    bool destinationTarget(QString *target);
    // Stores the moved file's path in the document's row, or in the related
    // document's.
    void storeMovedPath(bool document, const QString &path);
    void reportStranded(const QString &source, const QString &target, const QString &replaced, const AppError &error);

    QPushButton *cmdDestFolder;
    QPushButton *cmdCopy;
    QPushButton *cmdMove;
    QPushButton *cmdClose;
    QLineEdit *txtDestination;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *txtPathNow;
    QPlainTextEdit *txtDocument;
    QLabel *txtFileSize;
    QLabel *txtFileDate;
};
