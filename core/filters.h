#pragma once
// Interfaces for code that works through files line by line, and a filter
// that rewrites debugging calls in program source text.
#include <QString>
#include <QVariant>

class IUseFile
{
public:
    virtual ~IUseFile() = default;
    virtual bool UseFile(const QVariant &, const QVariant &, const QVariant &) { return false; }
};

class IFilter
{
public:
    virtual ~IFilter() = default;
    virtual QString Source() const { return QString(); }
    virtual void setSource(const QString &) {}
    virtual QString Target() const { return QString(); }
    virtual void setTarget(const QString &) {}
    // Rewrites one line in place.
    virtual qint32 Translate(QString &, qint32) { return 0; }
};

// Filter types: 0/1 comment out / back in lines that begin with "Bug",
// 2/3 the same for "Profile", 4 expand and 5 trim assertion calls, 6 no
// change. A line begins with a keyword when only blanks stand before it.
class CBugFilter : public IFilter
{
public:
    qint32 FilterType() const { return m_filterType; }
    void setFilterType(qint32 type);

    QString Source() const override { return m_source; }
    void setSource(const QString &source) override { m_source = source; }
    QString Target() const override { return m_target; }
    void setTarget(const QString &target) override { m_target = target; }
    // Applies the filter type to the line; always returns 2.
    qint32 Translate(QString &line, qint32 lineNumber) override;

private:
    static void CommentOut(QString &line, const QString &keyword);
    static void UncommentOut(QString &line, const QString &keyword);
    void ExpandAsserts(QString &line, qint32 lineNumber) const;
    static void TrimAsserts(QString &line);
    // Steps shared by the two assertion filters: false when the line holds
    // no assertion outside a comment; otherwise the line is cut before its
    // comment and before any message, and comment holds what was cut off.
    static bool cutAssert(QString &line, QString *expression, QString *comment);

    qint32 m_filterType = 0;
    QString m_source;
    QString m_target;
};
