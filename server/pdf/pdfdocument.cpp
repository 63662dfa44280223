#include "server/pdf/pdfdocument.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <map>
#include <stdexcept>

namespace fireserver::pdf {
namespace {

constexpr double kColumnGap = 8;  // points between the cells of a row
constexpr double kRowPad = 2;     // points above and below an ordinary row
constexpr double kTitleSize = 18; // points
constexpr double kHeadingSize = 13;
constexpr double kDrawingGap = 6; // points between a drawing's heading and the drawing
constexpr double kPointsPerPixel = 0.75;
constexpr double kCutTolerance = 1.5; // pixels a box may reach over a break (borders overlap by one)
constexpr double kSmallestText = 8;   // pixels (6 points): a text shrinks no further to fit its box
constexpr double kSmallestFixedText = 4;  // pixels: nor a fixed text (a caption), cut where it overflows
constexpr double kOneSheetSlack = 1.05;   // a drawing this much taller than its page is scaled onto it
constexpr double kMostRepeated = 1.0 / 3; // share of a page the repeated heading rows may take
// Pango finds where each paragraph of a layout starts by counting the characters from the
// layout's beginning, and measures the rest of a word for every line it breaks the word in, so
// one layout of a text with many line breaks, or of a long word, takes time with the square of
// its length: a text is laid out in layouts of a few paragraphs or kilobytes each.
constexpr int kChunkParagraphs = 32;
constexpr std::size_t kChunkBytes = 4096;
constexpr std::size_t kWindowBytes = 1024; // of a longer paragraph: a few lines
// What drawings made when laid out (Document::drawings) a document keeps from counting its
// pages to writing them, in bytes: about that much memory. A byte of text laid out takes about
// forty in Pango's layouts of it (measured on memos of Chinese text).
constexpr std::size_t kKeptBytes = 16u << 20;
constexpr std::size_t kLaidOutPerByte = 40;

template <class T, void (*Free)(T *)>
struct Deleter {
    void operator()(T *p) const { Free(p); }
};
void unrefObject(void *p)
{
    g_object_unref(p);
}
using LayoutPtr = std::unique_ptr<PangoLayout, Deleter<void, unrefObject>>;
using ContextPtr = std::unique_ptr<PangoContext, Deleter<void, unrefObject>>;
using FontPtr = std::unique_ptr<PangoFontDescription, Deleter<PangoFontDescription, pango_font_description_free>>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using CairoPtr = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;

double points(int pangoUnits)
{
    return double(pangoUnits) / PANGO_SCALE;
}

// The text as Pango takes it: valid UTF-8 (broken sequences replaced), line breaks as
// "\n", other control characters as blanks.
std::string plainText(std::string_view text)
{
    gchar *valid = g_utf8_make_valid(text.data(), gssize(text.size()));
    std::string out;
    out.reserve(text.size());
    for (const char *p = valid; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r') {
            out += '\n';
            if (p[1] == '\n')
                ++p;
        } else if (c < 0x20 && c != '\n') {
            out += ' ';
        } else if (c == 0x7f) {
            out += ' ';
        } else {
            out += char(c);
        }
    }
    g_free(valid);
    return out;
}

// One wrapped line of a cell, in points from the top of its cell.
struct Line {
    PangoLayoutLine *line;
    double top, bottom, baseline, x;
};

struct Piece {
    std::vector<LayoutPtr> layouts; // a few paragraphs each, top to bottom
    std::size_t bytes = 0;          // of text laid out
    double x = 0;                   // from the left margin
    std::vector<Line> lines;
    double height() const { return lines.empty() ? 0 : lines.back().bottom; }
};

struct Block {
    std::vector<Piece> cells;
    double padTop = kRowPad, padBottom = kRowPad;
    double space = 0; // a gap: height only
    bool keepWithNext = false;
    bool ruled = false;
    const Drawing *picture = nullptr; // a drawing: cells hold its heading, its continued heading, then its notes
    int group = -1;                   // drawings made when laid out (Document::drawings): no cells

