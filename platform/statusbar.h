#pragma once
// The status bar: panels with keys, widths in twips, tool tips and texts,
// reached by position (1 first) or by key (without regard to case).
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QString>

class QHBoxLayout;

class StatusPanel : public QLabel
{
    Q_OBJECT

public:
    StatusPanel(const QString &key, int widthTwips, QWidget *parent);
    QString key() const { return m_key; }
    int widthTwips() const { return m_width; }
    void setWidthTwips(int twips);

private:
    QString m_key;
    int m_width;
};

class StatusBar : public QFrame
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Raises 35602 for a key in use.
    StatusPanel *addPanel(const QString &key, int widthTwips, const QString &toolTip = {});
    int panelCount() const { return int(m_panels.size()); }
    // Raise 35600 / 35601 when there is no such panel.
    StatusPanel *panel(int index) const;
    StatusPanel *panel(const QString &key) const;

private:
    QHBoxLayout *m_layout;
    QList<StatusPanel *> m_panels;
};
