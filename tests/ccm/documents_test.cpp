#include "ccmfixture.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <regex>
#include <thread>

#include "platform/text/cp950.h"
#include "platform/text/qt/commatext.h"
#include "platform/wire/errors.h"
#include "server/formpages/formpages.h"
#include "tests/pdf/pdftext.h"
#include "tests/road/rawconnection.h"
#include "tests/support/documentcalls.h"

using namespace ccmtest;
using pdftext::count;
using pdftext::squeezed;

using documentcalls::DocumentCase;
using documentcalls::kDocuments;

namespace {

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

namespace {

// "a=b" lines of stored page data by number, a memo's comma text as its lines: what the page
// shows, in the order of its inputs.
std::vector<std::string> shownValues(const std::string &data, int memo)
{
    std::map<int, std::vector<std::string>> byNumber;
    for (const QString &line : QString::fromStdString(data).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int n = line.section(u'=', 0, 0).toInt();
        const QString value = line.section(u'=', 1);
        std::vector<std::string> &shown = byNumber[n];
        for (const QString &part : n == memo ? platform::text::SplitCommaText(value) : QStringList{value})
            shown.push_back(part.toStdString());
    }
    std::vector<std::string> out;
    for (const auto &[n, shown] : byNumber)
        out.insert(out.end(), shown.begin(), shown.end());
    return out;
}

} // namespace

TEST_F(DocumentsTest, ThePreviewDrawsEveryStoredValueOfItsFormPagesInPageOrder)
{
    auto owner = login(kOwner);
    const pdftext::File preview(bytes(owner->qor->PreViewCCM(kReturnedCase)));
    const std::string text = squeezed(preview.text(0, pdftext::Order::Drawn));

    // The pages in the order the case lists them, each from a sheet of its own under its heading.
    const auto pages = rows("SELECT P.CCMCODEID || '|' || P.CCMDATA FROM ccm_page P "
                            "JOIN ccm_code C ON C.CCMCODEID = P.CCMCODEID WHERE P.CCMID = '"
                            + kReturnedCase.toStdString() + "' ORDER BY C.CCMDISP, C.CCMSUBDISP, P.rowid");
    ASSERT_EQ(pages.size(), 3u);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        starts.push_back(text.find("檢查表" + std::to_string(i + 1) + "／3："));
        ASSERT_NE(starts.back(), std::string::npos) << text;
        if (i > 0) {
            EXPECT_LT(starts[i - 1], starts[i]);
        }
    }
    starts.push_back(text.size());

    const struct {
        int code, memo;
        std::vector<const char *> captions;
    } kFilled[] = {
        {40, 101, {"滅火器設備有效期限", "設備名稱", "樓層", "有效期限", "備註"}},
        {61,
         37,
         {"緊急照明設備檢查表", "檢修項目", "種別、內容等情形", "判定", "不良狀況", "處置措施", "外觀檢查", "緊急電源",
          "緊急照明燈", "光源", "性能檢查", "照度", "備註"}},
    };
    int checked = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string &row = pages[i];
        const int code = std::stoi(row.substr(0, row.find('|')));
        const std::string page = text.substr(starts[i], starts[i + 1] - starts[i]);
        for (const auto &f : kFilled) {
            if (f.code != code)
                continue;
            ++checked;
            for (const char *caption : f.captions)
                EXPECT_NE(page.find(caption), std::string::npos) << caption << " on form " << code << ": " << page;
            // Every value, in the order of its inputs, drawn as stored.
            std::size_t at = 0;
            const auto values = shownValues(row.substr(row.find('|') + 1), f.memo);
            EXPECT_GE(values.size(), 17u);
            for (const std::string &value : values) {
                const auto found = page.find(squeezed(value), at);
                EXPECT_NE(found, std::string::npos) << value << " on form " << code << " after " << page.substr(0, at);
                if (found != std::string::npos)
                    at = found + 1;
            }
        }
    }
    EXPECT_EQ(checked, 2);
    // What stored values can hold comes through: "=", a line break the client made a blank, a
    // character outside code page 950 stored as "?", the replacement date in its narrow cell.
    for (const char *s : {"瓶身標示=合格", "壓力=0.98MPa", "地面照度=2.5lux", "新購已貼檢查標籤", "LED光源?-20A",
                          "2026/03/15更換新品", "用餐區與廚房共4具,均已檢查", "下次換藥:明年3月"})
        EXPECT_EQ(count(text, s), 1) << s;
    // The drawn pages keep the preview's mark.
    for (int p = 1; p <= preview.pages(); ++p)
        EXPECT_EQ(count(squeezed(preview.text(p)), "預覽"), 1) << "page " << p;
}

