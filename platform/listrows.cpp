/*
 * Stores list rows as small records that point to runs of cells, which in turn point into blocks
 * of characters. Appending writes the key, tag and text cells first, then the sub-items, and
 * enters the key in a hash table last. Moving or sorting rows rearranges only the records, after
 * which the key table is rebuilt because it holds row numbers. Replaced texts stay in their blocks
 * until clear().
 */
#include "listrows.h"

#include <algorithm>

namespace {
// A hash that agrees with comparing without regard to case: every code point
// folded as that comparison folds it.
quint32 foldedHash(QStringView text)
{
    quint32 hash = 2166136261u;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (c < 128) {
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
        } else {
            // A surrogate pair is joined before folding, because its halves have no case of their
            // own. An unpaired half is hashed as it stands.
            if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
            c = QChar::toCaseFolded(c);
        }
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}
}

void ListRows::clear()
{
    *this = ListRows();
}

ListRows::Cell ListRows::store(QStringView text)
{
    const quint32 size = quint32(text.size());
    // A text must not cross a block's end: with m_poolEnd at 65530, a text of 10 would reach
    // 65540, past 65536, so it starts a new block at offset 65536. An empty text needs an existing
    // block too, since cell() looks its block up.
    const bool fits = (m_poolEnd >> kBlockBits) < m_blocks.size() && (m_poolEnd & (kBlock - 1)) + size <= kBlock;
    if (!fits) {
        // A new block, or one array of as many as the text needs.
        const quint32 blocks = std::max<quint32>(1, (size + kBlock - 1) / kBlock);
        m_poolEnd = quint32(m_blocks.size()) * kBlock;
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(blocks) * kBlock));
        // Empty entries keep block numbers in step with offsets. A text of 70000 takes 2 blocks:
        // the first entry owns all 131072 characters and the second owns nothing, so the next
        // block is number 2 at offset 131072.
        for (quint32 i = 1; i < blocks; ++i)
            m_blocks.emplace_back();
    }
    const Cell cell{m_poolEnd, size};
    std::copy_n(text.utf16(), size, m_blocks[m_poolEnd >> kBlockBits].get() + (m_poolEnd & (kBlock - 1)));
    m_poolEnd += size;
    if (size > kBlock)  // the next text goes into a block of its own
        m_poolEnd = quint32(m_blocks.size()) * kBlock;
    return cell;
}

quint32 ListRows::iconNumber(QStringView key)
{
    // Number 0 stands for no icon and is never entered in the hash, which also keeps the
    // comparison below from matching before the first icon is known.
    if (key.isEmpty())
        return 0;
    // A fill gives most rows the icon of the row before.
    if (m_iconKeys[m_lastIcon] == key)
        return m_lastIcon;
    const QString text = key.toString();
    auto known = m_iconNumbers.constFind(text);
    if (known == m_iconNumbers.constEnd()) {
        m_iconKeys.append(text);
        known = m_iconNumbers.insert(text, quint32(m_iconKeys.size() - 1));
    }
    m_lastIcon = *known;
    return m_lastIcon;
}

// The caller must push exactly subCount sub-item cells straight afterwards, since a row's cells
// lie side by side. The returned reference holds only until m_rows grows again.
ListRows::Row &ListRows::appendCells(QStringView text, int subCount, QStringView key, QStringView tagText)
{
    Row row;
    row.firstCell = quint32(m_cells.size());
    row.subCount = quint16(subCount);
    m_cells.push_back(store(key));
    m_cells.push_back(store(tagText));
    m_cells.push_back(store(text));
    m_rows.push_back(row);
    return m_rows.back();
}

void ListRows::append(const ListItem &item)
{
    Row &row = appendCells(item.text, int(item.subItems.size()), item.key, QStringView());
    for (const QString &sub : item.subItems)
        m_cells.push_back(store(sub));
    // The tag cell was filled with an empty text above; setTag() replaces it when the tag is a
    // text.
    setTag(size() - 1, item.tag);
    row.icon = iconNumber(item.icon);
    row.smallIcon = iconNumber(item.smallIcon);
    indexKey(size() - 1);
}

void ListRows::append(const ListRowView &view)
{
    Row &row = appendCells(view.text, int(view.subItems.size()), view.key, view.tag.value_or(QStringView()));
    for (QStringView sub : view.subItems)
        m_cells.push_back(store(sub));
    row.tagKind = view.tag ? Text : NullText;
    row.icon = iconNumber(view.icon);
    row.smallIcon = iconNumber(view.smallIcon);
    indexKey(size() - 1);
}

void ListRows::moveLastTo(int position)
{
    // A row already at the end stays put, which spares the rebuild. Otherwise, with 4 rows and
    // position 1, old row 3 becomes 1, and old rows 1 and 2 become 2 and 3.
    if (position >= size() - 1)
        return;
    std::rotate(m_rows.begin() + position, m_rows.end() - 1, m_rows.end());
    rebuildKeyIndex();
}

