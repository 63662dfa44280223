#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A paginated PDF document of text blocks: a title, headings, label and value pairs, lines
// and table rows, written in one face through fontconfig; and drawings of boxes laid out in
// pixels, such as a form page as the client's viewer shows it. Every text is plain text (never
// markup), wrapped to its column; a wrapped line is never split across pages, a block that
// fits on a page is kept whole, and every page is numbered "第 n 頁，共 m 頁". No Qt here:
// it draws with cairo and Pango, so the server can make documents on any of its threads.
namespace fireserver::pdf {

struct PageSetup {
    double width = 595.28; // points; A4 portrait by default
    double height = 841.89;
    double margin = 48; // on every side; the page number sits in the bottom margin
    std::string face = "AR PL UKai TW";
    double fontSize = 11; // points, for everything but titles and headings
    std::string mark;     // when set: drawn large and light over every page
    std::string title;    // the document's title in its metadata
};

enum class Align { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };

// A face through fontconfig, its size in pixels (96 to the inch, as on the client's screen)
// and its style.
struct Font {
    std::string face = "AR PL UKai TW";
    double pixels = 16;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// The size of a text in pixels as drawings lay it out: its widest line and the height of its
// lines, not wrapped ("\n" breaks a line). Usable on any thread.
struct Extent {
    double width = 0;
    double height = 0;
};
Extent measure(std::string_view text, const Font &font);

// One box of a drawing, in pixels from the drawing's top-left corner. Later boxes lie over
// earlier ones. Its text stays inside it: it wraps when `wrap` is set, and a text too large
// for the box shrinks until it fits, down to 6 points. A text that does not fit even then
// shows what fits followed by a numbered mark ("…※1"), and the whole text stands under that
// number in a note after the drawing ("※1 note：text"), so that every character is printed;
// unless it is a fixed text (`noted` unset, a caption), which shrinks to 3 points and is cut
// at the box's edge.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    std::string text;
    Font font;
    Align align = Align::Left;
    VAlign valign = VAlign::Centre;
    bool wrap = false;
    bool border = false;               // a one-pixel line along its inner edge
    std::optional<std::uint32_t> fill; // 0xRRGGBB; none: what lies under it shows through
    std::string note;                  // what the text is, naming it in its note ("處置措施")
    bool noted = true;                 // a text too long for the box is noted, not cut
};

// A picture of boxes laid out in pixels, one pixel drawn as 0.75 point (its size on a 96-dpi
// screen). It starts on a new page under its heading; wider than the text width it is scaled
// down to it, and so is one at most 5% taller than the page holds, so that it stays on one
// page. Taller still, it continues on the next pages under `continued`, each time at a height
// where no box is cut (a box taller than a page is the only thing ever cut), and each further
// page first repeats the drawing's top `repeat` pixels (its heading rows: title and column
// captions). The notes of texts that do not fit their boxes follow the drawing, on a further
// page under `continued`.
struct Drawing {
    std::string heading;
    std::string continued; // the heading of further pages; `heading` when empty
    std::vector<Box> boxes;
    double repeat = 0; // pixels from the top drawn again on every further page; 0: none
};

struct Cell {
    std::string text;
    double width = 0; // share of the text width, 0..1; 0: the rest of the row
    Align align = Align::Left;
    bool bold = false;
};

class Document
{
public:
    explicit Document(PageSetup setup = {});
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // A centred title, larger than the text.
    void title(std::string_view text);
    // A section heading; it never stands alone at the foot of a page.
    void heading(std::string_view text);
    // A label and its value beside it; the value wraps within its column.
    void field(std::string_view label, std::string_view value);
    // A paragraph across the text width.
    void line(std::string_view text, Align align = Align::Left);
    // A row of cells side by side, each wrapping within its width; `ruled` draws a thin line
    // under the row.
    void row(const std::vector<Cell> &cells, bool ruled = false);
    void gap(double points);
    // A drawing, from the top of a new page (see Drawing).
    void drawing(Drawing picture);
    // Drawings made only when the document lays them out, one after another as if each were
    // added with drawing(): `make(i)` gives those of the i-th of `count` (the sheets of one
    // form page, say). A long document is written out page by page, so that what it holds does
    // not grow with its length: the document asks for each again when it writes its pages
    // (it numbers every page by the count of all), unless it kept what `make` gave the first
    // time, which it does while that is small. `make` gives the same drawings each time.
    using MakeDrawings = std::function<std::vector<Drawing>(std::size_t)>;
    void drawings(std::size_t count, MakeDrawings make);

    // Lays the blocks out on pages, numbers the pages and writes the PDF: to `write` a piece
    // at a time as each page is made (an exception it throws ends the document and leaves
    // finish()), or all of it as the result.
    using Write = std::function<void(const unsigned char *data, std::size_t size)>;
    void finish(const Write &write);
    std::vector<std::uint8_t> finish();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace fireserver::pdf
