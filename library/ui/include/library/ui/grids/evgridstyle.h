#pragma once

#include <QColor>
#include <QFont>
#include <optional>

// Colours and fonts of grid views. The main window makes the built-in sheet the default once it
// is shown; views made before that keep Qt's look.
struct TevGridStyle {
    std::optional<QColor> background; // empty: the platform default
    std::optional<QColor> text;
    bool bold = false;
};

struct TevGridStyleSheet {
    QFont font;
    TevGridStyle Background, Content, ContentEven, ContentOdd, FilterBox, IncSearch, Footer, Group, GroupByBox, Header,
        Inactive, Indicator, Preview, Selection;

    QFont fontOf(const TevGridStyle &style) const;
};

// The built-in sheet every builder-made view takes: 標楷體 16 pixels, pale blue content with
// money-green odd rows, blue header and selection, cream footer and preview in navy bold.
const TevGridStyleSheet &GridTableViewStyleSheetDevExpress();

// The sheet new views take; nullptr until the main window sets it.
const TevGridStyleSheet *DefaultGridStyleSheet();
void SetDefaultGridStyleSheet(const TevGridStyleSheet *sheet);
