#include "launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace Launcher {
namespace {
Recorder *&activeRecorder()
{
    static Recorder *recorder = nullptr;
    return recorder;
}
}

Recorder::Recorder(bool startSucceeds) : m_succeeds(startSucceeds), m_previous(activeRecorder())
{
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
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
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
