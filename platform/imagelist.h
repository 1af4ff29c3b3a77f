#pragma once
// An image list: pictures kept under keys (matched without regard to case) and
// reachable by position, 1 first, as the lists, trees and toolbar name them.
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class ImageList : public QObject
{
    Q_OBJECT

public:
    explicit ImageList(QObject *parent = nullptr);

    // Adds a picture at the end under key (an empty key adds it by position
    // only); returns its position. A key already present raises the runtime's
    // "Key is not unique in collection" (35602).
    int add(const QString &key, const QIcon &picture);
    bool contains(const QString &key) const;
    // Position of the picture with this key, 0 when there is none.
    int indexOf(const QString &key) const;
    // The picture of a key or a position; a null icon when there is none.
    QIcon icon(const QString &key) const;
    QIcon iconAt(int index) const;
    QString keyAt(int index) const;
    int count() const { return int(m_items.size()); }
    void clear();

signals:
    void changed();

private:
    struct Item {
        QString key;
        QIcon picture;
    };
    QList<Item> m_items;
};
