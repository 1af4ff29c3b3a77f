#pragma once
// The one way the program starts other programs: always with an argument
// list, never through a shell. Tests replace the launcher to record what
// would be started (Launcher::Recorder).
#include <QList>
#include <QString>
#include <QStringList>

namespace Launcher {
struct Started {
    QString program;
    QStringList arguments;
};

struct RunResult {
    bool started = false;   // the program could be started at all
    bool finished = false;  // it ended within the time bound
    int exitCode = -1;
    QString output;         // standard output and error, as text
};

// Starts a program and does not wait (the desktop's opener, a viewer).
bool startDetached(const QString &program, const QStringList &arguments);
// Runs a program to its end, at most timeoutMs; a program still running then
// is killed, with every process it started, and reported as not finished.
RunResult run(const QString &program, const QStringList &arguments, int timeoutMs,
              const QString &workingDirectory = QString());
// The full path of a program found on PATH, or the empty text.
QString findProgram(const QString &name);

// Tests: while a recorder lives, startDetached() starts nothing, records the
// call and reports the recorder's answer; run() is not affected.
class Recorder
{
public:
    explicit Recorder(bool startSucceeds = true);
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    const QList<Started> &started() const { return m_started; }
    void setStartSucceeds(bool succeeds) { m_succeeds = succeeds; }

private:
    friend bool startDetached(const QString &, const QStringList &);
    QList<Started> m_started;
    bool m_succeeds;
    Recorder *m_previous;
};
}
