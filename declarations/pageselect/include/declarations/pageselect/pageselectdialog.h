#pragma once

#include <QString>
#include <memory>

#include "library/ui/evdialog.h"

class TCCMRMDataSnapConnection;
class TClientSession;
class TCCMCodeCDS;
class TCCMCodePageCDS;
class TevListBox;

// One form chosen for a declaration: the page row the editor adds for it.
struct TPageSelectData {
    int ID = 0;       // the form's CCMCODEID
    int MainSeq = 0;  // display order; the selection leaves it 0
    int SubSeq = 0;   // display sub-order; the selection leaves it 0
    QString PageData; // initial page data; the selection leaves it empty
};

// The chosen list of a form selection: its entries in the order they were added, each owning
// its TPageSelectData. The dialog can be confirmed once the list holds an entry. Read the
// entries before freeing the dialog: they go with it.
//
//     auto dialog = EvNew<TCCMPageSelectDialog>(session);
//     if (dialog->Execute())
//         for (int i = 0; i < dialog->SelectCount(); ++i)
//             addPage(*dialog->SelectData(i));
class TBasePageSelectDialog : public TAskConfirmDialog
{
    Q_OBJECT
public:
    explicit TBasePageSelectDialog(TClientSession &session, QWidget *owner = nullptr);
    ~TBasePageSelectDialog() override;

    void AfterConstruction() override;
    // At least one entry; no hint.
    bool CanFinish() override;
    // Makes the connection to "ICCMRM" on the session; a subclass makes its data sets on it.
    virtual void InitDataSets();
    // Frees the entries still in the list, with their data.
    virtual void BeforeDestruction();

    int SelectCount() const;
    // The data of entry index (0 = the first added), or null.
    TPageSelectData *SelectData(int index) const;

    TCCMRMDataSnapConnection *oCon = nullptr;
    TevListBox *SelectListBox = nullptr;

protected:
    // Appends an entry showing aText that owns aData.
    void AddSelect(const QString &aText, std::unique_ptr<TPageSelectData> aData);
    // Frees the selected entry and its data.
    void RemoveSelected();
    bool HasSelected() const;

    TClientSession &m_session;
};

// The form selection: the server's catalogue (form names only) on the left, "加入>>" and
// "<<移除" in the middle, the chosen list on the right. A form may be chosen more than once.
class TCCMPageSelectDialog : public TBasePageSelectDialog
{
    Q_OBJECT
public:
    using TBasePageSelectDialog::TBasePageSelectDialog;

    void InitDataSets() override;
    void AfterConstruction() override;

    TCCMCodeCDS *cdCCMCode = nullptr;
    TCCMCodePageCDS *cdCCMCodePage = nullptr; // made, never opened

private:
    void AddExecute();
};
