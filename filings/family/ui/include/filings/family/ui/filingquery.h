#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "filings/family/module.h"
#include "filings/family/receiptcells.h"
#include "library/ui/evtypes.h"
#include "library/window/casetabs.h"

class QCloseEvent;
class TBaseGenCDS;
class TClientSession;
class TevAction;
class TevGrid;
class TevLayOutControl;
class TevLayoutGroup;
class TevPageControl;
class TevRecordGridView;
class TFilingFrame;

// The module window of a filing module: the list of the user's cases on tab 0 of its page
// control and one keyed tab per open case, each holding the module's case editor.
//
// What is the same for every module lives here: the tabs' life (opening a case, reading the
// list again when the list comes back, closing the tab of a submitted case; closing a tab or
// the window as every case window does, storing the open cases silently), a new case row, and
// the list row's status tests. A module builds its own layout, filter and editor through the
// hooks.
class TFilingQuery : public TCaseTabsWindow
{
    Q_OBJECT
public:
    TFilingQuery(const filings::ModuleDescription &module, TClientSession &session);
    ~TFilingQuery() override;

    const filings::ModuleDescription &Module() const { return m_module; }
    // The client's session, which the main window handed the window when it made it.
    TClientSession &Session() const { return m_session; }

    TevPageControl *pcPage = nullptr;
    TevGrid *Grid = nullptr;
    TevRecordGridView *GridView = nullptr;

    // Reads the list with the module's conditions. Server errors pass to the caller; the list
    // and its parameters then stay as they were set.
    virtual void ReadCaseList() = 0;

    // Opens the list's current case in its tab (brings it forward when open).
    void OpenCase();
    // The module's new-case dialog, then the case stored and opened in its tab (only when stored).
    void NewCase();
    // The acceptance receipt of the current case in the preview, or the message that it has none.
    void PrintReceipt();
    // Appends a case with the requested items `kindBits` to the list and stores it. True when
    // the server stored it; the list's current row is then the new case. Otherwise the row is
    // dropped and the list is as before.
    bool AppendCase(qint64 kindBits);
    // Asks, deletes the current case and stores that at once.
    void DeleteCase();

    // The list's current row (empty texts for an empty list).
    QString CurrentKey() const;
    QString CurrentStatus() const;
    bool ListEmpty() const;
    // The current case may be changed and deleted / has a receipt.
    bool CurrentEditable() const;
    bool CurrentHasReceipt() const;

    // Takes the texts typed into the list's filter: false, the list not to be read, when a
    // date there does not read (refused aloud, the text kept).
    bool PostFilter();
    // True, with a message naming the case and its tab brought forward, when case `key` is open
    // in a tab that holds changes (a text its field refused included): a step on the stored
    // case (filing it) must not go behind them.
    bool RefuseWhileChangedInTab(const QString &key);
    // Builds the editor of open case `key` anew from what the server holds (after the case was
    // filed from the list, so that it shows what may now be changed). An editor that cannot be
    // built is reported and the tab stays as it was.
    void ReadCaseTab(const QString &key);

    // The editor on tab `index`, or of the open case `key`; nullptr when there is none.
    TFilingFrame *FrameAt(int index) const;
    TFilingFrame *FrameOf(const QString &key) const;

protected:
    virtual TBaseGenCDS *ListSet() const = 0;
    // Makes and builds the editor of case `key` on `tab` (throws when it cannot be built).
    virtual TFilingFrame *NewFrame(QWidget *tab, const QString &key) = 0;
    // How a tab of case `key` gets its editor: NewFrame, its submissions reaching this window.
    TBaseFrameClass EditorOf(const QString &key);
    // Fills a new case row beyond its key, status, requested items and owner: by default the
    // premises' name is its caption, a placeholder until the editor stores the name.
    virtual void FillNewCase(TBaseGenCDS &list);
    // The requested items chosen in the module's new-case dialog; none when it was cancelled.
    virtual std::optional<qint64> AskNewCase() = 0;
    // The receipt's cells of case `key`; none when the department's record does not exist.
    virtual std::optional<filings::ReceiptCells> ReceiptOf(const QString &key) = 0;

    // One button of the list's row: its caption, its side, what it runs, and when it is enabled
    // (always, without an update).
    struct ListButton {
        QString caption;
        TdxLayoutAlignHorz side = ahRight;
        std::function<void()> run;
        std::function<void(TevAction &)> update;
    };
    // What the list's buttons every module has do.
    enum class ListAction { NewCase, EditCase, DeleteCase, Receipt };
    // The button `caption` that runs `action` on the list's current case, enabled when it applies.
    ListButton Button(ListAction action, const QString &caption, TdxLayoutAlignHorz side = ahRight);
    // Builds the window on the module's list: the list tab `caption`; the query group, which
    // `filter` lays out on the tab's root; a first reading of the list (a list the server
    // cannot give now leaves the window open with an empty list); the group "案件列表" with
    // `buttons` in their order, then the grid, the return reason in its preview row, saved as
    // .xls; and the tabs' change handler.
    void BuildListWindow(const QString &caption,
                         const std::function<void(TevLayOutControl *, TevLayoutGroup *)> &filter,
                         const std::vector<ListButton> &buttons);

    // The page control on the window, its list tab captioned `caption`; the tab-close question
    // is installed at once, the change handler by WatchPageChanges, the last step of a build.
    TevPageControl *NewPages(const QString &caption);
    void WatchPageChanges();
    // Reads the list and goes to case `key` again (when it is still listed).
    void ReadAndLocate(const QString &key) override;

    void closeEvent(QCloseEvent *event) override;

private:
    void PageChange();
    void CaseSubmitted(const QString &key);

    const filings::ModuleDescription &m_module;
    TClientSession &m_session;
    bool m_closing = false;
    bool m_holdReading = false;
};
