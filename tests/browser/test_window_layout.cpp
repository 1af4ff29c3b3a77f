// Every window of the program, opened as a user opens it, at its starting
// size under the default font and under a font half as large again, shows
// every control at no less than its minimum size and every caption, button,
// tab and label text whole. The windows are found through the registered
// window commands, so a window added later is checked without a change here.
#include "actionsfixture.h"
#include "support/providers.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "browser/appcommands.h"
#include "browser/form2.h"
#include "core/options.h"
#include "core/selection.h"
#include "core/windowcommands.h"
#include "platform/controls.h"
#include "platform/datepicker.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/spooler.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "reports/dataenvironment.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace testing;

namespace {
// A caption as shown: "&&" is "&", a single "&" marks the mnemonic.
QString shownText(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

QString nameOf(const QWidget *widget)
{
    return QStringLiteral("%1 (%2)").arg(widget->objectName().isEmpty() ? QStringLiteral("unnamed") : widget->objectName(),
                                         QLatin1String(widget->metaObject()->className()));
}

// Inside a list, a grid, a scrolled area or a menu: laid out by its view.
bool insideAView(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up) || qobject_cast<const QScrollArea *>(up)
            || qobject_cast<const QMenu *>(up))
            return true;
    }
    return false;
}

// Qt's own parts of a control (scroll bars, the line edit in a combo box...).
bool partOfAControl(const QWidget *widget, const QWidget *window)
{
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox *>(up) || qobject_cast<const QAbstractSpinBox *>(up)
            || qobject_cast<const QTabBar *>(up))
            return true;
        if (qobject_cast<const QTabWidget *>(up) && widget->parentWidget() == up)
            return true;  // the tab bar itself, checked through the tab widget
    }
    return false;
}

// Where a control's text is shown, for the kinds whose text is a caption.
QRect textRoom(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        room.adjust(margin / 2, 0, -margin / 2, 0);
        if (!button->icon().isNull())
            room.adjust(button->iconSize().width() + 4, 0, 0, 0);
        return room;
    }
    if (const auto *check = qobject_cast<const QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    }
    if (const auto *radio = qobject_cast<const QRadioButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        const int indent = label->indent() < 0 ? (label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0)
                                               : label->indent();
        return label->contentsRect().adjusted(label->margin() + indent, label->margin(), -label->margin(), -label->margin());
    }
    return {};
}

// The problems of one window as it is shown now: controls below their
// minimum, texts cut, controls cut off by the window or their container.
QStringList problemsOf(QWidget *window)
{
    QStringList problems;
    const auto problem = [&](const QWidget *widget, const QString &what) { problems << nameOf(widget) + QStringLiteral(": ") + what; };
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible() || widget->isWindow() || insideAView(widget, window) || partOfAControl(widget, window))
            continue;
        // The status panels hold data (a register's path), cut as a cell is.
        if (qobject_cast<StatusPanel *>(widget))
            continue;
        // Lists, grids and multi-line boxes: room for a line of text at least
        // (their minimum size hint is the scroll bars', whatever the text).
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget)) {
            if (area->viewport()->height() < area->fontMetrics().height())
                problem(widget, QStringLiteral("%1 px high inside, less than a line").arg(area->viewport()->height()));
        } else {
            // A push button's width is checked by its text below: its hint's
            // width is the style's usual button, not what the caption needs.
            const QSize minimum = widget->minimumSizeHint();
            const int neededWidth = qobject_cast<QPushButton *>(widget) ? 0 : minimum.width();
            if (minimum.isValid() && (widget->width() < neededWidth || widget->height() < minimum.height()))
                problem(widget, QStringLiteral("%1x%2, below its minimum %3x%4")
                                    .arg(widget->width()).arg(widget->height()).arg(minimum.width()).arg(minimum.height()));
        }

        // Not cut off by the window or by the controls it lies in.
        QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
            if (up == window)
                break;
        }
        if (shown.size() != widget->size() && widget->width() > 0)
            problem(widget, QStringLiteral("shown %1x%2 of %3x%4").arg(shown.width()).arg(shown.height()).arg(widget->width()).arg(widget->height()));

        QString text;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !qobject_cast<const QToolButton *>(widget))
            text = shownText(button->text());
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->pixmap().isNull()) {
            if (Qt::mightBeRichText(label->text()) || label->textFormat() == Qt::RichText) {
                QTextDocument document;
                document.setHtml(label->text());
                text = document.toPlainText();
            } else {
                text = label->text();
            }
            if (label->wordWrap()) {
                if (label->height() < label->heightForWidth(label->width()))
                    problem(widget, QStringLiteral("wrapped text \"%1\" needs %2 px high, has %3")
                                        .arg(text).arg(label->heightForWidth(label->width())).arg(label->height()));
                text.clear();
            }
        }
        if (!text.isEmpty()) {
            const QRect room = textRoom(widget);
            const QFontMetrics metrics(widget->font());
            int needed = 0;
            for (const QString &line : text.split(QLatin1Char('\n')))
                needed = qMax(needed, metrics.horizontalAdvance(line));
            const int lines = int(text.count(QLatin1Char('\n'))) + 1;
            if (room.isValid() && (needed > room.width() || metrics.height() * lines > room.height() + 1))
                problem(widget, QStringLiteral("text \"%1\" needs %2x%3, has %4x%5")
                                    .arg(text).arg(needed).arg(metrics.height() * lines).arg(room.width()).arg(room.height()));
        }
        QTabBar *tabs = qobject_cast<QTabBar *>(widget);
        if (auto *tabWidget = qobject_cast<QTabWidget *>(widget))
            tabs = tabWidget->tabBar();
        if (tabs) {
            // Every tab whole, none behind scroll arrows or past the control.
            if (tabs->mapTo(widget, QPoint(tabs->width(), 0)).x() > widget->width())
                problem(widget, QStringLiteral("tab row %1 px wide, past its %2").arg(tabs->width()).arg(widget->width()));
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                const int needed = tabs->fontMetrics().horizontalAdvance(shownText(tabs->tabText(i)))
                                   + tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
                if (tab.width() < needed || tab.right() >= tabs->width())
                    problem(widget, QStringLiteral("tab \"%1\" cut").arg(shownText(tabs->tabText(i))));
            }
        }
        if (auto *group = qobject_cast<QGroupBox *>(widget); group && !group->title().isEmpty()) {
            if (group->fontMetrics().horizontalAdvance(shownText(group->title())) > group->width())
                problem(widget, QStringLiteral("title \"%1\" cut").arg(group->title()));
        }
    }
    return problems;
}

