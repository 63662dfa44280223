#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/core/database.h"
#include "server/core/server.h"
#include "server/filings/family/casetables.h"

// The demo cases of the filing modules: written once per database, dated from that moment, so
// that a person trying the client sees every status, and tests find the same cases.
namespace fireserver::filings {

inline constexpr const char *kDemoUser = "1234王小明";
inline constexpr const char *kOtherDemoUser = "5678李大華";

// Columns and values of one row to write.
using DemoRow = std::vector<std::pair<std::string, DbValue>>;

// A demo case: the columns every module's case has; `more` adds the module's own.
struct DemoCase {
    int no;
    const char *owner, *status;
    int kind;
    std::optional<int> appliedDaysAgo, receivedDaysAgo;
    const char *name, *address, *manager;
    const char *squad = nullptr, *result = nullptr;
    bool archived = false;
    DemoRow more = {};
};

class DemoSeeder
{
public:
    // `group`: the module's number in the demo keys (0 fire prevention, 1, 2, 3 the others).
    DemoSeeder(const Database::Locked &db, const CaseTables &tables, std::chrono::system_clock::time_point now,
               int group);

    // The demo key numbered `n`: "{0C6D0000-5EED-4C9A-8F0<group>-<n in 12 digits>}".
    std::string id(int n) const;
    static std::string id(int group, int n);

    // `days` days before the seeding at `hour` o'clock, as stored.
    std::string daysAgo(int days, int hour = 10) const;
    DbValue daysAgo(const std::optional<int> &days) const;

    void insert(const std::string &table, const DemoRow &row) const;
    void addCase(const DemoCase &c) const;
    // An attachment row of the case with contents, current (stored by the case's owner) or
    // archived.
    void addAttachment(int caseNo, int attachmentNo, const char *name, std::string_view contents, bool archived,
                       const char *kind = nullptr) const;
    // The department's record of a received case.
    void addRecord(int caseNo, int number, int appliedDaysAgo, int recordDaysAgo, const char *squad) const;

private:
    const Database::Locked &db_;
    const CaseTables &t_;
    std::chrono::system_clock::time_point now_;
    int group_;
};

// A one-page PDF file showing `line` (ASCII): demo attachments that a viewer opens.
std::string demoPdf(std::string_view line);

// Optional text: null for nullptr.
DbValue optionalText(const char *text);

// Runs `seed` in one transaction, unless the table `marker` says it ran on this database
// before; records the moment it ran.
void seedOnce(Server &server, const std::string &marker,
              const std::function<void(const Database::Locked &, std::chrono::system_clock::time_point)> &seed);

} // namespace fireserver::filings
