/*
 * Base for a case tab. It opens one case by its key, links the attachment contents to the
 * attachment rows, and sets CanModify from the case's status. The Field* helpers then build an
 * editor for each field when the case can be changed, and static text otherwise, so OpenCaseSets
 * must run before any layout. SaveCase posts the typed text of every editor and then applies the
 * case set.
 */
#include "filings/family/ui/filingframe.h"

#include "filings/family/kinds.h"
#include "filings/family/texts.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/everror.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/eveditors.h"
#include "library/ui/evrepository.h"

TFilingFrame::TFilingFrame(QWidget *owner, QString caseKey, TClientSession &session,
                           const filings::ModuleDescription &module)
    : TCaseFrame(owner), m_caseKey(std::move(caseKey)), m_session(session), m_module(module)
{
}

QString TFilingFrame::CaseCaption() const
{
    TBaseGenCDS *set = CaseSet();
    // Until the set is open, the key serves as the caption.
    return set && set->Active() ? set->FieldByName(m_module.fields.name).asString() : m_caseKey;
}

qint64 TFilingFrame::CaseKind() const
{
    return CaseSet()->FieldByName(m_module.fields.kind).asInteger();
}

bool TFilingFrame::Requests(unsigned bits) const
{
    return filings::sharesBit(CaseKind(), bits);
}

void TFilingFrame::OpenCaseSets(TBaseGenCDS &caseSet, TBaseGenCDS &attachments, TBaseGenCDS &contents)
{
    const QString &attachmentKey = m_module.attachments.key;
    // The contents follow the current attachment row through the shared key field, so opening the
    // contents reads only that attachment's file.
    contents.LinkToMaster(attachments.NewDataSource(), {&attachments.FieldByName(attachmentKey)},
                          {&contents.FieldByName(attachmentKey)}, 0);
    // The case is read by its key; an empty result means the case is gone from the server.
    caseSet.Params().byName(m_module.fields.key).value = m_caseKey;
    caseSet.Open();
    if (caseSet.IsEmpty())
        throw EvException(filings::text::NoSuchCase);
    // CanModify is decided only here, from the status the case had when it was opened.
    CanModify = filings::isEditable(m_module, caseSet.FieldByName(m_module.fields.status).asString());
}

bool TFilingFrame::HasPendingChanges() const
{
    TBaseGenCDS *set = CaseSet();
    return set && set->Active() && set->CheckCanApply();
}

bool TFilingFrame::SaveCase()
{
    // Every editor of the case, the ones the user has left included, gives its text first: a
    // text its field refused stops the store and stays where it was typed.
    if (!PostFocusedEditor() || !PostEditors(this))
        return false;
    TBaseGenCDS *set = CaseSet();
    // With no open set there is nothing to store, and that counts as success.
    if (!set || !set->Active())
        return true;
    // The result is true only when ApplyUpdates reports no refused record.
    return StoreOnceMoreAfterNewLogin([set] { return set->ApplyUpdates(0) == 0; });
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
    // A read-only case gets static text instead of the combo and its items.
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

// Every read-only field ends here, whatever editor a writable case would get.
QWidget *TFilingFrame::FieldStatic(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f)
{
    return g->NewDBStaticText(v, h, f, true);
}
