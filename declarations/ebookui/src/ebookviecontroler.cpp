#include "declarations/ebookui/ebookviecontroler.h"

#include <QLabel>

#include "editors/evcheckitems.h"
#include "platform/text/commatext.h"
#include "ui/evlook.h"

using ebook::TEBookOp;

TEBookVieControler::TEBookVieControler(const QString &aData, std::shared_ptr<const TEBookTextMeasurer> aMeasurer)
    : TEBookWidgetControler(aData, 0, std::move(aMeasurer))
{}

QString TEBookVieControler::CheckMark(bool aTicked)
{
    return aTicked ? QStringLiteral("■") : QStringLiteral("□");
}

QFont TEBookVieControler::CheckMarkFont()
{
    return QFont(evlook::kKaiFont, 12);
}

void TEBookVieControler::DoLabelText(const QString &aCaption, int nWidth, TAlignment aAlignment,
                                     TTextLayout aTextLayout)
{
    TEBookControler::DoLabelText(aCaption, nWidth, aAlignment, aTextLayout);
    const ebook::TEBookPlacement place = Placement(TEBookOp::LabelText, nWidth, nCellHeight, aCaption);
    QLabel *label = NewLabel(aCaption, EBookAlignment(aAlignment, aTextLayout), true);
    label->setAutoFillBackground(true); // not transparent, unlike the editor's
    Place(label, place.Control);
    X += place.Advance;
}

void TEBookVieControler::DoBorder(int nWidth, int nHeight, bool MoveTo)
{
    TEBookControler::DoBorder(nWidth, nHeight, MoveTo);
    const ebook::TEBookPlacement place = Placement(TEBookOp::Border, nWidth, nHeight, QString(), MoveTo);
    QLabel *cell = NewLabel(QString(), Qt::AlignCenter, true, TCellLook::Bordered);
    Place(cell, place.Control, false);
    X += place.Advance;
}

void TEBookVieControler::DoBorderLabel(int nWidth, int nHeight, const QString &aCaption, bool aStretchMode)
{
    TEBookControler::DoBorderLabel(nWidth, nHeight, aCaption, aStretchMode);
    const ebook::TEBookPlacement place = Placement(TEBookOp::BorderLabel, nWidth, nHeight, aCaption);
    QLabel *cell = NewLabel(aCaption, Qt::AlignCenter, true, TCellLook::Blue);
    Place(cell, place.Control);
    X += place.Advance;
}

void TEBookVieControler::AddValue(TEBookOp op, int nWidth, int nHeight, Qt::Alignment aAlignment, bool aBorder)
{
    const ebook::TEBookPlacement place = Placement(op, nWidth, nHeight, QString());
    QLabel *value = NewLabel(GetData(FSeq), aAlignment, false, aBorder ? TCellLook::Bordered : TCellLook::Plain);
    Place(value, place.Control);
    SetTag(value);
    X += place.Advance;
}

void TEBookVieControler::DoFullEditText(int nWidth, int nHeight)
{
    TEBookControler::DoFullEditText(nWidth, nHeight);
    AddValue(TEBookOp::FullEditText, nWidth, nHeight, Qt::AlignLeft | Qt::AlignVCenter, true);
}

void TEBookVieControler::DoEditText(int nWidth, int nHeight)
{
    TEBookControler::DoEditText(nWidth, nHeight);
    AddValue(TEBookOp::EditText, nWidth, nHeight, Qt::AlignCenter, false);
}

void TEBookVieControler::DoButtonEdit(int nWidth, int nHeight)
{
    TEBookControler::DoButtonEdit(nWidth, nHeight);
    AddValue(TEBookOp::ButtonEdit, nWidth, nHeight, Qt::AlignCenter, true);
}

void TEBookVieControler::DoComboBox(int nWidth, int nHeight, const QString &aValues)
{
    TEBookControler::DoComboBox(nWidth, nHeight, aValues);
    AddValue(TEBookOp::ComboBox, nWidth, nHeight, Qt::AlignCenter, true);
}

void TEBookVieControler::DoStringComboBox(int nWidth, int nHeight, const QString &st)
{
    TEBookControler::DoStringComboBox(nWidth, nHeight, st);
    AddValue(TEBookOp::StringComboBox, nWidth, nHeight, Qt::AlignCenter, true);
}

void TEBookVieControler::DoMemo(int nWidth, int nHeight, bool aStretchMode)
{
    TEBookControler::DoMemo(nWidth, nHeight, aStretchMode);
    const ebook::TEBookPlacement place = Placement(TEBookOp::Memo, nWidth, nHeight, QString());
    const QString lines = platform::text::SplitCommaText(GetData(FSeq)).join(u'\n');
    QLabel *memo = NewLabel(lines, Qt::AlignLeft | Qt::AlignTop, true, TCellLook::Bordered);
    Place(memo, place.Control, false);
    SetTag(memo);
    X += place.Advance;
}

void TEBookVieControler::DoCheckBox(const QString &aCaption, int nHeight)
{
    TEBookControler::DoCheckBox(aCaption, nHeight);
    const ebook::TEBookPlacement place = Placement(TEBookOp::CheckBox, 0, nHeight, aCaption);
    const QString value = GetData(FSeq);
    QLabel *mark = NewLabel(CheckMark(RepCheckItem().isChecked(value.isEmpty() ? QVariant() : QVariant(value))),
                            Qt::AlignLeft | Qt::AlignVCenter, false);
    mark->setFont(CheckMarkFont());
    Place(mark, place.Control, false);
    SetTag(mark);
    QLabel *caption = NewLabel(aCaption, Qt::AlignLeft | Qt::AlignVCenter, false);
    Place(caption, place.Caption);
    X += place.Advance;
}