void ListRows::reorder(const std::vector<int> &order)
{
    std::vector<Row> rows;
    rows.reserve(order.size());
    for (const int old : order)
        rows.push_back(m_rows[size_t(old)]);
    m_rows = std::move(rows);
    rebuildKeyIndex();
}

QStringView ListRows::cellText(int row, int column) const
{
    const Row &r = m_rows[size_t(row)];
    if (column < 0 || column > r.subCount)
        return {};
    return cell(r.firstCell + kTextCell + quint32(column));
}

QVariant ListRows::tag(int row) const
{
    const Row &r = m_rows[size_t(row)];
    switch (r.tagKind) {
    case NullText:
        // A null text is still a valid QVariant, so callers can tell it from the invalid one
        // returned for no tag.
        return QVariant(QMetaType::fromType<QString>());
    case Text:
        return QVariant(cell(r.firstCell + kTagCell).toString());
    case Other:
        return m_otherTags[r.other];
    case NoTag:
        break;
    }
    return QVariant();
}

ListItem ListRows::item(int row) const
{
    ListItem item;
    item.text = cellText(row, 0).toString();
    const int subs = subItemCount(row);
    item.subItems.reserve(subs);
    for (int c = 1; c <= subs; ++c)
        item.subItems.append(cellText(row, c).toString());
    item.key = key(row).toString();
    item.tag = tag(row);
    item.icon = icon(row);
    item.smallIcon = smallIcon(row);
    return item;
}

void ListRows::setText(int row, int column, QStringView text)
{
    Row &r = m_rows[size_t(row)];
    if (column > r.subCount) {
        // The row's cells move to the end, where there is room for more.
        const quint32 first = quint32(m_cells.size());
        const quint32 count = kTextCell + 1 + r.subCount;
        for (quint32 i = 0; i < count; ++i)
            m_cells.push_back(m_cells[r.firstCell + i]);
        // Cells between the old last sub-item and the new column become empty. A row with 1
        // sub-item that gets column 3 copies 4 cells and grows to 6, leaving sub-item 2 empty. The
        // old cells remain, no longer referred to.
        m_cells.resize(first + kTextCell + 1 + quint32(column));
        r.firstCell = first;
        r.subCount = quint16(column);
    }
    m_cells[r.firstCell + kTextCell + quint32(column)] = store(text);
}

void ListRows::setTag(int row, const QVariant &tag)
{
    Row &r = m_rows[size_t(row)];
    if (!tag.isValid()) {
        r.tagKind = NoTag;
    } else if (tag.typeId() == QMetaType::QString) {
        r.tagKind = tag.isNull() ? NullText : Text;
        m_cells[r.firstCell + kTagCell] = store(tag.isNull() ? QString() : tag.toString());
    } else {
        r.tagKind = Other;
        r.other = quint32(m_otherTags.size());
        m_otherTags.push_back(tag);
    }
}

void ListRows::setIcons(int row, QStringView icon, QStringView smallIcon)
{
    Row &r = m_rows[size_t(row)];
    r.icon = iconNumber(icon);
    r.smallIcon = iconNumber(smallIcon);
}

int ListRows::findKey(QStringView key) const
{
    if (key.isEmpty() || m_keySlots.empty())
        return -1;
    // The slot count is a power of two, so the mask replaces a division. At most half the slots
    // are taken, so the search always meets a free one and ends.
    const size_t mask = m_keySlots.size() - 1;
    const quint32 hash = foldedHash(key);
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const KeySlot &entry = m_keySlots[slot];
        if (entry.row < 0)
            return -1;
        if (entry.hash == hash && this->key(entry.row).compare(key, Qt::CaseInsensitive) == 0)
            return entry.row;
    }
}

void ListRows::indexKey(int row)
{
    const QStringView text = key(row);
    if (text.isEmpty())
        return;
    // Grows before the table is more than half full: the 33rd key gives 66 > 64 and doubles it to
    // 128. Rows before this one are entered again, and those calls cannot grow the table a second
    // time.
    if (size_t(m_keyCount + 1) * 2 > m_keySlots.size()) {
        m_keySlots.assign(std::max<size_t>(64, m_keySlots.size() * 2), KeySlot());
        m_keyCount = 0;
        for (int r = 0; r < row; ++r)
            indexKey(r);
    }
    const size_t mask = m_keySlots.size() - 1;
    const quint32 hash = foldedHash(text);
    size_t slot = hash & mask;
    while (m_keySlots[slot].row >= 0)
        slot = (slot + 1) & mask;
    m_keySlots[slot] = {hash, row};
    ++m_keyCount;
}

void ListRows::rebuildKeyIndex()
{
    m_keySlots.assign(m_keySlots.size(), KeySlot());
    m_keyCount = 0;
    for (int r = 0; r < size(); ++r)
        indexKey(r);
}
