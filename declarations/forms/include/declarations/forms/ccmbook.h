#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <type_traits>

#include "declarations/ebook/ebookcontroler.h"

// The inspection form pages. Each form is a class TCCMnnFrame derived from TCCMBook whose
// CreateControls is its page program: one statement per step of the form's check sheet,
// read top to bottom, so that code and sheet can be read side by side:
//
//     BorderLabel(675, 1, u"緊 急 照 明 設 備 檢 查 表"); AddResultHeader(); AddExteriorTitle();
//     BorderLabel(160, 1, u"緊急電源"); AddResultCells(1);
//     Group(60, 2, u"緊  急\n照明燈", [&] { Rows(100, &TCCMBook::AddResultCells, {u"外    形", u"照明障礙"}); });
//     Group(25, 6, u"電動機控制裝置", 10_pt, [&] { ... });
//     Rows(135, &TCCMBook::AddResultCells, {u"各 開 關", {u"水帶水壓試驗\n(限第一種)", 2}, {u"外 形", 8_pt}});
//
// Every input control takes the next sequence number, and the page's values are stored under
// those numbers: the order and kind of a page's input controls is the stored format. Hence:
// - one input-making call per statement (C++ leaves the order of evaluating arguments open);
// - captions are byte-exact u"" literals (U+3000 against a space, full-width punctuation,
//   leading and trailing spaces, "\n"); keep formatters and normalisers off them;
// - builders keep no state: they change only the controller's cursor, font and numbers.

class TServerGenCDS;

// A font size written after a caption: 10_pt.
struct TPoints {
    int Size = 0;
};
constexpr TPoints operator""_pt(unsigned long long n)
{
    return TPoints{int(n)};
}

// One item of Rows: "text" (one row), {"text", k} (k rows), {"text", 8_pt}, {"text", 2, 8_pt}.
struct TRowItem {
    template <std::size_t N>
    TRowItem(const char16_t (&aText)[N], int nRows = 1, TPoints aPoints = {})
        : Text(QStringView(aText).toString()), Rows(nRows), Points(aPoints.Size)
    {}
    template <std::size_t N>
    TRowItem(const char16_t (&aText)[N], TPoints aPoints) : TRowItem(aText, 1, aPoints)
    {}
    TRowItem(const QString &aText, int nRows = 1, TPoints aPoints = {}) : Text(aText), Rows(nRows), Points(aPoints.Size)
    {}
    TRowItem(const QString &aText, TPoints aPoints) : TRowItem(aText, 1, aPoints) {}

    QString Text;
    int Rows = 1;
    int Points = 0; // 0: the controller's font
};

class TCCMBook : public TSafeBook
{
public:
    // The case, page and attachment data sets of the page's declaration. No page reads them;
    // they may be null.
    TCCMBook(TServerGenCDS *xdCCM = nullptr, TServerGenCDS *xdCCMPage = nullptr, TServerGenCDS *xdCCMAtts = nullptr);

    TServerGenCDS *cdCCM = nullptr;
    TServerGenCDS *cdCCMPage = nullptr;
    TServerGenCDS *cdCCMAtts = nullptr;

    // --- The controller's operations, with the same names and argument order. ---
    int &nMaxWidth() { return Controler()->nMaxWidth; }
    TEBookFont &GetFont() { return Controler()->GetFont(); } // GetFont().Size = 8;
    void RestoreFont() { Controler()->RestoreFont(); }
    void BorderLabel(int w, int h, QStringView aText, bool aStretchMode = false);
    void Border(int w, int h, bool MoveTo) { Controler()->Border(w, h, MoveTo); }
    void LabelText(QStringView aText, int w, TAlignment aAlignment, TTextLayout aTextLayout);
    void FullEditText(int w, int h) { Controler()->FullEditText(w, h); }
    void EditText(int w, int h) { Controler()->EditText(w, h); }
    void ButtonEdit(int w, int h) { Controler()->ButtonEdit(w, h); }
    void Memo(int w, int h, bool aStretchMode) { Controler()->Memo(w, h, aStretchMode); }
    void ComboBox(int w, int h, QStringView aValues);
    void Script(int w, int h, QStringView aScript);
    void Script2(int w, int h, QStringView aScript);
    void BorderScript(int w, int h, QStringView aScript);
    void BorderScript2(int w, int h, QStringView aScript);
    void OffSet(int dx, int dy) { Controler()->OffSet(dx, dy); }
    void LineFeed(int n) { Controler()->LineFeed(n); }
    void Push() { Controler()->Push(); }
    void Pop() { Controler()->Pop(); }
    // The caption turned vertical, one character a line ("(" and ")" turned too). To append
    // text: ToVerticalText(u"濃度") + QStringLiteral("ΔV").
    static QString ToVerticalText(QStringView aText);

