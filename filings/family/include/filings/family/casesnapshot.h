#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "filings/family/caseshape.h"
#include "filings/family/filingsets.h"
#include "filings/family/hazardcheck.h"
#include "filings/family/hazardreceipt.h"
#include "filings/family/module.h"

// Snapshots of loaded data sets for the pure checks and receipts, read by the field names the
// module description holds, without moving any set's current row.
namespace filings {

// The rows of an open attachment-kind set in its order.
std::vector<AttachmentKindRow> kindRows(const ModuleDescription &module, const TServerGenCDS &kinds);

// The receipt of case `key` as stored, loaded afresh on `connection`: the department's record,
// then the plain case with its nested sets, of which `cells(record, sets)` makes the receipt's
// cells. None when the department's record does not exist.
template <class Shape, class Cells>
std::optional<ReceiptCells> storedReceipt(typename Shape::Connection *connection, const ModuleDescription &module,
                                          const QString &key, Cells cells)
{
    using Record = typename Shape::Record;
    const std::unique_ptr<Record> record(Shape::Base::template CreateByConnection<Record>(connection));
    record->Params().byName(module.fields.key).value = key;
    record->Open();
    if (record->IsEmpty())
        return std::nullopt;
    const ReceiptSetsOf<Shape> sets = MakeCaseSets<Shape, typename Shape::CasePlain, void>(connection);
    const std::unique_ptr<TBaseGenCDS> owned(sets.caseSet);
    sets.caseSet->Params().byName(module.fields.key).value = key;
    sets.caseSet->Open();
    return cells(*record, sets);
}

} // namespace filings

namespace filings::hazard {

// The current case row's requested items and premises, every attachment row (with the kind's
// name the server joins to it) and every kind row.
CaseHead caseHead(const ModuleDescription &module, const TServerGenCDS &caseSet, const TServerGenCDS &atts,
                  const TServerGenCDS &kinds);

// What every hazardous receipt prints of the department's record and of the case, as the fields
// display them; the title is left to the module.
ReceiptHead receiptHead(const ModuleDescription &module, const TServerGenCDS &record, const TServerGenCDS &caseSet);

// The same for the modules whose cases carry a report date (PDATE).
ReportDateCase reportDateCase(const ModuleDescription &module, const TServerGenCDS &caseSet, const TServerGenCDS &atts,
                              const TServerGenCDS &kinds);
ReportDateReceipt reportDateReceipt(const ModuleDescription &module, const TServerGenCDS &record,
                                    const TServerGenCDS &caseSet);

// The check and the receipt of a module whose rules read only the report-date snapshots, over
// the sets its shape makes: what the module window's traits hand the family.
template <class Shape, const ModuleDescription &(*Module)(), QStringList (*Problems)(const ReportDateCase &),
          ReceiptCells (*Cells)(const ReportDateReceipt &)>
struct ReportDateRules {
    static QStringList problems(const CaseSetsOf<Shape> &sets, const typename Shape::Kinds &kinds)
    {
        return Problems(reportDateCase(Module(), *sets.caseSet, *sets.attachments, kinds));
    }
    static ReceiptCells receipt(const typename Shape::Record &record, const ReceiptSetsOf<Shape> &sets)
    {
        return Cells(reportDateReceipt(Module(), record, *sets.caseSet));
    }
};

} // namespace filings::hazard
