/*
 * Keeps the program's options as text under one registry key of the current user and reads single
 * values from the INI file. SetRegValue and GetRegValue first ask optionsKeyState whether the key
 * can be used, and only then hand over to RegWriteString or RegReadString, which open and close
 * the key themselves and turn a raised AppError into a message box. EnsureFirstRunOptions has to
 * run first for a new user: until the key exists, option writes are dropped and option reads end
 * in a message.
 */
#include "options.h"

#include "core/selection.h"
#include "platform/appfolders.h"
#include "platform/apperror.h"
#include "platform/characters.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/runtime.h"

namespace {
// Returned as ordinary text, so a caller cannot tell a missing option from one that stores these
// same words.
const QString kNotFound = QStringLiteral("Not Found");

QString optionPath(const QString &name)
{
    return QLatin1String(kOptionsKey) + QLatin1Char('\\') + name;
}

enum class KeyState {
    Present,
    Missing,
    // The hive file is damaged or unreadable: the registry has said so once,
    // and the options say nothing more while it stays so.
    Unusable,
};

// Whether the options key is there (opened for query and closed at once).
KeyState optionsKeyState(long *code = nullptr)
{
    HKEY key = 0;
    const long rc = Registry::openKey(HKEY_CURRENT_USER, QLatin1String(kOptionsKey), Registry::KeyQueryValue, &key);
    if (code)
        *code = rc;
    if (rc == Registry::Success) {
        Registry::closeKey(key);
        return KeyState::Present;
    }
    // Every other failure code counts as Missing, not just an absent key. Code that must be sure
    // of absence compares the code itself, as OptionsKeyMissing does.
    if (rc == Registry::BadDb || rc == Registry::AccessDenied)
        return KeyState::Unusable;
    return KeyState::Missing;
}

// The shared failure message of the two low-level routines.
void showRegistryFailure(const AppError &error)
{
    MsgBox(QStringLiteral("ERROR #") + Runtime::Str(qint64(error.number())) + QStringLiteral(" : ") + QLatin1Char('0')
               + QLatin1Char('\r') + QStringLiteral("Please exit and try again."),
           vbOKOnly);
}
}

void SetRegValue(const QString &name, const QVariant &value)
{
    // RegWriteString would create the key. Without this check a single early write would make it,
    // and EnsureFirstRunOptions would then find the key present and store none of its first
    // values.
    if (optionsKeyState() != KeyState::Present)
        return;
    if (!RegWriteString(HKEY_CURRENT_USER, QLatin1String(kOptionsKey), name, Runtime::CStr(value)))
        MsgBox(QStringLiteral("Unable to set Registry Value ") + optionPath(name), vbOKOnly);
}

QVariant GetRegValue(const QString &name)
{
    const KeyState state = optionsKeyState();
    if (state == KeyState::Unusable)
        return QVariant();
    if (state == KeyState::Missing) {
        MsgBox(QStringLiteral("Unable to get Registry Value ") + optionPath(name), vbOKOnly);
        return QVariant();
    }
    return RegReadString(HKEY_CURRENT_USER, QLatin1String(kOptionsKey), name, kNotFound);
}

bool RegWriteString(HKEY hive, const QString &keyPath, const QString &valueName, const QString &value)
{
    try {
        HKEY key = 0;
        Registry::createKey(hive, keyPath, Registry::KeyAllAccess, &key);
        // The result is held until the key is closed, so a refused write gives back its handle
        // too.
        const long result = Registry::setValue(key, valueName, value);
        Registry::closeKey(key);
        return result == Registry::Success;
    } catch (const AppError &error) {
        showRegistryFailure(error);
        return false;
    }
}

