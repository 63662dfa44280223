#include "ccmfixture.h"

#include "pdftext.h"
#include "platform/wire/errors.h"

using namespace ccmtest;
using pdftext::count;
using pdftext::squeezed;

namespace {

using Document = QByteArray (IQorService::*)(const QString &);

struct DocumentCase {
    const char *name;
    Document operation;
};

const DocumentCase kDocuments[] = {
    {"PrintCCM", &IQorService::PrintCCM},
    {"PreViewCCM", &IQorService::PreViewCCM},
    {"PrintAcceptCCM", &IQorService::PrintAcceptCCM},
};

std::vector<std::uint8_t> bytes(const QByteArray &a)
{
    return std::vector<std::uint8_t>(a.begin(), a.end());
}

// The server's message of a refused call, or "" when the call succeeded.
template <class F>
std::string refusal(F &&call)
{
    try {
        call();
    } catch (const platform::ServerException &e) {
        return e.serverMessage();
    }
    return {};
}

} // namespace

class DocumentsTest : public CcmTest
{};

TEST_F(DocumentsTest, TheOwnerReadsTheAcceptedCasesThreeDocuments)
{
    auto owner = login(kOwner);
    const std::string before = dumpAll();

    const pdftext::File declaration(bytes(owner->qor->PrintCCM(kAcceptedCase)));
    const std::string text = squeezed(declaration.text());
    // Title, the blocks with their labels and values (station by name), the pages in
    // catalogue order with their notes, the attachments by kind and name.
    for (const char *s :
         {"檢修申報申請書", "管理權人", "姓名王小明", "證號A100131234", "通訊處霽嶺市雲岫區中華路一段12號5樓",
          "場所概要", "場所名稱松濤補習班", "地址霽嶺市雲岫區松濤湖濱北路二段8號3樓", "樓地板面積合計245.500",
          "檢修內容", "申報分隊雲岫分隊", "消防設備檢查表", "附件", "平面圖一樓平面圖.png",
          "檢查照片滅火器現場照片.png"})
        EXPECT_EQ(count(text, s), 1) << s << " in " << text;
    const auto first = text.find("1滅火器檢查表(第4版)1F-賣場");
    const auto second = text.find("2緊急照明設備檢查表(第2版)2F-走廊");
    const auto third = text.find("3滅火器設備有效期限1F-賣場");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(count(text, "檢修申報申請書.pdf"), 0) << "the filed declaration is not its own attachment";
    EXPECT_EQ(count(text, "預覽"), 0);

    const pdftext::File preview(bytes(owner->qor->PreViewCCM(kAcceptedCase)));
    for (int p = 1; p <= preview.pages(); ++p)
        EXPECT_EQ(count(squeezed(preview.text(p)), "預覽"), 1) << "page " << p;
    EXPECT_NE(squeezed(preview.text()).find("場所名稱松濤補習班"), std::string::npos);

    const pdftext::File receipt(bytes(owner->qor->PrintAcceptCCM(kAcceptedCase)));
    const std::string r = squeezed(receipt.text());
    for (const char *s : {"檢修申報受理單", "場所名稱松濤補習班", "管理權人王小明", "受理結果符合規定",
                          "申報分隊雲岫分隊", "聯絡電話27551190", "申報日期", "受理日期"})
        EXPECT_EQ(count(r, s), 1) << s << " in " << r;

    EXPECT_EQ(dumpAll(), before) << "documents change nothing";
}

TEST_F(DocumentsTest, OthersAndUnknownCasesGetOneErrorAndNoDocument)
{
    auto other = login(kOther);
    auto owner = login(kOwner);
    for (const DocumentCase &d : kDocuments) {
        for (const QString &ccmid :
             {kAcceptedCase, kEditingCase, QStringLiteral("{00000000-0000-0000-0000-000000000000}"),
              QStringLiteral("' OR 1=1 --")}) {
            EXPECT_EQ(refusal([&] { (other->qor.get()->*d.operation)(ccmid); }), "查無此申報案件")
                << d.name << " " << ccmid.toStdString();
        }
    }
    // The receipt exists only once the department has accepted the case.
    for (const QString &ccmid : {kEditingCase, kReturnedCase})
        EXPECT_EQ(refusal([&] { owner->qor->PrintAcceptCCM(ccmid); }), "案件尚未受理,無受理單") << ccmid.toStdString();
    EXPECT_EQ(refusal([&] { owner->qor->PreViewCCM(kEditingCase); }), "");
}

TEST_F(DocumentsTest, SixtyPagesFlowOverSeveralPdfPagesEachLineOnce)
{
    sql("DELETE FROM ccm_page WHERE CCMID = '" + kEditingCase.toStdString() + "'");
    {
        const auto db = server.database().lock();
        for (int i = 1; i <= 60; ++i) {
            char key[48];
            std::snprintf(key, sizeof key, "{00000000-0000-0000-0000-0000000000%02d}", i);
            fireserver::Statement(db,
                                  "INSERT INTO ccm_page (CCMID, CCMCODEID, CCMPAGEGUID, CCMPAGENOTE) "
                                  "VALUES (?, ?, ?, ?)")
                .bind(1, kEditingCase.toStdString())
                .bind(2, std::int64_t(i))
                .bind(3, key)
                .bind(4, "區域" + std::to_string(i))
                .run();
        }
    }
    auto owner = login(kOwner);
    const pdftext::File pdf(bytes(owner->qor->PrintCCM(kEditingCase)));
    const int pages = pdf.pages();
    ASSERT_GE(pages, 3);
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        const std::string page = squeezed(pdf.text(p));
        EXPECT_EQ(count(page, "第" + std::to_string(p) + "頁，共" + std::to_string(pages) + "頁"), 1) << page;
        all += page;
    }
    // Each page of the case on one line, whole on one PDF page and there once; the
    // catalogue orders them (forms 21, 53 and 59 are versions of form 1).
    const auto names = rows("SELECT CCMNAME FROM ccm_code ORDER BY CCMDISP, CCMSUBDISP");
    ASSERT_EQ(names.size(), 61u);
    std::size_t at = 0;
    int line = 0;
    for (const std::string &name : names) {
        const std::string id = value("SELECT CCMCODEID FROM ccm_code WHERE CCMNAME = '" + name + "'");
        if (id == "61")
            continue;
        const std::string entry = squeezed(std::to_string(++line) + name + "區域" + id);
        EXPECT_EQ(count(all, entry), 1) << entry;
        const auto found = all.find(entry, at);
        EXPECT_NE(found, std::string::npos) << entry << " out of order";
        if (found != std::string::npos)
            at = found;
    }
}

TEST_F(DocumentsTest, TheEmptyPrintSwitchEmptiesTheNextDeclarationOnly)
{
    auto owner = login(kOwner);
    department().failNextPrint();
    EXPECT_FALSE(owner->qor->PreViewCCM(kEditingCase).isEmpty()) << "the preview is not the filed declaration";
    EXPECT_TRUE(owner->qor->PrintCCM(kEditingCase).isEmpty());
    EXPECT_FALSE(owner->qor->PrintCCM(kEditingCase).isEmpty());
}
