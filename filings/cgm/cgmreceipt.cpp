/*
 * Lays out the receipt as positioned cells, starting with a fixed head: title, number, place and
 * owner. Below it, blocks stack from kBlocksTop, each shown according to the manager row or the
 * kind bits. A notes box then stretches down to the shared bottom row. y tracks the next free top
 * and grows by kLine for each block line.
 */
#include "filings/cgm/cgmreceipt.h"

#include "filings/cgm/cgmtexts.h"
#include "filings/family/kinds.h"

namespace filings::cgm {

namespace {

constexpr double kLine = 7;
constexpr double kBlocksTop = 38;

using H = CellHAlign;
using V = CellVAlign;

class CellWriter
{
public:
    explicit CellWriter(ReceiptCells &cells) : m_cells(cells) {}

    void add(double top, double left, double width, double height, const QString &text, const QString &style, H h, V v)
    {
        m_cells.push_back({top, left, width, height, text, style, h, v});
    }
    // A framed cell on a block line.
    void line(double top, double left, double width, const QString &text, H h)
    {
        add(top, left, width, kLine, text, receiptstyle::Framed, h, V::Center);
    }
    // A label and its value on a block line.
    void pair(double top, double left, const LabelledText &field, double valueWidth, H valueAlign)
    {
        // The label takes 23, so pairs at 0, 58 and 116 with value widths 35, 35 and 51 end at 58,
        // 116 and 190 and fill the line.
        line(top, left, 23, field.label, H::Center);
        line(top, left + 23, valueWidth, field.text, valueAlign);
    }

private:
    ReceiptCells &m_cells;
};

} // namespace

ReceiptCells receiptCells(const ReceiptSnapshot &r)
{
    ReceiptCells cells;
    CellWriter w(cells);
    using receiptstyle::Framed;
    w.add(5, 0, 190, 10, text::ReceiptTitle, receiptstyle::Title, H::Center, V::Top);
    w.add(12, 0, 190, 5, receiptNumberText(r.number), receiptstyle::Plain, H::Right, V::Top);
    w.add(18, 0, 20, 10, text::ReceiptPlaceName, Framed, H::Center, V::Center);
    w.add(18, 20, 80, 10, r.name, Framed, H::Left, V::Center);
    w.add(18, 100, 17, 10, text::ReceiptPlaceAddress, Framed, H::Center, V::Center);
    w.add(18, 117, 73, 10, r.address, Framed, H::Left, V::Center);
    w.add(28, 0, 20, 10, text::ReceiptOwner, Framed, H::Center, V::Center);
    w.add(28, 20, 170, 10, r.owner, Framed, H::Left, V::Center);

    // The head's owner row ends at 28 + 10 = 38, so the blocks start right beneath it.
    double y = kBlocksTop;
    // This block follows hasManager, not bit 1; with an office it spans four lines, 38 to 66.
    if (r.hasManager) {
        w.line(y, 0, 190, text::ReceiptManager, H::Center);
        y += kLine;
        w.pair(y, 0, r.appointed, 35, H::Center);
        w.pair(y, 58, r.managerName, 35, H::Left);
        w.pair(y, 116, r.jobs, 51, H::Left);
        y += kLine;
        w.pair(y, 0, r.certificateDate, 35, H::Center);
        w.pair(y, 58, r.certificate, 109, H::Left);
        y += kLine;
        if (r.office) {
            w.pair(y, 0, *r.office, 167, H::Left);
            y += kLine;
        }
    }
    if (sharesBit(r.kind, 2)) {
        w.line(y, 0, 190, text::ReceiptPlan, H::Center);
        y += kLine;
        w.line(y, 0, 23, text::ReceiptPlanDate, H::Center);
        w.line(y, 23, 167, r.applyDate, H::Left);
        y += kLine;
    }
    if (sharesBit(r.kind, 4)) {
        w.line(y, 0, 190, text::ReceiptTraining, H::Center);
        y += kLine;
        w.pair(y, 0, r.trainingDate, 35, H::Center);
        w.pair(y, 58, r.year, 35, H::Center);
        w.pair(y, 116, r.term, 51, H::Center);
        y += kLine;
    }

    QStringList notes;
    if (sharesBit(r.kind, 1))
        notes << text::NoteManager;
    if (sharesBit(r.kind, 2))
        notes << text::NotePlan;
    if (sharesBit(r.kind, 16))
        notes << text::NoteConstruction;
    // Either training item, 4 or 32, adds the single training note.
    if (sharesBit(r.kind, 4 | 32))
        notes << text::NoteTraining;
    // The notes box runs from the last block down to kReceiptBottomTop; with no matching bit it is
    // an empty framed box.
    w.add(y, 0, 190, kReceiptBottomTop - y, notes.join(u'\n'), Framed, H::Left, V::Top);

    addReceiptBottomRow(cells, r.receivedAt, r.squad, r.officer);
    return cells;
}

} // namespace filings::cgm
