#include "fireserver/pdfdocument.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <stdexcept>

namespace fireserver::pdf {
namespace {

constexpr double kColumnGap = 8;  // points between the cells of a row
constexpr double kRowPad = 2;     // points above and below an ordinary row
constexpr double kTitleSize = 18; // points
constexpr double kHeadingSize = 13;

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
    LayoutPtr layout;
    double x = 0; // from the left margin
    std::vector<Line> lines;
    double height() const { return lines.empty() ? 0 : lines.back().bottom; }
};

struct Block {
    std::vector<Piece> cells;
    double padTop = kRowPad, padBottom = kRowPad;
    double space = 0; // a gap: height only
    bool keepWithNext = false;
    bool ruled = false;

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

struct Page {
    std::vector<Placed> lines;
    std::vector<Rule> rules;
};

} // namespace

struct Document::Impl {
    PageSetup setup;
    ContextPtr context;
    std::vector<Block> blocks;

    explicit Impl(PageSetup s) : setup(std::move(s))
    {
        // Measured as drawn: 72 units per inch, like the PDF surface, and no hinting, so the
        // widths Pango wraps by are the widths the document shows.
        context.reset(pango_font_map_create_context(pango_cairo_font_map_get_default()));
        pango_cairo_context_set_resolution(context.get(), 72);
        cairo_font_options_t *options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context.get(), options);
        cairo_font_options_destroy(options);
    }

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
        pango_layout_set_text(l.get(), plain.c_str(), int(plain.size()));
        return l;
    }

    static Piece piece(LayoutPtr l, double x)
    {
        Piece p;
        p.layout = std::move(l);
        p.x = x;
        PangoLayoutIter *it = pango_layout_get_iter(p.layout.get());
        do {
            int y0 = 0, y1 = 0;
            PangoRectangle logical;
            pango_layout_iter_get_line_yrange(it, &y0, &y1);
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            p.lines.push_back({pango_layout_iter_get_line_readonly(it), points(y0), points(y1),
                               points(pango_layout_iter_get_baseline(it)), points(logical.x)});
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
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
            b.cells.push_back(piece(layout(c.text, w, size, c.bold, c.align), x));
            x += w + kColumnGap;
        }
        blocks.push_back(std::move(b));
    }

    std::vector<Page> paginate() const
    {
        std::vector<Page> pages(1);
        double y = top();
        const auto newPage = [&] {
            pages.emplace_back();
            y = top();
        };
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Block &b = blocks[i];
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
                        pages.back().lines.push_back({l.line, setup.margin + p.x + l.x, y + b.padTop + l.baseline});
                }
                y += b.height();
                if (b.ruled)
                    pages.back().rules.push_back({setup.margin, setup.margin + textWidth(), y});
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
                        pages.back().lines.push_back({l.line, setup.margin + p.x + l.x, base + l.baseline - shift[c]});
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
                pages.back().rules.push_back({setup.margin, setup.margin + textWidth(), y});
        }
        return pages;
    }

    // The mark lies level across the middle of the page, light enough to read the text
    // through, so that text extraction finds it as one word on every page.
    void drawMark(cairo_t *cr) const
    {
        LayoutPtr l = layout(setup.mark, setup.width, setup.width / 5, true, Align::Left);
        pango_layout_set_width(l.get(), -1);
        PangoRectangle logical;
        pango_layout_get_extents(l.get(), nullptr, &logical);
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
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

    std::vector<std::uint8_t> write() const
    {
        const std::vector<Page> pages = paginate();
        std::vector<std::uint8_t> out;
        const auto sink = [](void *closure, const unsigned char *data, unsigned int length) -> cairo_status_t {
            auto *bytes = static_cast<std::vector<std::uint8_t> *>(closure);
            bytes->insert(bytes->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        };
        SurfacePtr surface(cairo_pdf_surface_create_for_stream(sink, &out, setup.width, setup.height));
        if (!setup.title.empty())
            cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, setup.title.c_str());
        CairoPtr cr(cairo_create(surface.get()));
        for (std::size_t n = 0; n < pages.size(); ++n) {
            if (!setup.mark.empty())
                drawMark(cr.get());
            cairo_set_source_rgb(cr.get(), 0, 0, 0);
            for (const Placed &p : pages[n].lines) {
                cairo_move_to(cr.get(), p.x, p.baseline);
                pango_cairo_show_layout_line(cr.get(), p.line);
            }
            cairo_set_line_width(cr.get(), 0.5);
            for (const Rule &r : pages[n].rules) {
                cairo_move_to(cr.get(), r.x1, r.y);
                cairo_line_to(cr.get(), r.x2, r.y);
                cairo_stroke(cr.get());
            }
            drawFooter(cr.get(), n + 1, pages.size());
            cairo_show_page(cr.get());
        }
        cr.reset();
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("PDF: ")
                                     + cairo_status_to_string(cairo_surface_status(surface.get())));
        return out;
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

std::vector<std::uint8_t> Document::finish()
{
    return d->write();
}

} // namespace fireserver::pdf
