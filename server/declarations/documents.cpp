#include "internal.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "server/formpages/formpages.h"
#include "server/pdf/pdfdocument.h"

namespace fireserver::declarations {
namespace {

using platform::wire::Param;
using platform::wire::Params;
using platform::wire::Type;
using platform::wire::Value;

constexpr const char *kLibrary = "QorLibrary";
constexpr const char *kService = "QorService";
constexpr const char *kNotFound = "查無此申報案件";
// Half an inch: a form page (675 px, 506 points) is drawn at its size on A4.
constexpr double kMargin = 36;

// Documents made at once, each with a working set of its own (see pdf::Document::drawings)
// and a core's work; others wait their turn.
constexpr std::size_t kMadeAtOnce = 4;

// A temporary file, removed when closed.
class TemporaryFile
{
public:
    TemporaryFile() : file_(std::tmpfile())
    {
        if (!file_)
            throw std::runtime_error(std::string("no temporary file for a document: ") + std::strerror(errno));
    }
    ~TemporaryFile() { std::fclose(file_); }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    // Where the bytes were written. Pieces written one after another go out through the file's
    // buffer, without a seek each.
    long append(const void *data, std::size_t size)
    {
        if (!atEnd_ && std::fseek(file_, 0, SEEK_END) != 0)
            fail("write");
        atEnd_ = true;
        if (size > 0 && std::fwrite(data, 1, size, file_) != size)
            fail("write");
        const long at = long(size_);
        size_ += size;
        return at;
    }
    void read(long at, void *data, std::size_t size)
    {
        atEnd_ = false;
        if (std::fseek(file_, at, SEEK_SET) != 0 || (size > 0 && std::fread(data, 1, size, file_) != size))
            fail("read");
    }
    std::size_t size() const { return size_; }

private:
    [[noreturn]] static void fail(const char *what)
    {
        throw std::runtime_error(std::string("cannot ") + what
                                 + " a document's temporary file: " + std::strerror(errno));
    }
    std::FILE *file_;
    std::size_t size_ = 0;
    bool atEnd_ = true;
};

// One form page of a case as stored; its data kept aside until it is drawn.
struct PageText {
    std::string name; // the form's name in the catalogue
    std::string note; // the user's note (area, type)
    int code = 0;     // CCMCODEID
    long at = 0;      // where CaseText::data keeps its CCMDATA
    std::size_t size = 0;
};

// What the documents show of a case, read under the database lock and drawn after it. The
// form pages' data is kept in a temporary file and read back one page at a time as the
// document draws it: a case's pages may hold tens of megabytes.
struct CaseText {
    std::map<std::string, std::string> field; // column -> stored text ("" for null)
    std::string stationName, stationTel;
    std::vector<PageText> pages;                                  // in the order the case lists them
    std::unique_ptr<TemporaryFile> data;                          // of the pages
    std::vector<std::pair<std::string, std::string>> attachments; // kind name, file name
    const std::string &operator[](const std::string &column) const
    {
        static const std::string none;
        const auto it = field.find(column);
        return it == field.end() ? none : it->second;
    }
};

constexpr const char *kCaseColumns[] = {
    "CCMID",  "USERCCMID", "IBSTATUS", "MCIDKIND", "MID",     "MNAME",   "MSEX",    "MBIRTHDAY", "MBORN",   "MCADDR",
    "MHADDR", "MTEL",      "MMOBIL",   "MEMAIL",   "MISMAIL", "SBMNAME", "SBMADDR", "BUFLOOR",   "BDFLOOR", "CCMFLOOR",
    "USELIC", "AREA",      "USENAME",  "USEREAL",  "IDNO",    "SKIND",   "IYEAR",   "ISEQ",      "BDATE",   "EDATE",
    "STATUS", "FMETHOD",   "S103",     "USERMAN",  "USERTEL", "CDATE",   "ADATE",   "IBRESULT",
};

// The case as the document of `kind` shows it: a receipt lists no pages.
CaseText readCase(const Database::Locked &db, const std::string &ccmid, const std::string &owner, DocumentKind kind)
{
    CaseText c;
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < std::size(kCaseColumns); ++i)
        sql += std::string(i ? ", " : "") + kCaseColumns[i];
    sql += " FROM ccm_case WHERE CCMID = ? AND IBUSERID = ?";
    {
        Statement s(db, sql);
        s.bind(1, ccmid).bind(2, owner);
        if (!s.step())
            throw DocumentError(kNotFound);
        for (std::size_t i = 0; i < std::size(kCaseColumns); ++i)
            c.field[kCaseColumns[i]] = s.text(int(i));
    }
    {
        Statement s(db, "SELECT S103NAME, TEL FROM ccm_station WHERE S103 = ?");
        s.bind(1, c["S103"]);
        if (s.step()) {
            c.stationName = s.text(0);
            c.stationTel = s.text(1);
        }
    }
    if (kind != DocumentKind::Receipt) {
        Statement s(db,
                    "SELECT COALESCE(E.CCMNAME, '表單編號 ' || COALESCE(P.CCMCODEID, '(空白)')), P.CCMPAGENOTE, "
                    "COALESCE(P.CCMCODEID, 0), P.CCMDATA FROM ccm_page P "
                    "LEFT JOIN ccm_code_ex E ON E.CCMCODEID = P.CCMCODEID "
                    "LEFT JOIN ccm_code C ON C.CCMCODEID = P.CCMCODEID "
                    "WHERE P.CCMID = ? ORDER BY C.CCMDISP, C.CCMSUBDISP, P.rowid");
        s.bind(1, ccmid);
        c.data = std::make_unique<TemporaryFile>();
        while (s.step()) {
            const std::string data = s.text(3);
            c.pages.push_back(
                {s.text(0), s.text(1), int(s.integer(2)), c.data->append(data.data(), data.size()), data.size()});
        }
    }
    {
        // The filed declaration itself (number 0) is not one of its own attachments.
        Statement s(db,
                    "SELECT COALESCE(K.CCMATTSKINDNAME, '未設定類別'), A.FILENAME, A.EXT FROM ccm_atts A "
                    "LEFT JOIN ccm_atts_kind K ON K.CCMATTSKIND = A.CCMATTSKIND "
                    "WHERE A.CCMID = ? AND COALESCE(A.CCMSEQ, -1) <> 0 "
                    "ORDER BY K.CCMATTSKIND IS NULL, K.CCMATTSKIND, A.CCMSEQ, A.rowid");
        s.bind(1, ccmid);
        while (s.step()) {
            std::string name = s.text(1);
            if (!s.text(2).empty())
                name += "." + s.text(2);
            c.attachments.emplace_back(s.text(0), name);
        }
    }
    return c;
}

// "2024-03-05 14:07:09.123" shown as "2024/03/05" or "2024/03/05 14:07".
std::string shownDate(const std::string &stamp, bool withTime = false)
{
    if (stamp.size() < 10)
        return stamp;
    std::string out = stamp.substr(0, 4) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(8, 2);
    if (withTime && stamp.size() >= 16)
        out += " " + stamp.substr(11, 5);
    return out;
}

std::string mailWish(const std::string &flag)
{
    return flag == "Y" ? "是" : flag == "N" ? "否" : flag;
}

std::string station(const CaseText &c)
{
    return c.stationName.empty() ? c["S103"] : c.stationName;
}

// The case's own number: the user's number for it, else the first group of its key
// ("{7C1D9E40-2B5A-…}" is "7C1D9E40"), never the whole key.
std::string caseNumber(const CaseText &c)
{
    const std::string &own = c["USERCCMID"];
    if (own.find_first_not_of(' ') != std::string::npos)
        return own;
    std::string key = c["CCMID"];
    if (!key.empty() && key.front() == '{')
        key.erase(0, 1);
    return key.substr(0, std::min(key.find_first_of("-}"), std::size_t(8)));
}

// Every form page from a new sheet, drawn as the client's viewer shows it, under a heading
// that names it ("檢查表 2／5：name（note）"); a page that runs over several sheets says so.
// Each is drawn when the document comes to it, from its data read back then.
void formPages(pdf::Document &d, const CaseText &c)
{
    d.drawings(c.pages.size(), [&c](std::size_t i) {
        const PageText &page = c.pages[i];
        std::string heading =
            "檢查表 " + std::to_string(i + 1) + "／" + std::to_string(c.pages.size()) + "：" + page.name;
        if (page.note.find_first_not_of(' ') != std::string::npos)
            heading += "（" + page.note + "）";
        std::string data(page.size, '\0');
        c.data->read(page.at, data.data(), data.size());
        pdf::FormPage drawn = pdf::drawFormPage(page.code, data);
        for (std::size_t s = 0; s < drawn.sheets.size(); ++s) {
            pdf::Drawing &sheet = drawn.sheets[s];
            sheet.heading = heading;
            if (drawn.sheets.size() > 1)
                sheet.heading += "　第" + std::to_string(s + 1) + "張";
            sheet.continued = sheet.heading + "（續）";
        }
        return std::move(drawn.sheets);
    });
}

// The document as written: kept in a temporary file while it is made, then read once into
// the answer.
std::vector<std::uint8_t> written(pdf::Document &d)
{
    TemporaryFile file;
    d.finish([&file](const unsigned char *data, std::size_t size) { file.append(data, size); });
    std::vector<std::uint8_t> out(file.size());
    file.read(0, out.data(), out.size());
    return out;
}

std::vector<std::uint8_t> declaration(const CaseText &c, bool preview)
{
    pdf::PageSetup setup;
    setup.title = "檢修申報申請書";
    setup.margin = kMargin;
    if (preview)
        setup.mark = "預覽";
    pdf::Document d(setup);
    d.title("檢修申報申請書");
    d.field("案件編號", caseNumber(c));

    d.heading("管理權人");
    d.field("證別", c["MCIDKIND"]);
    d.field("證號", c["MID"]);
    d.field("姓名", c["MNAME"]);
    d.field("性別", c["MSEX"]);
    d.field("出生日期", shownDate(c["MBIRTHDAY"]));
    d.field("出 生 地", c["MBORN"]);
    d.field("通 訊 處", c["MCADDR"]);
    d.field("戶 籍 地", c["MHADDR"]);
    d.field("電    話", c["MTEL"]);
    d.field("行動電話", c["MMOBIL"]);
    d.field(" E-Mail ", c["MEMAIL"]);
    d.field("通知案件進度", mailWish(c["MISMAIL"]));

    d.heading("場所概要");
    d.field("場所名稱", c["SBMNAME"]);
    d.field("地    址", c["SBMADDR"]);
    d.field("樓 層 別地上", c["BUFLOOR"] + " /地下 " + c["BDFLOOR"]);
    d.field("申報場所樓層別", c["CCMFLOOR"]);
    d.field("使照字號", c["USELIC"]);
    d.field("樓地板面積合計", c["AREA"]);
    d.field("使照用途", c["USENAME"]);
    d.field("實際用途", c["USEREAL"]);
    d.field("營登、商登或公司登記證", c["IDNO"]);
    d.field("構造", c["SKIND"]);

    d.heading("檢修內容");
    d.field("申報年度", c["IYEAR"]);
    d.field("期別", c["ISEQ"]);
    d.field("檢修日期", shownDate(c["BDATE"]) + " 至 " + shownDate(c["EDATE"]));
    d.field("檢修結果", c["STATUS"]);
    d.field("案件說明", c["FMETHOD"]);
    d.field("申報分隊", station(c));
    d.field("案件聯絡人", c["USERMAN"]);
    d.field("電話", c["USERTEL"]);

    d.heading("消防設備檢查表");
    if (c.pages.empty())
        d.line("(無)");
    int n = 0;
    for (const PageText &page : c.pages)
        d.row({{std::to_string(++n), 0.06, pdf::Align::Right}, {page.name, 0.5}, {page.note, 0}});

    d.heading("附件");
    if (c.attachments.empty())
        d.line("(無)");
    for (const auto &[kind, file] : c.attachments)
        d.row({{kind, 0.2}, {file, 0}});

    formPages(d, c);
    return written(d);
}

std::vector<std::uint8_t> receipt(const CaseText &c)
{
    if (c["IBSTATUS"] != kAccepted)
        throw DocumentError("案件尚未受理,無受理單");
    pdf::PageSetup setup;
    setup.title = "檢修申報受理單";
    pdf::Document d(setup);
    d.title("檢修申報受理單");
    d.field("案件編號", caseNumber(c));
    d.field("場所名稱", c["SBMNAME"]);
    d.field("場所地址", c["SBMADDR"]);
    d.field("管理權人", c["MNAME"]);
    d.field("申報年度", c["IYEAR"]);
    d.field("期別", c["ISEQ"]);
    d.field("申報日期", shownDate(c["CDATE"], true));
    d.field("受理日期", shownDate(c["ADATE"], true));
    d.field("受理結果", c["IBRESULT"]);
    d.field("申報分隊", station(c));
    d.field("聯絡電話", c.stationTel);
    return written(d);
}

std::vector<std::uint8_t> render(const CaseText &c, DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Declaration:
        return declaration(c, false);
    case DocumentKind::Preview:
        return declaration(c, true);
    case DocumentKind::Receipt:
        return receipt(c);
    }
    return {};
}

