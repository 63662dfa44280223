/*
 * Runs the reference application server, or performs one department step on its stored cases and
 * exits. main turns the command line into ProgramOptions, builds the Server, and serves the
 * program's filing modules and the declarations on it, seeding demo data when asked. With a
 * department step it runs that step through the matching module's Department, prints the result
 * and returns. Otherwise it loads --put-file contents, applies the test controls, blocks SIGINT
 * and SIGTERM, starts the server and stops it when sigwait sees one of them. Status 2 means a
 * usage error, 1 a refused step or any exception, and 0 success.
 */
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "server/declarations/department.h"
#include "server/filings/servedmodules.h"
#include "server/providers/module.h"

// The filing modules this program serves: fire-server's list (programmodules.cpp); a test
// program built on this file names its own.
const std::vector<fireserver::filings::ServedModule> &programModules();

namespace {

// With --help, the list of served filing modules is printed right after this text.
constexpr const char *kUsage = R"(Usage: fire-server [options]

The reference application server: the business service, the update service and their
store, over HTTP.

  --port N             port to listen on (default 8080; 0 picks a free one)
  --bind ADDRESS       address to listen on (default 127.0.0.1)
  --db FILE            SQLite database, created when missing (default: in memory)
  --demo               add the demo data
  --put-file NAME:VERSION:PATH
                       offer the file at PATH through the update service as NAME
  --max-body BYTES     largest request body accepted (default 67108864)
  --test-controls      allow the options and the command below, which make the server
                       misbehave or act as the department, on purpose
  --refuse-login ID    refuse the login of this user ID
  --extra-empty-chunk  answer an exactly fitting last piece with one more empty piece
  --refuse-next-change MODULE.PROVIDER
                       refuse every row of the next apply of that provider
                       (e.g. ICGMRM.pCGM, ICCMRM.pCCMFiles)
  --empty-next-print   answer the next PrintCCM with an empty document
  --help               show this text

On start it prints "listening on http://ADDRESS:PORT".

