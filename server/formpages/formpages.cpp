#include "server/formpages/formpages.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

#include "declarations/ebook/ebookview.h"
#include "declarations/forms/ccmregistry.h"

namespace fireserver::pdf {
namespace {

using ebook::TEBookViewItem;
using ebook::TEBookViewLook;

constexpr std::uint32_t kPaper = 0xFFFFFF;
// The sky blue of bordered captions, as the viewer paints them (red 166, green 202, blue 240).
constexpr std::uint32_t kCaptionGround = 0xA6CAF0;
constexpr int kPageWidth = 675; // the width every form page lays itself out in
constexpr int kShared = 1;      // pixels neighbouring cells share: their borders lie on each other

Font fontOf(const TEBookFont &font)
{
    Font f;
    f.face = faceOf(font.Name.toStdString());
    f.pixels = font.Size * 96.0 / 72.0;
    f.bold = font.Bold;
    f.italic = font.Italic;
    f.underline = font.Underline;
    f.strikeOut = font.StrikeOut;
    return f;
}

// Captions measured as the server draws them, in whole pixels like the client's font metrics.
class PangoMeasurer : public TEBookTextMeasurer
{
public:
    QSize TextSize(const QString &aText, const TEBookFont &aFont) const override
    {
        const Extent e = measure(aText.toStdString(), fontOf(aFont));
        return QSize(int(std::ceil(e.width - 0.01)), int(std::ceil(e.height - 0.01)));
    }
};

Align alignOf(TAlignment a)
{
    return a == taCenter ? Align::Centre : a == taRightJustify ? Align::Right : Align::Left;
}

VAlign valignOf(TTextLayout l)
{
    return l == tlTop ? VAlign::Top : l == tlBottom ? VAlign::Bottom : VAlign::Centre;
}

Box boxOf(const TEBookViewItem &item)
{
    Box b;
    b.x = item.Rect.Left;
    b.y = item.Rect.Top;
    b.width = item.Rect.Width;
    b.height = item.Rect.Height;
    b.text = item.Text.toStdString();
    b.font = fontOf(item.Font);
    b.align = alignOf(item.Alignment);
    b.valign = valignOf(item.Layout);
    // A value may be longer than its cell: it wraps there (and shrinks) rather than spill over.
    b.wrap = item.WordWrap || item.Seq > 0;
    // What the user typed is never cut without a sign; a caption is the form's own text.
    b.noted = item.Seq > 0;
    b.border = item.Look != TEBookViewLook::Plain;
    if (item.Look == TEBookViewLook::Caption)
        b.fill = kCaptionGround;
    else if (item.Look == TEBookViewLook::Bordered || item.Opaque)
        b.fill = kPaper;
    return b;
}

Box line(double y, double height, const std::string &text, Align align = Align::Left)
{
    Box b;
    b.x = 0;
    b.y = y;
    b.width = kPageWidth;
    b.height = height;
    b.text = text;
    b.align = align;
    b.wrap = true;
    return b;
}

// A page no program lays out: a titled cell that says so, then its stored lines as they are,
// so that nothing the page holds is left out.
FormPage placeholder(const QString &message, std::string_view data)
{
    FormPage page;
    page.known = false;
    std::vector<Box> boxes;
    Box title = line(0, 26, message.toStdString(), Align::Centre);
    title.border = true;
    title.fill = kCaptionGround;
    boxes.push_back(title);
    Box note = line(25, 26, "無法依檢查表格式繪出，以下為本頁所存內容：");
    note.border = true;
    note.fill = kPaper;
    boxes.push_back(note);
    const QStringList lines = QString::fromUtf8(data.data(), qsizetype(data.size())).split(QStringLiteral("\n"));
    double y = 56;
    for (QString text : lines) {
        text.remove(u'\r');
        if (text.trimmed().isEmpty())
            continue;
        boxes.push_back(line(y, 25, text.toStdString()));
        y += 25;
    }
    if (y == 56)
        boxes.push_back(line(y, 25, "(無內容)"));
    page.sheets.push_back({});
    page.sheets.back().boxes = std::move(boxes);
    return page;
}

// A stretch of a sheet from top to bottom that no item crosses: a row, or rows a caption
// joins.
struct Band {
    int top = 0, bottom = 0;
    std::vector<const TEBookViewItem *> items;
};

// Where the values of each row of a band stand (left edge and width of each, left to right),
// rows top to bottom.
std::vector<std::vector<std::pair<int, int>>> rowsOf(const Band &band)
{
    std::map<int, std::vector<std::pair<int, int>>> rows;
    for (const TEBookViewItem *i : band.items)
        if (i->Seq > 0)
            rows[i->Rect.Top].emplace_back(i->Rect.Left, i->Rect.Width);
    std::vector<std::vector<std::pair<int, int>>> out;
    for (auto &[top, columns] : rows) {
        std::sort(columns.begin(), columns.end());
        out.push_back(std::move(columns));
    }
    return out;
}

std::vector<Band> bandsOf(const std::vector<TEBookViewItem> &items)
{
    std::vector<const TEBookViewItem *> sorted;
    for (const TEBookViewItem &i : items)
        if (i.Rect.Width > 0 && i.Rect.Height > 0)
            sorted.push_back(&i);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TEBookViewItem *a, const TEBookViewItem *b) { return a->Rect.Top < b->Rect.Top; });
    std::vector<Band> bands;
    for (const TEBookViewItem *i : sorted) {
        if (bands.empty() || i->Rect.Top >= bands.back().bottom - kShared)
            bands.push_back({i->Rect.Top, i->Rect.Top + i->Rect.Height, {}});
        bands.back().bottom = std::max(bands.back().bottom, i->Rect.Top + i->Rect.Height);
        bands.back().items.push_back(i);
    }
    return bands;
}

