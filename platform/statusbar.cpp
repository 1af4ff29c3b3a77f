/*
 * Lays out fixed-width panels from left to right and finds them again by position or key. The
 * m_panels list and the layout keep the same order, so a panel's list index is also its layout
 * index; the parent widget owns the panels.
 */
#include "statusbar.h"

#include "apperror.h"
#include "controls.h"

#include <QHBoxLayout>

StatusPanel::StatusPanel(const QString &key, int widthTwips, QWidget *parent)
    : QLabel(parent), m_key(key), m_width(widthTwips)
{
    setObjectName(key);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setWidthTwips(widthTwips);
}

void StatusPanel::setWidthTwips(int twips)
{
    // Negative widths become 0, so widthTwips() reports the clamped value, not the one asked for.
    m_width = qMax(0, twips);
    setFixedWidth(Twips::toPixelsX(m_width));
}

StatusBar::StatusBar(QWidget *parent) : QFrame(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    // This stretch stays last and takes the spare room, keeping the panels at the left.
    m_layout->addStretch(1);
}

StatusPanel *StatusBar::addPanel(const QString &key, int widthTwips, const QString &toolTip)
{
    for (const StatusPanel *existing : std::as_const(m_panels)) {
        // Panels without a key may repeat.
        if (!key.isEmpty() && existing->key().compare(key, Qt::CaseInsensitive) == 0)
            throw Controls::keyNotUnique();
    }
    auto *panel = new StatusPanel(key, widthTwips, this);
    panel->setToolTip(toolTip);
    // The count before the append is the index of the stretch, so the panel lands just before it.
    m_layout->insertWidget(int(m_panels.size()), panel);
    m_panels.append(panel);
    return panel;
}

StatusPanel *StatusBar::panel(int index) const
{
    if (index < 1 || index > m_panels.size())
        throw Controls::indexOutOfBounds();
    return m_panels[index - 1];
}

StatusPanel *StatusBar::panel(const QString &key) const
{
    for (StatusPanel *panel : m_panels) {
        if (panel->key().compare(key, Qt::CaseInsensitive) == 0)
            return panel;
    }
    throw Controls::elementNotFound();
}
