#pragma once

#include <QPointer>
#include <vector>

#include "library/data/servergencds.h"
#include "library/remotedata/connection.h"

class QAction;
class TevEditRepositoryLookupComboBoxItem;

// The remote data set of a window: a TServerGenCDS whose opens and applies go to its
// connection's remote data module, with the delete helpers and action handlers the windows
// hook to their actions, and the reconcile-error handling of refused rows.
//
// The delete question and the reconcile dialog are asked through DataSetPrompts, which the
// window layer installs; this library links no widgets.
//
// Server errors met while opening or applying surface from Open / ApplyUpdates; an
// ENotLogin answer goes to the session message's server-exception handler first, and when
// that handler restores the session the operation ends with platform::CallAborted: nothing
// was opened or applied, and pending changes stay pending.
class TBaseGenCDS : public TServerGenCDS
{
    Q_OBJECT
public:
    explicit TBaseGenCDS(QObject *aOwner = nullptr);

    // On aCon, owned by aOwner, or by the connection when aOwner is nullptr.
    template <class T, class... Args>
    static T *CreateByConnection(TBaseGenRODataSnapConnection *aCon, QObject *aOwner = nullptr, Args &&...args)
    {
        return Construct<T>(
            aOwner ? aOwner : static_cast<QObject *>(aCon),
            [aCon](T &t) { static_cast<TBaseGenCDS &>(t).BindConnection(aCon, true); }, std::forward<Args>(args)...);
    }
    // A further data set on aCDS's connection, owned by aCDS (lookup tables of a set-up).
    template <class T, class... Args>
    static T *CreateByCDS(TBaseGenCDS *aCDS, Args &&...args)
    {
        return Construct<T>(
            aCDS, [aCDS](T &t) { static_cast<TBaseGenCDS &>(t).BindConnection(aCDS->Connection(), true); },
            std::forward<Args>(args)...);
    }
    // A nested detail set over aDataSetField of aParent: no remote server of its own, its
    // changes travel in aParent's change log.
    template <class T, class... Args>
    static T *CreateByDataSetField(TBaseGenCDS *aParent, Field *aDataSetField, Args &&...args)
    {
        return Construct<T>(
            aParent,
            [aParent, aDataSetField](T &t) {
                auto &self = static_cast<TBaseGenCDS &>(t);
                self.BindConnection(aParent->Connection(), false);
                self.BindToDataSetField(aParent, aDataSetField);
            },
            std::forward<Args>(args)...);
    }

    TBaseGenRODataSnapConnection *Connection() const { return FConnectioin; }

    // When true, refused rows are cancelled without asking (and logged to "cdserr.txt" in
    // the diagnostic mode, when the marker file of HasDebugMarker exists) instead of being
    // shown in the reconcile dialog.
    bool AutoCancelReconcileError = false;

    void AfterConstruction() override;

    // Asks "刪除本筆資料 ?" (DataSetPrompts::ConfirmDelete); when confirmed deletes the row
    // (children first) and, with IsApply, applies at once. Returns whether the user confirmed.
    bool AskDeleteRecord(bool IsApply);
    // Deletes every row, each with its nested rows.
    void ExDeleteAll();

    // Action handlers: enabled exactly while the set has rows; delete after asking; delete
    // after asking and apply. Any action will do (TevAction of the layout builder included).
    void AcNotEmpty(QAction &Sender);
    void AcDeleteExecute(QObject *Sender = nullptr);
    void AcDeleteApplyExecute(QObject *Sender = nullptr);

    // A lookup-combo repository item showing this set's rows: key aKey, one column per field
    // of aList, drop-down width nWidth (automatic when 0). Owned by the data set.
    TevEditRepositoryLookupComboBoxItem *NewLookupProperties(const platform::data::Field &aKey,
                                                             const std::vector<const platform::data::Field *> &aList,
                                                             int nWidth = 0);

protected:
    platform::data::ReconcileAction HandleReconcileError(platform::data::ReconcileError &error);

private:
    void BindConnection(TBaseGenRODataSnapConnection *aCon, bool asRemoteServer);

    QPointer<TBaseGenRODataSnapConnection> FConnectioin;
};

// The intermediate base of a module's data sets: a module's data sets are made on the module's
// connection and owned by it, freed with the connection. One class per module, told apart by
// the module's name; where a module names its connection class, only that connection is taken.
// Each module declares its own, under the name its data sets use:
//
//     using TBaseCHMRMCDS = TBaseModuleRMCDS<"ICHMRM">;
template <TRemoteModuleName Module, class ModuleConnection = TBaseGenRODataSnapConnection>
class TBaseModuleRMCDS : public TBaseGenCDS
{
public:
    using TBaseGenCDS::TBaseGenCDS;
    template <class T, class... Args>
    static T *CreateByConnection(ModuleConnection *oCon, Args &&...args)
    {
        return TBaseGenCDS::CreateByConnection<T>(oCon, nullptr, std::forward<Args>(args)...);
    }
};
