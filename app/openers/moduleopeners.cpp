/*
 * Builds the client's module menu entries and hands them to the main window. Each entry's open
 * action calls TMainForm::ShowMDIForm on the window pointer given to entry, with the session it is
 * handed. Entries are pushed in menu order, and a flag set through back() applies to the entry
 * just pushed.
 */
#include "app/openers/moduleopeners.h"

#include "declarations/window/ccmform.h"
#include "filings/board/pcboardform.h"
#include "filings/cgm/ui/cgmquery.h"
#include "filings/chm/ui/chmquery.h"
#include "filings/cim/ui/cimquery.h"
#include "filings/cjm/ui/cjmquery.h"
#include "frame/main/mainform.h"

namespace {

// The entry `name` opening the module window T, kept in `window`.
template <class T>
TModuleEntry entry(const QString &name, const QString &caption, QPointer<T> &window)
{
    TModuleEntry e;
    e.name = name;
    e.caption = caption;
    // The lambda holds a reference to window, not a copy, so each open sees the pointer's current
    // value; the pointer must outlive the entry.
    e.open = [&window](TClientSession &session) { TMainForm::ShowMDIForm<T>(window, session); };
    return e;
}

} // namespace

std::vector<TModuleEntry> ModuleEntries()
{
    std::vector<TModuleEntry> entries;
    entries.push_back(entry(menuentry::FirePrevention, QStringLiteral("防火管理申請"), CGMQuery));
    entries.push_back(entry(menuentry::PublicHazard, QStringLiteral("公共危險物品申請"), CHMQuery));
    entries.push_back(entry(menuentry::HighPressureGas, QStringLiteral("可燃性高壓氣體申請"), CIMQuery));
    entries.push_back(entry(menuentry::ExistingLegal, QStringLiteral("危險物品既設合法申請"), CJMQuery));
    // Marks the existing-legal entry, just pushed, as diagnostic only.
    entries.back().diagnosticOnly = true;
    entries.push_back(entry(menuentry::Declarations, QStringLiteral("簡易三件式檢修申報"), CCMForm));
    entries.push_back(entry(menuentry::Bulletin, QStringLiteral("公佈欄"), PCBoardForm));
    entries.back().atRightEnd = true;
    return entries;
}

void InstallModuleOpeners(TMainForm &form)
{
    form.SetModuleEntries(ModuleEntries());
}
