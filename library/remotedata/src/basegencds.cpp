/*
 * Implements the remote data set's binding to its connection, its handling of refused rows and the
 * delete helpers behind window actions. BindConnection sets the provider that opens and applies go
 * through. AfterConstruction then installs a resolver only on sets that have a provider. The
 * resolver either defers to DataSetPrompts or, when AutoCancelReconcileError is set, cancels the
 * row.
 */
#include "library/remotedata/basegencds.h"

#include <QAction>

#include "library/data/diagnostic.h"
#include "library/data/writelog.h"
#include "library/remotedata/datasetprompts.h"
#include "library/ui/core/evlookup.h"

using platform::data::ReconcileAction;

namespace {

QString logText(const QVariant &v)
{
    // Null and invalid values log as empty text, and date-times get a fixed year-first format so
    // log lines read the same under any locale.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    return v.toString();
}

} // namespace

TBaseGenCDS::TBaseGenCDS(QObject *aOwner) : TServerGenCDS(aOwner) {}

void TBaseGenCDS::BindConnection(TBaseGenRODataSnapConnection *aCon, bool asRemoteServer)
{
    FConnectioin = aCon;
    // Nested sets keep the connection but get no provider of their own.
    if (asRemoteServer && aCon)
        ClientDataSet()->setProvider(aCon->AppServer());
}

void TBaseGenCDS::AfterConstruction()
{
    // Read before the base call, so the resolver is installed only when this call finds the set
    // not yet defined.
    const bool wasDefined = Defined();
    TServerGenCDS::AfterConstruction();
    // Nested sets get no handler: their refused rows reach the handler of the top set whose
    // change log carries them.
    if (!wasDefined && ClientDataSet()->provider())
        ClientDataSet()->setResolver(
            [this](platform::data::ReconcileError &error) { return HandleReconcileError(error); });
}

ReconcileAction TBaseGenCDS::HandleReconcileError(platform::data::ReconcileError &error)
{
    if (!AutoCancelReconcileError)
        return DataSetPrompts::current().ResolveReconcileError(error);
    if (HasDebugMarker()) {
        const QString file = QStringLiteral("cdserr.txt");
        // Each refused row appends its message, then one name:value line per new value.
        WriteLog(file, error.message, true);
        for (const auto &[name, value] : error.newValues)
            WriteLog(file, name + u':' + logText(value), true);
    }
    return ReconcileAction::Cancel;
}

bool TBaseGenCDS::AskDeleteRecord(bool IsApply)
{
    if (!DataSetPrompts::current().ConfirmDelete())
        return false;
    if (IsApply)
        DeleteApplying(); // a refused delete is taken back: the row shows again as stored
    else
        Delete();
    return true;
}

void TBaseGenCDS::ExDeleteAll()
{
    First();
    // Each pass deletes the current row; the loop stops once the cursor reaches the end or the set
    // is empty.
    while (!Eof() && !IsEmpty())
        Delete();
}

TevEditRepositoryLookupComboBoxItem *
TBaseGenCDS::NewLookupProperties(const platform::data::Field &aKey,
                                 const std::vector<const platform::data::Field *> &aList, int nWidth)
{
    return ::NewLookupProperties(this, NewDataSource(), aKey, aList, nWidth);
}

void TBaseGenCDS::AcNotEmpty(QAction &Sender)
{
    // A closed set counts as having no rows.
    Sender.setEnabled(Active() && !IsEmpty());
}

void TBaseGenCDS::AcDeleteExecute(QObject *)
{
    AskDeleteRecord(false);
}

void TBaseGenCDS::AcDeleteApplyExecute(QObject *)
{
    AskDeleteRecord(true);
}
