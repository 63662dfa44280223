// Table sheet "消防安全設備種類及數量表": the quantity of each kind of fire safety equipment on
// each of 13 floors, 33 printed kinds and 5 rows for kinds written in.
// clang-format off
#include <iterator>

#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM33Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM33Frame::CreateControls()
{
    // The 33 equipment kinds, in the printed order.
    static const char16_t *const kinds[] = {
        u"乾粉滅火器", u"消防幫浦", u"室內消防栓", u"測試用出水口", u"室外消防栓", u"撒水頭", u"蜂鳴器", u"自動警報逆止閥", u"末端查驗閥", u"撒水送水口", u"泡沫原液槽", u"比例混合器", u"一齊開放閥", u"泡沫噴頭", u"感知撒水頭", u"泡沫消防栓箱", u"火警受信總機", u"手動報警機", u"探測器", u"緊急廣播主機", u"揚聲器", u"出口標示燈", u"避難方向指示燈", u"緊急照明燈", u"緩降機", u"避難器具標示牌", u"連結送水口", u"水帶箱", u"排煙機", u"排煙口", u"啟動裝置", u"緊急電源插座", u"發電機",
    };
    static_assert(std::size(kinds) == 33);

    nMaxWidth() = 675;
    BorderLabel(675, 1, u"消防安全設備種類及數量表");
    BorderLabel(155, 1, u"設備種類(數量)樓層"); Times(13, [&] { FullEditText(40, 0); });
    for (const char16_t *kind : kinds) { BorderLabel(155, 1, QStringView(kind)); Times(13, [&] { FullEditText(40, 0); }); }
    Times(5, [&] { FullEditText(155, 0); Times(13, [&] { FullEditText(40, 0); }); });
}

FIRE_CCM_FORM(33, TCCM33Frame);
