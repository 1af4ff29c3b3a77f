/*
 * Runs a body and hands whatever it throws to a handler as an AppError; the policy form passes its
 * own handler to the other form.
 */
#include "guard.h"

#include "platform/apperror.h"
#include "platform/messagebox.h"

#include <QString>

bool guarded(const std::function<void()> &body, FailurePolicy policy)
{
    return guarded(body, [policy](const AppError &error) {
        if (policy == FailurePolicy::ShowDescription)
            MsgBox(error.description());
    });
}

bool guarded(const std::function<void()> &body, const std::function<void(const AppError &)> &onError)
{
    try {
        body();
        return true;
    } catch (const AppError &error) {
        // AppError is caught first so that it reaches the handler unchanged. An exception from the
        // handler itself leaves guarded.
        onError(error);
    } catch (const std::exception &error) {
        onError(AppError(RuntimeErr::InvalidArgument, executableName(), QString::fromLocal8Bit(error.what())));
    } catch (...) {
        onError(AppError(RuntimeErr::InvalidArgument, executableName(), runtimeErrorText(RuntimeErr::InvalidArgument)));
    }
    return false;
}
