#include "declarations/ebookui/ebookviecontroler.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>

#include "declarations/ebook/ebookview.h"

using ebook::TEBookCall;

TEBookVieControler::TEBookVieControler(const QString &aData, std::shared_ptr<const TEBookTextMeasurer> aMeasurer)
    : TEBookCallOperations<TEBookWidgetControler>(aData, 0, std::move(aMeasurer))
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
void TEBookVieControler::Made(const TEBookCall &aCall)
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
        if (item.Seq > 0) {
            SetTag(label);
            ShowWholeOnHover(label);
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
    return TCellLook::Plain;
}

// A value its label cannot show whole at the page's size (drawn smaller, or cut at the cell's
// edge) is shown whole on hover, as plain text: never read as markup.
void TEBookVieControler::ShowWholeOnHover(QLabel *aLabel)
{
    const QString text = aLabel->text();
    if (text.isEmpty())
        return;
    const QRect room = aLabel->contentsRect();
    const int flags = int(aLabel->alignment()) | (aLabel->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect need = QFontMetrics(aLabel->font()).boundingRect(room, flags, text);
    if (need.width() > room.width() + 1 || need.height() > room.height() + 1)
        aLabel->setToolTip(Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}
