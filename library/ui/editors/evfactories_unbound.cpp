// Factories of unbound editors, labels and lists.
#include <QValidator>

#include "library/ui/core/evconvert.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"
#include "library/ui/evrepository.h"

namespace evfactory {

// Makes a line edit look like static text. It is read-only, takes no focus, has no frame, and its
// Base role (the text area) is painted in the group colour. The font is an underlined kKaiFont of
// height 12. Both the bound static text and NewStaticLabel rely on this.
void applyStaticLook(QLineEdit *edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setProperty("evBorderless", true);
    edit->setFrame(false);
    edit->setAutoFillBackground(true);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, evconvert::colorFromBgr(evlook::kGroupColor));
    edit->setPalette(p);
    QFont font = evlook::fontByHeight(evlook::kKaiFont, 12);
    font.setUnderline(true);
    edit->setFont(font);
}

namespace {

// Typed letters become capitals.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Rewrites the input in place to upper case and always reports Acceptable, so no input is ever
    // rejected. The cursor position argument is ignored.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void makeUpperCase(QLineEdit *edit)
{
    // The validator is parented to the edit, so it is deleted with it. Setting it replaces any
    // validator the edit already had.
    edit->setValidator(new UpperCaseValidator(edit));
}

} // namespace evfactory

namespace {

// A width of 0 or less leaves the widget's width untouched, while the height is always fixed to
// the standard row height. Callers pass 0 to mean "no width given".
template <class W>
W *unboundLineSized(W *edit, int width)
{
    if (width > 0)
        setDesignedWidth(edit, width);
    edit->setFixedHeight(evlook::StandardItemHeight);
    return edit;
}

// Both Text and WindowText are set, so the colour applies to widgets that draw with either role.
void setTextColor(QWidget *w, quint32 bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, evconvert::colorFromBgr(bgr));
    p.setColor(QPalette::WindowText, evconvert::colorFromBgr(bgr));
    w->setPalette(p);
}

} // namespace

// Builds a plain text edit through NewTextEdit and then installs the upper-case validator.
TevTextEdit *TevLayoutGroup::NewUpperCaseTextEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                  const QString &aCaption, int nWidth)
{
    TevTextEdit *edit = NewTextEdit(aVert, aHorz, aCaption, nWidth);
    evfactory::makeUpperCase(edit);
    return edit;
}

TevTextEdit *TevLayoutGroup::NewPasswordEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                             const QString &aCaption, int nWidth)
{
    TevTextEdit *edit = NewTextEdit(aVert, aHorz, aCaption, nWidth);
    // Password echo mode masks the typed characters; the content itself is unchanged.
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

TevMemoEdit *TevLayoutGroup::NewROMemo(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption)
{
    // A read-only, unfocusable memo whose text colour is set to blue through setTextColor.
    TevMemoEdit *memo = NewMemoEdit(aVert, aHorz, aCaption);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setReadOnly(true);
    setTextColor(memo, evlook::kBlueText);
    return memo;
}

TevSpinEdit *TevLayoutGroup::NewSpinEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                         int nWidth)
{
    // nWidth ≤ 0 maps to 0, which unboundLineSized skips. For example, nWidth 0 sets no width,
    // while nWidth 8 sets evsizing::buttonEdit(8).
    auto *edit = unboundLineSized(new TevSpinEdit(Content()), nWidth > 0 ? evsizing::buttonEdit(nWidth) : 0);
    edit->LayoutItem = NewControl(aVert, aHorz, edit, aCaption);
    return edit;
}

TevDateEdit *TevLayoutGroup::NewDateEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption)
{
    // Always gets the fixed date-edit width.
    auto *edit = unboundLineSized(new TevDateEdit(Content()), evsizing::kDateEdit);
    edit->LayoutItem = NewControl(aVert, aHorz, edit, aCaption);
    return edit;
}

TevTimeEdit *TevLayoutGroup::NewTimeEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                         TcxTimeEditTimeFormat aTimeFormat)
{
    auto *edit =
        unboundLineSized(new TevTimeEdit(Content(), aTimeFormat), evsizing::timeEdit(evsizing::TimeFormat(aTimeFormat)));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, QString());
    return edit;
}

TevComboBox *TevLayoutGroup::NewComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                         int nWidth)
{
    // Same width rule as NewSpinEdit: only positive widths are applied.
    auto *combo = unboundLineSized(new TevComboBox(Content()), nWidth > 0 ? evsizing::buttonEdit(nWidth) : 0);
    combo->LayoutItem = NewControl(aVert, aHorz, combo, aCaption);
    return combo;
}

