/*
 * Rewrites one source line at a time, in place, by the current filter type. The Bug and Profile
 * filters only add or remove an apostrophe before a keyword; the assertion filters both go through
 * cutAssert, then append a new message and the comment, or just the comment. Set the source name
 * before expanding, because it is written into the message.
 */
#include "filters.h"

namespace {
const QString kAssert = QStringLiteral("BugAssert ");

// Empty text counts as blank, so a keyword in the first column matches; a tab does not count.
bool onlyBlanks(const QString &text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}
}

void CBugFilter::setFilterType(qint32 type) { m_filterType = (type < 0 || type > 6) ? 6 : type; }

qint32 CBugFilter::Translate(QString &line, qint32 lineNumber)
{
    switch (m_filterType) {
    case 0: CommentOut(line, QStringLiteral("Bug")); break;
    case 1: UncommentOut(line, QStringLiteral("Bug")); break;
    case 2: CommentOut(line, QStringLiteral("Profile")); break;
    case 3: UncommentOut(line, QStringLiteral("Profile")); break;
    case 4: ExpandAsserts(line, lineNumber); break;
    case 5: TrimAsserts(line); break;
    default: break;
    }
    return 2;
}

void CBugFilter::CommentOut(QString &line, const QString &keyword)
{
    const qsizetype at = line.indexOf(keyword);
    // The keyword matches as a prefix, so "Bug" also takes BugAssert lines. A line already
    // commented out stays as it is, since its apostrophe is no blank.
    if (at >= 0 && onlyBlanks(line.left(at)))
        line = line.left(at) + QLatin1Char('\'') + line.mid(at);
}

void CBugFilter::UncommentOut(QString &line, const QString &keyword)
{
    const qsizetype at = line.indexOf(QLatin1Char('\'') + keyword);
    if (at >= 0 && onlyBlanks(line.left(at)))
        line = line.left(at) + line.mid(at + 1);
}

bool CBugFilter::cutAssert(QString &line, QString *expression, QString *comment)
{
    const qsizetype at = line.indexOf(kAssert);
    if (at < 0)
        return false;
    comment->clear();
    const qsizetype apostrophe = line.indexOf(QLatin1Char('\''));
    if (apostrophe >= 0 && apostrophe < at)
        return false;
    if (apostrophe > at) {
        *comment = line.mid(apostrophe);
        line.truncate(apostrophe);
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','), at + kAssert.size());
    if (comma >= 0)
        line.truncate(comma);
    *expression = line.mid(at + kAssert.size());
    return true;
}

void CBugFilter::ExpandAsserts(QString &line, qint32 lineNumber) const
{
    QString expression;
    QString comment;
    if (!cutAssert(line, &expression, &comment))
        return;
    line += QStringLiteral(", \"") + expression + QStringLiteral(", file ") + m_source + QStringLiteral(", line ")
        + QString::number(lineNumber) + QLatin1Char('"');
    if (!comment.isEmpty())
        line += QLatin1Char(' ') + comment;
}

void CBugFilter::TrimAsserts(QString &line)
{
    QString expression;
    QString comment;
    if (cutAssert(line, &expression, &comment))
        line += comment;
}
