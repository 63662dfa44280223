// 119 fire notification device check sheet "一 一 九 火 災 通 報 裝 置 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

class TCCM57Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM57Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"一 一 九 火 災 通 報 裝 置 檢 查 表");
    // The 55-wide name label plus the 105-wide group make 160. The group holds two 515-wide script
    // rows for the maker and model blanks, matching its height of 2.
    BorderLabel(55, 2, u"檢修設備名稱");
    Group(105, 2, u"一一九火災\n通報裝置", [&] {
        BorderScript2(515, 1, u"製造廠:___________________________________________");
        BorderScript2(515, 1, u"型  號:___________________________________________");
    });
    AddResultHeader(); AddExteriorTitle();
    // Height 10 = 3 reserve power rows + 4 body rows + 3 remote start rows.
    Group(25, 10, u"一一九火災通報裝置", [&] {
        Group(25, 3, u"預備電源", [&] { Rows(110, &TCCMBook::AddResultCells, {u"端子電壓", u"標    示", u"充電裝置"}); });
        Group(25, 4, u"本體", [&] { Rows(110, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"標    示", u"預備零件等"}); });
        Group(25, 3, u"遠端啟動裝置等 ", 8_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"標    示"}); });
    });
    AddPerformanceTitle();
    // Height 19 = 3 reserve power rows + 14 body rows + the two-row remote start label at the end.
    Group(25, 19, u"一一九火災通報裝置", [&] {
        Group(25, 3, u"預備電源", [&] { Rows(110, &TCCMBook::AddResultCells, {u"外    型", u"切換裝置", u"結線接續"}); });
        // Height 14 = 1 fuse row + 3 start rows + 7 from the listed entries (two of them count 2)
        // + 3 call rows.
        Group(25, 14, u"本體", [&] {
            BorderLabel(110, 1, u"保險絲類"); AddResultCells(1);
            Group(25, 3, u"啟動機能", 10_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {{u"手動啟動\n裝置", 2}, u"連動啟動 "}); });
            Rows(110, &TCCMBook::AddResultCells, {u"優先通報機能", {u"通報自始播放\n機能", 2}, {u"手動啟動裝置\n優先機能", 2}, u"蓄積語音訊息", u"再撥號機能"});
            Group(25, 3, u"通話機能", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"蓄積語音送出後之回撥應答狀況", 8_pt}, {u"不應答時的繼續通報狀態", 8_pt}, u"切換狀況"}); });
        });
        // Size 9 applies only to the two-line label. It is restored before the two rows of cells
        // are added.
        GetFont().Size = 9; BorderLabel(135, 2, u"遠端啟動裝置等\n(限有遠端啟動裝置者)"); RestoreFont(); AddResultCells(2);
    });
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(57, TCCM57Frame);