  fire-server --db FILE [--demo] --test-controls department MODULE STEP [CASEID [ARG]]
                       act as the department on a case of the database FILE (a running
                       server on the same file sees the change), print the case's new
                       status and end. MODULE is a filing module (listed below), STEP one
                       of
                         receive CASEID [SQUAD]   "申請中" -> "已收件" (squad default: the
                                                  case's, else 101)
                         accept CASEID            "已收件" -> "已受理"
                         return CASEID REASON     "申請中" or "已收件" -> "已退件"
                         archive CASEID           the case and its attachments archived
                         read CASEID              print everything stored of the case
                         list [USERID]            print the cases (of one user): key, status,
                                                  name, owner, apply and receipt dates
                       or ICCMRM (declarations), STEP one of
                         receive CCMID            "申報中" -> "待簽章"
                         accept CCMID [RESULT]    "申報中" or "待簽章" -> "已受理"
                         return CCMID REASON      "申報中" or "待簽章" -> "已退件", with history
                         archive CCMID            an accepted case's files archived
                         list [USERID]            print the declarations (of one user): key,
                                                  status, premises, owner, filing and
                                                  acceptance dates
                       each step leaving a notice for the case's owner.
                       A step the case's status does not allow says why and ends with 1.

The filing modules it serves:
)";

// std::exit lets this end the program from anywhere, including parseOptions' value lambda and
// main's try block.
[[noreturn]] void usageError(const std::string &message)
{
    std::cerr << "fire-server: " << message << "\n(see --help)\n";
    std::exit(2);
}

// What the command line asks for.
struct ProgramOptions {
    // Only port, bind, database and maxBodyBytes are set from the command line; any other field
    // keeps the default of fireserver::Options.
    fireserver::Options server;
    bool help = false;
    bool demo = false;
    bool testControls = false;
    bool extraEmptyChunk = false;
    bool emptyNextPrint = false;
    std::vector<std::string> refusedLogins;
    std::vector<std::string> refusedChanges; // MODULE.PROVIDER
    std::vector<std::string> files;          // NAME:VERSION:PATH
    // Holds everything after the word "department", taken verbatim.
    std::vector<std::string> departmentStep; // MODULE STEP [CASEID [ARG]]
};

// The options of `args`; a usage error ends the program with status 2.
ProgramOptions parseOptions(const std::vector<std::string> &args)
{
    ProgramOptions o;
    // The port is set to 8080 here, whatever default Options has.
    o.server.port = 8080;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Advances i past the consumed value so the loop does not read it again as an option. A
        // missing value exits with 2.
        const auto value = [&]() -> const std::string & {
            if (i + 1 >= args.size())
                usageError(a + " needs a value");
            return args[++i];
        };
        // std::stoi and std::stoul throw invalid_argument or out_of_range, both logic_errors,
        // which are reported as a bad value.
        try {
            if (a == "--help" || a == "-h") {
                o.help = true;
                // Returning at once skips the --test-controls checks and ignores every later
                // argument.
                return o;
            } else if (a == "--port") {
                // std::stoi accepts a leading number followed by other text, so "80x" gives 80,
                // while "70000" is rejected by the range check.
                const int port = std::stoi(value());
                if (port < 0 || port > 65535)
                    usageError("port out of range");
                o.server.port = port;
            } else if (a == "--bind") {
                o.server.bind = value();
            } else if (a == "--db") {
                o.server.database = value();
            } else if (a == "--max-body") {
                o.server.maxBodyBytes = std::stoul(value());
            } else if (a == "--demo") {
                o.demo = true;
            } else if (a == "--put-file") {
                o.files.push_back(value());
            } else if (a == "--test-controls") {
                o.testControls = true;
            } else if (a == "--refuse-login") {
                o.refusedLogins.push_back(value());
            } else if (a == "--extra-empty-chunk") {
                o.extraEmptyChunk = true;
            } else if (a == "--refuse-next-change") {
                o.refusedChanges.push_back(value());
            } else if (a == "--empty-next-print") {
                o.emptyNextPrint = true;
            } else if (a == "department") {
                // Every argument after "department", even ones that look like options, belongs to
                // the step, so the word must come last on the line.
                o.departmentStep.assign(args.begin() + std::ptrdiff_t(i) + 1, args.end());
                if (o.departmentStep.size() < 2)
                    usageError("department wants MODULE STEP [CASEID [ARG]]");
                break;
            } else {
                usageError("unknown option " + a);
            }
        } catch (const std::logic_error &) {
            usageError("bad value for " + a);
        }
    }
    // Checked after the loop, so --test-controls may appear before or after the options it
    // enables.
    if (!o.testControls
        && (o.extraEmptyChunk || o.emptyNextPrint || !o.refusedLogins.empty() || !o.refusedChanges.empty()))
        usageError("--refuse-login, --extra-empty-chunk, --refuse-next-change and --empty-next-print need "
                   "--test-controls");
    if (!o.departmentStep.empty() && !o.testControls)
        usageError("department needs --test-controls");
    return o;
}

using Modules = std::vector<fireserver::filings::FilingModule *>;

// Matches a module by the name in its case tables and returns the first hit, or nullptr when none
// has that name.
fireserver::filings::FilingModule *moduleNamed(const Modules &modules, const std::string &name)
{
    for (fireserver::filings::FilingModule *m : modules) {
        if (m->caseTables().module == name)
            return m;
    }
    return nullptr;
}

// A stored time as the list shows it: to the second.
std::string shown(const std::string &stamp)
{
    // Keeps at most the first 19 characters; a shorter or empty stamp is shown whole.
    return stamp.substr(0, 19);
}

