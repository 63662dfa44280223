#pragma once

#include <QString>

#include "filings/family/module.h"
#include "library/ui/evtypes.h"
#include "library/window/casetabs.h"

class TBaseGenCDS;
class TClientSession;
class TevEditRepositoryComboBoxItem;
class TevLayoutGroup;
namespace platform::data {
class Field;
}

// The editor of one filing case on a tab of its module window. It is made for the case whose
// key it is given (the list's current row when the tab opened), on its window's session, and
// built by the module's Build step; a frame whose build fails leaves no tab behind.
//
// A case may be changed only while its status allows it (CanModify). Then each field gets its
// editor; otherwise the same place shows a read-only static text of the field with its caption.
// The Field* helpers below make that choice, so a module's layout reads once for both variants.
class TFilingFrame : public TCaseFrame
{
    Q_OBJECT
public:
    using Field = platform::data::Field;

    TFilingFrame(QWidget *owner, QString caseKey, TClientSession &session, const filings::ModuleDescription &module);

    QString CaseKey() const override { return m_caseKey; }
    TClientSession &Session() const { return m_session; }
    const filings::ModuleDescription &Module() const { return m_module; }
    // The case with its nested rows: what the window asks for pending changes and applies.
    virtual TBaseGenCDS *CaseSet() const = 0;
    // The case's name for messages about it: the premises' name once the case is loaded, else
    // its key.
    QString CaseCaption() const override;
    // The case's requested items, and whether they hold any of `bits`.
    qint64 CaseKind() const;
    bool Requests(unsigned bits) const;

    // True when the case may be changed.
    bool CanModify = false;

    // The case set or any of its nested sets holds changes not yet stored.
    bool HasPendingChanges() const override;
    // Posts every editor of the case (false, storing nothing, when a typed text was refused),
    // then applies the case with its nested rows. True when the server stored every change; a
    // refused row has been shown (and stays pending, unless the user chose otherwise). A store
    // that met a lost login is made once more after the new login; server errors pass to the
    // caller with every change still pending.
    bool SaveCase() override;

signals:
    // The case was submitted: its module window closes this tab and reads its list again. The
    // window receives it queued, so the frame is never freed inside its own handler.
    void caseSubmitted(const QString &key);

protected:
    void NotifySubmitted() { emit caseSubmitted(m_caseKey); }

    // The step that opens the case in its editor, on the module's sets made but not yet open:
    // the contents linked to the current attachment by its key, the case read by its key (throws
    // "案件不存在或已刪除" when it does not exist); CanModify follows from the case's status.
    void OpenCaseSets(TBaseGenCDS &caseSet, TBaseGenCDS &attachments, TBaseGenCDS &contents);

    QWidget *FieldText(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f);
    QWidget *FieldDate(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f);
    QWidget *FieldSpin(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f);
    QWidget *FieldCheck(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f);
    // A combo of a repository item's items, rows and list style (typed text or only the items).
    QWidget *FieldCombo(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f,
                        const TevEditRepositoryComboBoxItem *items);
    // A combo listing every value of `listField` in its set's order, without a clearing key.
    QWidget *FieldComboOf(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f,
                          const Field &listField);
    // A memo with its caption (read-only: a static text with its caption).
    QWidget *FieldMemo(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f);
    // Always a static text with its caption.
    QWidget *FieldStatic(TevLayoutGroup *g, TdxLayoutAlignVert v, TdxLayoutAlignHorz h, const Field *f);

private:
    QString m_caseKey;
    TClientSession &m_session;
    const filings::ModuleDescription &m_module;
};