// Turns to make documents, first come first served: kMadeAtOnce at once, and at most `waiting`
// more wait for theirs. A wait holds a worker of the server's pool, so that beyond them a
// document is refused at once as the server being busy, and the other workers stay free for
// every other call.
class DocumentTurns
{
public:
    explicit DocumentTurns(std::size_t waiting) : waiting_(waiting) {}

    class Turn
    {
    public:
        explicit Turn(DocumentTurns &turns) : turns_(turns) {}
        ~Turn() { turns_.release(); }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

    private:
        DocumentTurns &turns_;
    };

    // Waits for a turn; false, at once, when as many wait already as may.
    bool take()
    {
        std::unique_lock lock(mutex_);
        if (issued_ >= admitted_ + waiting_)
            return false;
        const std::uint64_t ticket = issued_++;
        turn_.wait(lock, [&] { return ticket < admitted_; });
        return true;
    }

private:
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            ++admitted_;
        }
        turn_.notify_all();
    }

    const std::size_t waiting_;
    std::mutex mutex_;
    std::condition_variable turn_;
    std::uint64_t issued_ = 0;
    std::uint64_t admitted_ = kMadeAtOnce; // tickets below this have had their turn
};

} // namespace

std::vector<std::uint8_t> makeDocument(const Database::Locked &db, const std::string &ccmid, const std::string &owner,
                                       DocumentKind kind)
{
    return render(readCase(db, ccmid, owner, kind), kind);
}

