#pragma once
// The rows of a list view in one compact store: every text of every row
// (text, sub-items, key, tag) in one character pool, each row a small record
// of positions in it, icon keys by number. A fill of 50,000 rows costs a few
// large blocks, not one object per cell. Rows are numbered from 0 here.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <optional>
#include <memory>
#include <span>
#include <vector>

struct ListItem {
    QString text;
    QStringList subItems;  // sub-item 1 first
    QString key;
    QVariant tag;
    QString icon;       // image key in the large-icon list
    QString smallIcon;  // image key in the small-icon list
};

// A row given by views, for fills that read their texts from elsewhere. The
// tag is a text, or Null (a Null text value, as a database gives it).
struct ListRowView {
    QStringView text;
    std::span<const QStringView> subItems;
    QStringView key;
    std::optional<QStringView> tag;
    QStringView icon;
    QStringView smallIcon;
};

class ListRows
{
public:
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Empties the store and gives its memory back.
    void clear();

    void append(const ListItem &item);
    void append(const ListRowView &row);
    // Moves the last row to `position`, shifting the rows from there down.
    void moveLastTo(int position);
    // Puts the rows in this order: order[i] is the old number of row i.
    void reorder(const std::vector<int> &order);

    int subItemCount(int row) const { return m_rows[size_t(row)].subCount; }
    // Column 0 the row's text, column c its sub-item c (empty when it has none).
    QStringView cellText(int row, int column) const;
    QStringView key(int row) const { return cell(m_rows[size_t(row)].firstCell + kKeyCell); }
    QVariant tag(int row) const;
    const QString &icon(int row) const { return m_iconKeys[m_rows[size_t(row)].icon]; }
    const QString &smallIcon(int row) const { return m_iconKeys[m_rows[size_t(row)].smallIcon]; }
    ListItem item(int row) const;

    void setText(int row, int column, QStringView text);
    void setTag(int row, const QVariant &tag);
    void setIcons(int row, QStringView icon, QStringView smallIcon);

    // The row with this key, compared without regard to case; -1 for none or
    // for the empty key.
    int findKey(QStringView key) const;

private:
    // A row's cells in order: key, tag (its text when it is one), text,
    // sub-items.
    static constexpr quint32 kKeyCell = 0;
    static constexpr quint32 kTagCell = 1;
    static constexpr quint32 kTextCell = 2;
    enum TagKind : quint8 { NoTag, NullText, Text, Other };

    struct Cell {
        quint32 offset = 0;
        quint32 size = 0;
    };
    struct Row {
        quint32 firstCell = 0;
        quint32 icon = 0;
        quint32 smallIcon = 0;
        quint32 other = 0;  // the tag's place in m_otherTags
        quint16 subCount = 0;
        TagKind tagKind = NoTag;
    };

    // The pool: blocks of kBlock characters; a text lies within one block
    // (a longer one takes blocks of its own). Blocks never move, so that a
    // growing store copies no text.
    static constexpr quint32 kBlockBits = 16;
    static constexpr quint32 kBlock = 1u << kBlockBits;

    QStringView cell(quint32 index) const
    {
        const Cell &c = m_cells[index];
        return QStringView(m_blocks[c.offset >> kBlockBits].get() + (c.offset & (kBlock - 1)), qsizetype(c.size));
    }
    Cell store(QStringView text);
    quint32 iconNumber(QStringView key);
    Row &appendCells(QStringView text, int subCount, QStringView key, QStringView tagText);
    void indexKey(int row);
    void rebuildKeyIndex();

    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    quint32 m_poolEnd = 0;  // where the next text goes
    std::vector<Cell> m_cells;
    std::vector<Row> m_rows;
    std::vector<QVariant> m_otherTags;
    QStringList m_iconKeys{QString()};  // number 0: no icon
    QHash<QString, quint32> m_iconNumbers;
    quint32 m_lastIcon = 0;
    // Open addressing over the keys folded for case: their hash and row
    // number, row -1 free.
    struct KeySlot {
        quint32 hash = 0;
        int row = -1;
    };
    std::vector<KeySlot> m_keySlots;
    int m_keyCount = 0;
};
