#pragma once

#include <QStringList>
#include <optional>

#include "filings/family/caseshape.h"
#include "filings/family/receiptcells.h"
#include "filings/family/ui/filingquery.h"

class TevCheckBox;
class TevDateEdit;
class TevTextEdit;

// The module window of a hazardous-materials module (public hazardous materials, flammable
// high-pressure gas, existing-legal): the list filtered by the box "已收件" with its receipt
// period and by parts of the premises' name and address; new cases; deleting; filing the list's
// current case ("案件申請") after a check of the case as stored; and the receipt of a received
// or accepted case. A module supplies its connection and list, its new-case dialog, its check
// and its receipt's cells.
class THazardQuery : public TFilingQuery
{
    Q_OBJECT
public:
    THazardQuery(const filings::ModuleDescription &module, TClientSession &session);
    ~THazardQuery() override;

    TevCheckBox *edIsClosed = nullptr;
    TevDateEdit *edBDate = nullptr;
    TevDateEdit *edEDate = nullptr;
    TevTextEdit *edCAMName = nullptr;
    TevTextEdit *edCAMAddr = nullptr;

    // Reads the list with the filter's one condition.
    void ReadCaseList() override;
    // Checks the list's current case as stored on the server; shows every problem, or asks and
    // files it: "申請中", the apply date, no return reason, stored through the list. A filing the
    // server refuses is taken back, so the row shows its stored status. The list is not read again.
    // A case whose open tab holds changes is not filed (RefuseWhileChangedInTab); an open tab of
    // a filed case is read again.
    void SubmitCase();

protected:
    // Builds the window on the module's list (ListSet): the list tab `listCaption`, the query
    // rows (the name box pre-filled with "TEST" in the diagnostic mode when `diagnosticName`), a
    // first reading of the list, the buttons and the grid.
    void BuildWindow(const QString &listCaption, bool diagnosticName);

    // Every problem of case `key` as stored on the server, loaded afresh; empty when it may be filed.
    virtual QStringList CheckStoredCase(const QString &key) = 0;

private:
    bool m_submitting = false;
};

namespace filings::ui {

// Opens the attachment kinds `kinds`, then case `key` on `caseSet` with the nested sets made on
// it; throws "案件不存在或已刪除" when the case does not exist.
void OpenStoredCase(TBaseGenCDS &caseSet, TBaseGenCDS &kinds, const ModuleDescription &module, const QString &key);

} // namespace filings::ui

// The types a hazardous module's window is made of, for the module's traits: its case's shape
// (with its connection and list), case editor, new-case dialog and its own window class.
template <class ShapeT, class FrameT, class NewDialogT, class WindowT>
struct THazardQueryTypes {
    using Shape = ShapeT;
    using Connection = typename Shape::Connection;
    using List = typename Shape::List;
    using Frame = FrameT;
    using NewDialog = NewDialogT;
    using Window = WindowT;
};

// The window of one hazardous module, made from the module's traits:
//   the types of THazardQueryTypes, and `current()`: the reference to its open window;
//   module(), windowCaption, listCaption, diagnosticName: its description and captions, and
//   whether the name box is pre-filled in the diagnostic mode;
//   problems(sets, kinds), receipt(record, sets): the stored case's problems and the receipt's
//   cells, over the sets the family made of the case by its shape (CaseSetsOf, ReceiptSetsOf).
// The member definitions are in "filings/family/ui/hazardmodulequery.h", for the module's own source,
// which instantiates the class once.
template <class Traits>
class THazardModuleQuery : public THazardQuery
{
public:
    using Connection = typename Traits::Connection;
    using List = typename Traits::List;

    explicit THazardModuleQuery(TClientSession &session);
    void AfterConstruction() override;

protected:
    Connection *ModuleConnection() const { return m_connection; }
    List *CaseList() const { return m_list; }

    TBaseGenCDS *ListSet() const override;
    TFilingFrame *NewFrame(QWidget *tab, const QString &key) override;
    std::optional<qint64> AskNewCase() override;
    QStringList CheckStoredCase(const QString &key) override;
    std::optional<filings::ReceiptCells> ReceiptOf(const QString &key) override;

private:
    Connection *m_connection = nullptr;
    List *m_list = nullptr;
};
