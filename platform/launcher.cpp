/*
 * Starts outside programs, either detached or with a bounded wait that collects their output. A
 * live Recorder takes over detached starts through one shared pointer.
 */
#include "launcher.h"

#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

namespace Launcher {
namespace {
Recorder *&activeRecorder()
{
    static Recorder *recorder = nullptr;
    return recorder;
}

// Ends the program and every process it started (LibreOffice's wrapper
// starts the real office as its child): they share the program's own group.
void killTree(QProcess &process)
{
    const pid_t pid = pid_t(process.processId());
    // Only a process that leads its own group is killed as a group. If the child has not reached
    // setpgid() yet, -pid would name no group of its own, and the plain kill() below still ends
    // it.
    if (pid > 0 && ::getpgid(pid) == pid)
        ::kill(-pid, SIGKILL);
    process.kill();
}
}

Recorder::Recorder(bool startSucceeds) : m_succeeds(startSucceeds), m_previous(activeRecorder())
{
    // The previous recorder comes back in the destructor, so recorders may nest but must be
    // destroyed in the reverse order of their creation.
    activeRecorder() = this;
}

Recorder::~Recorder() { activeRecorder() = m_previous; }

bool startDetached(const QString &program, const QStringList &arguments)
{
    if (Recorder *recorder = activeRecorder()) {
        recorder->m_started.append({program, arguments});
        return recorder->m_succeeds;
    }
    return QProcess::startDetached(program, arguments);
}

RunResult run(const QString &program, const QStringList &arguments, int timeoutMs, const QString &workingDirectory)
{
    RunResult result;
    QProcess process;
    // With the channels merged, readAll() returns error text together with normal output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // A group of its own, so that a time-out can end all it started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        killTree(process);
        // Waits for the killed program to be gone, so that what it wrote before is still read. The
        // result keeps finished false and exitCode -1.
        process.waitForFinished(2000);
        result.output = QString::fromLocal8Bit(process.readAll());
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

QString findProgram(const QString &name) { return QStandardPaths::findExecutable(name); }
}