    double contentHeight() const
    {
        double h = 0;
        for (const Piece &p : cells)
            h = std::max(h, p.height());
        return h;
    }
    double height() const { return space > 0 ? space : padTop + contentHeight() + padBottom; }
    double firstLineHeight() const
    {
        double h = 0;
        for (const Piece &p : cells) {
            if (!p.lines.empty())
                h = std::max(h, p.lines.front().bottom);
        }
        return padTop + h;
    }
};

struct Placed {
    PangoLayoutLine *line;
    double x, baseline; // page coordinates in points
};

struct Rule {
    double x1, x2, y;
};

// The part of a drawing on one page: pixels top to bottom of the drawing, drawn with the
// drawing's origin at x0, y0 points and `unit` points to the pixel.
struct Slice {
    const Drawing *picture;
    double top, bottom;
    double x0, y0, unit;
    std::size_t linesBefore; // the page's text lines placed before it, drawn before it
};

struct Page {
    std::vector<Placed> lines;
    std::vector<Rule> rules;
    std::vector<Slice> slices;
};

// Drawings made when they are laid out (Document::drawings).
struct Group {
    std::size_t count = 0;
    Document::MakeDrawings make;
};

// The drawings one member of a group gave, fitted, with their blocks.
struct Made {
    std::deque<Drawing> drawings; // where the blocks' pictures lie
    std::vector<Block> blocks;
    std::size_t bytes = 0; // about the memory it holds
};
using MadePtr = std::shared_ptr<const Made>;

// What a pass over the document's pages does with each page once it is laid out, and where
// it gets the drawings of a group's members. The lines of a page point into the layouts of
// the blocks placed on it, which must live until the page is done.
class Pass
{
public:
    virtual ~Pass() = default;
    virtual void pageDone(const Page &page) = 0;
    virtual MadePtr made(std::size_t group, std::size_t member) = 0;
    // Every block of `made` is placed; its last lines may lie on the page not yet done.
    virtual void placed(MadePtr made) = 0;
};

FontPtr fontDescription(const Font &font)
{
    FontPtr desc(pango_font_description_new());
    pango_font_description_set_family(desc.get(), font.face.c_str());
    pango_font_description_set_absolute_size(desc.get(), std::max(1.0, font.pixels) * PANGO_SCALE);
    if (font.bold)
        pango_font_description_set_weight(desc.get(), PANGO_WEIGHT_BOLD);
    if (font.italic)
        pango_font_description_set_style(desc.get(), PANGO_STYLE_ITALIC);
    return desc;
}

void setStyleAttributes(PangoLayout *layout, const Font &font)
{
    if (!font.underline && !font.strikeOut) {
        pango_layout_set_attributes(layout, nullptr);
        return;
    }
    PangoAttrList *attributes = pango_attr_list_new();
    if (font.underline)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.strikeOut)
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

// A Pango context that measures as drawings are drawn: one unit to the point (or pixel), no
// hinting, so that a width measured is the width shown at any scale.
ContextPtr unhintedContext()
{
    ContextPtr context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    pango_cairo_context_set_resolution(context.get(), 72);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    return context;
}

// Where a box's text goes: inside the border, and a text set against a bordered side a
// little further in.
struct Room {
    double x = 0, y = 0, width = 0, height = 0;
    bool holds(const Extent &e) const { return e.width <= width + 0.25 && e.height <= height + 0.25; }
};

Room roomOf(const Box &box)
{
    const double pad = box.border ? 2 : 1;
    const double indent = box.border && box.align != Align::Centre ? 2 : 0;
    const double padLeft = pad + (box.align == Align::Left ? indent : 0);
    const double padRight = pad + (box.align == Align::Right ? indent : 0);
    const double padY = box.border ? 1 : 0;
    return {box.x + padLeft, box.y + padY, std::max(1.0, box.width - padLeft - padRight),
            std::max(1.0, box.height - 2 * padY)};
}

// The most characters a room could show at a size: no character is narrower than a fifth of
// the size, no line lower than nine tenths of it. A longer text does not fit whatever it holds,
// so that no more than this is ever laid out for one box, however long its text.
std::size_t capacity(const Room &r, double pixels)
{
    return std::size_t((std::floor(r.width / (pixels * 0.2)) + 2) * (std::floor(r.height / (pixels * 0.9)) + 2));
}

// Lays out the texts of boxes, one layout reused for every box.
class BoxText
{
public:
    explicit BoxText(PangoContext *context) : layout_(pango_layout_new(context))
    {
        pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD_CHAR);
    }

    PangoLayout *layout() const { return layout_.get(); }

    // Lays a plain text of the box out at a size; its logical size in pixels.
    Extent lay(const Box &box, std::string_view plain, double pixels, double width)
    {
        pango_layout_set_text(layout_.get(), plain.data(), int(plain.size()));
        pango_layout_set_alignment(layout_.get(),
                                   box.align == Align::Centre      ? PANGO_ALIGN_CENTER
                                       : box.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT);
        setStyleAttributes(layout_.get(), box.font);
        Font font = box.font;
        font.pixels = pixels;
        FontPtr desc = fontDescription(font);
        pango_layout_set_font_description(layout_.get(), desc.get());
        pango_layout_set_width(layout_.get(), box.wrap ? int(std::max(1.0, width) * PANGO_SCALE) : -1);
        PangoRectangle logical;
        pango_layout_get_extents(layout_.get(), nullptr, &logical);
        return {points(logical.width), points(logical.height)};
    }