TEST_F(DocumentsTest, APageWithoutAPageProgramIsAPlaceholderThatShowsItsStoredLines)
{
    {
        const auto db = server.database().lock();
        fireserver::Statement(db,
                              "INSERT INTO ccm_page (CCMID, CCMCODEID, CCMDATA, CCMPAGEGUID, CCMPAGENOTE) "
                              "VALUES (?, 99, ?, '{7C1D9E40-2B5A-4F83-A6D1-000000000099}', 'B1-機房')")
            .bind(1, kEditingCase.toStdString())
            .bind(2, "1=甲乙\r\n7=丙=丁\r\n")
            .run();
    }
    auto owner = login(kOwner);
    const std::string text =
        squeezed(pdftext::File(bytes(owner->qor->PrintCCM(kEditingCase))).text(0, pdftext::Order::Drawn));
    // Listed where the case lists it: a form the catalogue lacks comes first.
    const auto heading = text.find("檢查表1／4：表單編號99（B1-機房）");
    const auto next = text.find("檢查表2／4：");
    ASSERT_NE(heading, std::string::npos) << text;
    ASSERT_NE(next, std::string::npos) << text;
    const std::string page = text.substr(heading, next - heading);
    for (const char *s : {"表單代碼99沒有對應的檢查表頁面", "1=甲乙", "7=丙=丁"})
        EXPECT_EQ(count(page, s), 1) << s << " in " << page;
}

TEST_F(DocumentsTest, TheDocumentsNameTheCaseByItsOwnNumberNeverByItsKey)
{
    auto owner = login(kOwner);
    const auto documentText = [&](const QString &ccmid, bool receipt) {
        return squeezed(
            pdftext::File(bytes(receipt ? owner->qor->PrintAcceptCCM(ccmid) : owner->qor->PrintCCM(ccmid))).text());
    };
    for (const bool receipt : {true, false}) {
        sql("UPDATE ccm_case SET USERCCMID = 'A-003' WHERE CCMID = '" + kAcceptedCase.toStdString() + "'");
        std::string text = documentText(kAcceptedCase, receipt);
        EXPECT_EQ(count(text, "案件編號A-003"), 1) << text;
        EXPECT_EQ(count(text, "0B6F4C22"), 0) << text;
        // Without a number of the user's own: the first group of the key.
        sql("UPDATE ccm_case SET USERCCMID = NULL WHERE CCMID = '" + kAcceptedCase.toStdString() + "'");
        text = documentText(kAcceptedCase, receipt);
        EXPECT_EQ(count(text, "案件編號0B6F4C22"), 1) << text;
        EXPECT_EQ(count(text, "8E1D"), 0) << text;
    }
}

namespace {

// The case's pages replaced by these forms, each with its form number as its note ("表53").
void storePages(const fireserver::Database::Locked &db, const std::string &ccmid,
                const std::vector<std::pair<int, std::string>> &pages)
{
    fireserver::Statement(db, "DELETE FROM ccm_page WHERE CCMID = ?").bind(1, ccmid).run();
    int n = 0;
    for (const auto &[code, data] : pages) {
        char key[48];
        std::snprintf(key, sizeof key, "{00000000-0000-0000-0000-0000000000%02d}", ++n);
        fireserver::Statement(db,
                              "INSERT INTO ccm_page (CCMID, CCMCODEID, CCMDATA, CCMPAGEGUID, CCMPAGENOTE) "
                              "VALUES (?, ?, ?, ?, ?)")
            .bind(1, ccmid)
            .bind(2, std::int64_t(code))
            .bind(3, data)
            .bind(4, key)
            .bind(5, "表" + std::to_string(code))
            .run();
    }
}

} // namespace

