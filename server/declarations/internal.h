#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/core/database.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "server/declarations/department.h"
#include "server/providers/module.h"

namespace fireserver::declarations {

inline constexpr const char *kEditing = "編輯中";
inline constexpr const char *kFiled = "申報中";
inline constexpr const char *kSigning = "待簽章";
inline constexpr const char *kAccepted = "已受理";
inline constexpr const char *kReturned = "已退件";
inline constexpr const char *kCancelFiling = "取消掛件"; // the owner's record of a cancelled filing

struct Department::State {
    explicit State(Server &s) : server(s) {}
    Server &server;
    mutable std::mutex mutex;
    std::string fixedNow; // empty: the clock
    std::atomic<bool> emptyNextPrint{false};
    std::atomic<bool> emptyNextPreview{false};
    std::atomic<bool> emptyNextReceipt{false};
    std::atomic<std::int64_t> documentDelayMs{0}; // each document takes this much longer
    providers::DataModule *ccm = nullptr;         // "ICCMRM", for its refusal knob

    std::string now() const;
};

struct Declarations::State {
    explicit State(Server &s);
    Server &server;
    std::shared_ptr<Department::State> department;
    std::unique_ptr<providers::DataModule> ccm, post;
    Department departmentApi;
};

// The local civil time as stored: "yyyy-MM-dd HH:mm:ss.zzz"; and a stored time one
// millisecond later.
std::string clockNow();
std::string nextMillisecond(const std::string &stamp);
std::string storedTime(const std::tm &tm, int ms);

void createSchema(Database &database);
void seedLookups(Database &database);

// The declaration documents of one stored case of `owner`, from the database under the
// caller's lock. A case that is not the owner's, or is unknown, raises DocumentError.
class DocumentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
enum class DocumentKind { Declaration, Preview, Receipt };
std::vector<std::uint8_t> makeDocument(const Database::Locked &db, const std::string &ccmid, const std::string &owner,
                                       DocumentKind kind);

void registerDocuments(Server &server, std::shared_ptr<Department::State> department);
void declareProviders(Declarations::State &state);
void seedDemoCases(Declarations::State &state);

} // namespace fireserver::declarations
