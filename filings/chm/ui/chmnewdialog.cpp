/*
 * Builds the new-case dialog for public hazardous-materials cases. The base dialog is given the
 * module's kind table and exclusion rules. AfterConstruction lets the base finish first and then
 * adds a page control with two tabs. Each tick box is made by NewKindBox under its code name and
 * placed in the row of a titled group, followed by the group's blue explanatory lines. The
 * thirteen box pointers are kept as members.
 */
#include "filings/chm/ui/chmnewdialog.h"

#include "filings/chm/chmmodule.h"
#include "filings/chm/chmtexts.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evpagecontrol.h"

namespace text = filings::chm::text;

TCHMNewDialog::TCHMNewDialog(const QString &userId, QWidget *owner)
    : TFilingNewCaseDialog(filings::chm::kinds(), filings::chm::exclusions(), userId, owner)
{}

void TCHMNewDialog::AfterConstruction()
{
    TFilingNewCaseDialog::AfterConstruction();
    resize(text::NewDialogWidth, text::NewDialogHeight);
    TevPageControl *pages = lcDialog->Group()->NewPageControl(avClient, ahClient);
    // Each tab sheet gets its own layout control, and the lambda returns that control's root group
    // for the groups to go into.
    const auto tab = [pages](const QString &caption) {
        return pages->NewTabSheet(caption)->NewLayOutControl(QString())->Group();
    };
    // A group of the tab with its row of boxes.
    const auto group = [](TevLayoutGroup *tabRoot, const QString &caption) {
        TevLayoutGroup *g = tabRoot->NewSubGroup(avTop, ahClient, caption);
        return std::make_pair(g, g->NewSubHoriGroup(avTop, ahClient, QString()));
    };
    const auto blue = [](TevLayoutGroup *g, const QStringList &lines) {
        for (const QString &line : lines)
            g->NewLabelBlue(avTop, ahLeft, line);
    };
    // Like blue, but the lines go into a client-aligned subgroup of their own rather than straight
    // into the group.
    const auto clientBlue = [&blue](TevLayoutGroup *g, const QStringList &lines) {
        blue(g->NewSubGroup(avClient, ahClient, QString()), lines);
    };

    TevLayoutGroup *security = tab(text::SecurityTab);
    auto [supervisor, supervisorRow] = group(security, text::SupervisorGroup);
    cbMan = NewKindBox(supervisorRow, QStringLiteral("cbMan"));
    cbEdu = NewKindBox(supervisorRow, QStringLiteral("cbEdu"));
    blue(supervisor, text::SupervisorLines);
    auto [inspector, inspectorRow] = group(security, text::InspectorGroup);
    cbMa2 = NewKindBox(inspectorRow, QStringLiteral("cbMa2"));
    cbEd2 = NewKindBox(inspectorRow, QStringLiteral("cbEd2"));
    blue(inspector, text::InspectorLines);
    auto [plan, planRow] = group(security, text::PlanGroup);
    cbPln = NewKindBox(planRow, QStringLiteral("cbPln"));
    cbWrk = NewKindBox(planRow, QStringLiteral("cbWrk")); // its item hidden
    clientBlue(plan, text::PlanLines);
    auto [training, trainingRow] = group(security, text::TrainingGroup);
    cbPre = NewKindBox(trainingRow, QStringLiteral("cbPre"));
    cbRes = NewKindBox(trainingRow, QStringLiteral("cbRes"));
    blue(training, text::TrainingLines);
    auto [selfCheck, selfCheckRow] = group(security, text::SelfCheckGroup);
    cbChk = NewKindBox(selfCheckRow, QStringLiteral("cbChk"));
    blue(selfCheck, text::SelfCheckLines);

    TevLayoutGroup *other = tab(text::OtherTab);
    // The floor-plan and existing-legal groups have no lines, so only the row of the pair is used.
    cbFlt = NewKindBox(group(other, text::FloorPlanGroup).second, QStringLiteral("cbFlt"));
    cbVld = NewKindBox(group(other, text::ExistingLegalGroup).second, QStringLiteral("cbVld"));
    auto [tank, tankRow] = group(other, text::TankGroup);
    cbRul = NewKindBox(tankRow, QStringLiteral("cbRul"));
    clientBlue(tank, text::TankLines);
    auto [board, boardRow] = group(other, text::BoardGroup);
    cbSDB = NewKindBox(boardRow, QStringLiteral("cbSDB"));
    clientBlue(board, text::BoardLines);
}
