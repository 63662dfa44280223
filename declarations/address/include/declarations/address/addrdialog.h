#pragma once

#include <QStringList>

#include "declarations/address/core/addrtext.h"
#include "library/ui/evdialog.h"

class TevCheckBox;
class TevComboBox;
class TevTextEdit;
class TPost1CDS;
class TPost2CDS;
class TPost3CDS;
class TPostLiCDS;
class TClientSession;
class TPostRMDataSnapConnection;
namespace platform::data {
class Field;
}

// The address entry: county or city, district, village, street, lane, alley, number, floor and
// sub-number, with the counties, districts, villages and streets listed from the postal data of
// the server as their lists drop down, joined into one address text by GenAddr. "特殊地址"
// lets the user type a free address instead. The dialog opens with the address the last one
// ended with.
//
//     auto dialog = EvNew<TAddrDialog>(session);
//     dialog->SetIsA01(false);            // the premises lie in 霽嶺市
//     dialog->SetA01(QStringLiteral("霽嶺市"));
//     if (dialog->Execute()) address = dialog->GenAddr();
//
// District and street lists are kept per dialog, keyed by what selects them, so a list is
// fetched once however often it drops down; the village list is fetched each time.
class TAddrDialog : public TAskConfirmDialog
{
    Q_OBJECT
public:
    explicit TAddrDialog(TClientSession &session, QWidget *AOwner = nullptr);
    void AfterConstruction() override;

    // Shows the remembered address, runs the dialog, then remembers the nine parts as they
    // stand, confirmed or not. True when confirmed.
    bool Execute() override;
    bool CanFinish() override;

    QString GenAddr() const;
    // The county the next address dialog shows.
    void SetA01(const QString &cA01);
    bool IsA01() const { return FIsA01; }
    // Whether the county can be chosen.
    void SetIsA01(bool value);
    bool IsA03() const { return FIsA03; }
    // Whether the village is shown and part of the address.
    void SetIsA03(bool value);
    void SetExtraName(const QString &cName);
    // Writes the district, the village and the address into three fields of one data set.
    void SetAddrValue(platform::data::Field *A02, platform::data::Field *A03, platform::data::Field *Addr);

    // The parts as the editors hold them.
    TAddrParts Parts() const;

    QStringList stPost1; // cache keys, most recently used first
    QStringList stPost2; // the cached lists as comma texts, at the positions of their keys
    TPostRMDataSnapConnection *oCon = nullptr;
    TPost1CDS *cdPost1 = nullptr;
    TPost2CDS *cdPost2 = nullptr;
    TPost3CDS *cdPost3 = nullptr;
    TPostLiCDS *cdPostLi = nullptr;
    TevComboBox *eA01 = nullptr;
    TevComboBox *eA02 = nullptr;
    TevComboBox *eA03 = nullptr;
    TevComboBox *eA05 = nullptr;
    TevTextEdit *eA07 = nullptr;
    TevTextEdit *eA08 = nullptr;
    TevTextEdit *eA09 = nullptr;
    TevTextEdit *eA10 = nullptr;
    TevTextEdit *eA11 = nullptr;
    TevCheckBox *edExtra = nullptr;
    TevTextEdit *edAddr = nullptr;

private:
    TClientSession &m_session;
    void FillCounties();
    void FillVillages();
    void FillPostCombo(const QStringList &aValues, TevComboBox *aCombo);
    bool FindCache(const QString &aKey, TevComboBox *aCombo);
    void LoadPostList(const QStringList &aValues, const QString &aKey, TevComboBox *aCombo);

    bool FIsA01 = true;
    bool FIsA03 = false;
};