// A form that runs over several sheets shows its heading rows again on each (its title, the
// marks A–G, 判定, 不良狀況, 處置措施); one a little taller than a sheet is drawn on one; a value
// too long for its cell shows a mark there and stands whole in a note after the form's rows.
TEST_F(DocumentsTest, EverySheetOfAFormCanBeReadAloneAndHoldsEveryCharacterStored)
{
    std::string remark;
    for (int i = 1; remark.size() < 286 * 3; ++i)
        remark += "第" + std::to_string(i) + "具滅火器壓力不足，已送廠換藥";
    const std::string memoLine = "本頁共檢查滅火器二十具";
    {
        const auto db = server.database().lock();
        storePages(db, kEditingCase.toStdString(),
                   {{53, "9=" + remark + "\r\n1=2\r\n"}, {4, ""}, {31, ""}, {33, ""}, {44, ""}, {45, ""}, {58, ""}});
    }
    auto owner = login(kOwner);
    const pdftext::File pdf(bytes(owner->qor->PrintCCM(kEditingCase)));
    std::map<int, int> sheets; // form -> pages it is drawn on
    std::string all;
    for (int p = 1; p <= pdf.pages(); ++p) {
        const std::string text = squeezed(pdf.text(p, pdftext::Order::Drawn));
        all += text;
        const std::smatch heading = [&] {
            std::smatch m;
            std::regex_search(text, m, std::regex("檢查表[0-9]+／7：.*?（表([0-9]+)）(（續）)?"));
            return m;
        }();
        if (heading.empty())
            continue;
        const int form = std::stoi(heading[1]);
        ++sheets[form];
        if (!heading[2].matched || (form != 53 && form != 4))
            continue;
        // After the continued heading, the form's own heading rows, then its rows.
        const std::string rest = text.substr(std::size_t(heading.position(0) + heading.length(0)));
        const std::string title = form == 53 ? "滅火器檢查表" : "自動撒水設備檢查表";
        const std::string captions = form == 53 ? "檢修項目檢修結果滅火器的種別ABCDEFG判定不良狀況處置措施"
                                                : "檢修項目檢修結果種別、內容等情形判定不良狀況處置措施";
        EXPECT_EQ(rest.find(title), 0u) << "form " << form << " page " << p << ": " << rest.substr(0, 300);
        EXPECT_NE(rest.find(captions), std::string::npos) << "form " << form << " page " << p << ": " << rest;
    }
    EXPECT_EQ(sheets[53], 2);
    EXPECT_EQ(sheets[4], 4);
    for (const int form : {31, 33, 44, 45, 58})
        EXPECT_EQ(sheets[form], 1) << "form " << form << " on one sheet";

    // The remark: what fits in its cell with the mark, then whole in the note.
    EXPECT_EQ(count(all, "…※1"), 1) << all;
    EXPECT_EQ(count(all, "※1設置數量／不良狀況：" + remark), 1) << all;
}

