/*
 * Drives TSampleCaseDialog through the probe helpers as a user would. whenModal runs its callback
 * once Execute shows the dialog modally. Editors are found by caption or by a "group/caption"
 * path, and buttons are triggered by their text. The tests check the hint line and the confirm
 * button at each step, that cancelling makes Execute false, and the layout tree the builder made.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "sample_dialog.h"
#include "tests/support/probe.h"

namespace {

TEST(SampleDialog, FilledInAsAUserDoes)
{
    auto d = EvNew<TSampleCaseDialog>();
    auto modal = probe::whenModal([&](QDialog *dialog) {
        QWidget *w = dialog;
        TevButton *confirm = probe::button(w, QStringLiteral("確認"));
        probe::settle();
        EXPECT_EQ(d->HintMessage(), QStringLiteral("請最少選擇一項申請項目"));
        EXPECT_FALSE(confirm->isEnabled());
        // Triggering the disabled confirm button makes probe throw probe::Error, and the dialog
        // does not close.
        EXPECT_THROW(probe::trigger(w, QStringLiteral("確認")), probe::Error);

        probe::tick(probe::editor<TevCheckBox>(w, QStringLiteral("申請項目/防火管理人")), true);
        probe::tick(probe::editor<TevCheckBox>(w, QStringLiteral("訓練")), true);
        // With items ticked, the hint moves on to the name. CanFinish does not check the
        // telephone.
        EXPECT_EQ(d->HintMessage(), QStringLiteral("請輸入場所名稱"));
        EXPECT_FALSE(confirm->isEnabled());

        probe::type(probe::editor<TevTextEdit>(w, QStringLiteral("場所/場所名稱")), QStringLiteral("霽嶺大樓"));
        probe::type(probe::editor<TevTextEdit>(w, QStringLiteral("電話")), QStringLiteral("02-2345-6789"));
        EXPECT_EQ(d->HintMessage(), QString());
        EXPECT_TRUE(confirm->isEnabled());
        // Confirming ends the modal loop, so Execute below returns true.
        probe::trigger(w, QStringLiteral("確認"));
    });
    ASSERT_TRUE(d->Execute());
    EXPECT_EQ(d->Kind(), 1 | 4);
    EXPECT_EQ(d->edName->text(), QStringLiteral("霽嶺大樓"));
}

TEST(SampleDialog, CancelLeavesNothingChosen)
{
    auto d = EvNew<TSampleCaseDialog>();
    auto modal = probe::whenModal([](QDialog *w) {
        probe::tick(probe::editor<TevCheckBox>(w, QStringLiteral("演練")), true);
        probe::trigger(w, QStringLiteral("取消"));
    });
    // Ticked items do not count once cancel is pressed: Execute is false.
    EXPECT_FALSE(d->Execute());
}

TEST(SampleDialog, LayoutTree)
{
    auto d = EvNew<TSampleCaseDialog>();
    // Group lines give title, direction, horizontal and vertical alignment, and "border" for the
    // titled groups. Item lines give caption, class, text and width. The dump is taken without
    // Execute, so EvNew has already built the dialog.
    EXPECT_EQ(probe::dump(d.get()),
              QStringLiteral("layout\n"
                             "  group \"\" horizontal [client,bottom]\n"
                             "    item \"\" TevButton \" 確 認 \" w=75 [right,top]\n"
                             "    item \"\" TevButton \" 取 消 \" w=75 [left,top]\n"
                             "    item \"\" TevLabel [client,center]\n"
                             "  group \"\" vertical [client,client]\n"
                             "    group \"申請項目\" horizontal [client,top] border\n"
                             "      item \"\" TevCheckBox \"防火管理人\" w=106 [left,top]\n"
                             "      item \"\" TevCheckBox \"消防防護計畫\" w=122 [left,top]\n"
                             "      item \"\" TevCheckBox \"訓練\" w=58 [left,top]\n"
                             "      item \"\" TevCheckBox \"演練\" w=58 [left,top]\n"
                             "    group \"場所\" vertical [client,top] border\n"
                             "      item \"場所名稱\" TevTextEdit w=246 [client,top]\n"
                             "      item \"電話\" TevTextEdit w=126 [left,top]\n"
                             "    group \"案件說明\" vertical [client,client] border\n"
                             "      item \"\" TevMemoEdit [client,client]\n"));
}

} // namespace
