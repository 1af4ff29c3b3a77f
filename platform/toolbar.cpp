#include "toolbar.h"

#include "apperror.h"
#include "controls.h"
#include "imagelist.h"

#include "datepicker.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

namespace {
const char *const kKey = "buttonKey";
const char *const kImage = "buttonImage";

// A stand-in for a control in the overflow menu, bound to the control: it
// shows the control's value, and the user's change is made on the control
// itself, so that the control's own handlers run. nullptr for a kind of
// control that has none.
QWidget *standIn(QWidget *control, QWidget *parent)
{
    QWidget *made = nullptr;
    if (auto *picker = qobject_cast<DatePicker *>(control)) {
        auto *copy = new DatePicker(parent);
        copy->setValue(picker->value());
        QObject::connect(copy, &DatePicker::changed, picker, [picker, copy] { picker->setDate(copy->value()); });
        QObject::connect(picker, &QDateEdit::dateChanged, copy, [picker, copy] { copy->setValue(picker->value()); });
        made = copy;
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        auto *copy = new QComboBox(parent);
        copy->setModel(combo->model());
        copy->setCurrentIndex(combo->currentIndex());
        QObject::connect(copy, &QComboBox::activated, combo, &QComboBox::setCurrentIndex);
        QObject::connect(combo, &QComboBox::currentIndexChanged, copy, &QComboBox::setCurrentIndex);
        made = copy;
    } else if (auto *box = qobject_cast<QLineEdit *>(control)) {
        auto *copy = new QLineEdit(box->text(), parent);
        copy->setReadOnly(box->isReadOnly());
        QObject::connect(copy, &QLineEdit::textEdited, box, &QLineEdit::setText);
        QObject::connect(box, &QLineEdit::textChanged, copy, [copy](const QString &text) {
            if (copy->text() != text)
                copy->setText(text);
        });
        made = copy;
    }
    if (made) {
        made->setObjectName(control->objectName() + QStringLiteral(" overflow"));
        made->setToolTip(control->toolTip());
        made->setEnabled(control->isEnabled());
        made->setMinimumSize(control->size());
    }
    return made;
}

// A control after the buttons. On the toolbar it is the control itself;
// where the toolbar has no room for it, the overflow menu of the toolbar's
// extension arrow holds its stand-in (a control placed as the toolbar's own
// widget would be left out of that menu).
class ControlAction : public QWidgetAction
{
public:
    ControlAction(QWidget *control, QToolBar *bar) : QWidgetAction(bar), m_control(control), m_bar(bar)
    {
        setToolTip(control->toolTip());
    }

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        if (parent == m_bar) {
            if (m_control && m_control->parentWidget() != parent)
                m_control->setParent(parent);
            return m_control;
        }
        return m_control ? standIn(m_control, parent) : nullptr;
    }
    void deleteWidget(QWidget *widget) override
    {
        // The control is the window's, and stays.
        if (widget == m_control)
            widget->hide();
        else
            QWidgetAction::deleteWidget(widget);
    }

private:
    QPointer<QWidget> m_control;
    QToolBar *m_bar;
};
}

ToolBar::ToolBar(QWidget *parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
    setMovable(false);
    setFloatable(false);
    keepThinMargins();
}

// The buttons fill the toolbar's band: a margin of one pixel keeps them whole
// in the band's 390 twips (the style's margin would take four pixels on each
// side). The style sets its margin again on a change.
void ToolBar::keepThinMargins()
{
    if (layout())
        layout()->setContentsMargins(1, 1, 1, 1);
}

void ToolBar::changeEvent(QEvent *event)
{
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        keepThinMargins();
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
    addAction(new ControlAction(control, this));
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
