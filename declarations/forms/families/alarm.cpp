// Row builders of the alarm, gas-leak, broadcast, radio, power outlet, 119 reporting and wiring forms.
// Each line is one line of the check sheet's layout; widths, heights and captions are part of
// what the pages store and show.
// clang-format off
#include "families/alarm.h"

// --- Automatic fire alarm ---

void TCCMAlarmBook::AddFireAlarmPanelHeader()
{
    // Header row: an 80-wide, two-row caption, then the panel group with three label and edit
    // field pairs.
    BorderLabel(80, 2, u"檢修設備名稱");
    Group(80, 2, u"火警受信總機", [&] {
        BorderLabel(70, 1, u"製造廠："); FullEditText(445, 0);
        BorderLabel(70, 1, u"型  號："); FullEditText(160, 0);
        BorderLabel(185, 1, u"標準檢驗局合格號碼："); FullEditText(100, 0);
    });
}

void TCCMAlarmBook::AddStandbyPowerExteriorRows()
{
    // Each row here that ends in result cells has 160 of labels before them. Here that is 100 for
    // the group caption plus 60 for each row caption.
    Group(100, 2, u" 預備電源、緊急電源(內藏型)", 8_pt, [&] { Rows(60, &TCCMBook::AddResultCells, {u"外  形", u"標  示"}); });
}

void TCCMAlarmBook::AddAlarmPanelExteriorRows()
{
    // The span of 7 matches the seven row captions inside the group.
    Group(25, 7, u"受信總機等", [&] { Rows(135, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"表示裝置", u"電 壓 表", u"開    關", u"標    示", u"預備零件"}); });
}

void TCCMAlarmBook::AddDetectorExteriorRows()
{
    // A group can mix a single row with a nested group: 1 exterior row plus the 4 rows of the
    // nested group make the span of 5. The nested labels total 25 + 25 + 110 = 160.
    Group(25, 5, u"探測器", [&] { BorderLabel(135, 1, u"外      形"); AddResultCells(1); Group(25, 4, u"警戒狀況", [&] { Rows(110, &TCCMBook::AddResultCells, {u"未警戒部分", u"感知區域", u"適應性", u"性能障礙"}); }); });
}

