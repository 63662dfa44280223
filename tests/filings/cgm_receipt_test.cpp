// The fire-prevention acceptance receipt as cells: the blocks the case's items and rows call
// for, where each starts, and the notes reaching down to the bottom row.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include "cgmreceiptsample.h"
#include "filings/cgm/cgmreceipt.h"
#include "receipttables.h"
#include "support/utf8.h"

using namespace filings;
using filings::cgm::ReceiptSnapshot;
using namespace receipttest;

namespace {

const QString kNoteManager = u("已受理「防火管理人(共同防火管理人)」資料，請訂定消防防護計畫(共同消防防護計畫)，"
                               "並依計畫執行有關防火管理上必要之業務。");
const QString kNotePlan = u("已受理「消防防護計畫(共同消防防護計畫)」資料，請依計畫執行有關防火管理上必要之業務。");
const QString kNoteWork = u("已受理「施工中消防防護計畫」資料，請依計畫執行有關防火管理上必要之業務。");
const QString kNoteTraining = u("已受理「自衛消防編組演練」資料，請落實執行每半年一次之自衛消防編組演練。");

ReceiptSnapshot receipt(qint64 kind, bool manager, bool office)
{
    return cgmReceiptSample(kind, manager, office);
}

// These are the three styles a cell can take: plain text, framed cells and the title.
const QString S1 = receiptstyle::Plain, S2 = receiptstyle::Framed, S3 = receiptstyle::Title;

// Every block line is a framed cell 7 mm tall, centered vertically.
ReceiptCell line(double top, double left, double width, const QString &text, H h)
{
    return {top, left, width, 7, text, S2, h, V::Center};
}

// The header takes the rows from 5 to 38 (the last row is 28 plus 10), so the first block or the
// notes start at 38. The receipt number is cell index 1, right-aligned.
ReceiptCells header(const QString &number)
{
    return {
        {5, 0, 190, 10, u("霽嶺市政府消防局辦理防火管理制度申報受理單"), S3, H::Center, V::Top},
        {12, 0, 190, 5, number, S1, H::Right, V::Top},
        {18, 0, 20, 10, u("受    理\n場所名稱"), S2, H::Center, V::Center},
        {18, 20, 80, 10, u("松濤飯店"), S2, H::Left, V::Center},
        {18, 100, 17, 10, u("場   所\n地   址"), S2, H::Center, V::Center},
        {18, 117, 73, 10, u("霽嶺市北湖區北湖路8號"), S2, H::Left, V::Center},
        {28, 0, 20, 10, u("管理權人"), S2, H::Center, V::Center},
        {28, 20, 170, 10, u("王小明"), S2, H::Left, V::Center},
    };
}

// The manager block is 21 mm tall, or 28 with the institution's line. For example, starting at 38
// it ends at 59 or 66.
ReceiptCells manager(double y, bool office)
{
    ReceiptCells c{
        line(y, 0, 190, u("防火管理人"), H::Center),
        line(y + 7, 0, 23, u("任用日期"), H::Center),
        line(y + 7, 23, 35, u("2024/02/01"), H::Center),
        line(y + 7, 58, 23, u("姓名"), H::Center),
        line(y + 7, 81, 35, u("陳雅婷"), H::Left),
        line(y + 7, 116, 23, u("職稱"), H::Center),
        line(y + 7, 139, 51, u("總務主任"), H::Left),
        line(y + 14, 0, 23, u("證書日期"), H::Center),
        line(y + 14, 23, 35, u("2023/05/01"), H::Center),
        line(y + 14, 58, 23, u("證書字號"), H::Center),
        line(y + 14, 81, 109, u("霽消防字第1130001號"), H::Left),
    };
    if (office) {
        c.push_back(line(y + 21, 0, 23, u("講習機構"), H::Center));
        c.push_back(line(y + 21, 23, 167, u("霽嶺市消防安全協會"), H::Left));
    }
    return c;
}

// The plan and training blocks are each 14 mm tall: a heading and one line.
ReceiptCells plan(double y)
{
    return {line(y, 0, 190, u("防護計畫書"), H::Center), line(y + 7, 0, 23, u("核備日期"), H::Center),
            line(y + 7, 23, 167, u("2024/05/01 09:30"), H::Left)};
}

ReceiptCells training(double y)
{
    return {line(y, 0, 190, u("組訓"), H::Center),           line(y + 7, 0, 23, u("組訓日期"), H::Center),
            line(y + 7, 23, 35, u("2024/03/15"), H::Center), line(y + 7, 58, 23, u("年度"), H::Center),
            line(y + 7, 81, 35, u("2024"), H::Center),       line(y + 7, 116, 23, u("期別"), H::Center),
            line(y + 7, 139, 51, u("上半年"), H::Center)};
}

// All notes share one cell from y down to the bottom row, joined by newlines.
ReceiptCells notes(double y, const QStringList &lines)
{
    return {downToBottom(y, lines.join(u'\n'))};
}

ReceiptCells bottom()
{
    return bottomRow("2024/05/06 14:00:00", "加禾分隊", "林小芬");
}

// The cells are rendered as text for the failure message, with newlines shown as |.
std::string describe(const ReceiptCells &cells)
{
    std::string s;
    for (const ReceiptCell &c : cells)
        s += QStringLiteral("%1,%2 %3x%4 [%5] %6\n")
                 .arg(c.top)
                 .arg(c.left)
                 .arg(c.width)
                 .arg(c.height)
                 .arg(c.style, QString(c.text).replace(u'\n', u'|'))
                 .toStdString();
    return s;
}

} // namespace

