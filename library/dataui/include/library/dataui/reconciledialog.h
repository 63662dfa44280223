#pragma once

#include <QDialog>
#include <memory>

#include "platform/data/dataset.h"

class QButtonGroup;
class QTableWidget;

// Decides what happens to a row the server refused while applying. Data sets call the
// current resolver; the application shows the dialog below, tests install a scripted one.
class ReconcileResolver
{
public:
    virtual ~ReconcileResolver() = default;
    virtual platform::data::ReconcileAction Resolve(platform::data::ReconcileError &error) = 0;

    static ReconcileResolver &current();
    // Installs a resolver; nullptr restores the dialog. Returns the one it replaces.
    static std::unique_ptr<ReconcileResolver> install(std::unique_ptr<ReconcileResolver> resolver);
};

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

// The application's resolver: shows ReconcileErrorDialog.
class DialogReconcileResolver : public ReconcileResolver
{
public:
    platform::data::ReconcileAction Resolve(platform::data::ReconcileError &error) override;
};
