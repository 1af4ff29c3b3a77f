#include "firstrun.h"

#include "core/database.h"
#include "core/options.h"

#include <exception>

void PrepareFirstRun()
{
    if (!OptionsKeyMissing())
        return;
    // The register before the key: an instance that finds the key finds the
    // register too, and two first runs at once end with one register.
    std::exception_ptr failed;
    try {
        Db::ensureSQLiteRegister(DefaultRegisterPath());
    } catch (...) {
        failed = std::current_exception();
    }
    EnsureFirstRunOptions();
    if (failed)
        std::rethrow_exception(failed);
}