bool isSectionTitle(const TEBookViewItem &i)
{
    return i.Look == TEBookViewLook::Caption && i.Seq == 0 && i.Rect.Width >= kPageWidth * 9 / 10;
}

// The sheet's heading rows: the bands above its first row of values, a row whose values stand
// in the same columns as a row of a later band do. A section's title right above that row
// ("外觀檢查") belongs to the rows, not to the heading. 0 when the sheet has no such row.
int headingOf(const std::vector<Band> &bands)
{
    std::vector<std::pair<std::size_t, std::vector<std::pair<int, int>>>> rows; // band, columns
    for (std::size_t b = 0; b < bands.size(); ++b)
        for (auto &columns : rowsOf(bands[b]))
            rows.emplace_back(b, std::move(columns));
    std::size_t first = bands.size();
    for (std::size_t r = 0; r < rows.size() && first == bands.size(); ++r) {
        for (std::size_t later = r + 1; later < rows.size(); ++later)
            if (rows[later].first > rows[r].first && rows[later].second == rows[r].second) {
                first = rows[r].first;
                break;
            }
    }
    if (first == bands.size())
        return 0;
    while (first > 1 && bands[first - 1].items.size() == 1 && isSectionTitle(*bands[first - 1].items.front()))
        --first;
    return first == 0 ? 0 : bands[first].top;
}

// A caption as a name: without its blanks and line breaks, nor a colon after it.
QString nameText(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    while (text.endsWith(u'：') || text.endsWith(u':'))
        text.chop(1);
    return text;
}

// What a value is, for its note: the caption of its row (the nearest caption left of it) and
// of its column (the lowest caption above it that spans it), "設置數量／處置措施".
std::string nameOf(const TEBookViewItem &value, const Band &band, const std::vector<TEBookViewItem> &items)
{
    const ebook::TEBookRect &v = value.Rect;
    const TEBookViewItem *row = nullptr;
    const int middle = v.Top + v.Height / 2;
    for (const TEBookViewItem *i : band.items) {
        const ebook::TEBookRect &r = i->Rect;
        if (i->Look == TEBookViewLook::Caption && !isSectionTitle(*i) && r.Left + r.Width <= v.Left + kShared + 3
            && r.Top <= middle && middle < r.Top + r.Height
            && (!row || r.Left + r.Width > row->Rect.Left + row->Rect.Width))
            row = i;
    }
    const TEBookViewItem *column = nullptr;
    for (const TEBookViewItem &i : items) {
        const ebook::TEBookRect &r = i.Rect;
        if (i.Look == TEBookViewLook::Caption && !isSectionTitle(i) && r.Top + r.Height <= v.Top + kShared
            && r.Left <= v.Left + 3 && v.Left + v.Width <= r.Left + r.Width + 3
            && (!column || r.Top + r.Height > column->Rect.Top + column->Rect.Height))
            column = &i;
    }
    QStringList names;
    for (const TEBookViewItem *i : {row, column})
        if (i && !nameText(i->Text).isEmpty())
            names << nameText(i->Text);
    return names.join(u'／').toStdString();
}

} // namespace

std::string faceOf(std::string_view name)
{
    if (name == "標楷體")
        return "AR PL UKai TW";
    if (name == "細明體" || name == "新細明體")
        return "AR PL UMing TW";
    return std::string(name);
}

FormPage drawFormPage(int code, std::string_view data)
{
    const QString text = QString::fromUtf8(data.data(), qsizetype(data.size()));
    const TCCMBookClass *form = nullptr;
    try {
        form = &GetCCMBookClass(code);
    } catch (const ECCMNoPageClass &e) {
        return placeholder(e.message(), data);
    }
    static const auto measurer = std::make_shared<const PangoMeasurer>();
    TEBookViewLayout layout(text, measurer);
    layout.LoadEBook(form->Create(nullptr, nullptr, nullptr));
    FormPage page;
    for (const TEBookViewLayout::Sheet &sheet : layout.Sheets()) {
        const std::vector<Band> bands = bandsOf(sheet.Items);
        Drawing drawing;
        drawing.repeat = headingOf(bands);
        drawing.boxes.reserve(sheet.Items.size());
        for (const TEBookViewItem &item : sheet.Items)
            drawing.boxes.push_back(boxOf(item));
        for (const Band &band : bands) {
            for (const TEBookViewItem *item : band.items)
                if (item->Seq > 0 && !item->Text.isEmpty())
                    drawing.boxes[std::size_t(item - sheet.Items.data())].note = nameOf(*item, band, sheet.Items);
        }
        page.sheets.push_back(std::move(drawing));
    }
    return page;
}

} // namespace fireserver::pdf
