#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A paginated PDF document of text blocks: a title, headings, label and value pairs, lines
// and table rows, written in one face through fontconfig. Every text is plain text (never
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
    std::string mark;     // when set: drawn large and light across every page
    std::string title;    // the document's title in its metadata
};

enum class Align { Left, Centre, Right };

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

    // Lays the blocks out on pages, numbers the pages and writes the PDF.
    std::vector<std::uint8_t> finish();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace fireserver::pdf