void TCCMAlarmBook::AddManualCallPointExteriorRows()
{
    Group(25, 2, u"手動報警機", 8_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
}

void TCCMAlarmBook::AddSounderExteriorRows()
{
    Group(50, 2, u"音響裝置", [&] { Rows(110, &TCCMBook::AddResultCells, {u"外    形", u"裝置狀態"}); });
}

void TCCMAlarmBook::AddStandbyPowerPerformanceRows()
{
    Group(75, 4, u"預備電源緊急電源(內藏型)", [&] { Rows(85, &TCCMBook::AddResultCells, {u"端子電壓", u"切換裝置", u"充電裝置", u"結線接續"}); });
}

void TCCMAlarmBook::AddAlarmPanelPerformanceRows()
{
    Group(25, 10, u"受信機及中繼器", [&] { Rows(135, &TCCMBook::AddResultCells, {u"開 關 類", u"保 險 絲", u"繼 電 器", u"表 示 燈", u"通話裝置", u"結線接續", u"接    地", u"附屬裝置", u"火災表示", u"回路導通"}); });
}

void TCCMAlarmBook::AddDetectorPerformanceRows()
{
    // Spans nest: the 12 rows are 7 for the heat types, 3 for smoke and 2 for the rows at the end.
    Group(25, 12, u"探測器", [&] {
        Group(25, 7, u"感熱式", [&] {
            // Three columns of group captions leave 85 for the row captions: 25 + 25 + 25 + 85 =
            // 160.
            Group(25, 3, u"局限型", [&] { Rows(85, &TCCMBook::AddResultCells, {u"差動式", u"定溫式", u"補償式"}); });
            Group(25, 3, u"分佈型", [&] { Rows(85, &TCCMBook::AddResultCells, {u"空氣管式", u"熱電偶式", u"熱半導體式"}); });
            // A single row at this depth takes 110, so it reaches the same 160: 25 + 25 + 110.
            BorderLabel(110, 1, u"定溫式線型"); AddResultCells(1);
        });
        // Smoke holds a nested group of 2 rows and one single row, which gives its span of 3. The
        // widths are 25 + 25 + 50 + 60 = 160.
        Group(25, 3, u"偵煙式", [&] { Group(50, 2, u"局限型", [&] { Rows(60, &TCCMBook::AddResultCells, {u"離子式", u"光電式"}); }); BorderLabel(110, 1, u"光電式分離型"); AddResultCells(1); });
        // Back at the outer level, the last two rows take 135 beside the 25-wide caption.
        Rows(135, &TCCMBook::AddResultCells, {u"火焰式探測器", u"多信號探測器"});
    });
}

// A one-line item spans the whole 160-wide label column and gets one row of result cells.
void TCCMAlarmBook::AddManualCallPointPerformanceRow() { BorderLabel(160, 1, u"手動報警機"); AddResultCells(1); }

void TCCMAlarmBook::AddSounderPerformanceRows()
{
    Group(50, 2, u"音響裝置", [&] { Rows(110, &TCCMBook::AddResultCells, {u"音量等", u"鳴動方式"}); });
}

void TCCMAlarmBook::AddAccumulationRow() { BorderLabel(160, 1, u"蓄積性能"); AddResultCells(1); }
void TCCMAlarmBook::AddTwoSignalRow() { BorderLabel(160, 1, u"二信號性能"); AddResultCells(1); }
void TCCMAlarmBook::AddSimultaneousOperationRow() { BorderLabel(160, 1, u"同時動作"); AddResultCells(1); }
void TCCMAlarmBook::AddSmokeDetectorSensitivityRow() { BorderLabel(160, 1, u"偵煙式探測器之感度"); AddResultCells(1); }
void TCCMAlarmBook::AddLocalSounderPressureRow() { BorderLabel(160, 1, u"地區音響裝置之音壓"); AddResultCells(1); }
void TCCMAlarmBook::AddOverallOperationRow() { BorderLabel(160, 1, u"綜合動作"); AddResultCells(1); }

// --- Gas leak alarm ---

void TCCMAlarmBook::AddGasLeakPanelHeader()
{
    BorderLabel(80, 2, u"檢修設備\n名稱");
    BorderLabel(80, 2, u"火警受信\n總機");
    // OffSet goes back to the start of this pair and down one row. Since 70 + 175 = 245, the value
    // -245 puts the model line under the maker line.
    BorderLabel(70, 1, u"製造廠："); FullEditText(175, 0); OffSet(-245, 1);
    // OffSet(0, -1) goes back up to the first row, so the group after it starts to the right of
    // both lines.
    BorderLabel(70, 1, u"型  號："); FullEditText(175, 0); OffSet(0, -1);
    // The relay's maker and model pairs are added inside its own group, each pair 70 + 130 wide.
    Group(70, 2, u"中繼器", [&] { BorderLabel(70, 1, u"製造廠："); FullEditText(130, 0); BorderLabel(70, 1, u"型  號："); FullEditText(130, 0); });
}

void TCCMAlarmBook::AddGasLeakPanelExteriorRows()
{
    // A caption given with a size, such as 10_pt, uses that size for that one row caption, while
    // the others keep the default.
    Group(25, 7, u"受信機中繼器", [&] { Rows(135, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", {u"警報分區之表示裝置", 10_pt}, u"電 壓 表", u"開 關 類", u"標    示", u"預備零件"}); });
}

void TCCMAlarmBook::AddGasLeakAlarmExteriorRows()
{
    Group(25, 3, u"警報裝置", 10_pt, [&] { BorderLabel(135, 1, u"瓦斯漏氣表示燈"); AddResultCells(1); Group(50, 2, u"檢知區域警報裝置", 10_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"外形", u"裝置狀態"}); }); });
}

void TCCMAlarmBook::AddGasLeakPanelPerformanceRows()
{
    Group(25, 11, u"受信機及中繼器", [&] { Rows(135, &TCCMBook::AddResultCells, {u"開 關 類", u"保險絲類", u"繼 電 器", u"表 示 燈", u"通話裝置", u"結線接續", u"接    地", u"附屬裝置", u"瓦斯漏氣表示", u"回路導通", u"故障表示"}); });
}

void TCCMAlarmBook::AddGasDetectorRow() { BorderLabel(160, 1, u"瓦斯漏氣檢知器"); AddResultCells(1); }

void TCCMAlarmBook::AddGasLeakAlarmPerformanceRows()
{
    Group(25, 3, u"警報裝置", 10_pt, [&] { BorderLabel(135, 1, u"瓦斯漏氣表示燈"); AddResultCells(1); Group(50, 2, u"檢知區域警報裝置", 10_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"音壓", u"鳴動區域"}); }); });
}

