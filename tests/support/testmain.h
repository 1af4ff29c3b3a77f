#pragma once
// Registration of QtTest classes into the folder's one test program.
// Each test file ends with PM_TEST(ClassName); CTest runs the program once per
// file, naming the file's class as the first argument.
#include <QObject>
#include <functional>

namespace testing {
using TestFactory = std::function<QObject *()>;
bool registerTest(const char *name, TestFactory factory);
}

#define PM_TEST(Class) \
    static const bool pm_registered_##Class = ::testing::registerTest(PM_TEST_NAME, [] { return new Class; });
