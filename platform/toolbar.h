#pragma once
// The toolbar: buttons (and separators) with keys, tool tips and pictures
// taken by position from an image list, drop-down menus of entries with keys,
// and, after the buttons, other controls. Clicks are raised with the key of
// the button or entry; keys are found without regard to case. What does not
// fit is reached through the extension arrow at the end.
#include <QList>
#include <QString>
#include <QToolBar>

class ImageList;
class QAction;

class ToolBar : public QToolBar
{
    Q_OBJECT

public:
    enum ButtonStyle { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3, tbrPlaceholder = 4, tbrDropdown = 5 };

    explicit ToolBar(QWidget *parent = nullptr);

    // Adds a button at the end; image is a position in the image list (0 for
    // none). The button's action is named by its key. Raises 35602 for a key
    // in use.
    QAction *addButton(const QString &key, ButtonStyle style = tbrDefault, int image = 0, const QString &toolTip = {});
    // Adds an entry to a drop-down button's menu.
    QAction *addButtonMenu(const QString &buttonKey, const QString &key, const QString &text);
    // Places a control after the buttons. Where the toolbar is too short for
    // it, the extension arrow's menu holds a stand-in bound to it (for date
    // pickers, combo boxes and text boxes).
    void addControl(QWidget *control);

    QAction *button(const QString &key) const;  // nullptr for none
    QAction *buttonAt(int index) const;         // 1 first; nullptr for none
    int buttonCount() const { return int(m_buttons.size()); }
    static QString keyOf(const QAction *action);
    static int imageOf(const QAction *action);

    void setImageList(ImageList *images);

signals:
    void buttonClick(const QString &key);
    void buttonMenuClick(const QString &key);

protected:
    void changeEvent(QEvent *event) override;

private:
    void refreshPictures();
    void keepThinMargins();

    QList<QAction *> m_buttons;
    ImageList *m_images = nullptr;
};
