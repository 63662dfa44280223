#pragma once

#include <memory>

#include "platform/data/dataset.h"

// What a remote data set asks the user: whether to delete the current row ("刪除本筆資料 ?")
// and what becomes of a row the server refused while applying. The data library shows no
// window itself: the window layer installs its dialogs at start-up (InstallDataSetDialogs,
// library/dataui), tests install scripted answers.
//
// With nothing installed a delete is not confirmed and a refused row stays pending (abort),
// so nothing is lost.
class DataSetPrompts
{
public:
    virtual ~DataSetPrompts() = default;

    // True when the current row is to be deleted.
    virtual bool ConfirmDelete() = 0;
    // The action for a refused row; for Correct the prompt fills error.corrected.
    virtual platform::data::ReconcileAction ResolveReconcileError(platform::data::ReconcileError &error) = 0;

    static DataSetPrompts &current();
    // Installs prompts; nullptr restores the default answers. Returns the ones it replaces.
    static std::unique_ptr<DataSetPrompts> install(std::unique_ptr<DataSetPrompts> prompts);
};
