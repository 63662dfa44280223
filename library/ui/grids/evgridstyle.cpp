/*
 * Builds the colour sheet grid views draw with, and keeps one process-wide default sheet pointer.
 * The standard sheet is made once, on its first request, from fixed colours plus the application
 * palette's window-text colour, so a QApplication must exist by then. The default pointer stays
 * nullptr until SetDefaultGridStyleSheet is called, and the sheet it points to is not owned here.
 */
#include "library/ui/grids/evgridstyle.h"

#include <QApplication>
#include <QPalette>

#include "library/ui/evlook.h"

namespace {

// Not owned: whoever sets it must keep that sheet alive for as long as views hold it.
const TevGridStyleSheet *defaultSheet = nullptr;

TevGridStyle style(QColor background, std::optional<QColor> text, bool bold = false)
{
    return TevGridStyle{background, text, bold};
}

TevGridStyleSheet makeStandardGridSheet()
{
    const QColor black(Qt::black);
    const QColor navy(0, 0, 128);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    const QColor cream(255, 255, 225);
    TevGridStyleSheet s;
    s.font = evlook::fontByHeight(evlook::kKaiFont, -16);
    s.Background = style(QColor(164, 196, 235), windowText);
    s.Content = style(QColor(217, 234, 247), black);
    // Same colour as Content; only odd rows take a different colour.
    s.ContentEven = style(QColor(217, 234, 247), black);
    s.ContentOdd = style(QColor(192, 220, 192), black);
    s.FilterBox = style(cream, black);
    s.IncSearch = style(QColor(254, 213, 71), black);
    s.Footer = style(cream, navy, true);
    s.Group = style(QColor(241, 239, 226), windowText);
    s.GroupByBox = style(QColor(254, 213, 71), black);
    s.Header = style(QColor(49, 106, 197), black);
    s.Inactive = style(QColor(164, 196, 235), windowText);
    s.Indicator = style(QColor(164, 196, 235), windowText);
    s.Preview = style(cream, navy, true);
    s.Selection = style(QColor(49, 106, 197), QColor(Qt::white));
    return s;
}

} // namespace

// Every style shares the sheet's one face and size; only the bold flag comes from the style.
QFont TevGridStyleSheet::fontOf(const TevGridStyle &s) const
{
    QFont f = font;
    f.setBold(s.bold);
    return f;
}

const TevGridStyleSheet &GridTableViewStyleSheetDevExpress()
{
    // Made on the first call only, so later palette changes never reach it.
    static const TevGridStyleSheet sheet = makeStandardGridSheet();
    return sheet;
}

const TevGridStyleSheet *DefaultGridStyleSheet()
{
    return defaultSheet;
}

void SetDefaultGridStyleSheet(const TevGridStyleSheet *sheet)
{
    defaultSheet = sheet;
}