// A declaration's department step (STEP CCMID [ARG], or list [USERID]) on the stored cases.
int runDeclarationStep(fireserver::declarations::Declarations &declarations, const std::vector<std::string> &args)
{
    // args[0] is the module name and args[1] the step; parseOptions guarantees both exist.
    const std::string &step = args[1];
    fireserver::declarations::Department &department = declarations.department();
    if (step == "list") {
        std::cout << "CCMID\t狀態\t場所名稱\t申請人\t申報日期\t受理日期\n";
        // Without a USERID, an empty string is passed to list.
        for (const auto &c : department.list(args.size() > 2 ? args[2] : std::string()))
            std::cout << c.ccmid << "\t" << c.status << "\t" << c.premises << "\t" << c.owner << "\t" << shown(c.filed)
                      << "\t" << shown(c.accepted) << "\n";
        std::cout << std::flush;
        return 0;
    }
    if (args.size() < 3)
        usageError("department " + args[0] + " " + step + " wants a CCMID");
    const std::string &ccmid = args[2];
    // A missing ARG and an empty one are treated the same: accept then uses its one-argument form,
    // and return gets an empty reason.
    const std::string arg = args.size() > 3 ? args[3] : std::string();
    try {
        if (step == "receive")
            department.receive(ccmid);
        else if (step == "accept")
            arg.empty() ? department.accept(ccmid) : department.accept(ccmid, arg);
        else if (step == "return")
            department.returnCase(ccmid, arg);
        else if (step == "archive")
            department.archive(ccmid);
        else
            usageError("unknown step " + step);
    } catch (const fireserver::declarations::DepartmentError &e) {
        std::cerr << "fire-server: " << e.what() << "\n";
        return 1;
    }
    // The status is read back after the step, so it shows the stored result.
    std::cout << args[0] << " " << ccmid << ": " << department.status(ccmid) << std::endl;
    return 0;
}