void registerDocuments(Server &server, std::shared_ptr<Department::State> department)
{
    // A quarter of the workers may wait for a turn.
    const auto turns = std::make_shared<DocumentTurns>(std::max<std::size_t>(1, server.options().threads / 4));
    const auto add = [&](const char *operation, DocumentKind kind) {
        server.registry().add(
            Endpoint::Business, kLibrary, kService, operation, Access::Session,
            [department, kind, turns](Call &call) -> Params {
                const std::string &ccmid = call.param("CCMID", Type::Unicode).unicodeText();
                std::vector<std::uint8_t> pdf;
                std::atomic<bool> &empty = kind == DocumentKind::Declaration ? department->emptyNextPrint
                    : kind == DocumentKind::Preview                          ? department->emptyNextPreview
                                                                             : department->emptyNextReceipt;
                if (empty.exchange(false))
                    return {Param{"Result", Value::binary({})}};
                // A long document, with its wait for a turn, may take longer than a client
                // waits for a transfer that has stalled: it is told meanwhile that its
                // document is on its way.
                const InterimAnswers interim;
                if (!turns->take())
                    throw ServiceFault("EServerBusy", kLibrary, "伺服器正在製作其他文件，請稍後再試");
                const DocumentTurns::Turn turn(*turns);
                if (const std::int64_t delay = department->documentDelayMs; delay > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                try {
                    // Read under the lock, drawn after it: other calls go on meanwhile.
                    CaseText text;
                    {
                        const auto db = call.server.database().lock();
                        text = readCase(db, ccmid, call.session->userId, kind);
                    }
                    pdf = render(text, kind);
                } catch (const DocumentError &e) {
                    throw ServiceFault(kind == DocumentKind::Receipt && e.what() != std::string(kNotFound)
                                           ? "ECaseNotAccepted"
                                           : "ECaseNotFound",
                                       kLibrary, e.what());
                }
                return {Param{"Result", Value::binary(std::move(pdf))}};
            });
    };
    add("PrintCCM", DocumentKind::Declaration);
    add("PreViewCCM", DocumentKind::Preview);
    add("PrintAcceptCCM", DocumentKind::Receipt);
}

} // namespace fireserver::declarations