// The problems of a window on each page of each of its tab controls.
QStringList problemsOnEveryPage(QWidget *window)
{
    QStringList problems = problemsOf(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int before = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == before || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString &found : problemsOf(window))
                problems << QStringLiteral("[%1] ").arg(shownText(tabs->tabText(i))) + found;
        }
        tabs->setCurrentIndex(before);
    }
    problems.removeDuplicates();
    return problems;
}

QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QMenu *>(widget))
            windows.insert(widget);
    }
    return windows;
}
}  // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT

    TestEnv env;
    QFont defaultFont;
    std::unique_ptr<Spooler::FakePrinters> printers;
    std::unique_ptr<TestRegister> reg;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Form2> form;

    // The font of the row: the default or half as large again.
    static void useFont(const QFont &base, double factor)
    {
        QFont font = base;
        font.setPointSizeF(base.pointSizeF() * factor);
        QApplication::setFont(font);
    }

    // The main window over a register with documents and related documents,
    // a document and one of its related documents picked, as a user would
    // before asking for a window about them.
    void openMainWindow()
    {
        form = scene->openWindow();
        QVERIFY(form);
        clickNode(*form->acxTreeKategorijos(), QStringLiteral("a") + QString::number(scene->letters));
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene->offer)));
        QTRY_VERIFY(form->ListSusieti()->isVisible());
        QVERIFY(clickRow(*form->ListSusieti(), rowKey(scene->reply)));
        MessageBoxScript::takeShown();
    }