// The department's step named by `args` (MODULE STEP CASEID [ARG], or MODULE list [USERID]) on
// the stored cases.
int runDepartmentStep(const Modules &modules, fireserver::declarations::Declarations &declarations,
                      const std::vector<std::string> &args)
{
    // The declarations module is checked by name before the filing modules.
    if (args[0] == declarations.ccm().name())
        return runDeclarationStep(declarations, args);
    fireserver::filings::FilingModule *module = moduleNamed(modules, args[0]);
    if (!module)
        usageError("unknown module " + args[0]);
    const std::string &step = args[1];
    fireserver::filings::Department &department = module->department();
    if (step == "list") {
        const auto &t = module->caseTables();
        std::cout << t.key << "\t狀態\t名稱\t申請人\t申請日期\t收件日期\n";
        for (const auto &c : department.list(args.size() > 2 ? args[2] : std::string()))
            std::cout << c.key << "\t" << c.status << "\t" << c.name << "\t" << c.owner << "\t" << shown(c.applied)
                      << "\t" << shown(c.received) << "\n";
        std::cout << std::flush;
        return 0;
    }
    if (args.size() < 3)
        usageError("department " + args[0] + " " + step + " wants a CASEID");
    const std::string &caseId = args[2];
    const std::string arg = args.size() > 3 ? args[3] : std::string();
    try {
        if (step == "receive") {
            fireserver::filings::Department::Receipt receipt;
            // An empty ARG leaves the squad empty; any default squad is chosen inside receive.
            receipt.squad = arg;
            department.receive(caseId, receipt);
        } else if (step == "accept") {
            department.accept(caseId);
        } else if (step == "return") {
            department.returnCase(caseId, arg);
        } else if (step == "archive") {
            department.archive(caseId);
        } else if (step == "read") {
            // read prints the stored case and returns without the status line.
            std::cout << department.describe(department.read(caseId)) << std::flush;
            return 0;
        } else {
            // usageError exits with 2, so the catch below never sees an unknown step.
            usageError("unknown step " + step);
        }
    } catch (const fireserver::filings::DepartmentRefusal &e) {
        std::cerr << "fire-server: " << e.what() << "\n";
        return 1;
    }
    std::cout << args[0] << " " << caseId << ": " << department.status(caseId) << std::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Options are parsed before anything is built, so a usage error exits before any database is
    // opened.
    const ProgramOptions options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::cout << kUsage << fireserver::filings::describe(programModules(), "  ");
        return 0;
    }
    try {
        fireserver::Server server(options.server);
        // served owns the modules. The raw pointers in modules stay valid only while served lives,
        // which is this try block.
        const auto served = fireserver::filings::serve(server, programModules());
        Modules modules;
        for (const auto &m : served)
            modules.push_back(m.get());
        fireserver::declarations::Declarations declarations(server);
        // Demo data is seeded before the department step, so a step run with --demo sees the demo
        // cases.
        if (options.demo) {
            for (fireserver::filings::FilingModule *m : modules)
                m->seedDemo();
            declarations.seedDemo();
        }
        // A department step returns before files, test controls and start, so the server never
        // listens.
        if (!options.departmentStep.empty())
            return runDepartmentStep(modules, declarations, options.departmentStep);
        for (const std::string &spec : options.files) {
            // Splits at the first two colons, so the path may contain colons: "a:1:/x:y" gives
            // name "a", version "1", path "/x:y". Without any colon, the second search starts at
            // npos and also gives npos.
            const auto first = spec.find(':');
            const auto second = spec.find(':', first == std::string::npos ? first : first + 1);
            if (second == std::string::npos)
                usageError("--put-file wants NAME:VERSION:PATH");
            // The whole file is read in binary mode, so its bytes reach putFile unchanged.
            std::ifstream in(spec.substr(second + 1), std::ios::binary);
            if (!in)
                usageError("cannot read " + spec.substr(second + 1));
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            server.putFile(spec.substr(0, first), spec.substr(first + 1, second - first - 1), content);
        }
        for (const std::string &id : options.refusedLogins)
            server.controls().refuseLogin(id);
        for (const std::string &spec : options.refusedChanges) {
            // Splits at the first dot: "ICCMRM.pCCMFiles" gives module "ICCMRM" and provider
            // "pCCMFiles". Without a dot the module name is empty.
            const auto dot = spec.find('.');
            const std::string module = dot == std::string::npos ? std::string() : spec.substr(0, dot);
            fireserver::filings::FilingModule *filing = moduleNamed(modules, module);
            // A filing module of that name is tried first, then the declarations' own data module.
            fireserver::providers::DataModule *data = filing ? &filing->data()
                : module == declarations.ccm().name()        ? &declarations.ccm()
                                                             : nullptr;
            if (!data)
                usageError("--refuse-next-change wants MODULE.PROVIDER of a known module");
            try {
                // An unknown provider name throws ServiceFault, which becomes a usage error with
                // status 2.
                data->refuseNextChange(spec.substr(dot + 1));
            } catch (const fireserver::ServiceFault &) {
                usageError("--refuse-next-change: no provider " + spec);
            }
        }
        if (options.emptyNextPrint)
            declarations.department().failNextPrint();
        // Called even without the option, passing false.
        server.controls().setExtraEmptyChunk(options.extraEmptyChunk);

        // The serving threads inherit the blocked signals, so only sigwait below sees them
        // and the server is stopped outside any signal handler.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        // This must come before server.start() so the serving threads are created with these
        // signals blocked.
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        // Every kept-alive client connection is an open file: allow as many as the system
        // lets this user have.
        rlimit files{};
        // Only the soft limit is raised, up to the hard limit; a failure is ignored and the server
        // runs with the old limit.
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
            files.rlim_cur = files.rlim_max;
            setrlimit(RLIMIT_NOFILE, &files);
        }
        server.start();
        // The line is printed after start() returns and flushed by endl, so a process reading
        // stdout sees it only once the server is started.
        std::cout << "listening on " << server.baseUrl() << std::endl;
        int sig = 0;
        // Blocks until SIGINT or SIGTERM arrives. The server is then stopped and destroyed as the
        // try block ends, and main returns 0.
        sigwait(&set, &sig);
        server.stop();
    } catch (const std::exception &e) {
        // Exceptions from building, seeding, starting or stopping the server all end with status
        // 1.
        std::cerr << "fire-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
