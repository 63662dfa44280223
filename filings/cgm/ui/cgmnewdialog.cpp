/*
 * Lays out the new-case dialog in three captioned groups. Each group has a row of request check
 * boxes followed by its guidance lines in blue, and the plan and training groups also show the
 * scanning note in red. The base dialog receives the module's kinds and exclusions, and each box
 * is made by NewKindBox under a fixed object name.
 */
#include "filings/cgm/ui/cgmnewdialog.h"

#include "filings/cgm/cgmmodule.h"
#include "filings/cgm/cgmtexts.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"

namespace text = filings::cgm::text;

TCGMNewDialog::TCGMNewDialog(const QString &userId, QWidget *owner)
    : TFilingNewCaseDialog(filings::cgm::kinds(), filings::cgm::exclusions(), userId, owner)
{}

void TCGMNewDialog::AfterConstruction()
{
    // The base builds the dialog's layout control first, and the groups are then added to its
    // root.
    TFilingNewCaseDialog::AfterConstruction();
    resize(780, 580);
    TevLayoutGroup *root = lcDialog->Group();
    // Returns the group and the horizontal row inside it that holds the boxes.
    const auto group = [&](const QString &caption) {
        TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, caption);
        return std::make_pair(g, g->NewSubHoriGroup(avTop, ahClient, QString()));
    };
    // Makes one label per element, so the lines appear exactly as they are split in the text
    // constants.
    const auto blue = [](TevLayoutGroup *g, const QStringList &lines) {
        for (const QString &line : lines)
            g->NewLabelBlue(avTop, ahLeft, line);
    };

    auto [manager, managerRow] = group(text::ManagerGroup);
    cbMan = NewKindBox(managerRow, QStringLiteral("cbMan"));
    cbEdu = NewKindBox(managerRow, QStringLiteral("cbEdu"));
    cbRet = NewKindBox(managerRow, QStringLiteral("cbRet"));
    blue(manager, text::ManagerLines);

    auto [plan, planRow] = group(text::PlanGroup);
    cbPln = NewKindBox(planRow, QStringLiteral("cbPln"));
    cbWrk = NewKindBox(planRow, QStringLiteral("cbWrk"));
    // In the plan group the red and blue lines share a sub-group below the boxes; in the training
    // group they go straight into the group.
    TevLayoutGroup *planLines = plan->NewSubGroup(avClient, ahClient, QString());
    planLines->NewLabelRed(avTop, ahLeft, text::ScanLine);
    blue(planLines, text::PlanLines);

    auto [training, trainingRow] = group(text::TrainingGroup);
    cbPre = NewKindBox(trainingRow, QStringLiteral("cbPre"));
    cbRes = NewKindBox(trainingRow, QStringLiteral("cbRes"));
    cbVer = NewKindBox(trainingRow, QStringLiteral("cbVer"));
    training->NewLabelRed(avTop, ahLeft, text::ScanLine);
    blue(training, text::TrainingLines);
}