namespace {

// Memo lines up to `bytes` bytes of code page 950, the most a memo may store.
std::vector<std::string> memoLines(std::size_t bytes, const std::string &what)
{
    std::vector<std::string> lines;
    std::size_t size = 0;
    for (int i = 1;; ++i) {
        std::string line = what + std::to_string(i) + "：壓力正常";
        const std::size_t length = platform::cp950::byteLength(line) + 2;
        if (size + length > bytes)
            break;
        size += length;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string joined(const std::vector<std::string> &lines, const char *separator)
{
    std::string out;
    for (const std::string &line : lines)
        out += (out.empty() ? "" : separator) + line;
    return out;
}

} // namespace

// Memos at their most (65 536 bytes), as users write them (short lines) and as they should not
// (one unbroken word), are drawn in linear time: a document of them takes a few seconds, not
// minutes, and holds every character.
TEST_F(DocumentsTest, ADocumentOfMemosAtTheirMostIsMadeInAFewSecondsAndHoldsThemWhole)
{
    for (const bool word : {false, true}) {
        const auto memo = [&](std::size_t bytes, const std::string &what) {
            return word ? std::vector{what + std::string(bytes - platform::cp950::byteLength(what), 'q')}
                        : memoLines(bytes, what);
        };
        const auto method = memo(65536, "說明");
        const auto result = memo(65536, "結果");
        const auto remarks = memo(65536 - 8, "備註");
        QStringList remarkList;
        for (const std::string &line : remarks)
            remarkList << QString::fromStdString(line);
        sql("UPDATE ccm_case SET FMETHOD = '" + joined(method, "\r\n") + "', IBRESULT = '" + joined(result, "\r\n")
            + "' WHERE CCMID = '" + kAcceptedCase.toStdString() + "'");
        {
            const auto db = server.database().lock();
            storePages(db, kAcceptedCase.toStdString(),
                       {{61, "37=" + platform::text::JoinCommaText(remarkList).toStdString() + "\r\n"}});
        }
        auto owner = login(kOwner);
        for (const DocumentCase &d : kDocuments) {
            const auto start = std::chrono::steady_clock::now();
            const QByteArray document = (owner->qor.get()->*d.operation)(kAcceptedCase);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_LT(seconds, 5) << d.name << (word ? ", one word" : ", lines");
            const std::string text = squeezed(pdftext::File(bytes(document)).text(0, pdftext::Order::Drawn));
            const bool receipt = std::string(d.name) == "PrintAcceptCCM";
            const auto shown = receipt ? std::vector{&result} : std::vector{&method, &remarks};
            if (word) {
                // Every character, though the word runs over several pages.
                std::size_t stored = 0;
                for (const auto *lines : shown)
                    stored += std::size_t(std::count(lines->front().begin(), lines->front().end(), 'q'));
                EXPECT_GE(std::size_t(std::count(text.begin(), text.end(), 'q')), stored) << d.name;
                continue;
            }
            for (const auto *lines : shown)
                for (const std::string *line : {&lines->front(), &(*lines)[lines->size() / 2], &lines->back()})
                    EXPECT_GE(count(text, squeezed(*line)), 1) << d.name << ": " << *line;
        }
    }
}

// A document that takes longer to make than the client waits for a transfer that has stalled
// still reaches it: while the document waits for its turn and while it is made, the server
// tells the client every interim period that it is on its way. Here the client gives up a
// transfer that moves less than a byte a second for 1 s (60 s in the product), the server
// speaks every 0.2 s (15 s), and every document takes 2.5 s longer to make: of five asked for
// at once, four are made at once and the fifth waits its turn, 5 s in all, and each reaches
// its client whole.
class SlowDocumentsTest : public CcmTest
{
protected:
    SlowDocumentsTest() : CcmTest(options()) {}

    static fireserver::Options options()
    {
        fireserver::Options o;
        o.interimPeriod = std::chrono::milliseconds(200);
        return o;
    }
};

TEST_F(SlowDocumentsTest, DocumentsThatTakeLongerThanTheClientWaitsForAStalledTransferReachIt)
{
    constexpr std::chrono::milliseconds kDelay(2500);
    constexpr std::size_t kAtOnce = 5;
    department().delayDocuments(kDelay);
    std::vector<std::unique_ptr<UserSession>> users;
    for (std::size_t i = 0; i < kAtOnce; ++i) {
        users.push_back(login(kOwner));
        users.back()->channel.setStallTimeout(std::chrono::seconds(1));
    }
    std::vector<QByteArray> documents(kAtOnce);
    std::vector<std::string> failures(kAtOnce);
    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<std::jthread> calls;
        for (std::size_t i = 0; i < kAtOnce; ++i)
            calls.emplace_back([&, i] {
                try {
                    documents[i] =
                        (users[i]->qor.get()->*kDocuments[i % std::size(kDocuments)].operation)(kAcceptedCase);
                } catch (const std::exception &e) {
                    failures[i] = e.what();
                }
            });
    }
    const auto took = std::chrono::steady_clock::now() - start;
    for (std::size_t i = 0; i < kAtOnce; ++i) {
        const char *name = kDocuments[i % std::size(kDocuments)].name;
        EXPECT_EQ(failures[i], "") << name;
        if (failures[i].empty()) {
            EXPECT_EQ(count(squeezed(pdftext::File(bytes(documents[i])).text()), "場所名稱松濤補習班"), 1) << name;
        }
    }
    EXPECT_GE(took, 2 * kDelay) << "the fifth document waited for its turn";
}

// On the wire: the interim answers go whole before the answer and never after it, so the next
// call on the kept connection is answered at once without one; a client of HTTP/1.0 gets none.
TEST_F(SlowDocumentsTest, InterimAnswersGoWholeBeforeTheAnswerAndOnlyToHttp11Clients)
{
    namespace wire = platform::wire;
    using fireserver::testing::RawConnection;
    department().delayDocuments(std::chrono::milliseconds(1000));
    auto owner = login(kOwner);
    const std::string cid = owner->message.clientIdText().toStdString();
    const auto request = [&](const char *operation, bool http11) {
        const wire::Bytes body =
            wire::encode(wire::Request{"QorLibrary",
                                       "QorService",
                                       operation,
                                       cid,
                                       {{"CCMID", wire::Value::unicode(kAcceptedCase.toStdString())}}});
        std::string r =
            RawConnection::post(std::string(fireserver::kBusinessPath), std::string(body.begin(), body.end()));
        if (!http11)
            r.replace(r.find(" HTTP/1.1\r\n"), 11, " HTTP/1.0\r\n");
        return r;
    };
    for (const bool http11 : {true, false}) {
        RawConnection c(server.port());
        // The preview, then a call the server answers at once.
        ASSERT_TRUE(c.send(request("PreViewCCM", http11) + request("NoSuchOperation", http11)));
        int interims = 0;
        std::pair<int, std::string> answer = c.answer();
        for (; answer.first == 102; answer = c.answer())
            ++interims;
        EXPECT_EQ(answer.first, 200) << (http11 ? "HTTP/1.1" : "HTTP/1.0");
        EXPECT_FALSE(wire::requireParam(
                         wire::decodeResponse(std::span(reinterpret_cast<const std::uint8_t *>(answer.second.data()),
                                                        answer.second.size()))
                             .out,
                         "Result", wire::Type::Binary)
                         .binaryBytes()
                         .empty());
        if (http11) {
            EXPECT_GE(interims, 2) << "one every 0.2 s of a second";
            const auto next = c.answer();
            EXPECT_EQ(next.first, 200);
            EXPECT_NE(next.second.find("EUnknownOperation"), std::string::npos);
        } else {
            EXPECT_EQ(interims, 0);
        }
    }
}

// The demo cases' pages hold each value in an input made for it: a judgement under 判定 or a
// type's mark (A–G), a date under 有效期限 or 處置措施, as their documents show them.
TEST_F(DocumentsTest, TheDemoPagesHoldEachValueWhereItsPageProgramPutsSuchValues)
{
    const std::regex judgement("○|Ｘ|/"), date("[0-9]{4}/[0-9]{2}(/[0-9]{2})?.*");
    const std::regex judged(".*(／|^)(判定|[A-G])"), dated(".*(有效期限|處置措施)");
    int values = 0;
    for (const std::string &row : rows("SELECT CCMCODEID || '|' || CCMDATA FROM ccm_page")) {
        const int code = std::stoi(row.substr(0, row.find('|')));
        const fireserver::pdf::FormPage page = fireserver::pdf::drawFormPage(code, row.substr(row.find('|') + 1));
        for (const fireserver::pdf::Drawing &sheet : page.sheets)
            for (const fireserver::pdf::Box &box : sheet.boxes) {
                if (box.note.empty() || box.text.empty())
                    continue;
                ++values;
                if (std::regex_match(box.text, judgement)) {
                    EXPECT_TRUE(std::regex_match(box.note, judged)) << code << ": " << box.text << " in " << box.note;
                }
                if (std::regex_match(box.text, date)) {
                    EXPECT_TRUE(std::regex_match(box.note, dated)) << code << ": " << box.text << " in " << box.note;
                }
            }
    }
    EXPECT_GE(values, 40);
}
