// Factories of data-aware editors. Each binds its editor to the field of the same name in the
// data source that the layout control holds at this moment (a later change of the control's
// DataSource does not rebind it), sizes it from the given field and captions it with the field's
// display label.

#include "library/data/sqlgen.h"
#include "library/ui/core/evconvert.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"
#include "library/ui/evrepository.h"
#include "platform/data/dataset.h"
#include "platform/dataqt/tablemodel.h"

using platform::data::Field;
using platform::data::FieldType;
using platform::dataqt::DataSource;

namespace {

DataSource *boundSource(const TevLayoutGroup *group)
{
    TevLayOutControl *lc = group->LayoutControl();
    return lc ? qobject_cast<DataSource *>(lc->DataSource.data()) : nullptr;
}

// A null field gives an empty name and an empty label, and widthOf gives 0. Every factory below
// passes oCol through these helpers, so a null field still builds an editor.
QString nameOf(const Field *f)
{
    return f ? f->fieldName() : QString();
}

QString labelOf(const Field *f)
{
    return f ? f->displayLabel() : QString();
}

int widthOf(const Field *f)
{
    return f ? f->displayWidth() : 0;
}

// Sets the designed width and fixes the height to the standard row height. It returns the same
// pointer so that it can wrap the `new` expression in one statement. Line editors made with it all
// share one row height, while their widths follow the field.
template <class W>
W *lineSized(W *edit, int width)
{
    setDesignedWidth(edit, width);
    edit->setFixedHeight(evlook::StandardItemHeight);
    return edit;
}

// The colour arrives in BGR order and is converted by colorFromBgr. Auto-fill is switched on
// first, because without it the widget does not paint the palette's Window role and the colour
// would not show.
void backgroundColor(QWidget *w, quint32 bgr, QPalette::ColorRole role)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(role, evconvert::colorFromBgr(bgr));
    w->setPalette(p);
}

} // namespace

// The editor is created in Content() and bound to the current data source under the field's name.
// Its width comes from evsizing::textEdit of the field's display width. The layout item that
// NewControl returns is kept on the editor so that callers can reach the caption later.
TevDBTextEdit *TevLayoutGroup::NewDBTextEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol)
{
    auto *edit =
        lineSized(new TevDBTextEdit(Content(), boundSource(this), nameOf(oCol)), evsizing::textEdit(widthOf(oCol)));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

// Builds a normal bound text edit first and then installs the upper-case validator. The sizing,
// binding and caption are therefore exactly those of NewDBTextEdit.
TevDBTextEdit *TevLayoutGroup::NewDBUpperCaseTextEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                      const Field *oCol)
{
    TevDBTextEdit *edit = NewDBTextEdit(aVert, aHorz, oCol);
    evfactory::makeUpperCase(edit);
    return edit;
}

// Same construction as NewDBTextEdit but with a mask edit. It is also sized with
// evsizing::textEdit.
TevDBMaskEdit *TevLayoutGroup::NewDBMasktEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol)
{
    auto *edit =
        lineSized(new TevDBMaskEdit(Content(), boundSource(this), nameOf(oCol)), evsizing::textEdit(widthOf(oCol)));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

// Unlike the text edits, the width comes from evsizing::buttonEdit of the display width.
TevDBButtonEdit *TevLayoutGroup::NewDBButtonEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol)
{
    auto *edit =
        lineSized(new TevDBButtonEdit(Content(), boundSource(this), nameOf(oCol)), evsizing::buttonEdit(widthOf(oCol)));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

// Sized like a button edit from the field's display width, with the standard fixed height.
TevDBSpinEdit *TevLayoutGroup::NewDBSpinEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol)
{
    auto *edit =
        lineSized(new TevDBSpinEdit(Content(), boundSource(this), nameOf(oCol)), evsizing::buttonEdit(widthOf(oCol)));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

// Sized like a button edit. No items or images are set here, so the caller has to supply them.
TevDBImageComboBox *TevLayoutGroup::NewDBImageComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                       const Field *oCol)
{
    auto *combo = lineSized(new TevDBImageComboBox(Content(), boundSource(this), nameOf(oCol)),
                            evsizing::buttonEdit(widthOf(oCol)));
    combo->LayoutItem = NewControl(aVert, aHorz, combo, labelOf(oCol));
    return combo;
}

