#pragma once
// Lengths and cuts in characters (Unicode code points), as the program's
// length limits count them: a character outside the Basic Multilingual Plane
// (an emoji, say) is one character, and a cut never splits it.
#include <QString>

namespace Characters {

inline qsizetype count(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return n;
}

// The first n characters of text (all of it when it is shorter).
inline QString left(const QString &text, qsizetype n)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < n && end < text.size(); ++taken) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

}  // namespace Characters