QVariant RegReadString(HKEY hive, const QString &keyPath, const QString &valueName, const QString &defaultValue)
{
    try {
        // The buffer holds 255 characters; the registry counts UTF-16 units,
        // two for a character outside the Basic Multilingual Plane.
        constexpr qsizetype kBufferCharacters = 255;
        // Goes in as the room, 510 units for 255 characters of up to two units each, and comes
        // back as the stored length with its NUL.
        quint32 size = 2 * kBufferCharacters;
        QString buffer;
        HKEY key = 0;
        Registry::openKey(hive, keyPath, Registry::KeyQueryValue, &key);
        const long result = Registry::queryValue(key, valueName, nullptr, &buffer, &size);
        Registry::closeKey(key);
        if (result != Registry::Success)
            return defaultValue;
        // A value stored without even its NUL cannot be cut.
        if (size == 0)
            throw AppError::runtime(RuntimeErr::InvalidArgument);
        // "abc" comes back with size 4, and left(3) drops the NUL. Size 0 has to be gone by here:
        // the type is unsigned, so 0 - 1 would wrap round to 4294967295.
        const QString text = buffer.left(size - 1);
        // A text that needs more than the buffer with its NUL cannot be read.
        if (Characters::count(text) + 1 > kBufferCharacters)
            return defaultValue;
        return text;
    } catch (const AppError &error) {
        showRegistryFailure(error);
        return QString();
    }
}

QString OptionsFileFault()
{
    long code = 0;
    if (optionsKeyState(&code) != KeyState::Unusable)
        return QString();
    const QString file = Registry::hiveFilePath(HKEY_CURRENT_USER);
    // Unusable comes from two codes only, so whatever is not BadDb is AccessDenied. A third code
    // added to optionsKeyState would get the second wording here.
    return code == Registry::BadDb ? QStringLiteral("The options file %1 is damaged").arg(file)
                                   : QStringLiteral("The options file %1 cannot be read").arg(file);
}

QString IniFilePath()
{
    return Profile::windowsDirectory() + QLatin1Char('/') + QLatin1String(kIniFileName);
}

QString GetIniValue(const QString &key)
{
    gsIniPath = IniFilePath();
    QString value;
    Profile::getString(QLatin1String(kIniSection), key, AppFolders::homeRoot(), &value, 255, gsIniPath);
    return value;
}

QString DefaultRegisterPath() { return AppFolders::dataFolder() + QStringLiteral("Parchdata.sqlite"); }

bool OptionsKeyMissing()
{
    long code = 0;
    optionsKeyState(&code);
    return code == Registry::FileNotFound;
}

bool EnsureFirstRunOptions()
{
    // The date is fixed as text on the day of the first run: 5 March 2024 is stored as "2024 03
    // 05".
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("Provider"), QStringLiteral("SQLite")},
        {QStringLiteral("DbLocation"), DefaultRegisterPath()},
        {QStringLiteral("Filter"), QStringLiteral("0")},
        {QStringLiteral("Network"), QStringLiteral("0")},
        {QStringLiteral("AutoRegIndex"), QStringLiteral("1")},
        {QStringLiteral("UseMnemonic"), QStringLiteral("1")},
        {QStringLiteral("IndexStyle"), QStringLiteral("1")},
        {QStringLiteral("Separator1"), QStringLiteral("-")},
        {QStringLiteral("Separator2"), QStringLiteral("/")},
        {QStringLiteral("FileName"), QStringLiteral("0")},
        {QStringLiteral("Date"), Clock::today().toString(QStringLiteral("yyyy MM dd"))},
        {QStringLiteral("TodayNumber"), QStringLiteral("1")},
        {QStringLiteral("FileNumber"), QStringLiteral(" 1")},
    };
    // Only a readable hive without the key gets one: a damaged file stays as it is.
    if (!OptionsKeyMissing())
        return false;
    // A failed creation gives false, just as an existing key does, so false alone does not prove
    // that the options are there.
    return Registry::createKeyWithValues(HKEY_CURRENT_USER, QLatin1String(kOptionsKey), values) == Registry::Success;
}
