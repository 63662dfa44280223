#pragma once

// The declaration the benchmarks measure: one case of a user with its form pages, stored
// straight into the reference server's database before the server starts.

#include <algorithm>
#include <string>
#include <vector>

#include "server/core/server.h"

namespace benchcase {

// Page data as the form-page engine stores it: "number=value" lines sorted as text ("=" below
// every digit), each ending in CR LF.
inline std::string sortedPageData(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end(), [](const std::string &a, const std::string &b) {
        const auto key = [](const std::string &s) { return s.substr(0, s.find('=')) + "\x01"; };
        return key(a) < key(b);
    });
    std::string out;
    for (const std::string &l : lines)
        out += l + "\r\n";
    return out;
}

// A case "編輯中" of `user` with one page of form `code` for each page data; the pages are
// keyed after the case ("{...-0000000000NN}") and noted "NF-全區".
inline void insertCase(fireserver::Server &server, const std::string &ccmid, const std::string &user, int code,
                       const std::vector<std::string> &pages)
{
    const auto db = server.database().lock();
    db.exec("BEGIN");
    fireserver::Statement(db,
                          "INSERT INTO ccm_case (CCMID, IBSTATUS, IBUSERID, ISSIM3, SBMNAME, MNAME) "
                          "VALUES (?, '編輯中', ?, 1, '效能測試場所', '王小明')")
        .bind(1, ccmid)
        .bind(2, user)
        .run();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string number = (p < 10 ? "0" : "") + std::to_string(p) + "}";
        fireserver::Statement(db,
                              "INSERT INTO ccm_page (CCMID, CCMCODEID, CCMDATA, CCMPAGEGUID, CCMPAGENOTE) "
                              "VALUES (?, ?, ?, ?, ?)")
            .bind(1, ccmid)
            .bind(2, std::int64_t(code))
            .bind(3, pages[p])
            .bind(4, ccmid.substr(0, 25) + "0000000000" + number)
            .bind(5, std::to_string(p + 1) + "F-全區")
            .run();
    }
    db.exec("COMMIT");
}

} // namespace benchcase