    // Makes the box's text fit it: at its size when it fits, else smaller until it does, down to
    // the smallest size; when it does not fit even then, the most of it that fits before `mark`
    // (a fixed text: cut at the box's edge when drawn). False when the text was cut and marked.
    bool fit(Box &box, const std::string &mark)
    {
        const Room room = roomOf(box);
        std::string plain = plainText(box.text);
        const double smallest = box.noted ? kSmallestText : kSmallestFixedText;
        const std::size_t chars = std::size_t(g_utf8_strlen(plain.data(), gssize(plain.size())));
        const std::size_t most = capacity(room, smallest);
        if (!box.noted && chars > most)
            plain.resize(std::size_t(g_utf8_offset_to_pointer(plain.data(), glong(most)) - plain.data()));
        if (chars <= most || !box.noted) {
            double pixels = box.font.pixels;
            Extent e = lay(box, plain, pixels, room.width);
            // A value that does not fit at the smallest size is cut at once, not shrunk step by step.
            const bool shrinks = room.holds(e) || !box.noted || room.holds(lay(box, plain, smallest, room.width));
            for (int i = 0; i < 12 && shrinks && !room.holds(e) && pixels > smallest; ++i) {
                double f = std::min(room.width / e.width,
                                    box.wrap ? std::sqrt(room.height / e.height) : room.height / e.height);
                f = std::clamp(f, 0.5, 0.95);
                pixels = std::max(smallest, pixels * f);
                e = lay(box, plain, pixels, room.width);
            }
            if (room.holds(e) || !box.noted) {
                box.text = plain;
                box.font.pixels = pixels;
                return true;
            }
        }
        // The byte offsets of the first characters, as many as could ever show.
        std::vector<std::size_t> offsets{0};
        for (const char *p = plain.data(), *end = plain.data() + plain.size(); p < end && offsets.size() <= most;) {
            p = g_utf8_next_char(p);
            offsets.push_back(std::size_t(std::min(p, end) - plain.data()));
        }
        // No more than the lines that lie wholly inside the box, then the longest start that
        // fits with the mark after it. Each paragraph is a line at least, so no more paragraphs
        // are laid out than the box could show lines: Pango counts the characters up to each
        // paragraph it lays out, and a memo of short lines would take time with the square of
        // its length.
        std::size_t high = offsets.size() - 1;
        const std::size_t lines = std::size_t(std::floor(room.height / (kSmallestText * 0.9)) + 2);
        for (std::size_t at = 0, n = 0; (at = plain.find('\n', at)) < offsets[high]; ++at) {
            if (++n == lines) {
                high = std::size_t(std::lower_bound(offsets.begin(), offsets.end(), at) - offsets.begin());
                break;
            }
        }
        lay(box, std::string_view(plain).substr(0, offsets[high]), kSmallestText, room.width);
        PangoLayoutIter *it = pango_layout_get_iter(layout_.get());
        do {
            int y0 = 0, y1 = 0;
            pango_layout_iter_get_line_yrange(it, &y0, &y1);
            if (points(y1) > room.height + 0.25) {
                const auto start = std::size_t(pango_layout_iter_get_line_readonly(it)->start_index);
                high = std::size_t(std::upper_bound(offsets.begin(), offsets.end(), start) - offsets.begin());
                break;
            }
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        high = std::min(high, offsets.size() - 1);
        // The mark takes the room of a few characters at the end: look among the last ones.
        std::size_t low = high > 64 ? high - 64 : 0;
        if (low > 0 && !room.holds(lay(box, plain.substr(0, offsets[low]) + mark, kSmallestText, room.width)))
            low = 0;
        while (low < high) {
            const std::size_t k = (low + high + 1) / 2;
            if (room.holds(lay(box, plain.substr(0, offsets[k]) + mark, kSmallestText, room.width)))
                low = k;
            else
                high = k - 1;
        }
        box.text = plain.substr(0, offsets[low]) + mark;
        box.font.pixels = kSmallestText;
        return false;
    }

private:
    LayoutPtr layout_;
};

// Draws the boxes of drawings, their texts as fitted (BoxText::fit).
class BoxPainter
{
public:
    BoxPainter(PangoContext *context, cairo_t *cr) : cr_(cr), text_(context) {}

