/*
 * Runs the address entry dialog. AfterConstruction builds the editors and the postal data sets on
 * one session connection, and each list fills only as it is about to drop down. Counties load
 * once, districts and streets go through a per-dialog cache of comma texts keyed by PostCacheKey,
 * and villages are read fresh each time. Execute seeds the editors from the shared LastA globals
 * and stores them back afterwards. AfterConstruction must run before the setters that touch
 * editors.
 */
#include "declarations/address/addrdialog.h"

#include <QSignalBlocker>

#include "declarations/data/postrm.h"
#include "library/data/sqlgen.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutitem.h"
#include "library/window/session.h"
#include "platform/data/dataset.h"
#include "platform/text/qt/commatext.h"

namespace {

constexpr int kPostListRows = 15;

// Replaces a list's items without that counting as the user's choice. The text stays as it
// was: typed text in a list that takes it, the same item in a list of items only (no choice
// when the list lacks it).
void replaceItems(TevComboBox *combo, const QStringList &items, ComboListStyle style)
{
    // The text is read before clear(), which empties it. The signal blocker keeps the refill from
    // firing selection signals, and findText gives -1, meaning no selection, when the old text is
    // not among the new items.
    const QString text = combo->currentText();
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->SetListStyle(style);
    combo->addItems(items);
    combo->setCurrentIndex(combo->findText(text));
    if (combo->isEditable())
        combo->setEditText(text);
}

// Every value of a field from the first row to the last.
QStringList columnOf(platform::data::Field &field)
{
    platform::data::DataSet &set = field.dataSet();
    QStringList values;
    for (set.first(); !set.eof(); set.next())
        values << field.asString();
    return values;
}

// Opens a postal set, reads one column and closes it, also when the server fails.
QStringList readColumn(TServerGenCDS &set, platform::data::Field &field)
{
    // The destructor closes the set on every exit, so a failure in Open or while reading still
    // leaves it closed for the next fill.
    struct Closer {
        TServerGenCDS &set;
        ~Closer() { set.Close(); }
    } closer{set};
    set.Open();
    return columnOf(field);
}

} // namespace

TAddrDialog::TAddrDialog(TClientSession &session, QWidget *AOwner) : TAskConfirmDialog(AOwner), m_session(session)
{
}

void TAddrDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    setWindowTitle(QStringLiteral("地址資料輸入"));
    resize(700, 220);

    oCon = m_session.NewConnection<TPostRMDataSnapConnection>(this);
    cdPost1 = TBasePostRMCDS::CreateByConnection<TPost1CDS>(oCon);
    cdPost2 = TBasePostRMCDS::CreateByConnection<TPost2CDS>(oCon);
    cdPost3 = TBasePostRMCDS::CreateByConnection<TPost3CDS>(oCon);
    cdPostLi = TBasePostRMCDS::CreateByConnection<TPostLiCDS>(oCon);

    TevLayoutGroup *address = lcDialog->Group()->NewSubHoriGroup(avTop, ahClient, QStringLiteral("地址"));
    const auto dropDown = [address](const QString &caption, int chars) {
        TevComboBox *combo = address->NewComboBox(avTop, ahLeft, caption, chars);
        combo->LayoutItem->Layout(clBottom);
        combo->LayoutItem->SetCaptionTextAlignment(Qt::AlignHCenter);
        return combo;
    };
    const auto part = [address](const QString &caption, int chars, TdxCaptionLayout layout) {
        TevTextEdit *edit = address->NewTextEdit(avTop, ahLeft, caption, chars);
        edit->LayoutItem->Layout(layout);
        return edit;
    };
    eA01 = dropDown(QStringLiteral("縣市"), 6);
    eA02 = dropDown(QStringLiteral("鄉鎮市區"), 6);
    eA03 = dropDown(QStringLiteral("里"), 6);
    eA05 = dropDown(QStringLiteral("街、路"), 16);
    eA07 = part(QStringLiteral("巷"), 5, clRight);
    eA08 = part(QStringLiteral("弄"), 5, clRight);
    eA09 = part(QStringLiteral("號"), 6, clRight);
    eA10 = part(QStringLiteral("樓"), 4, clRight);
    eA11 = part(QStringLiteral("之"), 4, clLeft);

    TevLayoutGroup *extra = lcDialog->Group()->NewSubHoriGroup(avTop, ahClient, QString());
    edExtra = extra->NewCheckBox(QStringLiteral("特殊地址"), ahLeft, avTop);
    edAddr = extra->NewTextEdit(avTop, ahClient, QString());
    edAddr->setEnabled(false);

    // These calls run only once the editors exist, since both setters reach into eA01 and eA03.
    // They enable the county and hide the village.
    SetIsA01(true);
    SetIsA03(false);

    connect(edExtra, &QCheckBox::toggled, edAddr, &QWidget::setEnabled);
    connect(eA01, &TevComboBox::aboutToDropDown, this, [this] { everror::guard([this] { FillCounties(); }); });
    // Districts are keyed by county alone and streets by county and district, so a changed county
    // or district selects another cache entry.
    connect(eA02, &TevComboBox::aboutToDropDown, this,
            [this] { everror::guard([this] { FillPostCombo({eA01->currentText()}, eA02); }); });
    connect(eA05, &TevComboBox::aboutToDropDown, this, [this] {
        everror::guard([this] { FillPostCombo({eA01->currentText(), eA02->currentText()}, eA05); });
    });
    connect(eA03, &TevComboBox::aboutToDropDown, this, [this] {
        if (FIsA03)
            everror::guard([this] { FillVillages(); });
    });
}

bool TAddrDialog::Execute()
{
    eA01->setEditText(LastA01);
    eA02->setEditText(LastA02);
    eA03->setEditText(LastA03);
    eA05->setEditText(LastA05);
    eA07->setText(LastA07);
    eA08->setText(LastA08);
    eA09->setText(LastA09);
    eA10->setText(LastA10);
    eA11->setText(LastA11);
    const bool confirmed = TAskConfirmDialog::Execute();
    LastA01 = eA01->currentText();
    LastA02 = eA02->currentText();
    LastA03 = eA03->currentText();
    LastA05 = eA05->currentText();
    LastA07 = eA07->text();
    LastA08 = eA08->text();
    LastA09 = eA09->text();
    LastA10 = eA10->text();
    LastA11 = eA11->text();
    return confirmed;
}

bool TAddrDialog::CanFinish()
{
    const bool structured = !edExtra->isChecked();
    // The checks run in order and only the first empty part is reported. The county is checked
    // only while it can be chosen and the village only while shown; a special address skips all
    // three.
    if (structured && FIsA01 && eA01->currentText().trimmed().isEmpty())
        SetHintMessage(QStringLiteral("請輸入縣市"));
    else if (structured && eA02->currentText().trimmed().isEmpty())
        SetHintMessage(QStringLiteral("請輸入行政區"));
    else if (structured && FIsA03 && eA03->currentText().trimmed().isEmpty())
        SetHintMessage(QStringLiteral("請輸入里別"));
    else
        SetHintMessage(QString());
    return HintMessage().isEmpty();
}

TAddrParts TAddrDialog::Parts() const
{
    return {eA01->currentText(), eA02->currentText(), eA03->currentText(), eA05->currentText(), eA07->text(),
            eA08->text(),        eA09->text(),        eA10->text(),        eA11->text()};
}

QString TAddrDialog::GenAddr() const
{
    // With a special address the typed text is used as it stands; otherwise the village joins only
    // when shown.
    return edExtra->isChecked() ? edAddr->text() : GenAddrText(Parts(), FIsA03);
}

void TAddrDialog::SetA01(const QString &cA01)
{
    // Stores into the shared global, so it takes effect at the next Execute of any address dialog.
    LastA01 = cA01;
}