void TCCMAlarmBook::AddDetectionZoneAlarmRow() { BorderLabel(160, 1, u"檢知區域警報裝置"); AddResultCells(1); }

// --- Emergency broadcast ---

void TCCMAlarmBook::AddBroadcastEquipmentHeader()
{
    BorderLabel(80, 2, u"檢修設備\n名稱");
    BorderLabel(80, 2, u"操作裝置");
    BorderLabel(70, 1, u"製造廠："); FullEditText(175, 0); OffSet(-245, 1);
    BorderLabel(70, 1, u"型  號："); FullEditText(175, 0); OffSet(0, -1);
    Group(70, 2, u"增幅器", [&] { BorderLabel(70, 1, u"製造廠："); FullEditText(130, 0); BorderLabel(70, 1, u"型  號："); FullEditText(130, 0); });
}

void TCCMAlarmBook::AddBroadcastPowerExteriorRows()
{
    // The \n splits the group caption over two lines, and 75 + 85 = 160.
    Group(75, 2, u"緊急電源\n(內藏型)", [&] { Rows(85, &TCCMBook::AddResultCells, {u"外形", u"標示"}); });
}

void TCCMAlarmBook::AddBroadcastAmplifierExteriorRows()
{
    Group(75, 7, u"擴音機、操作裝置及遠隔操作裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外形", u"電壓表", u"開關類", u"保護板", u"標示", u"預備品"}); });
}

void TCCMAlarmBook::AddBroadcastStartDeviceExteriorRows()
{
    Group(75, 2, u"啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
}

void TCCMAlarmBook::AddSpeakerExteriorRows()
{
    Group(75, 2, u"揚 聲 器", [&] { Rows(85, &TCCMBook::AddResultCells, {u"外    形", u"裝置狀態"}); });
}

void TCCMAlarmBook::AddIndicatorLampRow() { BorderLabel(160, 1, u"表 示 燈"); AddResultCells(1); }

void TCCMAlarmBook::AddBroadcastPowerPerformanceRows()
{
    Group(75, 4, u"緊急電源\n(內藏型)", [&] { Rows(85, &TCCMBook::AddResultCells, {u"端子電壓", u"切換裝置", u"充電裝置", u"結線接續"}); });
}

void TCCMAlarmBook::AddBroadcastAmplifierPerformanceRows()
{
    Group(75, 13, u"擴音機、操作裝置及遠隔操作裝置", [&] {
        // Thirteen captions fill the span of 13, and the two longest carry their own point sizes.
        Rows(85, &TCCMBook::AddResultCells, {u"開關類", u"保險絲", u"繼電器", u"計器類", u"標示", u"結線接續", u"接地", u"回路選擇", {u"二台以上之操作裝置及遠隔操作裝置", 8_pt}, {u"遠隔操作裝置", 10_pt}, {u"緊急廣播切換", 10_pt}, u"回路短路", u"麥克風"});
    });
}

void TCCMAlarmBook::AddBroadcastStartDevicePerformanceRows()
{
    // 8_pt sets the group caption's size, while the last row caption has its own 10_pt.
    Group(25, 3, u"啟動裝置", 8_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"手動按扭裝置", u"緊急電話", {u"與火警警報設備之連動", 10_pt}}); });
}

void TCCMAlarmBook::AddSpeakerPerformanceRows()
{
    Group(25, 3, u"揚聲器", [&] { Rows(135, &TCCMBook::AddResultCells, {u"音量等", u"鳴動方式", u"音量調整器"}); });
}

void TCCMAlarmBook::AddSpeakerPressureRow() { BorderLabel(160, 1, u"揚聲器之音壓"); AddResultCells(1); }

// --- Radio communication aid ---