    void paint(const Box &box)
    {
        if (box.width <= 0 || box.height <= 0)
            return;
        if (box.fill) {
            cairo_set_source_rgb(cr_, double((*box.fill >> 16) & 0xFF) / 255, double((*box.fill >> 8) & 0xFF) / 255,
                                 double(*box.fill & 0xFF) / 255);
            cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
            cairo_fill(cr_);
        }
        cairo_set_source_rgb(cr_, 0, 0, 0);
        if (box.border) {
            cairo_set_line_width(cr_, 1);
            cairo_rectangle(cr_, box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1);
            cairo_stroke(cr_);
        }
        if (!box.text.empty())
            paintText(box);
    }

private:
    void paintText(const Box &box)
    {
        const Room room = roomOf(box);
        const Extent e = text_.lay(box, box.text, box.font.pixels, room.width);
        double x = room.x;
        if (!box.wrap && box.align != Align::Left && e.width < room.width)
            x += box.align == Align::Centre ? (room.width - e.width) / 2 : room.width - e.width;
        double y = room.y;
        if (e.height < room.height)
            y += box.valign == VAlign::Centre  ? (room.height - e.height) / 2
                : box.valign == VAlign::Bottom ? room.height - e.height
                                               : 0;
        // A fixed text, or a box too small for even its mark (its note holds the text).
        const bool clip = !room.holds(e);
        if (clip) {
            cairo_save(cr_);
            cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
            cairo_clip(cr_);
        }
        cairo_move_to(cr_, x, y);
        pango_cairo_show_layout(cr_, text_.layout());
        if (clip)
            cairo_restore(cr_);
    }

    cairo_t *cr_;
    BoxText text_;
};

// The lowest height in (from, to] at which no box is cut, or `to` when there is none.
double breakBetween(const std::vector<Box> &boxes, const std::vector<double> &tops, double from, double to)
{
    for (auto it = std::upper_bound(tops.begin(), tops.end(), to); it != tops.begin();) {
        const double y = *--it;
        if (y <= from + kCutTolerance)
            break;
        const bool cuts = std::any_of(boxes.begin(), boxes.end(), [y](const Box &b) {
            return b.y < y - kCutTolerance && b.y + b.height > y + kCutTolerance;
        });
        if (!cuts)
            return y;
    }
    return to;
}

} // namespace

struct Document::Impl {
    PageSetup setup;
    ContextPtr context;
    std::vector<Block> blocks;
    std::vector<Group> groups;

    // Measured as drawn: 72 units per inch, like the PDF surface, and no hinting, so the
    // widths Pango wraps by are the widths the document shows.
    explicit Impl(PageSetup s) : setup(std::move(s)), context(unhintedContext()) {}

    double textWidth() const { return setup.width - 2 * setup.margin; }
    double top() const { return setup.margin; }
    double bottom() const { return setup.height - setup.margin; }

    LayoutPtr layout(std::string_view text, double width, double size, bool bold, Align align) const
    {
        LayoutPtr l(pango_layout_new(context.get()));
        FontPtr font(pango_font_description_from_string(setup.face.c_str()));
        pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
        if (bold)
            pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
        pango_layout_set_font_description(l.get(), font.get());
        pango_layout_set_width(l.get(), int(std::max(1.0, width) * PANGO_SCALE));
        pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(l.get(),
                                   align == Align::Centre      ? PANGO_ALIGN_CENTER
                                       : align == Align::Right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_LEFT);
        const std::string plain = plainText(text);
        pango_layout_set_text(l.get(), plain.data(), int(plain.size()));
        return l;
    }