void TAddrDialog::SetIsA01(bool value)
{
    FIsA01 = value;
    eA01->setEnabled(value);
}

void TAddrDialog::SetIsA03(bool value)
{
    FIsA03 = value;
    eA03->LayoutItem->setVisible(value);
}

void TAddrDialog::SetExtraName(const QString &cName)
{
    edExtra->setText(cName);
}

void TAddrDialog::SetAddrValue(platform::data::Field *A02, platform::data::Field *A03, platform::data::Field *Addr)
{
    // Only the address field's data set is put into edit, so A02 and A03 are expected in that same
    // set.
    platform::data::DataSet &set = Addr->dataSet();
    set.edit();
    A02->setValue(eA02->currentText());
    A03->setValue(eA03->currentText());
    Addr->setValue(GenAddr());
    set.post();
}

void TAddrDialog::FillCounties()
{
    // Counties depend on no other part, so once the list has items it is never fetched again.
    if (eA01->count() > 0)
        return;
    const QStringList counties = readColumn(*cdPost1, *cdPost1->A1);
    replaceItems(eA01, counties, ComboListStyle::EditList);
    eA01->SetDropDownRows(int(counties.size()));
}

void TAddrDialog::FillVillages()
{
    eA03->SetDropDownRows(kPostListRows);
    // The list is emptied first, so after a district change the previous district's villages are
    // never shown while the read runs or if it fails.
    replaceItems(eA03, {}, eA03->ListStyle());
    // The old parameters are cleared so only the current district's condition is sent.
    cdPostLi->Params().clear();
    cdPostLi->AddSqlParam(QStringLiteral("A2 = ") + QuotedStr(eA02->currentText()));
    replaceItems(eA03, readColumn(*cdPostLi, *cdPostLi->B3), ComboListStyle::FixedList);
}

void TAddrDialog::FillPostCombo(const QStringList &aValues, TevComboBox *aCombo)
{
    aCombo->SetDropDownRows(kPostListRows);
    const QString key = PostCacheKey(aValues);
    if (!FindCache(key, aCombo))
        LoadPostList(aValues, key, aCombo);
    aCombo->SetListStyle(ComboListStyle::FixedList);
}

bool TAddrDialog::FindCache(const QString &aKey, TevComboBox *aCombo)
{
    // A case-insensitive linear search. A hit moves the key and its list to the front together,
    // keeping both lists aligned with the most recent first: keys K1, K2, K3 with K3 hit become
    // K3, K1, K2.
    int at = 0;
    while (at < stPost1.size() && stPost1.at(at).compare(aKey, Qt::CaseInsensitive) != 0)
        ++at;
    if (at == stPost1.size())
        return false;
    stPost1.move(at, 0);
    stPost2.move(at, 0);
    replaceItems(aCombo, platform::text::SplitCommaText(stPost2.first()), aCombo->ListStyle());
    return true;
}

void TAddrDialog::LoadPostList(const QStringList &aValues, const QString &aKey, TevComboBox *aCombo)
{
    // The list is emptied before the server read, so a failed fetch leaves no stale items and adds
    // no cache entry, because the prepends below are never reached.
    replaceItems(aCombo, {}, aCombo->ListStyle());
    QStringList items;
    // One value, the county, reads districts; two values read streets, with the district trimmed
    // first.
    if (aValues.size() == 1) {
        cdPost2->ParamA1->value = aValues.at(0);
        items = readColumn(*cdPost2, *cdPost2->A2);
    } else {
        cdPost3->ParamA1->value = aValues.at(0);
        cdPost3->ParamA2->value = aValues.at(1).trimmed();
        items = readColumn(*cdPost3, *cdPost3->A3);
    }
    replaceItems(aCombo, items, aCombo->ListStyle());
    // The key and its comma text are prepended together, keeping the same positions in stPost1 and
    // stPost2.
    stPost1.prepend(aKey);
    stPost2.prepend(platform::text::JoinCommaText(items));
}
