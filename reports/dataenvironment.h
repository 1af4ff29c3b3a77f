#pragma once
// The report commands: one data environment with one connection and named
// commands, each a hierarchical query (parent rows with child rows, or rows
// grouped by some of their columns).
//
//   DataEnvironment1 &de = DataEnvironment1::instance();   // takes the options now, once
//   de.Commands("This_Month").setCommandText("qry_Previous_Month");
//   RowSet groups = de.rows("This_Month_Grouping");        // runs the command now
#include "reports/rowset.h"

#include "core/database.h"

#include <QList>
#include <QString>

class DataCommand
{
public:
    DataCommand(const QString &name, const QString &text) : m_name(name), m_text(text) {}
    const QString &Name() const { return m_name; }
    const QString &CommandText() const { return m_text; }
    void setCommandText(const QString &text) { m_text = text; }

private:
    QString m_name;
    QString m_text;
};

class DataEnvironment1
{
public:
    // The one instance, created on first use; it keeps the connection text it
    // took from the options then for the rest of the run.
    static DataEnvironment1 &instance();
    static bool exists();
    // Tests: forgets the instance, so that the next use takes the options anew.
    static void discard();

    // The connection text of Connection1 (the shaped form).
    const QString &ConnectionText() const { return m_connectionText; }
    // A command by name (without regard to case); raises 3265 for a name
    // the data environment does not have.
    DataCommand &Commands(const QString &name);
    QStringList commandNames() const;

    // Runs a command now and returns its rows with their child levels. The
    // grouped commands run the current text of their child command. Raises
    // the register's error when the connection or a statement fails.
    RowSet rows(const QString &command);

private:
    DataEnvironment1();
    Db::Connection connection1() const;
    // A query text with the engine's name collation put where its "%1" stands.
    QString withNameOrder(const QString &sql) const;
    RowSet runQuery(const QString &command);

    QString m_connectionText;
    Db::ConnectionTarget m_target;
    QList<DataCommand> m_commands;
};