    // A text wrapped to a column, in layouts of a few paragraphs or kilobytes each so that the
    // time it takes grows with its length, not with the square of it. A paragraph longer than
    // that is laid out a window at a time: of each window every line but the last is kept, and
    // the next window starts where that last line did, so that the lines are Pango's own.
    Piece piece(std::string_view text, double width, double size, bool bold, Align align, double x) const
    {
        Piece p;
        p.x = x;
        const std::string plain = plainText(text);
        double top = 0;
        for (std::size_t at = 0;;) {
            std::size_t end = at;
            for (int paragraphs = 1;; ++paragraphs) {
                end = plain.find('\n', end);
                if (end == std::string::npos || paragraphs == kChunkParagraphs || end - at >= kChunkBytes)
                    break;
                ++end;
            }
            std::size_t stop = end == std::string::npos ? plain.size() : end;
            const bool window = stop - at > 2 * kChunkBytes;
            if (window) {
                stop = at + kWindowBytes;
                while ((static_cast<unsigned char>(plain[stop]) & 0xC0) == 0x80)
                    --stop;
            }
            p.layouts.push_back(layout(std::string_view(plain).substr(at, stop - at), width, size, bold, align));
            p.bytes += stop - at;
            PangoLayout *l = p.layouts.back().get();
            const int lines = pango_layout_get_line_count(l);
            const int kept = window && lines > 1 ? lines - 1 : lines;
            PangoLayoutIter *it = pango_layout_get_iter(l);
            double bottom = top;
            for (int n = 0; n < kept; ++n, pango_layout_iter_next_line(it)) {
                int y0 = 0, y1 = 0;
                PangoRectangle logical;
                pango_layout_iter_get_line_yrange(it, &y0, &y1);
                pango_layout_iter_get_line_extents(it, nullptr, &logical);
                p.lines.push_back({pango_layout_iter_get_line_readonly(it), top + points(y0), top + points(y1),
                                   top + points(pango_layout_iter_get_baseline(it)), points(logical.x)});
                bottom = top + points(y1);
            }
            pango_layout_iter_free(it);
            top = bottom;
            if (window) {
                at = kept < lines ? at + std::size_t(pango_layout_get_line_readonly(l, kept)->start_index) : stop;
                continue;
            }
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        return p;
    }

    void add(const std::vector<Cell> &cells, double size, double padTop, bool keepWithNext, bool ruled)
    {
        Block b;
        b.padTop = padTop;
        b.keepWithNext = keepWithNext;
        b.ruled = ruled;
        const double gaps = kColumnGap * double(cells.empty() ? 0 : cells.size() - 1);
        const double available = textWidth() - gaps;
        double fixed = 0;
        int rest = 0;
        for (const Cell &c : cells) {
            fixed += c.width * available;
            rest += c.width <= 0;
        }
        const double restWidth = rest ? std::max(0.0, available - fixed) / rest : 0;
        double x = 0;
        for (const Cell &c : cells) {
            const double w = c.width > 0 ? c.width * available : restWidth;
            b.cells.push_back(piece(c.text, w, size, c.bold, c.align, x));
            x += w + kColumnGap;
        }
        blocks.push_back(std::move(b));
    }

    // The drawing's texts fitted to their boxes, and its block: its heading, its continued
    // heading and the notes of the texts that do not fit.
    Block drawingBlock(Drawing &picture) const
    {
        // Every text fitted to its box now, so that the notes of those that do not fit are known.
        std::vector<std::string> notes;
        {
            BoxText text(context.get());
            for (Box &box : picture.boxes) {
                if (box.text.empty() || box.width <= 0 || box.height <= 0)
                    continue;
                const std::string number = "※" + std::to_string(notes.size() + 1);
                const std::string whole = box.text;
                if (!text.fit(box, "…" + number))
                    notes.push_back(number + " " + (box.note.empty() ? "" : box.note + "：") + plainText(whole));
            }
        }
        Block b;
        b.picture = &picture;
        const double width = textWidth();
        b.cells.push_back(piece(picture.heading, width, kHeadingSize, true, Align::Left, 0));
        const std::string &continued = picture.continued.empty() ? picture.heading : picture.continued;
        b.cells.push_back(piece(continued, width, kHeadingSize, true, Align::Left, 0));
        for (const std::string &note : notes)
            b.cells.push_back(piece(note, width, setup.fontSize, false, Align::Left, 0));
        return b;
    }

    MadePtr make(std::size_t group, std::size_t member) const
    {
        auto made = std::make_shared<Made>();
        for (Drawing &picture : groups[group].make(member)) {
            made->drawings.push_back(std::move(picture));
            Drawing &d = made->drawings.back();
            made->blocks.push_back(drawingBlock(d));
            made->bytes += sizeof(Drawing) + d.heading.size() + d.continued.size();
            for (const Box &box : d.boxes)
                made->bytes += sizeof(Box) + box.text.size() + box.note.size() + box.font.face.size();
            for (const Piece &p : made->blocks.back().cells)
                made->bytes += sizeof(Piece) + p.bytes * kLaidOutPerByte;
        }
        return made;
    }

    // Lays the blocks out on pages and hands each page to the pass as soon as it is laid out.
    void paginate(Pass &pass) const
    {
        Page page;
        double y = top();
        const auto newPage = [&] {
            pass.pageDone(page);
            page = Page();
            y = top();
        };
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Block &b = blocks[i];
            if (b.group >= 0) {
                const Group &g = groups[std::size_t(b.group)];
                for (std::size_t m = 0; m < g.count; ++m) {
                    MadePtr made = pass.made(std::size_t(b.group), m);
                    for (const Block &drawn : made->blocks)
                        placeDrawing(drawn, page, y, newPage);
                    pass.placed(std::move(made));
                }
                continue;
            }
            if (b.space > 0) {
                if (y > top())
                    y = std::min(bottom(), y + b.space);
                continue;
            }
            // A block that fits on a page starts a new one when it does not fit on this one;
            // a longer block starts here when its first line does.
            double need = b.height();
            if (b.keepWithNext && i + 1 < blocks.size())
                need += blocks[i + 1].firstLineHeight();
            if (need > bottom() - top())
                need = b.firstLineHeight();
            if (y + need > bottom() && y > top())
                newPage();
            if (y + b.height() <= bottom()) {
                for (const Piece &p : b.cells) {
                    for (const Line &l : p.lines)
                        page.lines.push_back({l.line, setup.margin + p.x + l.x, y + b.padTop + l.baseline});
                }
                y += b.height();
                if (b.ruled)
                    page.rules.push_back({setup.margin, setup.margin + textWidth(), y});
                continue;
            }
            // Taller than a page: the cells run on over the next pages line by line, each
            // line whole on one page.
            std::vector<std::size_t> next(b.cells.size(), 0);
            std::vector<double> shift(b.cells.size(), 0); // cell points already used
            double base = y + b.padTop;
            double end = base;
            for (;;) {
                bool left = false;
                for (std::size_t c = 0; c < b.cells.size(); ++c) {
                    const Piece &p = b.cells[c];
                    while (next[c] < p.lines.size()) {
                        const Line &l = p.lines[next[c]];
                        const bool fresh = base == top() && l.top == shift[c];
                        if (base + l.bottom - shift[c] > bottom() && !fresh)
                            break;
                        page.lines.push_back({l.line, setup.margin + p.x + l.x, base + l.baseline - shift[c]});
                        end = std::max(end, base + l.bottom - shift[c]);
                        ++next[c];
                    }
                    if (next[c] < p.lines.size()) {
                        left = true;
                        shift[c] = p.lines[next[c]].top;
                    }
                }
                if (!left)
                    break;
                newPage();
                base = top();
                end = base;
            }
            y = end + b.padBottom;
            if (b.ruled)
                page.rules.push_back({setup.margin, setup.margin + textWidth(), y});
        }
        pass.pageDone(page);
    }