void TCCMAlarmBook::AddRadioEquipmentHeader()
{
    BorderLabel(80, 2, u"檢修設備\n名稱");
    BorderLabel(80, 2, u"洩波\n同輻電纜");
    // The label is drawn at size 10 and the font is restored before the edit field. Since 55 + 70
    // = 125, OffSet(-125, 1) puts the model line beneath.
    GetFont().Size = 10; BorderLabel(55, 1, u"製造廠"); RestoreFont(); FullEditText(70, 0); OffSet(-125, 1);
    GetFont().Size = 10; BorderLabel(55, 1, u"型  號"); RestoreFont(); FullEditText(70, 0); OffSet(0, -1);
    // This caption spans both rows at size 10, like the cable caption before the pairs.
    GetFont().Size = 10; BorderLabel(70, 2, u"空中天線"); RestoreFont();
    GetFont().Size = 10; BorderLabel(55, 1, u"製造廠"); RestoreFont(); FullEditText(70, 0); OffSet(-125, 1);
    GetFont().Size = 10; BorderLabel(55, 1, u"型  號"); RestoreFont(); FullEditText(70, 0); OffSet(0, -1);
    // Inside this group the pairs follow each other with no OffSet, and each label is set to size
    // 10 and then restored.
    Group(70, 2, u"增幅器", [&] {
        GetFont().Size = 10; BorderLabel(55, 1, u"製造廠"); RestoreFont(); FullEditText(70, 0);
        GetFont().Size = 10; BorderLabel(55, 1, u"型  號"); RestoreFont(); FullEditText(70, 0);
    });
}

void TCCMAlarmBook::AddRadioProtectiveBoxRows()
{
    Group(25, 3, u"保護箱", [&] { Rows(135, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"標    示"}); });
}

void TCCMAlarmBook::AddRadioConnectorExteriorRow() { BorderLabel(160, 1, u"無線電接頭"); AddResultCells(1); }
void TCCMAlarmBook::AddAmplifierExteriorRow() { BorderLabel(160, 1, u"增  幅  器"); AddResultCells(1); }
void TCCMAlarmBook::AddDistributorExteriorRow() { BorderLabel(160, 1, u"分  配  器"); AddResultCells(1); }
void TCCMAlarmBook::AddAntennaExteriorRow() { BorderLabel(160, 1, u"天      線"); AddResultCells(1); }

void TCCMAlarmBook::AddLeakyCableRows()
{
    // The row captions take 135 beside the 25-wide group caption, and 8_pt applies to the group
    // caption.
    Group(25, 4, u"洩波同軸電纜", 8_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"支 撐 部", u"防濕措施", u"耐熱保護", u"可 撓 性"}); });
}

void TCCMAlarmBook::AddRadioConnectorPerformanceRow() { BorderLabel(160, 1, u"無 線 電 接 頭"); AddResultCells(1); }

// --- Emergency power outlets ---

void TCCMAlarmBook::AddOutletProtectiveBoxRows()
{
    Group(75, 2, u"保 護 箱", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
}

void TCCMAlarmBook::AddSocketConnectorRow() { BorderLabel(160, 1, u"插 座 連 接 器"); AddResultCells(1); }
void TCCMAlarmBook::AddOutletSwitchExteriorRow() { BorderLabel(160, 1, u"開 關 器"); AddResultCells(1); }
void TCCMAlarmBook::AddSocketPerformanceRow() { BorderLabel(160, 1, u"插 座"); AddResultCells(1); }
void TCCMAlarmBook::AddOutletSwitchPerformanceRow() { BorderLabel(160, 1, u"開 關 器"); AddResultCells(1); }

void TCCMAlarmBook::AddTerminalVoltageRows()
{
    // 75 + 85 = 160, with one row for each of the two captions.
    Group(75, 2, u"端子電壓", [&] { Rows(85, &TCCMBook::AddResultCells, {u"單   相", u"三   相"}); });
}

void TCCMAlarmBook::AddPhaseRotationRow() { BorderLabel(160, 1, u"回  轉  相  位"); AddResultCells(1); }

// --- Wiring ---

void TCCMAlarmBook::AddWiringExteriorRows()
{
    // There is no group caption here, so the four row captions take the full 160 width themselves.
    Rows(160, &TCCMBook::AddResultCells, {u"專用回路", u"開關器、斷路器等", u"保險絲等", u"耐燃耐熱保護"});
}

void TCCMAlarmBook::AddInsulationResistanceRows()
{
    // The group spans 4 rows, one per caption, and its own caption is at 10_pt.
    Group(25, 4, u"絕緣電阻值", 10_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"電源回路", u"操作回路", u"表示燈回路", u"警報回路"}); });
}