// Only the width is set here. The height is not fixed, so the list is not held to one row the way
// the line editors are.
TevDBCheckListBox *TevLayoutGroup::NewDBCheckListBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                     const Field *oCol)
{
    auto *list = new TevDBCheckListBox(Content(), boundSource(this), nameOf(oCol));
    setDesignedWidth(list, evsizing::buttonEdit(widthOf(oCol)));
    list->LayoutItem = NewControl(aVert, aHorz, list, labelOf(oCol));
    return list;
}

TevDBCheckComboBox *TevLayoutGroup::NewDBCheckComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                       const Field *oCol)
{
    // The opposite of the check list: the height is fixed to one row, but no designed width is
    // set.
    auto *combo = new TevDBCheckComboBox(Content(), boundSource(this), nameOf(oCol));
    combo->setFixedHeight(evlook::StandardItemHeight);
    combo->LayoutItem = NewControl(aVert, aHorz, combo, labelOf(oCol));
    return combo;
}

TevDBImage *TevLayoutGroup::NewDBImage(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol)
{
    // No caption and no size are set, so both depend on the image widget and on the layout.
    auto *image = new TevDBImage(Content(), boundSource(this), nameOf(oCol));
    image->LayoutItem = NewControl(aVert, aHorz, image, QString());
    return image;
}

TevDBComboBox *TevLayoutGroup::NewDBComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol)
{
    auto *combo =
        lineSized(new TevDBComboBox(Content(), boundSource(this), nameOf(oCol)), evsizing::buttonEdit(widthOf(oCol)));
    // Backspace becomes the key that clears the combo's value.
    combo->SetClearKey(Qt::Key_Backspace);
    combo->LayoutItem = NewControl(aVert, aHorz, combo, labelOf(oCol));
    return combo;
}

TevDBComboBox *TevLayoutGroup::NewDBComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol,
                                             const QString &cItem)
{
    // Builds the plain bound combo, then installs a repository item built from cItem with
    // allow-clear false, and with the combo passed as its first argument. The clear key is set
    // again after the repository item is replaced.
    TevDBComboBox *combo = NewDBComboBox(aVert, aHorz, oCol);
    combo->SetRepositoryItem(NewComboRepositoryItem(combo, cItem, false));
    combo->SetClearKey(Qt::Key_Backspace);
    return combo;
}

TevDBComboBox *TevLayoutGroup::NewDBComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol,
                                             const QStringList &aArr, bool AllowClear)
{
    // Here the repository item is built from the string list with the caller's AllowClear flag.
    // The group (this), not the combo, is passed as its first argument.
    TevDBComboBox *combo = NewDBComboBox(aVert, aHorz, oCol);
    combo->SetRepositoryItem(NewComboRepositoryItem(this, aArr, AllowClear));
    combo->SetClearKey(Qt::Key_Backspace);
    return combo;
}

TevDBLookupComboBox *TevLayoutGroup::NewDBLookupComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                         const Field *oCol, const Field *oColName)
{
    // The width comes from the field's size() rather than its display width. For example, a field
    // of size 8 gets evsizing::buttonEdit(8).
    auto *combo = lineSized(new TevDBLookupComboBox(Content(), boundSource(this), nameOf(oCol)),
                            evsizing::buttonEdit(oCol ? oCol->size() : 0));
    combo->SetClearKey(Qt::Key_Backspace);
    combo->LayoutItem = NewControl(aVert, aHorz, combo, labelOf(oCol));
    // When a name field is given, a read-only static text bound to it is added in the same
    // alignment and without a caption. Only the combo is returned.
    if (oColName)
        NewDBStaticText(aVert, aHorz, oColName, false);
    return combo;
}

