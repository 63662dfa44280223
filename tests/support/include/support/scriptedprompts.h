#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/data/datasetprompts.h"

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

    // Refused rows answered with `action`, their messages kept in `kept`; deletes answered by
    // `deleteAnswer` (none: a delete question fails the test).
    void keepRefusals(QStringList &kept, platform::data::ReconcileAction answer,
                      std::function<bool()> deleteAnswer = {})
    {
        messages = &kept;
        action = answer;
        onDelete = std::move(deleteAnswer);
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
    prompts->keepRefusals(messages, action, std::move(onDelete));
    return prompts;
}

// Installs prompts for its lifetime and puts back the ones before (the dialogs the test
// program installed at start-up).
template <class Prompts>
class PromptScope
{
public:
    PromptScope() : m_prompts(new Prompts), m_previous(DataSetPrompts::install(std::unique_ptr<Prompts>(m_prompts))) {}
    ~PromptScope() { DataSetPrompts::install(std::move(m_previous)); }
    PromptScope(const PromptScope &) = delete;
    PromptScope &operator=(const PromptScope &) = delete;
    Prompts &operator*() const { return *m_prompts; }
    Prompts *operator->() const { return m_prompts; }

private:
    Prompts *m_prompts;
    std::unique_ptr<DataSetPrompts> m_previous;
};

} // namespace recorders
