/*
 * Builds the program's error objects and the standard texts and source name that go into them.
 * AppError::runtime() joins the two helpers: the text is looked up by number, and the executable's
 * name stands in for an empty source.
 */
#include "apperror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

// what() has to return a pointer that outlives the call, so the text is converted once here. It is
// read from m_description because the parameter has been moved from, which relies on m_description
// being declared before m_what.
AppError::AppError(qint32 number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
      m_what(m_description.toStdString())
{
}

AppError AppError::runtime(qint32 number, const QString &source)
{
    // runtime(13) gives the text "Type mismatch" with the executable's name as source.
    return AppError(number, source.isEmpty() ? executableName() : source, runtimeErrorText(number));
}

QString runtimeErrorText(qint32 number)
{
    static const QHash<qint32, QString> texts = {
        {3, QStringLiteral("Return without GoSub")},
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {55, QStringLiteral("File already open")},
        {57, QStringLiteral("Device I/O error")},
        {58, QStringLiteral("File already exists")},
        {61, QStringLiteral("Disk full")},
        {62, QStringLiteral("Input past end of file")},
        {68, QStringLiteral("Device unavailable")},
        {70, QStringLiteral("Permission denied")},
        {75, QStringLiteral("Path/File access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {94, QStringLiteral("Invalid use of Null")},
        {380, QStringLiteral("Invalid property value")},
        {424, QStringLiteral("Object required")},
        {438, QStringLiteral("Object doesn't support this property or method")},
        {440, QStringLiteral("Automation error")},
        {481, QStringLiteral("Invalid picture")},
    };
    return texts.value(number);
}

QString executableName()
{
    const QString path = QCoreApplication::applicationFilePath();
    // The path is empty before the application object exists, hence the fixed name. Only the last
    // extension is cut: "a.b.exe" gives "a.b".
    const QString name = path.isEmpty() ? QStringLiteral("parchmoria") : QFileInfo(path).completeBaseName();
    return name;
}
