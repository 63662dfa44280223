#include "app/openers/moduleopeners.h"

#include "declarations/window/ccmform.h"
#include "filings/board/pcboardform.h"
#include "filings/cgm/ui/cgmquery.h"
#include "filings/chm/ui/chmquery.h"
#include "filings/cim/ui/cimquery.h"
#include "filings/cjm/ui/cjmquery.h"
#include "frame/main/mainform.h"
#include "library/data/diagnostic.h"

void InstallModuleOpeners(TMainForm &form)
{
    form.SetModuleOpener(TMainForm::FirePrevention, [] { TMainForm::ShowMDIForm<TCGMQuery>(CGMQuery); });
    form.SetModuleOpener(TMainForm::PublicHazard, [] { TMainForm::ShowMDIForm<TCHMQuery>(CHMQuery); });
    form.SetModuleOpener(TMainForm::HighPressureGas, [] { TMainForm::ShowMDIForm<TCIMQuery>(CIMQuery); });
    form.SetModuleOpener(TMainForm::ExistingLegal, [] {
        if (HasDebugMarker())
            TMainForm::ShowMDIForm<TCJMQuery>(CJMQuery);
    });
    form.SetModuleOpener(TMainForm::Declarations, [] { TMainForm::ShowMDIForm<TCCMForm>(CCMForm); });
    form.SetModuleOpener(TMainForm::Bulletin, [] { TMainForm::ShowMDIForm<TPCBoardForm>(PCBoardForm); });
}
