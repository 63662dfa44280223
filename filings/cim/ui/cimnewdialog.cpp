/*
 * Builds the new-case dialog for the four requested items. The constructor gives the family dialog
 * the kind table, the exclusion rules and the user ID, and installs the company-certificate gate.
 * AfterConstruction lets the base build first, then adds one group per item in the table's bit
 * order, each with its box made by NewKindBox under the box's name.
 */
#include "filings/cim/ui/cimnewdialog.h"

#include "filings/cim/cimmodule.h"
#include "filings/cim/cimtexts.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"

namespace text = filings::cim::text;

TCIMNewDialog::TCIMNewDialog(const QString &userId, QWidget *owner)
    : TFilingNewCaseDialog(filings::cim::kinds(), filings::cim::exclusions(), userId, owner)
{
    // Set in the constructor, so the gate is already in place when AfterConstruction creates the
    // boxes.
    SetKindGate(&filings::cim::companyCertificateGate());
}

void TCIMNewDialog::AfterConstruction()
{
    // The base call comes first because the groups below are added to lcDialog's group.
    TFilingNewCaseDialog::AfterConstruction();
    resize(text::NewDialogWidth, text::NewDialogHeight);
    TevLayoutGroup *root = lcDialog->Group();
    // A group with its row for the box, then its blue lines.
    const auto group = [root](const QString &caption, const QStringList &lines, auto makeBox) {
        TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, caption);
        TevCheckBox *box = makeBox(g->NewSubHoriGroup(avTop, ahClient, QString()));
        for (const QString &line : lines)
            g->NewLabelBlue(avTop, ahLeft, line);
        return box;
    };
    // Returns a maker that takes the row, so group can place the box in the row it has just
    // created, above the item's lines.
    const auto box = [this](const char *name) {
        return [this, name](TevLayoutGroup *row) { return NewKindBox(row, QString::fromLatin1(name)); };
    };
    // The calls' order is the order of the groups on screen.
    cbMan = group(text::TechnicianGroup, text::TechnicianLines, box("cbMan"));
    cbPln = group(text::ExistingLegalGroup, text::ExistingLegalLines, box("cbPln"));
    cbSto = group(text::StorageGroup, text::StorageLines, box("cbSto"));
    cbIns = group(text::InstallerGroup, text::InstallerLines, box("cbIns"));
}
