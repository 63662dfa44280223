// The road of a case in every filing module, from the menu to the receipt: a new case filled,
// attached and filed, received, returned with a reason, corrected and filed again, received
// (fire prevention also accepted) and its receipt printed; the server holds each step and the
// list shows it. And the owner of a case, whatever the length of the user's name.
#include "library/ui/evpagecontrol.h"
#include "roadfixture.h"

using namespace filingsroad;

TEST_F(FilingsRoadTest, EveryModulesCaseFromTheMenuToItsReceipt)
{
    std::int64_t number = 4321;
    for (const FilingRoad &m : modules()) {
        SCOPED_TRACE(m.code);
        auto &department = m.server->department();

        const QString key = newCase(m);
        ASSERT_EQ(key.size(), 38);
        EXPECT_EQ(caseValue(m, key, "STATUS"), "編輯中");
        EXPECT_EQ(caseValue(m, key, "CDCUSERID"), kDemoUser);
        TFilingFrame *frame = m.window()->FrameOf(key);
        ASSERT_NE(frame, nullptr);
        fill(m, *frame);
        EXPECT_EQ(caseValue(m, key, "NAME"), m.fills[m.fills[0].choose ? 1 : 0].text);
        attach(m, *frame);
        EXPECT_EQ(attachmentRows(m, key), std::to_string(m.attachments.size()));
        EXPECT_EQ(orphanContents(m), "0");

        file(m, key);
        ASSERT_EQ(caseValue(m, key, "STATUS"), "申請中");
        ASSERT_TRUE(listed(m, key));
        EXPECT_EQ(listed(m, key, "STATUS"), u("申請中"));

        // Received, then returned with a reason the list shows.
        department.receive(key.toStdString());
        ASSERT_TRUE(listed(m, key, true));
        EXPECT_EQ(listed(m, key, "STATUS"), u("已收件"));
        department.returnCase(key.toStdString(), "請補正平面圖。");
        ASSERT_TRUE(listed(m, key));
        EXPECT_EQ(listed(m, key, "STATUS"), u("已退件"));
        EXPECT_EQ(listed(m, key, "RESULT"), u("請補正平面圖。"));

        // Corrected in its editor, opened anew (a tab still open shows the case as it was
        // filed), and filed again.
        if (m.window()->TabOf(key) > 0)
            close(m, key, Closing::Tab);
        TFilingFrame &returned = openCase(m, key);
        EXPECT_TRUE(returned.CanModify);
        typeMemo(m, returned, u("已補正平面圖"));
        probe::trigger(&returned, u(m.saveCaption));
        EXPECT_EQ(caseValue(m, key, "MEMO"), "已補正平面圖");
        file(m, key);
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
        ASSERT_EQ(caseValue(m, key, "STATUS"), "申請中");
        ASSERT_TRUE(listed(m, key));
        EXPECT_EQ(listed(m, key, "STATUS"), u("申請中"));
        EXPECT_EQ(caseValue(m, key, "RESULT"), m.keepsReturnReason ? "請補正平面圖。" : "<null>");
        EXPECT_EQ(listed(m, key, "RESULT"), m.keepsReturnReason ? u("請補正平面圖。") : QString());

        // Received under a number (fire prevention: accepted), and the receipt says so.
        fireserver::filings::Department::Receipt receipt;
        receipt.number = ++number;
        department.receive(key.toStdString(), receipt);
        if (m.acceptedForReceipt)
            department.accept(key.toStdString());
        ASSERT_TRUE(listed(m, key, true));
        EXPECT_EQ(listed(m, key, "STATUS"), m.acceptedForReceipt ? u("已受理") : u("已收件"));
        reports.clear();
        probe::trigger(m.window(), u("受理單"));
        ASSERT_EQ(reports.size(), 1);
        const QStringList shown = filingui::texts(reports.first());
        EXPECT_EQ(shown.value(0), u(m.receiptTitle));
        EXPECT_TRUE(shown.contains(QStringLiteral("編號：%1").arg(number, 6, 10, QLatin1Char('0'))))
            << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(listed(m, key, "NAME")));
        EXPECT_TRUE(shown.contains(u("陳志明")));

        m.window()->close();
        probe::settle();
    }
}

TEST_F(FilingsRoadTest, AUserWithAFiveCharacterNameFindsTheirOwnCasesAndNoOneElseDoes)
{
    // "1234" and five characters: 14 bytes, more than the 12 of the owner's column.
    steps.loginAs(u("1234歐陽美玲花"));
    std::vector<std::pair<FilingRoad, QString>> made;
    for (const FilingRoad &m : modules()) {
        SCOPED_TRACE(m.code);
        const QString key = newCase(m);
        ASSERT_EQ(key.size(), 38);
        EXPECT_EQ(caseValue(m, key, "CDCUSERID"), "1234歐陽美玲花");
        m.window()->close();
        probe::settle();
        EXPECT_TRUE(listed(m, key)) << "found again from the menu";
        made.emplace_back(m, key);
    }

    form.reset();
    probe::settle();
    steps.loginAs(u(kOtherUser.c_str()));
    for (const auto &[m, key] : made) {
        SCOPED_TRACE(m.code);
        EXPECT_FALSE(listed(m, key));
        EXPECT_FALSE(listed(m, key, true));
    }
}
