/*
 * The viewing controller builds a page of labels only. Each call from the page program reaches
 * Made, which takes the items the shared ebook::ViewShape gives and makes one label per item.
 */
#include "declarations/ebookui/ebookviecontroler.h"

#include <QLabel>

#include "declarations/ebook/ebookview.h"

using ebook::TEBookCall;

// Vertical offset 0, where the editor uses 3.
TEBookVieControler::TEBookVieControler(const QString &aData, std::shared_ptr<const TEBookTextMeasurer> aMeasurer)
    : TEBookCallOperations<TEBookWidgetControler>(aData, 0, std::move(aMeasurer))
{}

QString TEBookVieControler::CheckMark(bool aTicked)
{
    return ebook::CheckMark(aTicked);
}

QFont TEBookVieControler::CheckMarkFont()
{
    // The check mark uses the default font.
    return EBookQFont(TEBookFont());
}

// Every item the shared viewing rules give is a label, placed where they put it.
void TEBookVieControler::Made(const TEBookCall &aCall)
{
    // Items in the default page font get no font of their own and inherit the surface's.
    static const TEBookFont pageFont;
    const ebook::TEBookViewShape shape = ebook::ViewShape(*this, aCall, Measurer());
    for (const ebook::TEBookViewItem &item : shape) {
        TEBookCellLabel *label =
            NewLabel(item.Text, EBookAlignment(item.Alignment, item.Layout), item.WordWrap, CellLook(item.Look));
        if (item.Opaque)
            label->setAutoFillBackground(true); // the page's ground, unlike the editor's labels
        if (item.Font != pageFont)
            label->setFont(EBookQFont(item.Font));
        Place(label, item.Rect, false);
        // Only items with a sequence number are tagged, and they get the hover text after placing,
        // since ShowWholeOnHover measures the placed label.
        if (item.Seq > 0) {
            SetTag(label);
            label->ShowWholeOnHover();
        }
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
    // Plain items, and any value the switch does not list, become plain labels.
    return TCellLook::Plain;
}
