// Automatic fire alarm table sheet "火 警 自 動 警 報 設 備 (附表二)": a heading block over 12
// free rows of 19 cells, and the remark memo. Form 31 has the same title and columns, a heading
// one row shorter, over 25 rows: the first 228 numbers of the two are the same cells.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

class TCCM27Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM27Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"火 警 自 動 警 報 設 備 (附表二)");
    BorderLabel(75, 1, u"警戒區域"); OffSet(-75, 1);
    BorderLabel(25, 10, ToVerticalText(u"回路編號"));
    BorderLabel(50, 10, ToVerticalText(u"名    稱")); OffSet(0, -1);
    BorderLabel(50, 11, ToVerticalText(u"類別"));
    BorderLabel(50, 11, ToVerticalText(u"製造號碼"));
    BorderLabel(250, 1, u"差動式分布型"); OffSet(-250, 1);
    BorderLabel(150, 5, u"空氣管式");
    BorderLabel(50, 5, ToVerticalText(u"熱電偶式"));
    BorderLabel(50, 5, ToVerticalText(u"熱半導體式")); OffSet(0, -1);
    BorderLabel(55, 6, ToVerticalText(u"定溫式感知線型"));
    BorderLabel(30, 6, u"煙感知器");
    BorderLabel(25, 6, u"音響裝置"); OffSet(-360, 6);
    BorderLabel(25, 4, u"空氣長管");
    BorderLabel(25, 4, u"送　　氣");
    BorderLabel(25, 4, u"動　　作");
    BorderLabel(25, 4, u"繼　　續");
    BorderLabel(25, 4, ToVerticalText(u"水高H/2"));
    BorderLabel(25, 4, u"流　　通");
    Times(2, [&] { BorderLabel(25, 4, u"動　　作"); BorderLabel(25, 4, u"回路電阻"); });
    BorderLabel(25, 4, u"回路電阻");
    BorderLabel(30, 4, u"絕緣電阻"); OffSet(-305, 4);
    BorderLabel(25, 1, u"m");
    BorderLabel(25, 1, u"cc");
    BorderLabel(25, 1, u"秒");
    BorderLabel(25, 1, u"秒");
    BorderLabel(25, 1, u"mm");
    BorderLabel(25, 1, u"秒");
    Times(2, [&] { BorderLabel(25, 1, u"mV"); BorderLabel(25, 1, u"Ω"); });
    BorderLabel(25, 1, u"Ω");
    BorderLabel(30, 1, u"MΩ"); OffSet(0, -4);
    BorderLabel(30, 2, u"感度"); OffSet(-30, 2);
    BorderLabel(30, 3, ToVerticalText(u"濃度") + QStringLiteral("ΔV")); OffSet(0, -2);
    BorderLabel(25, 4, u"音壓"); OffSet(-25, 4);
    BorderLabel(25, 1, u"dB"); OffSet(0, -10);
    BorderLabel(140, 11, ToVerticalText(u"處置措施"));
    Times(12, [&] { FullEditText(25, 0); Times(3, [&] { FullEditText(50, 0); }); Times(11, [&] { FullEditText(25, 0); }); Times(2, [&] { FullEditText(30, 0); }); FullEditText(25, 0); FullEditText(140, 0); });
    AddRemarkMemo(5);
}

FIRE_CCM_FORM(27, TCCM27Frame);
