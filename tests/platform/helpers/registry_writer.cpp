// Writes values "<prefix>1" .. "<prefix><count>" (each holding its number)
// into the current user's options key, one write per value, so that tests
// can race it against writes of their own. Exit code 0 when every write
// succeeded.
#include "platform/registry.h"

#include <QCoreApplication>
#include <QString>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const QString keyPath = args.at(1);
    const QString prefix = args.at(2);
    const int count = args.at(3).toInt();
    int failures = 0;
    for (int i = 1; i <= count; ++i) {
        HKEY key = 0;
        if (Registry::createKey(HKEY_CURRENT_USER, keyPath, Registry::KeyAllAccess, &key) != Registry::Success
            || Registry::setValue(key, prefix + QString::number(i), QString::number(i)) != Registry::Success)
            ++failures;
        Registry::closeKey(key);
    }
    return failures == 0 ? 0 : 1;
}