TEST(CgmReceipt, BlocksNotesAndTheirPlaces)
{
    const QString n = u("編號：001234");
    struct Case {
        const char *name;
        ReceiptSnapshot snapshot;
        ReceiptCells cells;
    };
    // Worked through "everything": the manager block runs from 38 to 66, the plan from 66 to 80,
    // training from 80 to 94, and the notes start at 94. A note appears for item 1 even without a
    // manager row. Item 32 adds the training note but never a training block, and items 2 and 16
    // share one plan block.
    const Case cases[] = {
        {"manager and training without a manager row: training at 38, notes at 52", receipt(1 | 4, false, true),
         join({header(n), training(38), notes(52, {kNoteManager, kNoteTraining}), bottom()})},
        {"manager row with its institution", receipt(1, true, true),
         join({header(n), manager(38, true), notes(66, {kNoteManager}), bottom()})},
        {"institution null: the notes 7 mm higher", receipt(1, true, false),
         join({header(n), manager(38, false), notes(59, {kNoteManager}), bottom()})},
        {"plan and construction plan: one plan block, two notes", receipt(2 | 16, false, true),
         join({header(n), plan(38), notes(52, {kNotePlan, kNoteWork}), bottom()})},
        {"results and pre-announcement: one training note", receipt(4 | 32, false, true),
         join({header(n), training(38), notes(52, {kNoteTraining}), bottom()})},
        {"pre-announcement alone: the note without the block", receipt(32, false, true),
         join({header(n), notes(38, {kNoteTraining}), bottom()})},
        {"everything", receipt(1 | 2 | 4 | 16, true, true),
         join({header(n), manager(38, true), plan(66), training(80),
               notes(94, {kNoteManager, kNotePlan, kNoteWork, kNoteTraining}), bottom()})},
    };
    for (const Case &c : cases) {
        const ReceiptCells cells = cgm::receiptCells(c.snapshot);
        EXPECT_EQ(cells, c.cells) << c.name << "\n" << describe(cells) << "expected\n" << describe(c.cells);
    }
}

// The number is padded with zeros to six digits, and longer numbers are kept whole. For example,
// 1234 becomes 001234.
TEST(CgmReceipt, NumberWithLeadingZerosToSixDigits)
{
    const struct {
        qint64 number;
        const char *text;
    } cases[] = {{1234, "編號：001234"}, {1234567, "編號：1234567"}, {0, "編號：000000"}, {123456, "編號：123456"}};
    for (const auto &c : cases) {
        // Kind 2 is used only to build a valid snapshot. Cell 1 is the number cell whatever the
        // blocks are.
        ReceiptSnapshot r = receipt(2, false, false);
        r.number = c.number;
        EXPECT_EQ(cgm::receiptCells(r).at(1).text, u(c.text));
    }
}
