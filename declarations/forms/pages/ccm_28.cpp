// Gas leak fire alarm table sheet "瓦斯漏氣火警自動警報設備檢查表(附表一)": a heading block
// of vertical captions over 15 free rows of 8 cells, and the remark memo.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

class TCCM28Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM28Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"瓦斯漏氣火警自動警報設備檢查表(附表一)");
    BorderLabel(175, 1, u"防護區域"); OffSet(-175, 1);
    BorderLabel(25, 10, ToVerticalText(u"回路編號"));
    BorderLabel(150, 10, ToVerticalText(u"名    稱")); OffSet(0, -1);
    BorderLabel(50, 11, ToVerticalText(u"瓦斯漏氣檢知器(天然氣)"));
    BorderLabel(50, 11, ToVerticalText(u"瓦斯漏氣檢知器(液化石油氣)"));
    BorderLabel(50, 11, ToVerticalText(u"檢知區域警報裝置"));
    BorderLabel(50, 11, ToVerticalText(u"瓦斯漏氣表示燈"));
    BorderLabel(50, 11, ToVerticalText(u"檢修結果"));
    BorderLabel(250, 11, ToVerticalText(u"採取措施"));
    Times(15, [&] { FullEditText(25, 0); FullEditText(150, 0); Times(5, [&] { FullEditText(50, 0); }); FullEditText(250, 0); });
    AddRemarkMemo(10);
}

FIRE_CCM_FORM(28, TCCM28Frame);