TevComboBox *TevLayoutGroup::NewComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                         int nWidth, const QString &cItem)
{
    // Adds a repository item built from cItem with allow-clear false, owned by the combo.
    TevComboBox *combo = NewComboBox(aVert, aHorz, aCaption, nWidth);
    combo->SetRepositoryItem(NewComboRepositoryItem(combo, cItem, false));
    return combo;
}

TevComboBox *TevLayoutGroup::NewComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                         int nWidth, const QStringList &aArr, bool AllowClear)
{
    TevComboBox *combo = NewComboBox(aVert, aHorz, aCaption, nWidth);
    // Adds a repository item from the string list, passing the caller's AllowClear and the combo.
    combo->SetRepositoryItem(NewComboRepositoryItem(combo, aArr, AllowClear));
    return combo;
}

TevImageComboBox *TevLayoutGroup::NewImageComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                   const QString &aCaption, int nWidth)
{
    // Only a positive nWidth sets a width.
    auto *combo = unboundLineSized(new TevImageComboBox(Content()), nWidth > 0 ? evsizing::buttonEdit(nWidth) : 0);
    combo->LayoutItem = NewControl(aVert, aHorz, combo, aCaption);
    return combo;
}

TevLookupComboBox *TevLayoutGroup::NewLookupComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                     const QString &aCaption, int nWidth)
{
    // buttonEdit is called even for nWidth ≤ 0, and the result is applied only if it is positive.
    auto *combo = unboundLineSized(new TevLookupComboBox(Content()), evsizing::buttonEdit(nWidth));
    combo->LayoutItem = NewControl(aVert, aHorz, combo, aCaption);
    return combo;
}

TevCheckComboBox *TevLayoutGroup::NewCheckComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                   const QString &aCaption,
                                                   TevEditRepositoryCheckComboBoxItem *aRepository)
{
    auto *combo = new TevCheckComboBox(Content());
    combo->setFixedHeight(evlook::StandardItemHeight);
    // Without a repository the combo gets no items and no designed width. With one, the items come
    // from its Descriptions, and the width is derived from them only when aHorz is not ahClient.
    if (aRepository) {
        combo->SetItems(aRepository->Descriptions);
        if (aHorz != ahClient)
            setDesignedWidth(combo, evsizing::checkCombo(aRepository->Descriptions));
    }
    combo->LayoutItem = NewControl(aVert, aHorz, combo, aCaption);
    return combo;
}

TevCheckListBox *TevLayoutGroup::NewCheckListBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz)
{
    auto *list = new TevCheckListBox(Content());
    // No caption and no size; the layout decides both.
    list->LayoutItem = NewControl(aVert, aHorz, list, QString());
    return list;
}

TevListBox *TevLayoutGroup::NewListBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz)
{
    auto *list = new TevListBox(Content());
    list->LayoutItem = NewControl(aVert, aHorz, list, QString());
    return list;
}

// The trailing int is ignored. The list always gets the fixed kListViewWidth and kListViewHeight.
TevListView *TevLayoutGroup::NewListView(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                         int)
{
    auto *list = new TevListView(Content());
    setDesignedWidth(list, evsizing::kListViewWidth);
    list->setFixedHeight(evsizing::kListViewHeight);
    list->LayoutItem = NewControl(aVert, aHorz, list, aCaption);
    return list;
}

TevRadioButton *TevLayoutGroup::NewRadioButton(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                               const QString &aCaption)
{
    // The caption is the button's own text, so the layout item is left uncaptioned.
    auto *button = new TevRadioButton(aCaption, Content());
    button->LayoutItem = NewControl(aVert, aHorz, button, QString());
    return button;
}

TevRadioGroup *TevLayoutGroup::NewRadioGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                             const QString &aCaption)
{
    // The caption goes to the radio group itself, not to the layout item.
    auto *group = new TevRadioGroup(aCaption, Content());
    group->LayoutItem = NewControl(aVert, aHorz, group, QString());
    return group;
}

TevKeyCheckBox *TevLayoutGroup::NewKeyCheckBox(const QString &aKey, const QString &aCaption)
{
    auto *box = new TevKeyCheckBox(aCaption, Content());
    // The key is stored on the box, the width follows the caption's characters, and the placement
    // is always top-left.
    box->Key = aKey;
    setDesignedWidth(box, evsizing::checkBoxByChars(aCaption));
    box->LayoutItem = NewControl(avTop, ahLeft, box, QString());
    return box;
}

