#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "filings/family/caseshape.h"
#include "filings/family/checks.h"
#include "filings/family/module.h"
#include "filings/family/ui/attachments.h"
#include "filings/family/ui/filingframe.h"
#include "library/remotedata/basegencds.h"

class TevLayOutControl;
class TevRecordGridView;

// The case editor of a hazardous-materials module: what the three modules' editors share. The
// header with the squad chosen from a lookup (read-only: "分隊:" and the squad's name), the kind
// text, the premises' name, address and owner, and "儲  存"; the attachments with their kinds
// (added through the kind-upload dialog, changed by right click, deleted after a question and
// stored with the next "儲  存"); and the case's memo. A module makes its connection, opens
// its case with the sets of its shape (OpenCaseOf), and builds its layout from the Build* steps
// around its own groups.
class THazardFrame : public TFilingFrame
{
    Q_OBJECT
public:
    using Field = platform::data::Field;

    // The sets a module's editor made for its case; the family reads their fields by the names
    // of the module description.
    struct CaseSets {
        TBaseGenCDS *caseSet = nullptr;     // the case with its kind text
        TBaseGenCDS *squads = nullptr;      // the fire squads
        TBaseGenCDS *attachments = nullptr; // the case's attachment rows, with the file size
        TBaseGenCDS *contents = nullptr;    // the current attachment's contents, linked by key
        TBaseGenCDS *kinds = nullptr;       // every attachment kind of the module
        // The case's nested lists: "儲  存" is enabled while the case, any of these or the
        // attachments holds a change.
        std::vector<TBaseGenCDS *> lists;
        // A set on the module's archived contents (its key parameter is set here).
        std::function<std::unique_ptr<TBaseGenCDS>()> newArchivedContents;
    };

    THazardFrame(QWidget *owner, QString caseKey, TClientSession &session, const filings::ModuleDescription &module);
    ~THazardFrame() override;

    TBaseGenCDS *CaseSet() const override { return m_parts.sets.caseSet; }

    // Any of the save sets holds a change not yet stored.
    bool CanSave() const;

    // The kind-upload dialog with the kinds the case is offered, then every chosen file stored
    // with its kind (contents first, then its row with the case's other changes).
    void AddAttachments();
    // Opens the current attachment's contents with the user's program (archived ones when the
    // case is archived).
    void ViewAttachment();
    // Asks "刪除本筆資料 ?" and deletes the current attachment; "儲  存" stores the deletion.
    void DeleteAttachment();
    // Gives the current attachment the kind named `kindName` (nothing is stored yet).
    void SetAttachmentKind(const QString &kindName);

    // The module's attachment kinds in the provider's order.
    std::vector<filings::AttachmentKindRow> KindRows() const;
    // The kinds the upload dialog offers the case, and those the right-click menu offers.
    std::vector<filings::AttachmentKindRow> DialogKinds() const;
    std::vector<filings::AttachmentKindRow> MenuKinds() const;

    // The attachment grid's view (its right-click menu holds the kind actions when modifiable).
    TevRecordGridView *AttachmentView = nullptr;

protected:
    // A set of the module's on `connection`, opened (the attachment kinds, the squads).
    template <class Set>
    static Set *OpenSet(TBaseGenRODataSnapConnection *connection)
    {
        Set *set = TBaseGenCDS::CreateByConnection<Set>(connection);
        set->Open();
        return set;
    }
    // What makes a set of the module's archived contents on `connection`.
    template <class Set>
    static std::function<std::unique_ptr<TBaseGenCDS>()> ArchivedContents(TBaseGenRODataSnapConnection *connection)
    {
        return [connection] { return std::unique_ptr<TBaseGenCDS>(TBaseGenCDS::CreateByConnection<Set>(connection)); };
    }
    // Opens the case with the module's sets, made but not yet open: the contents linked to the
    // current attachment by its key, the case read by its key (throws when it does not exist),
    // and the sets handed over; CanModify follows from the case's status.
    void OpenCase(CaseSets sets);

    // The sets of a case of the module's shape, with the editor's lookups and contents.
    template <class Shape>
    struct ShapedSets : filings::CaseSetsOf<Shape> {
        typename Shape::Kinds *kinds = nullptr;
        typename Shape::Squads *squads = nullptr;
        typename Shape::Files *contents = nullptr;
    };
    // Makes the sets of the case by the module's shape on `connection` (the kinds and squads
    // opened) and opens the case with them (OpenCase); the module keeps them in its members.
    template <class Shape>
    ShapedSets<Shape> OpenCaseOf(typename Shape::Connection *connection)
    {
        ShapedSets<Shape> s;
        s.kinds = OpenSet<typename Shape::Kinds>(connection);
        s.squads = OpenSet<typename Shape::Squads>(connection);
        static_cast<filings::CaseSetsOf<Shape> &>(s) = filings::MakeCaseSets<Shape>(connection);
        s.contents = Shape::Base::template CreateByConnection<typename Shape::Files>(connection);
        OpenCase({s.caseSet, s.squads, s.attachments, s.contents, s.kinds, s.lists(),
                  ArchivedContents<typename Shape::ArchivedFiles>(connection)});
        return s;
    }

    // The header group `caption`: the squad (a lookup when modifiable), the kind text and
    // "儲  存"; then the premises' name, address and owner.
    void BuildHeader(TevLayOutControl *lc, TevLayoutGroup *root, const QString &caption);
    // The attachments group.
    void BuildAttachments(TevLayOutControl *lc, TevLayoutGroup *root);
    // The memo: an editor with its caption, or a read-only memo shown expanded.
    void BuildMemo(TevLayOutControl *lc, TevLayoutGroup *root);

private:
    // The sets with the fields the family's parts of the editor work on.
    struct Parts {
        CaseSets sets;
        Field *squad = nullptr, *kindName = nullptr, *name = nullptr, *address = nullptr, *manager = nullptr,
              *memo = nullptr;
        Field *squadKey = nullptr, *squadName = nullptr, *squadTel = nullptr, *squadAddress = nullptr;
        Field *fileSize = nullptr;
    };

    Parts m_parts;
    std::unique_ptr<filings::ui::CaseAttachments> m_attachments;
};
