#include "filings/family/ui/filingframe.h"

#include "library/remotedata/basegencds.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/evrepository.h"

TFilingFrame::TFilingFrame(QWidget *owner, QString caseKey, TClientSession &session)
    : TCaseFrame(owner), m_caseKey(std::move(caseKey)), m_session(session)
{
}

QString TFilingFrame::CaseCaption() const
{
    return m_caseKey;
}

bool TFilingFrame::HasPendingChanges() const
{
    TBaseGenCDS *set = CaseSet();
    return set && set->Active() && set->CheckCanApply();
}

bool TFilingFrame::SaveCase()
{
    TBaseGenCDS *set = CaseSet();
    if (!set || !set->Active())
        return true;
    return set->ApplyUpdates(0) == 0;
}

QWidget *TFilingFrame::FieldText(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f)
{
    return CanModify ? g->NewDBTextEdit(v, h, f) : FieldStatic(g, v, h, f);
}

QWidget *TFilingFrame::FieldDate(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f)
{
    return CanModify ? g->NewDBDateEdit(v, h, f) : FieldStatic(g, v, h, f);
}

QWidget *TFilingFrame::FieldSpin(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f)
{
    return CanModify ? g->NewDBSpinEdit(v, h, f) : FieldStatic(g, v, h, f);
}

QWidget *TFilingFrame::FieldCheck(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f)
{
    return CanModify ? g->NewDBCheckBox(v, h, f) : FieldStatic(g, v, h, f);
}

QWidget *TFilingFrame::FieldCombo(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f,
                                  const TevEditRepositoryComboBoxItem *items)
{
    if (!CanModify)
        return FieldStatic(g, v, h, f);
    TevDBComboBox *combo = g->NewDBComboBox(v, h, f);
    combo->SetRepositoryItem(items);
    return combo;
}

QWidget *TFilingFrame::FieldComboOf(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f,
                                    const Field &listField)
{
    if (!CanModify)
        return FieldStatic(g, v, h, f);
    TevDBComboBox *combo = g->NewDBComboBox(v, h, f);
    combo->SetClearKey(0);
    LoadComboFromDataSet(combo, listField, false);
    return combo;
}

QWidget *TFilingFrame::FieldMemo(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f)
{
    return CanModify ? g->NewDBMemoEdit(v, h, f, true) : FieldStatic(g, v, h, f);
}

QWidget *TFilingFrame::FieldStatic(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f)
{
    return g->NewDBStaticText(v, h, f, true);
}
