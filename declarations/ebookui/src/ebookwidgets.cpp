#include "declarations/ebookui/ebookwidgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <functional>

#include "library/ui/core/evconvert.h"
#include "library/ui/editors/evcheckitems.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlook.h"

namespace {

constexpr const char *kTagProperty = "Tag";

// Every page's surface has the default font: controls in it take it without a font of their own.
const TEBookFont kDefaultFont{};

// The largest size of aBase, in steps of half a point (or a pixel), down to 60 %, in which a
// text fits; the smallest when none does, aBase itself when it fits.
QFont shrunkToFit(const QFont &aBase, const std::function<bool(const QFont &)> &aFits)
{
    QFont fitted = aBase;
    if (aFits(fitted))
        return fitted;
    const bool points = fitted.pointSizeF() > 0;
    const qreal base = points ? fitted.pointSizeF() : fitted.pixelSize();
    const qreal step = points ? 0.5 : 1.0;
    for (qreal size = base - step; size >= base * 0.6; size -= step) {
        if (points)
            fitted.setPointSizeF(size);
        else
            fitted.setPixelSize(int(size));
        if (aFits(fitted))
            break;
    }
    return fitted;
}

} // namespace

QFont EBookQFont(const TEBookFont &aFont)
{
    QFont font(aFont.Name, aFont.Size);
    font.setBold(aFont.Bold);
    font.setItalic(aFont.Italic);
    font.setUnderline(aFont.Underline);
    font.setStrikeOut(aFont.StrikeOut);
    return font;
}

Qt::Alignment EBookAlignment(TAlignment aAlignment, TTextLayout aTextLayout)
{
    const Qt::Alignment horizontal = aAlignment == taRightJustify ? Qt::AlignRight
        : aAlignment == taCenter                                  ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
    const Qt::Alignment vertical = aTextLayout == tlTop ? Qt::AlignTop
        : aTextLayout == tlBottom                       ? Qt::AlignBottom
                                                        : Qt::AlignVCenter;
    return horizontal | vertical;
}

QSize TEBookFontMeasurer::TextSize(const QString &aText, const TEBookFont &aFont) const
{
    return QFontMetrics(EBookQFont(aFont)).size(0, aText);
}

void TEBookTextItem::ApplyTo(QLineEdit *aEdit) const
{
    aEdit->setAlignment(Alignment);
}

void TEBookLabelItem::ApplyTo(QLabel *aLabel) const
{
    aLabel->setWordWrap(WordWrap);
    aLabel->setAlignment(Alignment);
}

const TEBookTextItem &RepTextItem()
{
    static const TEBookTextItem item{Qt::AlignLeft | Qt::AlignVCenter};
    return item;
}

const TEBookLabelItem &RepLabelItem()
{
    static const TEBookLabelItem item{true, Qt::AlignCenter};
    return item;
}

const TevEditRepositoryCheckBoxItem &RepCheckItem()
{
    static const TevEditRepositoryCheckBoxItem item(QStringLiteral("Y"), QString(), QStringLiteral("Y"), QString());
    return item;
}

// ---------------------------------------------------------------------------------------

TEBookWidgetControler::TEBookWidgetControler(const QString &aText, int aYOffSet,
                                             std::shared_ptr<const TEBookTextMeasurer> aMeasurer)
    : TEBookPlacingControler(aText, aYOffSet,
                             aMeasurer ? std::move(aMeasurer) : std::make_shared<TEBookFontMeasurer>()),
      FEBookFrame(TEBookFrame::CreateMe())
{
    evlook::builderStartup();
    FControls.push_back(nullptr);
}

TEBookWidgetControler::~TEBookWidgetControler()
{
    // The frame frees its pages and every control on them.
    delete FEBookFrame.data();
}

void TEBookWidgetControler::BeginLoad()
{
    // A frame not yet placed in a window is left as it is: hidden and shown again on its own
    // it would show as a window of its own.
    FHiddenForLoad = FEBookFrame && (FEBookFrame->parentWidget() || FEBookFrame->isVisible());
    if (FHiddenForLoad)
        FEBookFrame->hide();
    NewPage();
}

void TEBookWidgetControler::EndLoad()
{
    if (!FEBookFrame)
        return;
    for (int i = 0; i < FEBookFrame->count(); ++i)
        FEBookFrame->Sheet(i)->FitSurface();
    if (FEBookFrame->count() > 0)
        FEBookFrame->setCurrentIndex(0);
    if (FHiddenForLoad)
        FEBookFrame->show();
}

