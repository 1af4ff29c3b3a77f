#pragma once
// What a user of a window sees whole: every visible control at least its
// minimum size hint and inside its window, lists and boxes of lines at least
// a line high, and no caption of a button, label or tab cut. A test
// lists what fails, so that a failure names the control. The controls inside
// a compound control (a spin box's editor, a combo's box, a tab bar's
// arrows, a scroll area's bars) belong to it and are not checked apart.
#include "appfont.h"

#include "platform/statusbar.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTabBar>
#include <QWidget>

namespace testing {

inline bool partOfCompound(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QTabBar *>(p) || qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

inline QStringList cutControls(const QWidget *window)
{
    QStringList cut;
    const auto name = [](const QWidget *w) {
        return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
    };
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // A status panel holds data (a register's path), cut as a cell is.
        if (!w->isVisibleTo(window) || partOfCompound(w, window) || w->isWindow() || qobject_cast<const StatusPanel *>(w))
            continue;
        // Not cut off by the window or by the controls it lies in.
        QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            if (p == window)
                break;
        }
        if (w->width() > 0 && shown.size() != w->size())
            cut << QStringLiteral("%1: shown %2x%3 of %4x%5")
                       .arg(name(w)).arg(shown.width()).arg(shown.height()).arg(w->width()).arg(w->height());
        // A list, a grid or a box of lines: room for one line at least (its
        // minimum size hint is its scroll bars', whatever its text).
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w)) {
            if (area->viewport()->height() < area->fontMetrics().height())
                cut << QStringLiteral("%1: %2 px inside, less than a line").arg(name(w)).arg(area->viewport()->height());
            continue;
        }
        const QSize hint = w->minimumSizeHint();
        if (hint.isValid() && (w->width() < hint.width() || w->height() < hint.height()))
            cut << QStringLiteral("%1: %2x%3 below %4x%5")
                       .arg(name(w))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(hint.width())
                       .arg(hint.height());
        if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
            if (w->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() > w->contentsRect().width())
                cut << name(w) + QStringLiteral(": caption cut");
        } else if (const auto *l = qobject_cast<const QLabel *>(w)) {
            if (!l->wordWrap() && l->pixmap().isNull()
                && w->fontMetrics().size(Qt::TextShowMnemonic, l->text()).width() > l->contentsRect().width())
                cut << name(w) + QStringLiteral(": text cut");
            if (l->wordWrap() && l->height() < l->heightForWidth(l->width()))
                cut << name(w) + QStringLiteral(": wrapped text cut");
        } else if (const auto *t = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                const QRect tab = t->tabRect(i);
                if (!t->rect().contains(tab)
                    || tab.width() < t->fontMetrics().size(Qt::TextShowMnemonic, t->tabText(i)).width())
                    cut << name(w) + QStringLiteral(": tab cut ") + t->tabText(i);
            }
        }
    }
    return cut;
}

// The same on every page of the window's tabs, each shown in turn, and with
// the headings of its grids, which must be as wide as they need.
inline QStringList cutOnEveryPage(QWidget *window)
{
    QStringList cut;
    const auto headings = [&cut, window] {
        for (const QHeaderView *header : window->findChildren<QHeaderView *>()) {
            if (!header->isVisibleTo(window) || header->orientation() != Qt::Horizontal)
                continue;
            for (int i = 0; i < header->count(); ++i) {
                if (!header->isSectionHidden(i) && header->sectionSize(i) < header->sectionSizeHint(i))
                    cut << QStringLiteral("%1: heading cut %2")
                               .arg(header->parentWidget()->objectName(),
                                    header->model()->headerData(i, Qt::Horizontal).toString());
            }
        }
    };
    const QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
    if (tabs.isEmpty()) {
        cut << cutControls(window);
        headings();
    }
    for (QTabWidget *tab : tabs) {
        const int shown = tab->currentIndex();
        for (int page = 0; page < tab->count(); ++page) {
            tab->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const QString &what : cutControls(window))
                cut << tab->tabText(page) + QStringLiteral(": ") + what;
            headings();
        }
        tab->setCurrentIndex(shown);
    }
    cut.removeDuplicates();
    return cut;
}

// The data column "fontScale" and its rows: the default font, and one half
// larger.
inline void addFontScaleRows()
{
    QTest::addColumn<double>("fontScale");
    QTest::newRow("default font") << 1.0;
    QTest::newRow("font one half larger") << 1.5;
}

// For its lifetime, the application font at a multiple of its size.
class ScaledFont
{
public:
    explicit ScaledFont(double factor) { m_font.scale(factor); }

private:
    AppFont m_font;
};

}  // namespace testing

// Fails the test with the list of what is cut on the window's pages.
#define PM_VERIFY_WHOLE(window)                                                   \
    do {                                                                          \
        const QStringList pm_cut = ::testing::cutOnEveryPage(window);             \
        QVERIFY2(pm_cut.isEmpty(), qPrintable(pm_cut.join(QStringLiteral("; ")))); \
    } while (false)
