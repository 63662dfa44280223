#pragma once

#include <QStringView>
#include <span>

#include "declarations/ebook/ebookgeometry.h"

// The 61 inspection forms as the check sheets state them: what every page program must make.
// Forms with the same title are versions of one sheet and share nothing else: a page row is
// always laid out by its CCMCODEID. This is what the tests hold the page programs to; nothing in
// the client or the server reads it.

namespace formtest {

// An input control as a sheet names it: its kind, and its anchor, which is a check box's own
// caption, or else the caption of the last label or bordered label made before it.
struct TCCMInputMark {
    ebook::TEBookOp Kind;
    QStringView Anchor;
};

struct TCCMCatalogueRow {
    int Code;              // CCMCODEID
    const char *ClassName; // TCCMnnFrame
    QStringView Title;     // the title row as laid out; TitleIsScript: the title's BorderScript2
    bool TitleIsScript;
    int InputCount;      // the highest sequence number the page uses
    TCCMInputMark First; // number 1
    TCCMInputMark Last;  // number InputCount
};

// Rows 1 to 61 in code order.
std::span<const TCCMCatalogueRow> CCMCatalogue();
// The row of a code, or null.
const TCCMCatalogueRow *CCMCatalogueRow(int nCode);

} // namespace formtest