void TEBookWidgetControler::NewPage()
{
    if (FEBookFrame)
        FEBookFrame->NewSheet();
    TEBookControler::NewPage();
}

QWidget *TEBookWidgetControler::Control(int nSeq) const
{
    if (!FEBookFrame || nSeq < 1 || std::size_t(nSeq) >= FControls.size())
        return nullptr;
    return FControls[std::size_t(nSeq)];
}

int TEBookWidgetControler::Tag(const QObject *aControl)
{
    return aControl ? aControl->property(kTagProperty).toInt() : 0;
}

QWidget *TEBookWidgetControler::Surface() const
{
    TEBookSheet *sheet = FEBookFrame ? FEBookFrame->LastSheet() : nullptr;
    if (!sheet)
        throw EEBookError(QStringLiteral("表單頁面尚未開始: 控制項須在 BeginLoad 之後建立"));
    return sheet->Surface();
}

void TEBookWidgetControler::Place(QWidget *aControl, const ebook::TEBookRect &aRect, bool aOwnFont)
{
    // Controls take the page's font unless the page program has changed the controller's.
    if (aOwnFont && FFont != kDefaultFont)
        aControl->setFont(EBookQFont(FFont));
    FEBookFrame->LastSheet()->Place(aControl, QRect(aRect.Left, aRect.Top, aRect.Width, aRect.Height));
    FLastControl = aControl;
}

void TEBookWidgetControler::SetTag(QWidget *aControl)
{
    aControl->setProperty(kTagProperty, FSeq);
    if (FControls.size() <= std::size_t(FSeq))
        FControls.resize(std::size_t(FSeq) + 1, nullptr);
    FControls[std::size_t(FSeq)] = aControl;
}

TEBookCellLabel::TEBookCellLabel(QWidget *parent, QColor aFill) : TevLabel(parent), FFill(aFill) {}

void TEBookCellLabel::paintEvent(QPaintEvent *event)
{
    if (FFill.isValid()) {
        QPainter painter(this);
        painter.fillRect(rect(), FFill);
    }
    if (FShown == font()) {
        TevLabel::paintEvent(event);
        return;
    }
    // The page's font stays the label's (it is the page's stored look); only the text is drawn
    // smaller.
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(FShown);
    style()->drawItemText(&painter, contentsRect(), TextFlags(), palette(), isEnabled(), text(), foregroundRole());
}

void TEBookCellLabel::resizeEvent(QResizeEvent *event)
{
    TevLabel::resizeEvent(event);
    FitText();
}

void TEBookCellLabel::changeEvent(QEvent *event)
{
    TevLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitText();
}

int TEBookCellLabel::TextFlags() const
{
    return int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
}

bool TEBookCellLabel::Fits(const QFont &aFont) const
{
    const QRect room = contentsRect();
    const QRect need = QFontMetrics(aFont).boundingRect(room, TextFlags(), text());
    return need.width() <= room.width() + 1 && need.height() <= room.height() + 1;
}

void TEBookCellLabel::ShowWholeOnHover()
{
    if (!text().isEmpty() && !Fits(font()))
        setToolTip(Qt::convertFromPlainText(text(), Qt::WhiteSpaceNormal));
}

void TEBookCellLabel::FitText()
{
    QFont fitted = font();
    if (!text().isEmpty() && !contentsRect().isEmpty())
        fitted = shrunkToFit(fitted, [this](const QFont &f) { return Fits(f); });
    if (fitted != FShown) {
        FShown = fitted;
        update();
    }
}

TEBookEditFit::TEBookEditFit(QLineEdit *aEdit) : QObject(aEdit), FEdit(aEdit), FBase(aEdit->font())
{
    aEdit->installEventFilter(this);
    // The edit of a drop-down learns of the focus through the drop-down, not as events of its own.
    if (QWidget *proxy = aEdit->focusProxy())
        proxy->installEventFilter(this);
    connect(aEdit, &QLineEdit::textChanged, this, [this] { FitWhenShown(false); });
    FitWhenShown(false);
}

void TEBookEditFit::FitWhenShown(bool aLeft)
{
    // Measuring costs: a page's hundreds of cells are fitted as their page is shown.
    if (FEdit->isVisible())
        Fit(aLeft);
    else
        FDue = true;
}

