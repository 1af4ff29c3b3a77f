#include "toolbar.h"

#include "apperror.h"
#include "controls.h"
#include "imagelist.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {
const char *const kKey = "buttonKey";
const char *const kImage = "buttonImage";
}

ToolBar::ToolBar(QWidget *parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
    setMovable(false);
    setFloatable(false);
}

QAction *ToolBar::addButton(const QString &key, ButtonStyle style, int image, const QString &toolTip)
{
    if (!key.isEmpty() && button(key))
        throw Controls::keyNotUnique();
    QAction *action = nullptr;
    if (style == tbrSeparator) {
        action = addSeparator();
    } else {
        action = addAction(QString());
        action->setToolTip(toolTip);
        action->setCheckable(style == tbrCheck || style == tbrButtonGroup);
        connect(action, &QAction::triggered, this, [this, action] { emit buttonClick(keyOf(action)); });
        if (style == tbrDropdown) {
            auto *menu = new QMenu(this);
            action->setMenu(menu);
            if (auto *tool = qobject_cast<QToolButton *>(widgetForAction(action)))
                tool->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    action->setObjectName(key);
    action->setProperty(kKey, key);
    action->setProperty(kImage, image);
    m_buttons.append(action);
    refreshPictures();
    return action;
}

QAction *ToolBar::addButtonMenu(const QString &buttonKey, const QString &key, const QString &text)
{
    QAction *owner = button(buttonKey);
    if (!owner || !owner->menu())
        throw Controls::elementNotFound();
    QAction *entry = owner->menu()->addAction(text);
    entry->setObjectName(key);
    entry->setProperty(kKey, key);
    connect(entry, &QAction::triggered, this, [this, entry] { emit buttonMenuClick(keyOf(entry)); });
    return entry;
}

void ToolBar::addControl(QWidget *control)
{
    addWidget(control);
}

QAction *ToolBar::button(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    for (QAction *action : m_buttons) {
        if (keyOf(action).compare(key, Qt::CaseInsensitive) == 0)
            return action;
    }
    return nullptr;
}

QAction *ToolBar::buttonAt(int index) const
{
    return index >= 1 && index <= m_buttons.size() ? m_buttons[index - 1] : nullptr;
}

QString ToolBar::keyOf(const QAction *action)
{
    return action ? action->property(kKey).toString() : QString();
}

int ToolBar::imageOf(const QAction *action)
{
    return action ? action->property(kImage).toInt() : 0;
}

void ToolBar::setImageList(ImageList *images)
{
    m_images = images;
    refreshPictures();
}

void ToolBar::refreshPictures()
{
    for (QAction *action : std::as_const(m_buttons)) {
        if (!action->isSeparator())
            action->setIcon(m_images ? m_images->iconAt(imageOf(action)) : QIcon());
    }
}
