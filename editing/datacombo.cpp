/*
 * Keeps a bound value beside a list of query rows and matches the two by key. Values set from code
 * and rows picked by the user both end in m_value, and boundValueChanged is emitted only when the
 * value differs. m_showing marks index changes made by the code itself, so that rowPicked does not
 * take them for a choice.
 */
#include "datacombo.h"

#include "platform/apperror.h"

#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {
// Keys arrive as integers of either width, or as text from a box.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null is tested first because as text it would equal an empty string.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toString() == b.toString();
}

QVariant nullWhenEmpty(const QVariant &value)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return QVariant();
    return value;
}
}  // namespace

DataCombo::DataCombo(const QString &objectName, QWidget *parent) : QComboBox(parent), m_rows(new QSqlQueryModel(this))
{
    setObjectName(objectName);
    setModel(m_rows);
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, &DataCombo::rowPicked);
}

void DataCombo::fill(const Db::Connection &connection, const QString &sql, const QString &listField,
                     const QString &boundField)
{
    m_boundField = boundField;
    m_showing = true;
    m_rows->setQuery(sql, connection.database());
    const QSqlError error = m_rows->lastError();
    if (!error.isValid()) {
        // The model may load its rows in blocks; showValue can only find a key among rows already
        // fetched.
        while (m_rows->canFetchMore())
            m_rows->fetchMore();
        setModelColumn(qMax(0, m_rows->record().indexOf(listField)));
    }
    // Cleared before the error is raised, or later picks would be ignored.
    m_showing = false;
    if (error.isValid())
        throw AppError(Db::kDbStatementError, objectName(), error.text());
    showValue();
}

void DataCombo::setBoundValue(const QVariant &value)
{
    const QVariant newValue = nullWhenEmpty(value);
    const bool changed = !sameValue(newValue, m_value);
    // Stored even when unchanged: 5 and "5" compare equal, so the type may switch without a
    // signal.
    m_value = newValue;
    showValue();
    if (changed)
        emit boundValueChanged();
}

QVariant DataCombo::valueAt(int row) const
{
    if (row < 0 || row >= m_rows->rowCount())
        return QVariant();
    return nullWhenEmpty(m_rows->record(row).value(m_boundField));
}

void DataCombo::showValue()
{
    int shown = -1;
    if (!m_value.isNull()) {
        for (int row = 0; row < m_rows->rowCount(); ++row) {
            if (sameValue(valueAt(row), m_value)) {
                shown = row;
                break;
            }
        }
    }
    m_showing = true;
    setCurrentIndex(shown);
    m_showing = false;
}

void DataCombo::rowPicked(int row)
{
    if (m_showing || row < 0)
        return;
    const QVariant picked = valueAt(row);
    if (sameValue(picked, m_value))
        return;
    m_value = picked;
    emit boundValueChanged();
}
