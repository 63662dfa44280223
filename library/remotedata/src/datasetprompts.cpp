/*
 * Holds the process-wide prompts in a function-local pointer. When the pointer is empty, a static
 * NoPrompts answers instead: deletes are refused and refused rows are aborted.
 */
#include "library/remotedata/datasetprompts.h"

namespace {

// Nobody to ask: keep everything as it is.
class NoPrompts : public DataSetPrompts
{
public:
    bool ConfirmDelete() override { return false; }
    platform::data::ReconcileAction ResolveReconcileError(platform::data::ReconcileError &) override
    {
        return platform::data::ReconcileAction::Abort;
    }
};

std::unique_ptr<DataSetPrompts> &installed()
{
    static std::unique_ptr<DataSetPrompts> prompts;
    return prompts;
}

} // namespace

DataSetPrompts &DataSetPrompts::current()
{
    static NoPrompts none;
    return installed() ? *installed() : static_cast<DataSetPrompts &>(none);
}

std::unique_ptr<DataSetPrompts> DataSetPrompts::install(std::unique_ptr<DataSetPrompts> prompts)
{
    // The swap hands the previous prompts back to the caller, who now owns them. Installing
    // nullptr empties the slot, so current() falls back to NoPrompts.
    std::swap(installed(), prompts);
    return prompts;
}
