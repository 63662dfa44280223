#include "declarations/ebookui/ebookviecontroler.h"

#include <QLabel>

#include "declarations/ebook/ebookview.h"

using ebook::TEBookOp;
using ebook::TEBookViewCall;

TEBookVieControler::TEBookVieControler(const QString &aData, std::shared_ptr<const TEBookTextMeasurer> aMeasurer)
    : TEBookWidgetControler(aData, 0, std::move(aMeasurer))
{}

QString TEBookVieControler::CheckMark(bool aTicked)
{
    return ebook::CheckMark(aTicked);
}

QFont TEBookVieControler::CheckMarkFont()
{
    return EBookQFont(TEBookFont());
}

// Every item the shared viewing rules give is a label, placed where they put it.
void TEBookVieControler::Show(const TEBookViewCall &aCall)
{
    static const TEBookFont pageFont;
    const ebook::TEBookViewShape shape = ebook::ViewShape(*this, aCall, Measurer());
    for (const ebook::TEBookViewItem &item : shape) {
        QLabel *label =
            NewLabel(item.Text, EBookAlignment(item.Alignment, item.Layout), item.WordWrap, CellLook(item.Look));
        if (item.Opaque)
            label->setAutoFillBackground(true); // the page's ground, unlike the editor's labels
        if (item.Font != pageFont)
            label->setFont(EBookQFont(item.Font));
        Place(label, item.Rect, false);
        if (item.Seq > 0)
            SetTag(label);
    }
    X += shape.Advance;
}

TEBookWidgetControler::TCellLook TEBookVieControler::CellLook(ebook::TEBookViewLook aLook)
{
    switch (aLook) {
    case ebook::TEBookViewLook::Bordered:
        return TCellLook::Bordered;
    case ebook::TEBookViewLook::Caption:
        return TCellLook::Blue;
    case ebook::TEBookViewLook::Plain:
        break;
    }
    return TCellLook::Plain;
}

void TEBookVieControler::DoLabelText(const QString &aCaption, int nWidth, TAlignment aAlignment,
                                     TTextLayout aTextLayout)
{
    TEBookControler::DoLabelText(aCaption, nWidth, aAlignment, aTextLayout);
    Show({TEBookOp::LabelText, nWidth, nCellHeight, aCaption, aAlignment, aTextLayout});
}

void TEBookVieControler::DoBorder(int nWidth, int nHeight, bool MoveTo)
{
    TEBookControler::DoBorder(nWidth, nHeight, MoveTo);
    Show({TEBookOp::Border, nWidth, nHeight, QString(), taCenter, tlCenter, MoveTo});
}

void TEBookVieControler::DoBorderLabel(int nWidth, int nHeight, const QString &aCaption, bool aStretchMode)
{
    TEBookControler::DoBorderLabel(nWidth, nHeight, aCaption, aStretchMode);
    Show({TEBookOp::BorderLabel, nWidth, nHeight, aCaption});
}

void TEBookVieControler::DoFullEditText(int nWidth, int nHeight)
{
    TEBookControler::DoFullEditText(nWidth, nHeight);
    Show({TEBookOp::FullEditText, nWidth, nHeight});
}

void TEBookVieControler::DoEditText(int nWidth, int nHeight)
{
    TEBookControler::DoEditText(nWidth, nHeight);
    Show({TEBookOp::EditText, nWidth, nHeight});
}

void TEBookVieControler::DoButtonEdit(int nWidth, int nHeight)
{
    TEBookControler::DoButtonEdit(nWidth, nHeight);
    Show({TEBookOp::ButtonEdit, nWidth, nHeight});
}

void TEBookVieControler::DoComboBox(int nWidth, int nHeight, const QString &aValues)
{
    TEBookControler::DoComboBox(nWidth, nHeight, aValues);
    Show({TEBookOp::ComboBox, nWidth, nHeight});
}

void TEBookVieControler::DoStringComboBox(int nWidth, int nHeight, const QString &st)
{
    TEBookControler::DoStringComboBox(nWidth, nHeight, st);
    Show({TEBookOp::StringComboBox, nWidth, nHeight});
}

void TEBookVieControler::DoMemo(int nWidth, int nHeight, bool aStretchMode)
{
    TEBookControler::DoMemo(nWidth, nHeight, aStretchMode);
    Show({TEBookOp::Memo, nWidth, nHeight});
}

void TEBookVieControler::DoCheckBox(const QString &aCaption, int nHeight)
{
    TEBookControler::DoCheckBox(aCaption, nHeight);
    Show({TEBookOp::CheckBox, 0, nHeight, aCaption});
}
