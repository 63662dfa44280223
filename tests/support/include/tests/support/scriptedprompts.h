#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "library/remotedata/datasetprompts.h"

namespace recorders {

// The data sets' questions answered as the test scripts them, with what was asked.
//
// A delete takes the next answer of `deletes`; when none is left, `onDelete` answers; without
// it the question fails the test and nothing is deleted.
// A refused row's message is kept in `refusals` (and in `*messages` when set) and the whole
// question in `seen`. It is answered with `action` (for Correct, `correct` fills the values).
// Without an action a refusal fails the test and the row is kept pending (Abort); with one, it
// fails the test only while `expectRefusals` is false.
class ScriptedPrompts : public DataSetPrompts
{
public:
    std::deque<bool> deletes;
    std::function<bool()> onDelete;
    int deleteQuestions = 0;

    std::optional<platform::data::ReconcileAction> action;
    bool expectRefusals = true;
    std::function<void(platform::data::ReconcileError &)> correct;
    std::vector<platform::data::ReconcileError> seen;
    std::vector<std::string> refusals;
    QStringList *messages = nullptr;

    bool ConfirmDelete() override
    {
        ++deleteQuestions;
        if (!deletes.empty()) {
            const bool yes = deletes.front();
            deletes.pop_front();
            return yes;
        }
        if (onDelete)
            return onDelete();
        ADD_FAILURE() << "asked to confirm a delete";
        return false;
    }

    platform::data::ReconcileAction ResolveReconcileError(platform::data::ReconcileError &error) override
    {
        refusals.push_back(error.message.toStdString());
        if (messages)
            *messages << error.message;
        if (!action) {
            ADD_FAILURE() << "row refused: " << refusals.back();
            return platform::data::ReconcileAction::Abort;
        }
        if (!expectRefusals)
            ADD_FAILURE() << "row refused: " << refusals.back();
        if (*action == platform::data::ReconcileAction::Correct && correct)
            correct(error);
        seen.push_back(error);
        return *action;
    }
};

// Refused rows answered with `action`, their messages kept in `messages`; deletes answered
// by `onDelete` (none: a delete question fails the test).
inline std::unique_ptr<ScriptedPrompts> keepingRefusals(QStringList &messages, platform::data::ReconcileAction action,
                                                        std::function<bool()> onDelete = {})
{
    auto prompts = std::make_unique<ScriptedPrompts>();
    prompts->messages = &messages;
    prompts->action = action;
    prompts->onDelete = std::move(onDelete);
    return prompts;
}

} // namespace recorders