private slots:
    void initTestCase()
    {
        defaultFont = QApplication::font();
        printers = std::make_unique<Spooler::FakePrinters>(QStringList{QStringLiteral("Office")}, QStringLiteral("Office"));
        RegisterWindowCommands();
    }
    void cleanupTestCase() { printers.reset(); }
    void init()
    {
        EnsureFirstRunOptions();
        resetSelectionState();
        MessageBoxScript::begin();
        DialogScript::begin();
        reg = std::make_unique<TestRegister>(QStringLiteral("SQLite"));
        scene = std::make_unique<Scene>(*reg);
    }
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget != form.get())
                widget->close();
        }
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataEnvironment1::discard();
        scene.reset();
        reg.reset();
        DialogScript::end();
        MessageBoxScript::end();
        QApplication::setFont(defaultFont);
    }

    void mainWindowShowsItsWholeToolbar_data()
    {
        QTest::addColumn<double>("factor");
        QTest::newRow("default font") << 1.0;
        QTest::newRow("font x 1.5") << 1.5;
    }
    void mainWindowShowsItsWholeToolbar()
    {
        QFETCH(double, factor);
        useFont(defaultFont, factor);
        openMainWindow();
        const QStringList problems = problemsOf(form.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

        // At the starting size: all 18 buttons, the direction box and both
        // date pickers in sight, no overflow arrow.
        ToolBar *toolbar = form->Toolbar1();
        QCOMPARE(toolbar->buttonCount(), 18);
        const QRect band(QPoint(0, 0), toolbar->size());
        for (int i = 1; i <= toolbar->buttonCount(); ++i) {
            QWidget *button = toolbar->widgetForAction(toolbar->buttonAt(i));
            QVERIFY2(button && button->isVisible() && band.contains(button->geometry()), qPrintable(QString::number(i)));
        }
        for (QWidget *control : {static_cast<QWidget *>(form->cboDirection()), static_cast<QWidget *>(form->txtStartDate()),
                                 static_cast<QWidget *>(form->txtEndDate())}) {
            QVERIFY2(control->isVisible() && band.contains(control->geometry()), qPrintable(control->objectName()));
        }
        auto *arrow = toolbar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(!arrow || !arrow->isVisible());
        // The pickers at their design width, larger only for their own minimum.
        for (DatePicker *picker : {form->txtStartDate(), form->txtEndDate()})
            QCOMPARE(picker->width(), qMax(Twips::toPixelsX(1245), picker->minimumSizeHint().width()));
        for (QWidget *pane : {static_cast<QWidget *>(form->acxTreeKategorijos()), static_cast<QWidget *>(form->ListDokSarasas()),
                              static_cast<QWidget *>(form->ListSusieti()), static_cast<QWidget *>(form->StatusBar1())})
            QVERIFY2(pane->isVisible() && form->client()->rect().contains(pane->geometry()), qPrintable(pane->objectName()));

        // Narrower: the end of the range is reached through the arrow.
        form->resize(form->width() / 2, form->height());
        QTRY_VERIFY(!form->txtEndDate()->isVisible());
        QVERIFY(arrow && arrow->isVisible() && arrow->isEnabled());
        QVERIFY(arrow->menu());
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto *stand = arrow->menu()->findChild<DatePicker *>(QStringLiteral("txtEndDate overflow"));
            reached = stand && stand->isVisible();
            arrow->menu()->close();
        });
        QTest::mouseClick(arrow, Qt::LeftButton);
        QTRY_VERIFY(!arrow->menu()->isVisible());
        QVERIFY(reached);
    }

    void everyWindowShowsItsControlsWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<double>("factor");
        for (const QString &window : registeredWindows()) {
            QTest::newRow(qPrintable(window)) << window << 1.0;
            QTest::newRow(qPrintable(window + QStringLiteral(", font x 1.5"))) << window << 1.5;
        }
    }
    void everyWindowShowsItsControlsWhole()
    {
        QFETCH(QString, window);
        QFETCH(double, factor);
        useFont(defaultFont, factor);
        openMainWindow();
        const QSet<QWidget *> before = shownWindows();

        // A modal window is checked while it waits for the user; a modeless
        // one once its command returns.
        QStringList problems;
        QString checked;
        QTimer probe;
        probe.setInterval(10);
        connect(&probe, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == form.get() || !modal->isVisible() || !checked.isEmpty())
                return;
            QCoreApplication::processEvents();
            checked = modal->objectName();
            problems = problemsOnEveryPage(modal);
            modal->close();
        });
        probe.start();
        QVERIFY(showWindow(window, form.get()));
        probe.stop();
        if (checked.isEmpty()) {
            const QSet<QWidget *> shown = shownWindows() - before;
            for (QWidget *opened : shown) {
                QVERIFY(QTest::qWaitForWindowExposed(opened));
                checked = opened->objectName();
                problems = problemsOnEveryPage(opened);
            }
        }
        // A command that asks a question or shows a picker first has no
        // window of its own to check.
        const QList<ShownMessage> messages = MessageBoxScript::takeShown();
        if (checked.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no window of its own") + (messages.isEmpty() ? QString() : QStringLiteral(": ") + messages.first().text)));
        QVERIFY2(problems.isEmpty(), qPrintable(checked + QStringLiteral(":\n") + problems.join(QLatin1Char('\n'))));
    }
};

PM_TEST(WindowLayoutTest)
#include "test_window_layout.moc"
