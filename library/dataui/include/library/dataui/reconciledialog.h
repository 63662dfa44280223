#pragma once

#include <QDialog>
#include <memory>

#include "library/remotedata/datasetprompts.h"
#include "platform/data/dataset.h"

class QButtonGroup;
class QTableWidget;

// The refused row: the server's message, the kind of change, and per field its original,
// new (editable, for 修正) and server value; the user picks one of the six actions.
// Closing the dialog without confirming aborts.
class ReconcileErrorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReconcileErrorDialog(platform::data::ReconcileError &error, QWidget *parent = nullptr);

    platform::data::ReconcileAction Action() const;
    // The new values as edited in the grid, for ReconcileAction::Correct.
    std::vector<std::pair<QString, QVariant>> CorrectedValues() const;

private:
    platform::data::ReconcileError &m_error;
    QTableWidget *m_grid = nullptr;
    QButtonGroup *m_actions = nullptr;
};

// The data sets' questions as the application asks them: AskDelete (through EvMessages, so
// window tests answer with probe::DialogScript) and the dialog above.
class DataSetDialogs : public DataSetPrompts
{
public:
    bool ConfirmDelete() override;
    platform::data::ReconcileAction ResolveReconcileError(platform::data::ReconcileError &error) override;
};

// Installs DataSetDialogs as the data sets' prompts; every program with windows calls it at
// start-up.
void InstallDataSetDialogs();