TevDBLookupComboBox *TevLayoutGroup::NewDBLookups(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                  const Field *oCol1, const Field *oCol2,
                                                  const TevEditRepositoryLookupComboBoxItem *erLookup)
{
    // The combo is bound to oCol1 but captioned with oCol2's label. A caption-less bound label for
    // oCol2 then follows it, so the visible caption describes the shown value rather than the key.
    TevDBLookupComboBox *combo = NewDBLookupComboBox(aVert, aHorz, oCol1, nullptr);
    combo->LayoutItem->SetCaption(labelOf(oCol2));
    // The caller's lookup repository item supplies the combo's properties, replacing the defaults.
    combo->SetProperties(erLookup);
    NewDBLabel(aVert, aHorz, oCol2, false);
    return combo;
}

// The field label becomes the check box's own text, and the layout item gets an empty caption so
// that the label is not shown twice. The width is computed from the label's characters.
TevDBCheckBox *TevLayoutGroup::NewDBCheckBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol)
{
    auto *box = new TevDBCheckBox(Content(), boundSource(this), nameOf(oCol));
    box->setText(labelOf(oCol));
    box->setAttribute(Qt::WA_TranslucentBackground);
    setDesignedWidth(box, evsizing::checkBoxByChars(labelOf(oCol)));
    // The one/zero repository item is used only when a field is given, DataSetTableModel reports
    // it as a check-box field, and the global KeepBcdAsNumber is off.
    if (oCol && platform::dataqt::DataSetTableModel::isCheckBoxField(*oCol) && !::KeepBcdAsNumber)
        box->SetRepositoryItem(editrepository::checkBoxOneZero());
    box->LayoutItem = NewControl(aVert, aHorz, box, QString());
    return box;
}

TevDBDateEdit *TevLayoutGroup::NewDBDateEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol)
{
    // The width is the fixed kDateEdit, whatever the field's size.
    auto *edit = lineSized(new TevDBDateEdit(Content(), boundSource(this), nameOf(oCol)), evsizing::kDateEdit);
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

TevDBDateTimeEdit *TevLayoutGroup::NewDBDateTimeEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                     const Field *oCol, TcxTimeEditTimeFormat aTimeFormat)
{
    // The width depends only on the time format, not on the field.
    auto *edit = lineSized(new TevDBDateTimeEdit(Content(), boundSource(this), nameOf(oCol), aTimeFormat),
                           evsizing::dbDateTimeEdit(evsizing::TimeFormat(aTimeFormat)));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

// oCol is non-const because a TimeStamp field that has a display format has that format cleared.
// This changes the shared Field object for every other user of it, and it happens before the
// editor binds.
TevDBTimeEdit *TevLayoutGroup::NewDBTimeEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, Field *oCol,
                                             TcxTimeEditTimeFormat aTimeFormat, bool ShowCaption)
{
    if (oCol && oCol->dataType() == FieldType::TimeStamp && !oCol->displayFormat().isEmpty())
        oCol->setDisplayFormat(QString());
    auto *edit = lineSized(new TevDBTimeEdit(Content(), boundSource(this), nameOf(oCol), aTimeFormat),
                           evsizing::dbTimeEdit(evsizing::TimeFormat(aTimeFormat)));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, ShowCaption ? labelOf(oCol) : QString());
    return edit;
}

TevDBMemoEdit *TevLayoutGroup::NewDBMemoEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol,
                                             bool aShowCaption)
{
    // With a caption, a sub-group captioned with the field label hosts the memo, and aVert !=
    // avClient is passed as its last argument. Without a caption, the memo goes straight into this
    // group.
    TevLayoutGroup *host = aShowCaption ? NewSubGroup(aVert, aHorz, labelOf(oCol), aVert != avClient) : this;
    // The editor lives in the host's content area, but its data source is still read from this
    // group's layout control.
    auto *memo = new TevDBMemoEdit(host->Content(), boundSource(this), nameOf(oCol));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setDesignedWidth(memo, evsizing::textEdit(widthOf(oCol)));
    memo->setMinimumHeight(evlook::StandardItemHeight);
    // Inside the captioned sub-group the memo fills the client area. Otherwise it takes the
    // caller's alignment.
    memo->LayoutItem = aShowCaption ? host->NewControl(avClient, ahClient, memo, QString())
                                    : host->NewControl(aVert, aHorz, memo, QString());
    return memo;
}