    // A drawing from the top of a page: its heading, then as much of it as the page holds,
    // broken where no box is cut; the rest on the next pages under the continued heading and
    // the drawing's repeated heading rows.
    template <class NewPage>
    void placeDrawing(const Block &b, Page &page, double &y, const NewPage &newPage) const
    {
        if (y > top())
            newPage();
        const Drawing &d = *b.picture;
        double width = 0, height = 0;
        std::vector<double> tops;
        tops.reserve(d.boxes.size());
        for (const Box &box : d.boxes) {
            width = std::max(width, box.x + box.width);
            height = std::max(height, box.y + box.height);
            tops.push_back(box.y);
        }
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        // On whole pixels of a 96-dpi picture, so that its borders fall on pixels.
        const auto below = [](double top, const Piece &heading) {
            return std::ceil((top + heading.height() + kDrawingGap) / kPointsPerPixel - 1e-6) * kPointsPerPixel;
        };
        double unit = width * kPointsPerPixel > textWidth() ? textWidth() / width : kPointsPerPixel;
        // A drawing a little taller than its page (a last row, a memo) is drawn smaller on it.
        const double onPage = bottom() - below(y, b.cells[0]);
        if (height * unit > onPage && height * unit <= onPage * kOneSheetSlack)
            unit = onPage / height;
        const double repeat = d.repeat > 0 && d.repeat * unit <= (bottom() - top()) * kMostRepeated ? d.repeat : 0;
        double from = 0;
        for (bool first = true;; first = false) {
            if (!first)
                newPage();
            const Piece &heading = b.cells[first ? 0 : 1];
            for (const Line &l : heading.lines)
                page.lines.push_back({l.line, setup.margin + heading.x + l.x, y + l.baseline});
            y = below(y, heading);
            if (from >= height - kCutTolerance)
                break;
            if (!first && repeat > 0 && from > repeat) {
                page.slices.push_back({b.picture, 0, repeat, setup.margin, y, unit, page.lines.size()});
                y += repeat * unit;
            }
            const double room = std::max(1.0, (bottom() - y) / unit);
            const double to = height - from <= room ? height : breakBetween(d.boxes, tops, from, from + room);
            page.slices.push_back({b.picture, from, to, setup.margin, y, unit, page.lines.size()});
            y += (to - from) * unit;
            from = to;
            if (from >= height - kCutTolerance)
                break;
        }
        // Its notes line by line below it; a page they go on to starts under the continued
        // heading, so that they are never read apart from their drawing.
        if (b.cells.size() > 2)
            y += kDrawingGap;
        for (std::size_t n = 2; n < b.cells.size(); ++n) {
            const Piece &note = b.cells[n];
            y += kRowPad;
            for (const Line &l : note.lines) {
                if (y + l.bottom - l.top > bottom() && y > top()) {
                    newPage();
                    const Piece &heading = b.cells[1];
                    for (const Line &h : heading.lines)
                        page.lines.push_back({h.line, setup.margin + heading.x + h.x, y + h.baseline});
                    y = below(y, heading);
                }
                page.lines.push_back({l.line, setup.margin + note.x + l.x, y + l.baseline - l.top});
                y += l.bottom - l.top;
            }
            y += kRowPad;
        }
    }

