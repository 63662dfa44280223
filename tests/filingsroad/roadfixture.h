#pragma once

// The filing modules together, as a user meets them: the reference server with every filing
// module and its demo data, the real main window with the program's module openers in the
// diagnostic mode (so the existing-legal entry is there), and the department's steps on the
// server's side.
//
// A module of the road is described once (FilingRoad): its menu entry and window, its list, its
// server module and tables, and what a user does in it (the boxes of a new case, the values to
// fill, the files to attach, where the case is filed from). The scenarios run over that table.

#include <QStringList>

#include <vector>

#include "filings/family/ui/filingframe.h"
#include "filings/family/ui/filingquery.h"
#include "tests/filingsui/filingwindowfixture.h"
#include "library/remotedata/basegencds.h"
#include "tests/filingsui/moduletraits.h"
#include "server/filings/cgm.h"
#include "server/filings/chm.h"
#include "server/filings/cim.h"
#include "server/filings/cjm.h"

namespace filingsroad {

using filingui::kDemoUser;
using filingui::kOtherUser;
using filingui::ShownText;

// One value a user enters in an editor: typed, or chosen from a combo box.
struct Fill {
    const char *path; // the item's caption path in the editor
    const char *text;
    bool choose = false;
};

// One file a user attaches, with the kind chosen for it (none where the dialog asks for none).
struct Attach {
    const char *name;
    const char *kind = nullptr;
};

// The module (moduletraits.h: its code "CGM", "CHM", "CIM", "CJM" names the tables and their
// columns) and what the road does in it.
struct FilingRoad : filingui::ModuleEntry {
    const char *menu; // the menu entry's caption
    fireserver::filings::FilingModule *server;
    std::vector<const char *> boxes; // the new-case dialog's boxes ticked, by object name
    std::vector<Fill> fills;
    std::vector<Attach> attachments;
    bool filedFromEditor;    // fire prevention files from its editor ("送出申請")
    bool acceptedForReceipt; // fire prevention prints its receipt once accepted
    bool keepsReturnReason;  // fire prevention keeps the reason when filed again
    const char *receiptTitle;
    const char *saveCaption;

    std::string table() const { return code; }
    std::string column(const char *suffix) const { return code + std::string(suffix); }
    // The apply date: "CGADATE", "CJADATE", ...
    std::string applyDate() const { return std::string(code, 2) + "ADATE"; }
};

class FilingsRoadTest : public filingui::FilingWindowTest
{
protected:
    FilingsRoadTest();

    // The modules of the road; a scenario picks the ones where it differs.
    std::vector<FilingRoad> modules();
    FilingRoad module(const char *code);

    // The module's window, opened from its menu entry.
    TFilingQuery &open(const FilingRoad &m);
    // Reads the list (with received cases when `received`) and goes to `key`.
    void select(const FilingRoad &m, const QString &key, bool received = false);
    bool listed(const FilingRoad &m, const QString &key, bool received = false);
    // The list's row of `key`: the value of its column `suffix` as shown.
    QString listed(const FilingRoad &m, const QString &key, const char *suffix);
    // Opens `key`'s tab from the list; its editor.
    TFilingFrame &openCase(const FilingRoad &m, const QString &key);

    // A new case through the list's button and the dialog with the module's boxes; its key.
    QString newCase(const FilingRoad &m);
    // Fills the editor with the module's values and stores them.
    void fill(const FilingRoad &m, TFilingFrame &frame);
    // Attaches the module's files through the editor's upload dialog.
    void attach(const FilingRoad &m, TFilingFrame &frame);
    // Files `key` as the module does (from the editor or from the list), confirming.
    void file(const FilingRoad &m, const QString &key);
    // Types into the case's memo.
    void typeMemo(const FilingRoad &m, TFilingFrame &frame, const QString &text);

    // The three ways a case goes: its tab closed with its close button (the question is the
    // caller's to answer), its module window closed, the whole program closed.
    enum class Closing { Tab, Window, Program };
    void close(const FilingRoad &m, const QString &key, Closing closing);

    // A case of user `owner` stored on the server, "編輯中".
    QString addCase(const FilingRoad &m, int n, int kind, const std::string &owner = kDemoUser);
    std::string caseValue(const FilingRoad &m, const QString &key, const char *suffix);
    std::string columnValue(const FilingRoad &m, const QString &key, const std::string &column);
    // Rows of the case's attachments, and contents that belong to no attachment row.
    std::string attachmentRows(const FilingRoad &m, const QString &key);
    std::string orphanContents(const FilingRoad &m);

    fireserver::filings::CgmModule cgm{server};
    fireserver::filings::ChmModule chm{server};
    fireserver::filings::CimModule cim{server};
    fireserver::filings::CjmModule cjm{server};
    filingui::Scratch scratch;
};

} // namespace filingsroad
