// GUtility's members for windows and controls, colours, random numbers,
// waiting and sounds.
#include "gutility.h"

#include "core/mbytes.h"
#include "core/merrors.h"
#include "platform/controls.h"
#include "platform/launcher.h"
#include "platform/runtime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

// The old sound flags used here.
constexpr qint32 kSoundAsync = 0x1;
constexpr qint32 kSoundMemory = 0x4;
// A synchronous sound is given this long to finish.
constexpr int kSoundTimeoutMs = 10 * 60 * 1000;

// Milliseconds since the first use, wrapping at 2^32 as the old tick
// counter did; tests may move its start.
QElapsedTimer &tickClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}
quint32 gTickBase = 0;

quint32 tickCount() { return gTickBase + quint32(tickClock().elapsed()); }

// The index of a control-array member ("Option(2)" is 2), else its position.
qint16 arrayIndex(const QObject *control, qsizetype position)
{
    static const QRegularExpression indexed(QStringLiteral("\\((\\d+)\\)$"));
    const auto match = indexed.match(control->objectName());
    return match.hasMatch() ? qint16(match.captured(1).toInt()) : qint16(position);
}

qint32 colorRef(const QColor &color)
{
    return qint32(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// The old system colours by number, resolved through the application palette;
// false for a number that names none.
bool systemColor(int index, QColor &color)
{
    using P = QPalette;
    struct Entry {
        P::ColorGroup group;
        P::ColorRole role;
    };
    static const Entry entries[] = {
        {P::Active, P::Button},           // 0 scroll bar
        {P::Active, P::Window},           // 1 desktop
        {P::Active, P::Highlight},        // 2 active caption
        {P::Inactive, P::Highlight},      // 3 inactive caption
        {P::Active, P::Window},           // 4 menu
        {P::Active, P::Base},             // 5 window
        {P::Active, P::Shadow},           // 6 window frame
        {P::Active, P::WindowText},       // 7 menu text
        {P::Active, P::Text},             // 8 window text
        {P::Active, P::HighlightedText},  // 9 caption text
        {P::Active, P::Window},           // 10 active border
        {P::Inactive, P::Window},         // 11 inactive border
        {P::Active, P::Mid},              // 12 application workspace
        {P::Active, P::Highlight},        // 13 highlight
        {P::Active, P::HighlightedText},  // 14 highlight text
        {P::Active, P::Button},           // 15 button face
        {P::Active, P::Dark},             // 16 button shadow
        {P::Disabled, P::Text},           // 17 grey text
        {P::Active, P::ButtonText},       // 18 button text
        {P::Inactive, P::HighlightedText},// 19 inactive caption text
        {P::Active, P::Light},            // 20 button highlight
        {P::Active, P::Shadow},           // 21 3-D dark shadow
        {P::Active, P::Midlight},         // 22 3-D light
        {P::Active, P::ToolTipText},      // 23 tooltip text
        {P::Active, P::ToolTipBase},      // 24 tooltip background
        {P::Active, P::NoRole},           // 25 (none)
        {P::Active, P::Link},             // 26 hot-tracked item
        {P::Active, P::Highlight},        // 27 active caption gradient
        {P::Inactive, P::Highlight},      // 28 inactive caption gradient
        {P::Active, P::Highlight},        // 29 menu highlight
        {P::Active, P::Window},           // 30 menu bar
    };
    if (index < 0 || index >= int(std::size(entries)) || entries[index].role == P::NoRole)
        return false;
    color = QGuiApplication::palette().color(entries[index].group, entries[index].role);
    return true;
}

QWidget *asWidgetOr438(QObject *control)
{
    auto *widget = qobject_cast<QWidget *>(control);
    if (!widget)
        throw AppError::runtime(RuntimeErr::PropertyNotFound);
    return widget;
}

QString soundPlayer()
{
    for (const char *name : {"pw-play", "paplay", "aplay"}) {
        const QString path = Launcher::findProgram(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

}

void GUtility::HourGlass(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget) {
        if (!m_pointerSaved) {
            m_savedWasDefault = !widget->testAttribute(Qt::WA_SetCursor);
            m_savedPointer = widget->cursor();
            widget->setCursor(Qt::WaitCursor);
        } else if (m_savedWasDefault) {
            widget->unsetCursor();
        } else {
            widget->setCursor(m_savedPointer);
        }
    }
    m_pointerSaved = !m_pointerSaved;
    if (!widget)
        ErrRaise(13001);
}

qint16 GUtility::GetOption(const QList<QObject *> &buttons) const
{
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        auto *button = qobject_cast<QAbstractButton *>(buttons[i]);
        if (!button || !button->isCheckable())
            ErrRaise(13003);
        if (button->isChecked())
            return arrayIndex(button, i);
    }
    ErrRaise(13002);
}

qint32 GUtility::TranslateColor(qint32 color, qint32 /*palette*/) const
{
    const quint32 value = quint32(color);
    switch (value >> 24) {
    case 0x00: return color;
    case 0x02: return qint32(value & 0x00FFFFFF);
    case 0x80: {
        QColor resolved;
        if (systemColor(int(value & 0xFFFFFF), resolved))
            return colorRef(resolved);
        return -1;
    }
    default: return -1;  // palette entries: there are no palettes here
    }
}

qint32 GUtility::GetRandom(qint32 low, qint32 high) const
{
    qint32 span = 0;
    if (__builtin_sub_overflow(high, low, &span) || __builtin_add_overflow(span, 1, &span))
        throw AppError::runtime(RuntimeErr::Overflow);
    return qint32(std::floor(Runtime::Rnd() * span + low));
}

void GUtility::DoWaitEvents(qint32 milliseconds) const
{
    // The time waited so far, an unsigned difference of two readings: right
    // across the counter's wrap, and no end time to overflow.
    const quint32 wait = quint32(qMax(milliseconds, 0));
    const quint32 start = tickCount();
    for (;;) {
        QCoreApplication::processEvents();
        const quint32 waited = tickCount() - start;
        if (waited >= wait)
            return;
        // Rest a little between rounds rather than spin.
        QThread::msleep(qMin<quint32>(wait - waited, 5));
    }
}

void GUtility::setTickCountForTests(quint32 ticks) { gTickBase = ticks - quint32(tickClock().elapsed()); }

bool GUtility::PlayWave(const QByteArray &sound, qint32 flags) const
{
    if (sound.isEmpty())
        throw AppError::runtime(RuntimeErr::SubscriptOutOfRange);
    const QString player = soundPlayer();
    if (player.isEmpty())
        return false;

    QString file;
    // The last sound's file stays until the next one: a player started in the
    // background may still be reading it.
    static std::unique_ptr<QTemporaryFile> lastSound;
    if (flags & kSoundMemory) {
        auto written = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/parchmoria-XXXXXX.wav"));
        if (!written->open() || written->write(sound) != sound.size() || !written->flush())
            return false;
        file = written->fileName();
        lastSound = std::move(written);
    } else {
        // Without the memory flag the bytes name a sound file.
        file = MBytes::BytesToStr(sound);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return false;
    }
    if (flags & kSoundAsync)
        return Launcher::startDetached(player, {file});
    const Launcher::RunResult result = Launcher::run(player, {file}, kSoundTimeoutMs);
    return result.finished && result.exitCode == 0;
}

float GUtility::xRight(QObject *control) const
{
    const QWidget *widget = asWidgetOr438(control);
    return float(Twips::left(widget) + Twips::width(widget));
}

float GUtility::yBottom(QObject *control) const
{
    const QWidget *widget = asWidgetOr438(control);
    return float(Twips::top(widget) + Twips::height(widget));
}
