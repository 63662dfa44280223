#pragma once

// Runs form pages and builders on the recording controller with the fixed measurer, for the
// form harness and the builder tables.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "declarations/ebook/ebookrecorder.h"
#include "declarations/forms/ccmbook.h"
#include "declarations/forms/ccmregistry.h"

namespace formtest {

// The page of a registered form, run through a recording controller over aData.
std::unique_ptr<TEBookRecordControler> RunForm(int nCode, const QString &aData = QString());

// A throwaway page of family Book whose program is aSteps, run on a fresh recording controller
// with nMaxWidth 675.
template <class Book>
std::unique_ptr<TEBookRecordControler> RunSteps(const std::function<void(Book &)> &aSteps)
{
    struct Probe : Book {
        std::function<void(Book &)> steps;
        void CreateControls() override
        {
            this->nMaxWidth() = 675;
            steps(*this);
        }
    };
    auto controller = std::make_unique<TEBookRecordControler>();
    auto page = std::make_unique<Probe>();
    page->steps = aSteps;
    controller->LoadEBook(std::move(page));
    return controller;
}

// The golden trace of a form, or nothing when there is none.
std::optional<QByteArray> Golden(int nCode);

// The input lines of a trace, in creation order.
std::vector<TEBookTraceLine> Inputs(const std::vector<TEBookTraceLine> &aLines);

// The anchor of each input, by number: a check box's own caption, else the caption of the
// last label or bordered label made before it.
std::vector<QString> Anchors(const std::vector<TEBookTraceLine> &aLines);

// A control of a form, found by kind and place, with its caption as code points (the
// characters that are easy to lose are written as escapes), its size in points and, for a
// check box, its width (0: not checked).
struct TCaptionAt {
    int Form;
    ebook::TEBookOp Op;
    int X, Y;
    int Points;
    const char16_t *Text;
    int Width = 0;
};

// Checks each control of the table: it is there, and its caption has the stated code points
// (a mismatch prints both as "U+xxxx ..."), size and width.
void CheckCaptions(std::span<const TCaptionAt> aCaptions);

// Where two traces part: the form, the first differing line and the lines before it.
std::string FirstDifference(int nCode, const QByteArray &aActual, const QByteArray &aGolden);

} // namespace formtest
