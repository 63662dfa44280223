/*
 * Builds the declaration editor's case dialogs. Each AfterConstruction calls the base, sizes the
 * window and gets a captioned client group from CaseGroup, which binds the layout to the frame's
 * case set, then fills rows with labels for viewing or bound editors for editing. Confirming first
 * stores what an editor holds typed; the manager dialog also blocks confirming on a bad ID number.
 * The address buttons run RunAddressTool, which writes the composed address straight into a field
 * of the case.
 */
#include "declarations/editor/ccmdialogs.h"

#include "declarations/address/addrdialog.h"
#include "declarations/address/core/addrtext.h"
#include "declarations/data/ccmrm.h"
#include "declarations/editor/ccmeditors.h"
#include "declarations/editor/ccmframe.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/editors/evfieldlink.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutitem.h"

namespace {

const QString kJiling = QStringLiteral("霽嶺市");
const QString kIdCardKind = QStringLiteral("身分證號");

// A field's label in a row, bound to the case.
TevDBLabel *label(TevLayoutGroup *row, const platform::data::Field *field)
{
    return row->NewDBLabel(avTop, ahLeft, field, true);
}

void notAutoAligned(TevDBLabel *label)
{
    label->LayoutItem->SetAutoAligned(false);
}

} // namespace

void RunAddressTool(TCCMFrame *aCCMFrame, platform::data::Field *aField, bool inJiling)
{
    auto dialog = EvNew<TAddrDialog>(aCCMFrame->Session());
    // The premises dialog passes true here; the manager's two address rows pass false and leave
    // the county free.
    if (inJiling) {
        dialog->SetIsA01(false);
        dialog->SetA01(kJiling);
    }
    // A cancelled address dialog leaves the case untouched.
    if (!dialog->Execute())
        return;
    // An address longer than its field is refused whole, never cut.
    const QString address = dialog->GenAddr();
    RequireFits(*aField, address);
    // The case row enters edit state before the field is written, so the address becomes a pending
    // change that the frame later posts or cancels with the rest of the dialog's edits.
    aCCMFrame->cdCCM->Edit();
    aField->setValue(address);
}

// The dialog has no parent widget and holds the frame as a plain pointer, so the frame must
// outlive it.
TCCMBaseDialog::TCCMBaseDialog(TCCMFrame *aCCMFrame) : TAskConfirmDialog(nullptr), FCCMFrame(aCCMFrame) {}

TevLayoutGroup *TCCMBaseDialog::CaseGroup(const QString &aCaption)
{
    // The data source is set before any row is added, so every bound editor and label made in the
    // group afterwards works on the case's current row.
    lcDialog->DataSource = FCCMFrame->cdCCM->NewDataSource();
    TevLayoutGroup *group = lcDialog->Group();
    group->SetCaption(aCaption);
    group->SetAlignment(avClient, ahClient);
    return group;
}

TevLayoutGroup *TCCMBaseDialog::Row(TevLayoutGroup *aGroup)
{
    return aGroup->NewSubHoriGroup(avTop, ahClient, QString());
}

void TCCMBaseDialog::ConfirmOnly()
{
    // Only the cancel button is hidden; the confirm button stays to close the dialog.
    bnCancle->LayoutItem->hide();
}

TevDBLabel *TCCMBaseDialog::FieldLabel(TevLayoutGroup *aRow, const platform::data::Field *aField)
{
    return label(aRow, aField);
}

bool TCCMBaseDialog::DoFinish()
{
    // False when a field refused its typed text; the dialog then stays open with the text still in
    // its editor.
    return PostTypedValues(this);
}

// ---- premises ----

void TCCMViewSBMDialog::AfterConstruction()
{
    TCCMBaseDialog::AfterConstruction();
    resize(730, 310);
    ConfirmOnly();
    TCCMCDS *c = FCCMFrame->cdCCM;
    TevLayoutGroup *g = CaseGroup(QStringLiteral("場所概要"));
    FieldLabel(Row(g), c->SBMNAME);
    FieldLabel(Row(g), c->SBMADDR);
    // The three floor values share one row; the first is taken out of automatic alignment.
    TevLayoutGroup *floors = Row(g);
    notAutoAligned(FieldLabel(floors, c->BUFLOOR));
    FieldLabel(floors, c->BDFLOOR);
    FieldLabel(floors, c->CCMFLOOR);
    FieldLabel(Row(g), c->USENAME);
    FieldLabel(Row(g), c->USEREAL);
    TevLayoutGroup *licence = Row(g);
    FieldLabel(licence, c->USELIC);
    notAutoAligned(FieldLabel(licence, c->IDNO));
    TevLayoutGroup *building = Row(g);
    FieldLabel(building, c->SKIND);
    FieldLabel(building, c->AREA);
    // The values are shown, not typed: each label as wide as its value, so that the long address
    // and licence rows fit the dialog whole.
    for (TevDBLabel *value : findChildren<TevDBLabel *>())
        narrowToText(value);
}

