// Every window of the program, opened as a user opens it, at its starting
// size under the default font and under a font half as large again, shows
// every control at no less than its minimum size and every caption, button,
// tab and label text whole. The windows are found through the registered
// window commands, so a window added later is checked without a change here.
#include "actionsfixture.h"
#include "support/providers.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "support/wholecontrols.h"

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
#include "platform/toolbar.h"
#include "reports/dataenvironment.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace testing;

namespace {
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
    std::unique_ptr<Spooler::FakePrinters> printers;
    std::unique_ptr<TestRegister> reg;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Form2> form;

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
    }

    void mainWindowShowsItsWholeToolbar_data() { addFontScaleRows(); }
    void mainWindowShowsItsWholeToolbar()
    {
        QFETCH(double, fontScale);
        const ScaledFont font(fontScale);
        openMainWindow();
        PM_VERIFY_WHOLE(form.get());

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
        const ScaledFont font(factor);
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
            problems = cutOnEveryPage(modal);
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
                problems = cutOnEveryPage(opened);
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