    void drawSlice(cairo_t *cr, const Slice &slice) const
    {
        const Drawing &d = *slice.picture;
        cairo_save(cr);
        cairo_translate(cr, slice.x0, slice.y0 - slice.top * slice.unit);
        cairo_scale(cr, slice.unit, slice.unit);
        // Borders on the break lie on both pages.
        cairo_rectangle(cr, -1, slice.top - 1, setup.width / slice.unit + 2, slice.bottom - slice.top + 2);
        cairo_clip(cr);
        BoxPainter painter(context.get(), cr);
        for (const Box &box : d.boxes) {
            if (box.y + box.height > slice.top + kCutTolerance && box.y < slice.bottom - kCutTolerance)
                painter.paint(box);
        }
        cairo_restore(cr);
    }

    // The mark lies level across the middle of the page, over what the page shows and light
    // enough to read it through, so that text extraction finds it as one word on every page.
    void drawMark(cairo_t *cr) const
    {
        LayoutPtr l = layout(setup.mark, setup.width, setup.width / 5, true, Align::Left);
        pango_layout_set_width(l.get(), -1);
        PangoRectangle logical;
        pango_layout_get_extents(l.get(), nullptr, &logical);
        cairo_save(cr);
        cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 0.27);
        cairo_move_to(cr, (setup.width - points(logical.width)) / 2, (setup.height - points(logical.height)) / 2);
        pango_cairo_show_layout(cr, l.get());
        cairo_restore(cr);
    }

    void drawFooter(cairo_t *cr, std::size_t page, std::size_t count) const
    {
        const std::string text = "第 " + std::to_string(page) + " 頁，共 " + std::to_string(count) + " 頁";
        LayoutPtr l = layout(text, textWidth(), setup.fontSize * 0.9, false, Align::Centre);
        cairo_move_to(cr, setup.margin, bottom() + setup.margin / 3);
        pango_cairo_show_layout(cr, l.get());
    }

    void drawPage(cairo_t *cr, const Page &page, std::size_t number, std::size_t count) const
    {
        // In the order placed, so that text extraction reads the page as it was laid out.
        std::size_t line = 0;
        const auto drawLines = [&](std::size_t end) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            for (; line < end; ++line) {
                const Placed &p = page.lines[line];
                cairo_move_to(cr, p.x, p.baseline);
                pango_cairo_show_layout_line(cr, p.line);
            }
        };
        for (const Slice &slice : page.slices) {
            drawLines(slice.linesBefore);
            drawSlice(cr, slice);
        }
        drawLines(page.lines.size());
        cairo_set_line_width(cr, 0.5);
        for (const Rule &r : page.rules) {
            cairo_move_to(cr, r.x1, r.y);
            cairo_line_to(cr, r.x2, r.y);
            cairo_stroke(cr);
        }
        drawFooter(cr, number, count);
        if (!setup.mark.empty())
            drawMark(cr);
        cairo_show_page(cr);
    }

    // Two passes over the pages: the first counts them, the second draws each as soon as it
    // is laid out, and cairo writes it out. Drawings made when laid out are made in each pass,
    // unless the first kept them (as far as kKeptBytes), so that a document holds no more than
    // its blocks, what was kept and the drawings of the page it is drawing.
    void write(const Document::Write &write) const
    {
        using Kept = std::map<std::pair<std::size_t, std::size_t>, MadePtr>;
        class Counting : public Pass
        {
        public:
            Counting(const Impl &document, Kept &kept) : document_(document), kept_(kept) {}
            void pageDone(const Page &) override { ++pages; }
            MadePtr made(std::size_t group, std::size_t member) override
            {
                MadePtr made = document_.make(group, member);
                if (keeping_ && bytes_ + made->bytes <= kKeptBytes) {
                    bytes_ += made->bytes;
                    kept_[{group, member}] = made;
                } else {
                    keeping_ = false;
                }
                return made;
            }
            void placed(MadePtr) override {}
            std::size_t pages = 0;

        private:
            const Impl &document_;
            Kept &kept_;
            std::size_t bytes_ = 0;
            bool keeping_ = true;
        };
        class Writing : public Pass
        {
        public:
            Writing(const Impl &document, Kept &kept, cairo_t *cr, std::size_t count)
                : document_(document), kept_(kept), cr_(cr), count_(count)
            {}
            void pageDone(const Page &page) override
            {
                document_.drawPage(cr_, page, ++pages, count_);
                done_.clear();
            }
            MadePtr made(std::size_t group, std::size_t member) override
            {
                const auto it = kept_.find({group, member});
                if (it == kept_.end())
                    return document_.make(group, member);
                MadePtr made = std::move(it->second);
                kept_.erase(it);
                return made;
            }
            void placed(MadePtr made) override { done_.push_back(std::move(made)); }
            std::size_t pages = 0;

        private:
            const Impl &document_;
            Kept &kept_;
            cairo_t *cr_;
            std::size_t count_;
            std::vector<MadePtr> done_; // placed, drawn with the next page done
        };

        Kept kept;
        Counting counting(*this, kept);
        paginate(counting);

        struct Sink {
            const Document::Write &write;
            std::exception_ptr failed;
        } sink{write, nullptr};
        const auto toSink = [](void *closure, const unsigned char *data, unsigned int length) -> cairo_status_t {
            auto *s = static_cast<Sink *>(closure);
            try {
                s->write(data, length);
                return CAIRO_STATUS_SUCCESS;
            } catch (...) {
                s->failed = std::current_exception();
                return CAIRO_STATUS_WRITE_ERROR;
            }
        };
        SurfacePtr surface(cairo_pdf_surface_create_for_stream(toSink, &sink, setup.width, setup.height));
        if (!setup.title.empty())
            cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, setup.title.c_str());
        CairoPtr cr(cairo_create(surface.get()));
        Writing writing(*this, kept, cr.get(), counting.pages);
        paginate(writing);
        cr.reset();
        cairo_surface_finish(surface.get());
        if (sink.failed)
            std::rethrow_exception(sink.failed);
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("PDF: ")
                                     + cairo_status_to_string(cairo_surface_status(surface.get())));
        if (writing.pages != counting.pages)
            throw std::runtime_error("PDF: the drawings came out otherwise the second time");
    }
};