TevDBMemoEdit *TevLayoutGroup::NewDBStaticMemo(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol,
                                               bool aIsAutoExpand, bool aIsExpanded)
{
    // Always hosted in a sub-group captioned with the field label, with false as the sub-group's
    // last argument.
    TevLayoutGroup *host = NewSubGroup(aVert, aHorz, labelOf(oCol), false);
    auto *memo = new TevDBMemoEdit(host->Content(), boundSource(this), nameOf(oCol));
    // The widget is made read-only both through the dynamic properties and through setReadOnly,
    // and it cannot take focus. Its frame is removed, and with the viewport not filling its
    // background the group's background shows through.
    memo->setProperty("evForcedReadOnly", true);
    memo->setProperty("evBorderless", true);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->viewport()->setAutoFillBackground(false);
    memo->setMinimumHeight(evlook::StandardItemHeight);
    setDesignedWidth(memo, evsizing::buttonEdit(widthOf(oCol)));
    memo->LayoutItem = host->NewControl(aVert, aHorz, memo, QString());
    // aIsExpanded is only applied when auto-expand is requested. Otherwise the sub-group is never
    // made expandable, and the flag is ignored.
    if (aIsAutoExpand) {
        host->SetAllowExpand(true);
        host->SetExpanded(aIsExpanded);
    }
    return memo;
}

TevDBTextEdit *TevLayoutGroup::NewDBStaticText(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol,
                                               bool aShowCaption)
{
    auto *edit = new TevDBTextEdit(Content(), boundSource(this), nameOf(oCol));
    // The static look already makes the widget read-only. The data binding is marked forced
    // read-only as well, so both the widget and its binding carry the flag.
    evfactory::applyStaticLook(edit);
    edit->DataBinding()->setForcedReadOnly(true);
    lineSized(edit, evsizing::textEdit(widthOf(oCol)));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, aShowCaption ? labelOf(oCol) : QString());
    return edit;
}

TevDBLabel *TevLayoutGroup::NewDBLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol,
                                       bool ShowCaption)
{
    auto *label = new TevDBLabel(Content(), boundSource(this), nameOf(oCol));
    // The Window role is filled with the group colour, so the label blends with the group. Word
    // wrap is on only for client vertical alignment.
    backgroundColor(label, evlook::kGroupColor, QPalette::Window);
    label->setProperty("evBorderless", true);
    label->setWordWrap(aVert == avClient);
    setDesignedWidth(label, evsizing::dbLabel(widthOf(oCol)));
    label->setFixedHeight(evlook::StandardItemHeight);
    label->LayoutItem = NewControl(aVert, aHorz, label, ShowCaption ? labelOf(oCol) : QString());
    return label;
}

TevLabel *TevLayoutGroup::NewDBToLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol,
                                       quint32 aColor)
{
    // The text is read once, now, so the label shows the value at creation time and is not bound
    // to the field. The padding length is the larger of the size and the display width. For
    // example, size 10 and display width 6 give n = 10.
    const int n = oCol ? qMax(oCol->size(), oCol->displayWidth()) : 0;
    TevLabel *label = NewLabel(aVert, aHorz, PadRightAnsi(oCol ? oCol->displayText() : QString(), n), 0, 0);
    label->LayoutItem->SetCaption(labelOf(oCol));
    // aColor is in BGR order, like the other colours here.
    label->SetTextColor(evconvert::colorFromBgr(aColor));
    return label;
}

TevMemoEdit *TevLayoutGroup::NewDBToMemo(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const Field *oCol)
{
    // A one-time copy of the field's string value is put into an unbound memo. It is made
    // read-only and unfocusable, with blue text.
    TevMemoEdit *memo = NewMemoEdit(aVert, aHorz, labelOf(oCol));
    memo->setPlainText(oCol ? oCol->asString() : QString());
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setReadOnly(true);
    QPalette p = memo->palette();
    p.setColor(QPalette::Text, evconvert::colorFromBgr(evlook::kBlueText));
    memo->setPalette(p);
    return memo;
}