void TCCMEditSBMDialog::AfterConstruction()
{
    TCCMBaseDialog::AfterConstruction();
    resize(730, 310);
    TCCMCDS *c = FCCMFrame->cdCCM;
    TevLayoutGroup *g = CaseGroup(QStringLiteral("場所概要"));
    // Focus starts in the name editor.
    SetActiveControl(Row(g)->NewDBTextEdit(avTop, ahClient, c->SBMNAME));
    TevLayoutGroup *address = Row(g);
    address->NewDBTextEdit(avTop, ahClient, c->SBMADDR);
    TCCMFrame *frame = FCCMFrame;
    // The lambda captures the frame and case pointers by value, so the button writes SBMADDR of
    // this same case, with the county fixed.
    address->NewButton(
        lcDialog->NewAction(QStringLiteral("地址工具"), [frame, c] { RunAddressTool(frame, c->SBMADDR, true); }),
        ahLeft, avTop);
    TevLayoutGroup *floors = Row(g);
    floors->NewDBSpinEdit(avTop, ahLeft, c->BUFLOOR)->LayoutItem->SetAutoAligned(false);
    floors->NewDBSpinEdit(avTop, ahLeft, c->BDFLOOR);
    floors->NewDBTextEdit(avTop, ahLeft, c->CCMFLOOR);
    Row(g)->NewDBTextEdit(avTop, ahClient, c->USENAME);
    Row(g)->NewDBTextEdit(avTop, ahClient, c->USEREAL);
    TevLayoutGroup *licence = Row(g);
    licence->NewDBTextEdit(avTop, ahLeft, c->USELIC);
    licence->NewDBTextEdit(avTop, ahLeft, c->IDNO)->LayoutItem->SetAutoAligned(false);
    TevLayoutGroup *building = Row(g);
    // The structure kind is picked from eight listed kinds.
    building->NewDBComboBox(avTop, ahLeft, c->SKIND,
                            QStringList{QStringLiteral("鋼骨"), QStringLiteral("鋼筋混凝土"), QStringLiteral("輕鋼架"),
                                        QStringLiteral("加強磚造"), QStringLiteral("磚造"), QStringLiteral("木造"),
                                        QStringLiteral("鐵皮屋"), QStringLiteral("RC+SRC")},
                            false);
    building->NewDBSpinEdit(avTop, ahLeft, c->AREA)->LayoutItem->SetAutoAligned(false);
}

// ---- manager ----

void TCCMViewManDialog::AfterConstruction()
{
    TCCMBaseDialog::AfterConstruction();
    resize(730, 250);
    ConfirmOnly();
    TCCMCDS *c = FCCMFrame->cdCCM;
    TevLayoutGroup *g = CaseGroup(QStringLiteral("管理權人"));
    TevLayoutGroup *person = Row(g);
    FieldLabel(person, c->MNAME);
    FieldLabel(person, c->MID);
    FieldLabel(person, c->MBIRTHDAY);
    FieldLabel(person, c->MSEX);
    FieldLabel(Row(g), c->MCADDR);
    FieldLabel(Row(g), c->MHADDR);
    TevLayoutGroup *phones = Row(g);
    FieldLabel(phones, c->MTEL);
    FieldLabel(phones, c->MMOBIL);
    TevLayoutGroup *mail = Row(g);
    FieldLabel(mail, c->MEMAIL);
    FieldLabel(mail, c->MISMAIL);
}

void TCCMEditManDialog::AfterConstruction()
{
    TCCMBaseDialog::AfterConstruction();
    resize(900, 280);
    TCCMCDS *c = FCCMFrame->cdCCM;
    TCCMFrame *frame = FCCMFrame;
    TevLayoutGroup *g = CaseGroup(QStringLiteral("管理權人"));
    Row(g); // an empty first row
    TevLayoutGroup *person = Row(g);
    FieldLabel(person, c->MNAME);
    // Kept as a member so CanFinish can read the number as typed, before it reaches the field.
    edMID = person->NewDBTextEdit(avTop, ahLeft, c->MID);
    SetActiveControl(edMID);
    person->NewDBDateEdit(avTop, ahLeft, c->MBIRTHDAY);
    TevDBComboBox *sex =
        person->NewDBComboBox(avTop, ahLeft, c->MSEX, QStringList{QStringLiteral("男"), QStringLiteral("女")}, false);
    sex->SetClearKey(0);
    // Each address field gets its own row and button; the field pointer is captured per iteration,
    // so each button writes only its own field, with the county left free.
    for (platform::data::Field *address : {c->MCADDR, c->MHADDR}) {
        TevLayoutGroup *row = Row(g);
        row->NewDBTextEdit(avTop, ahClient, address);
        row->NewButton(lcDialog->NewAction(QStringLiteral("地址工具"),
                                           [frame, address] { RunAddressTool(frame, address, false); }),
                       ahLeft, avTop);
    }
    TevLayoutGroup *phones = Row(g);
    phones->NewDBTextEdit(avTop, ahLeft, c->MTEL);
    phones->NewDBTextEdit(avTop, ahLeft, c->MMOBIL);
    TevLayoutGroup *mail = Row(g);
    mail->NewDBTextEdit(avTop, ahLeft, c->MEMAIL);
    mail->NewDBCheckBox(avTop, ahLeft, c->MISMAIL)->SetRepositoryItem(editrepository::erCheckBox());
}

bool TCCMEditManDialog::CanFinish()
{
    // The ID check runs only when the kind of ID is exactly "身分證號"; for any other kind the hint is
    // cleared. For example, kind "身分證號" with a number that fails CheckIDNo sets the hint to the
    // MID label plus "不正確", and the dialog cannot finish.
    TCCMCDS *c = FCCMFrame->cdCCM;
    // The number as the user sees it: typed and not yet stored, or stored.
    if (c->MCIDKIND->asString() == kIdCardKind && !CheckIDNo(edMID->text()))
        SetHintMessage(c->MID->displayLabel() + QStringLiteral("不正確"));
    else
        SetHintMessage(QString());
    // The result follows the hint: true exactly when no message was set.
    return HintMessage().isEmpty();
}
