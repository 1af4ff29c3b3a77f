#pragma once
// What a piece of code raised: the error, or number 0 when it raised nothing.
#include "platform/apperror.h"

#include <functional>

namespace testing {
inline AppError raisedError(const std::function<void()> &body)
{
    try {
        body();
    } catch (const AppError &error) {
        return error;
    }
    return AppError(0, QString(), QStringLiteral("nothing raised"));
}

inline qint32 raisedNumber(const std::function<void()> &body) { return raisedError(body).number(); }
}
