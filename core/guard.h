#pragma once
// The one guard for event handlers: runs a handler's body and applies the
// failure policy, so that no exception crosses the Qt event loop.
#include <functional>

class AppError;

enum class FailurePolicy {
    ShowDescription,  // the description in a message box (the default)
    Silent,           // leave the operation without a word
};

// Runs body; an AppError or any other exception ends it under the policy.
// Returns true when the body ran to its end.
bool guarded(const std::function<void()> &body, FailurePolicy policy = FailurePolicy::ShowDescription);
// The same with a handler of one's own for an AppError (other exceptions
// show their text).
bool guarded(const std::function<void()> &body, const std::function<void(const AppError &)> &onError);