QRect TEBookEditFit::TextArea() const
{
    QStyleOptionFrame option;
    option.initFrom(FEdit);
    option.rect = FEdit->contentsRect();
    option.lineWidth =
        FEdit->hasFrame() ? FEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, FEdit) : 0;
    const QRect area = FEdit->style()->subElementRect(QStyle::SE_LineEditContents, &option, FEdit);
    const QMargins margins = FEdit->textMargins();
    // QLineEdit keeps 2 pixels each side of its text.
    return area.adjusted(margins.left() + 2, margins.top(), -margins.right() - 2, -margins.bottom());
}

int TEBookEditFit::TextRoom() const
{
    return TextArea().width();
}

void TEBookEditFit::Fit(bool aLeft)
{
    if (FFitting)
        return;
    FFitting = true;
    const QString text = FEdit->text();
    const int room = text.isEmpty() ? 0 : TextRoom();
    const auto fits = [&](const QFont &f) { return QFontMetrics(f).horizontalAdvance(text) <= room; };
    // Most cells hold nothing or what fits: they keep the page's size and show no tooltip.
    const bool whole = text.isEmpty() || room <= 0 || fits(FBase);
    const QFont fitted = whole ? FBase : shrunkToFit(FBase, fits);
    if (FEdit->font() != fitted)
        FEdit->setFont(fitted);
    // What the user is typing shows as the editor scrolls it; a value the editor only shows (a
    // stored one, one set by the cell's button, one left behind) shows from its beginning, the
    // end giving way to "…".
    const bool elided = !whole && !fits(fitted) && !FEdit->hasFocus() && (aLeft || !FEdit->isModified());
    if (elided && FEdit->cursorPosition() != 0)
        FEdit->setCursorPosition(0);
    if (elided != FElided) {
        FElided = elided;
        FEdit->update();
    }
    const QString tip = whole ? QString() : text;
    if (FEdit->toolTip() != tip)
        FEdit->setToolTip(tip);
    FFitting = false;
}

bool TEBookEditFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FEdit) {
        if (watched == FEdit->focusProxy() && event->type() == QEvent::FocusOut)
            Fit(true);
        else if (watched == FEdit->focusProxy() && event->type() == QEvent::FocusIn)
            Fit(FElided);
        return false;
    }
    switch (event->type()) {
    case QEvent::FontChange:
        if (!FFitting) {
            // A font set from outside is the editor's own size from now on.
            FBase = FEdit->font();
            FitWhenShown(false);
        }
        break;
    case QEvent::FocusOut:
        Fit(true);
        break;
    case QEvent::Show:
        if (FDue) {
            FDue = false;
            Fit(FElided);
        }
        break;
    case QEvent::Resize:
    case QEvent::FocusIn:
        FitWhenShown(FElided);
        break;
    case QEvent::Paint:
        if (FElided) {
            // The editor paints itself first (filters are not called again from event()).
            static_cast<QObject *>(FEdit)->event(event);
            const QString dots = QStringLiteral("…");
            const QRect area = TextArea();
            const int width = FEdit->fontMetrics().horizontalAdvance(dots) + 2;
            const QRect mark(area.right() - width + 1, area.top(), width, area.height());
            QPainter painter(FEdit);
            painter.fillRect(mark, FEdit->palette().brush(QPalette::Base));
            painter.setPen(FEdit->palette().color(QPalette::Text));
            painter.drawText(mark, int(Qt::AlignRight | Qt::AlignVCenter), dots);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

TEBookCellLabel *TEBookWidgetControler::NewLabel(const QString &aText, Qt::Alignment aAlignment, bool aWordWrap,
                                                 TCellLook aLook)
{
    static const QColor blue = evconvert::colorFromBgr(evlook::kBorderLabelColor);
    static const QColor cream = evconvert::colorFromBgr(evlook::kGroupColor);
    auto *label = new TEBookCellLabel(Surface(),
                                      aLook == TCellLook::Plain      ? QColor()
                                          : aLook == TCellLook::Blue ? blue
                                                                     : cream);
    label->setTextFormat(Qt::PlainText);
    label->setText(aText);
    label->setAlignment(aAlignment);
    label->setWordWrap(aWordWrap);
    if (aLook != TCellLook::Plain) {
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
    }
    return label;
}