TevTempCheckBox *TevLayoutGroup::NewTempCheckBox(const QString &aCaption, TdxLayoutAlignHorz aHorz)
{
    // Always placed at the top, with only the horizontal alignment chosen by the caller.
    auto *box = new TevTempCheckBox(aCaption, Content());
    setDesignedWidth(box, evsizing::checkBoxByChars(aCaption));
    box->LayoutItem = NewControl(avTop, aHorz, box, QString());
    return box;
}

TevButtonEdit *TevLayoutGroup::NewButtonEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                             const QString &aCaption, int nWidth)
{
    // Only a positive nWidth is applied, through evsizing::buttonEdit.
    auto *edit = unboundLineSized(new TevButtonEdit(Content()), nWidth > 0 ? evsizing::buttonEdit(nWidth) : 0);
    edit->LayoutItem = NewControl(aVert, aHorz, edit, aCaption);
    return edit;
}

TevHyperLink *TevLayoutGroup::NewHyperLink(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                           int nWidth)
{
    auto *link = new TevHyperLink(aCaption, Content());
    // Unlike the editors, nWidth is used as it is, without any evsizing conversion.
    if (nWidth > 0)
        setDesignedWidth(link, nWidth);
    link->LayoutItem = NewControl(aVert, aHorz, link, QString());
    return link;
}

TevImageEdit *TevLayoutGroup::NewImage(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                       int nWidth)
{
    auto *image = new TevImageEdit(Content());
    // The raw nWidth is applied only when it is positive.
    if (nWidth > 0)
        setDesignedWidth(image, nWidth);
    // Only a captioned group captions its images, above them.
    const bool captioned = !Caption().isEmpty();
    image->LayoutItem = NewControl(aVert, aHorz, image, captioned ? aCaption : QString());
    // The caption is placed above the image, but only in the captioned case.
    if (captioned)
        image->LayoutItem->Layout(clTop);
    return image;
}

TevProgressBar *TevLayoutGroup::NewProgressBar(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz)
{
    // No caption and no size are set.
    auto *bar = new TevProgressBar(Content());
    bar->LayoutItem = NewControl(aVert, aHorz, bar, QString());
    return bar;
}

TevLabel *TevLayoutGroup::NewBorderLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                         int nWidth, int nHeight)
{
    // Centred, word-wrapped text on a filled border-colour background. The width and the height
    // are each applied only when they are positive.
    auto *label = new TevLabel(aCaption, Content());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, evconvert::colorFromBgr(evlook::kBorderLabelColor));
    label->setPalette(p);
    if (nWidth > 0)
        setDesignedWidth(label, nWidth);
    if (nHeight > 0)
        label->setFixedHeight(nHeight);
    label->LayoutItem = NewControl(aVert, aHorz, label, QString());
    return label;
}

TevTextEdit *TevLayoutGroup::NewStaticLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCap,
                                            const QString &aText)
{
    // The width is computed from the text itself.
    auto *edit = new TevTextEdit(aText, Content());
    evfactory::applyStaticLook(edit);
    unboundLineSized(edit, evsizing::staticLabel(aText));
    // The cursor is moved back to the start so that the beginning of the text is visible when the
    // text is wider than the field.
    edit->setCursorPosition(0);
    edit->LayoutItem = NewControl(aVert, aHorz, edit, aCap);
    return edit;
}

TevLookupLabel *TevLayoutGroup::NewLookupLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                               TevLookupComboBox *aEdit, int aIndex)
{
    auto *label = new TevLookupLabel(Content());
    label->setAttribute(Qt::WA_TranslucentBackground);
    // The width comes from the list source's field for column aIndex. It is set only when the
    // combo has properties, aIndex is in range, a list source exists and the field is found. For
    // example, aIndex 2 with two columns is out of range, so no width is set.
    label->xIndex = aIndex;
    int width = 0;
    if (const TevEditRepositoryLookupComboBoxItem *item = aEdit ? aEdit->Properties() : nullptr) {
        if (aIndex >= 0 && aIndex < int(item->ListColumns.size()) && item->ListSource) {
            const auto *f = item->ListSource->dataSet().findField(item->ListColumns[std::size_t(aIndex)].FieldName);
            width = f ? evsizing::textEdit(f->displayWidth()) : 0;
        }
    }
    if (width > 0)
        setDesignedWidth(label, width);
    // The label is tied to the combo. A null aEdit is passed through, and no destroy connection is
    // made in that case.
    label->SetLookupComboBox(aEdit);
    label->LayoutItem = NewControl(aVert, aHorz, label, QString());
    // The label goes with its combo.
    if (aEdit)
        QObject::connect(aEdit, &QObject::destroyed, label, &QObject::deleteLater);
    return label;
}
