#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/pdf/pdfdocument.h"

// The inspection form pages of a declaration drawn as the client's viewer shows them: the
// page's own page program runs on the viewing rules the viewer's labels are made by
// (declarations/ebook), with captions measured through Pango in the client's fonts, and each
// item becomes a box of a drawing. Qt Core only, for the page programs.
namespace fireserver::pdf {

struct FormPage {
    // One drawing per sheet the page program makes (a page that breaks its sheets has several),
    // its boxes in pixels as on the client's screen, without a heading of the document's own.
    // Its heading rows (the title and column captions above the first row of values) repeat
    // on every further page, and each value names its row and column captions for its note
    // when it does not fit its cell. A code without a page program gives one sheet: a
    // placeholder that says so and lists the stored values as they are.
    std::vector<Drawing> sheets;
    bool known = true; // false: the placeholder
};

// The page of form `code` over its stored page data (CCMDATA, UTF-8 as stored). Page data the
// program does not read (foreign lines, numbers beyond its inputs) is no error: it is not drawn.
FormPage drawFormPage(int code, std::string_view data);

// The client's face names for the page fonts: "標楷體" is the Kai face, as on the client.
std::string faceOf(std::string_view name);

} // namespace fireserver::pdf
