#include "testmain.h"
#include "testenv.h"

#include <QApplication>
#include <QTest>
#include <map>
#include <memory>
#include <string>

namespace testing {
static std::map<std::string, TestFactory> &registry()
{
    static std::map<std::string, TestFactory> tests;
    return tests;
}

bool registerTest(const char *name, TestFactory factory)
{
    registry()[name] = std::move(factory);
    return true;
}
}

// Usage: tests_<folder> [test_<name>] [QtTest options]. Without a name, every
// class of the program runs.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test may touch the user's own options, INI file or register.
    testing::TestEnv processEnv;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("parchmoria"));

    QStringList args = app.arguments();
    std::string only;
    if (args.size() > 1 && testing::registry().count(args.at(1).toStdString())) {
        only = args.at(1).toStdString();
        args.removeAt(1);
    }
    int failures = 0;
    for (auto &[name, factory] : testing::registry()) {
        if (!only.empty() && name != only)
            continue;
        std::unique_ptr<QObject> test(factory());
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
