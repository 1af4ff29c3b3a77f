#pragma once
// A data combo: a drop-down list filled by a query, showing one field of its
// rows and holding the bound value (another field, usually a key) of the row
// chosen. The bound value is kept apart from the list: a refilled list that
// lacks the value shows no row but keeps the value, and a value set from
// code that no row has is kept as well.
//
//   DataCombo *combo = new DataCombo(QStringLiteral("cmbContact"));
//   combo->fill(db, QStringLiteral("SELECT ContactID,FullName from tbl_Contacts order by FullName") + db.collateNames(),
//               QStringLiteral("FullName"), QStringLiteral("ContactID"));
//   combo->setBoundValue(row.value("ContactID"));   // Null: none chosen
//   connect(combo, &DataCombo::boundValueChanged, ...);
#include "core/database.h"

#include <QComboBox>
#include <QVariant>

class QSqlQueryModel;

class DataCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit DataCombo(const QString &objectName, QWidget *parent = nullptr);

    // Runs the query and lists listField of its rows; boundField is the
    // value a chosen row gives. The bound value stays as it was. Raises
    // AppError when the database refuses the query.
    void fill(const Db::Connection &connection, const QString &sql, const QString &listField,
              const QString &boundField);

    // The chosen value: Null when none.
    QVariant boundValue() const { return m_value; }
    // Sets the value and shows its row (none when no row has it).
    void setBoundValue(const QVariant &value);

    QSqlQueryModel *rows() const { return m_rows; }

signals:
    // The bound value changed: a row picked, or a value set from code.
    void boundValueChanged();

private:
    void showValue();
    void rowPicked(int row);
    QVariant valueAt(int row) const;

    QSqlQueryModel *m_rows;
    QString m_boundField;
    QVariant m_value;
    bool m_showing = false;
};
