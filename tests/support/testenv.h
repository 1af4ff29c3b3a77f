#pragma once
// A private world for a test: its own registry folder, Windows directory,
// data folder and config folder in a temporary directory, set through the
// environment the program reads. The previous environment comes back when
// the object goes.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace testing {
class TestEnv
{
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private:
    void set(const char *name, const QString &value);
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
    QList<QByteArray> m_unset;
};
}