    // --- The notation's blocks. ---
    // Group(w, h, "text") { … }: BorderLabel(w, h, "text"); Push; the steps; Pop.
    void Group(int w, int h, QStringView aText, const std::function<void()> &aSteps);
    // Group(w, h, "text", n pt): the label in n points, the steps in the controller's font.
    void Group(int w, int h, QStringView aText, TPoints aPoints, const std::function<void()> &aSteps);
    // step ×k and "k times: [ … ]".
    void Times(int k, const std::function<void()> &aSteps);
    // Rows(w, B): for each item BorderLabel(w, k, "text") (in its own size when it has one),
    // then B(k), or B when B takes no height. B is a builder of this class or of a form
    // family (&TCCMBook::AddResultCells, &TCCMHydrantSprinklerBook::AddSprinklerHeadRows), or
    // any callable taking the row count or nothing.
    template <class Builder>
    void Rows(int w, Builder aBuilder, std::initializer_list<TRowItem> aItems);

    // --- Result cell groups right of an item label (h rows high). ---
    void AddResultCells(int h);            // 4: kind and content, judgement, fault, action
    void AddSixJudgeCells(int h);          // 8
    void AddEightJudgeCells(int h);        // 10
    void Add6Editors();                    // 6 (signage forms 13 and 41)
    void AddExtinguisherCheckCells(int h); // 10, the last a replacement-date cell
    void AddSignageCheckCells();           // 6, the last a replacement-date cell
    void AddLightingCheckCells(int h);     // 4, the last a replacement-date cell
    // 1: a button edit whose button sets "yyyy/mm/dd更換新品" (the editing controller's dialog).
    void AddReplacementDateEdit(int w, int h);

    // --- Headings, section titles and end blocks. ---
    void AddResultHeader();     // 0
    void AddPumpMotorHeader();  // 4: pump and motor name plates
    void AddExteriorTitle();    // 0
    void AddPerformanceTitle(); // 0
    void AddOverallTitle();     // 0
    void AddRemarkMemo(int h);  // 1: the memo is nMaxWidth - 25 wide
    void AddInstrumentTable();  // 24: six instruments

    // --- Section rows shared by several form families. ---
    void AddPumpUnitExteriorRow();          // 4
    void AddPipingExteriorRow();            // 4
    void AddMotorControlPerformanceRows();  // 24
    void AddPrimingUnitPerformanceRows();   // 16
    void AddSeismicMeasuresRow();           // 4
    void AddInletPerformanceRow();          // 4
    void AddMotorControlUnitExteriorRows(); // 24
    void AddRunningCurrentRow();            // 4
    void AddRunningStateRow();              // 4

private:
    void RowLabel(int w, const TRowItem &aItem);
    template <class Builder>
    void RunBuilder(Builder &aBuilder, int nRows);
};

// ---------------------------------------------------------------------------------------

namespace ccmbook_detail {
template <class>
struct MemberOwner;
template <class R, class C, class... A>
struct MemberOwner<R (C::*)(A...)> {
    using type = C;
};
} // namespace ccmbook_detail

template <class Builder>
void TCCMBook::RunBuilder(Builder &aBuilder, int nRows)
{
    if constexpr (std::is_member_function_pointer_v<Builder>) {
        using Book = typename ccmbook_detail::MemberOwner<Builder>::type;
        static_assert(std::is_base_of_v<TCCMBook, Book>, "a builder of a form family");
        // A family's builder runs only on a page of that family (a wrong one throws here).
        Book &book = dynamic_cast<Book &>(*this);
        if constexpr (std::is_invocable_v<Builder, Book &, int>)
            (book.*aBuilder)(nRows);
        else
            (book.*aBuilder)();
    } else if constexpr (std::is_invocable_v<Builder &, int>) {
        aBuilder(nRows);
    } else {
        aBuilder();
    }
}

template <class Builder>
void TCCMBook::Rows(int w, Builder aBuilder, std::initializer_list<TRowItem> aItems)
{
    for (const TRowItem &item : aItems) {
        RowLabel(w, item);
        RunBuilder(aBuilder, item.Rows);
    }
}