Document::Document(PageSetup setup) : d(std::make_unique<Impl>(std::move(setup))) {}

Document::~Document() = default;

void Document::title(std::string_view text)
{
    d->add({Cell{std::string(text), 0, Align::Centre, true}}, kTitleSize, 0, false, false);
    d->blocks.back().padBottom = 10;
}

void Document::heading(std::string_view text)
{
    d->add({Cell{std::string(text), 0, Align::Left, true}}, kHeadingSize, 10, true, true);
}

void Document::field(std::string_view label, std::string_view value)
{
    d->add({Cell{std::string(label), 0.24, Align::Left, false}, Cell{std::string(value), 0, Align::Left, false}},
           d->setup.fontSize, kRowPad, false, false);
}

void Document::line(std::string_view text, Align align)
{
    d->add({Cell{std::string(text), 0, align, false}}, d->setup.fontSize, kRowPad, false, false);
}

void Document::row(const std::vector<Cell> &cells, bool ruled)
{
    d->add(cells, d->setup.fontSize, kRowPad, false, ruled);
}

void Document::gap(double points)
{
    Block b;
    b.space = std::max(0.0, points);
    if (b.space > 0)
        d->blocks.push_back(std::move(b));
}

void Document::drawing(Drawing picture)
{
    // One drawing made when laid out, as a copy of it each time.
    drawings(1, [picture = std::make_shared<const Drawing>(std::move(picture))](std::size_t) {
        return std::vector<Drawing>{*picture};
    });
}

void Document::drawings(std::size_t count, MakeDrawings make)
{
    if (count == 0)
        return;
    Block b;
    b.group = int(d->groups.size());
    d->groups.push_back({count, std::move(make)});
    d->blocks.push_back(std::move(b));
}

Extent measure(std::string_view text, const Font &font)
{
    // Pango's objects belong to one thread: each thread measures with its own context.
    thread_local const ContextPtr context = unhintedContext();
    thread_local const LayoutPtr layout(pango_layout_new(context.get()));
    const std::string plain = plainText(text);
    pango_layout_set_text(layout.get(), plain.c_str(), int(plain.size()));
    const FontPtr desc = fontDescription(font);
    pango_layout_set_font_description(layout.get(), desc.get());
    setStyleAttributes(layout.get(), font);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return {points(logical.width), points(logical.height)};
}

void Document::finish(const Write &write)
{
    d->write(write);
}

std::vector<std::uint8_t> Document::finish()
{
    std::vector<std::uint8_t> out;
    d->write([&out](const unsigned char *data, std::size_t size) { out.insert(out.end(), data, data + size); });
    return out;
}

} // namespace fireserver::pdf
