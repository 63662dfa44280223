#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "fireserver/declarations/declarations.h"
#include "fireserver/declarations/department.h"
#include "fireserver/filings/cgm.h"
#include "fireserver/filings/chm.h"
#include "fireserver/filings/cim.h"
#include "fireserver/filings/cjm.h"
#include "fireserver/providers/module.h"
#include "fireserver/server.h"

namespace {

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

  fire-server --db FILE [--demo] --test-controls department MODULE STEP CASEID [ARG]
                       act as the department on a case of the database FILE (a running
                       server on the same file sees the change), print the case's new
                       status and end. MODULE is a filing module (ICGMRM, ICHMRM, ICIMRM,
                       ICJMRM), STEP one of
                         receive CASEID [SQUAD]   "申請中" -> "已收件" (squad default: the
                                                  case's, else 101)
                         accept CASEID            "已收件" -> "已受理"
                         return CASEID REASON     "申請中" or "已收件" -> "已退件"
                         archive CASEID           the case and its attachments archived
                         read CASEID              print everything stored of the case
                       or ICCMRM (declarations), STEP one of
                         receive CCMID            "申報中" -> "待簽章"
                         accept CCMID [RESULT]    "申報中" or "待簽章" -> "已受理"
                         return CCMID REASON      "申報中" or "待簽章" -> "已退件", with history
                         archive CCMID            an accepted case's files archived
                       each leaving a notice for the case's owner.
                       A step the case's status does not allow says why and ends with 1.
)";

[[noreturn]] void usageError(const std::string &message)
{
    std::cerr << "fire-server: " << message << "\n(see --help)\n";
    std::exit(2);
}

using Modules = std::vector<fireserver::filings::FilingModule *>;

fireserver::filings::FilingModule *moduleNamed(const Modules &modules, const std::string &name)
{
    for (fireserver::filings::FilingModule *m : modules) {
        if (m->caseTables().module == name)
            return m;
    }
    return nullptr;
}

// A declaration's department step (STEP CCMID [ARG]) on the stored cases.
int runDeclarationStep(fireserver::declarations::Declarations &declarations, const std::vector<std::string> &args)
{
    const std::string &step = args[1], &ccmid = args[2];
    const std::string arg = args.size() > 3 ? args[3] : std::string();
    fireserver::declarations::Department &department = declarations.department();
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
    std::cout << args[0] << " " << ccmid << ": " << department.status(ccmid) << std::endl;
    return 0;
}

// The department's step named by `args` (MODULE STEP CASEID [ARG]) on the stored cases.
int runDepartmentStep(const Modules &modules, fireserver::declarations::Declarations &declarations,
                      const std::vector<std::string> &args)
{
    if (args.size() < 3)
        usageError("department wants MODULE STEP CASEID [ARG]");
    if (args[0] == declarations.ccm().name())
        return runDeclarationStep(declarations, args);
    fireserver::filings::FilingModule *module = moduleNamed(modules, args[0]);
    if (!module)
        usageError("unknown module " + args[0]);
    const std::string &step = args[1], &caseId = args[2];
    const std::string arg = args.size() > 3 ? args[3] : std::string();
    fireserver::filings::Department &department = module->department();
    try {
        if (step == "receive") {
            fireserver::filings::Department::Receipt receipt;
            receipt.squad = arg;
            department.receive(caseId, receipt);
        } else if (step == "accept") {
            department.accept(caseId);
        } else if (step == "return") {
            department.returnCase(caseId, arg);
        } else if (step == "archive") {
            department.archive(caseId);
        } else if (step == "read") {
            std::cout << department.describe(department.read(caseId)) << std::flush;
            return 0;
        } else {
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
    fireserver::Options options;
    options.port = 8080;
    bool demo = false;
    bool testControls = false;
    bool extraEmptyChunk = false;
    bool emptyNextPrint = false;
    std::vector<std::string> refused;
    std::vector<std::string> refusedChanges;
    std::vector<std::string> files;
    std::vector<std::string> departmentStep;

    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const auto value = [&]() -> const std::string & {
            if (i + 1 >= args.size())
                usageError(a + " needs a value");
            return args[++i];
        };
        try {
            if (a == "--help" || a == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (a == "--port") {
                const int port = std::stoi(value());
                if (port < 0 || port > 65535)
                    usageError("port out of range");
                options.port = port;
            } else if (a == "--bind") {
                options.bind = value();
            } else if (a == "--db") {
                options.database = value();
            } else if (a == "--max-body") {
                options.maxBodyBytes = std::stoul(value());
            } else if (a == "--demo") {
                demo = true;
            } else if (a == "--put-file") {
                files.push_back(value());
            } else if (a == "--test-controls") {
                testControls = true;
            } else if (a == "--refuse-login") {
                refused.push_back(value());
            } else if (a == "--extra-empty-chunk") {
                extraEmptyChunk = true;
            } else if (a == "--refuse-next-change") {
                refusedChanges.push_back(value());
            } else if (a == "--empty-next-print") {
                emptyNextPrint = true;
            } else if (a == "department") {
                departmentStep.assign(args.begin() + std::ptrdiff_t(i) + 1, args.end());
                if (departmentStep.empty())
                    usageError("department wants MODULE STEP CASEID [ARG]");
                break;
            } else {
                usageError("unknown option " + a);
            }
        } catch (const std::logic_error &) {
            usageError("bad value for " + a);
        }
    }
    if (!testControls && (extraEmptyChunk || emptyNextPrint || !refused.empty() || !refusedChanges.empty()))
        usageError("--refuse-login, --extra-empty-chunk, --refuse-next-change and --empty-next-print need "
                   "--test-controls");
    if (!departmentStep.empty() && !testControls)
        usageError("department needs --test-controls");

    try {
        fireserver::Server server(options);
        fireserver::filings::CgmModule cgm(server);
        fireserver::filings::ChmModule chm(server);
        fireserver::filings::CimModule cim(server);
        fireserver::filings::CjmModule cjm(server);
        const Modules modules{&cgm, &chm, &cim, &cjm};
        fireserver::declarations::Declarations declarations(server);
        if (demo) {
            for (fireserver::filings::FilingModule *m : modules)
                m->seedDemo();
            declarations.seedDemo();
        }
        if (!departmentStep.empty())
            return runDepartmentStep(modules, declarations, departmentStep);
        for (const std::string &spec : files) {
            const auto first = spec.find(':');
            const auto second = spec.find(':', first == std::string::npos ? first : first + 1);
            if (second == std::string::npos)
                usageError("--put-file wants NAME:VERSION:PATH");
            std::ifstream in(spec.substr(second + 1), std::ios::binary);
            if (!in)
                usageError("cannot read " + spec.substr(second + 1));
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            server.putFile(spec.substr(0, first), spec.substr(first + 1, second - first - 1), content);
        }
        for (const std::string &id : refused)
            server.controls().refuseLogin(id);
        for (const std::string &spec : refusedChanges) {
            const auto dot = spec.find('.');
            const std::string module = dot == std::string::npos ? std::string() : spec.substr(0, dot);
            fireserver::filings::FilingModule *filing = moduleNamed(modules, module);
            fireserver::providers::DataModule *data = filing ? &filing->data()
                : module == declarations.ccm().name()        ? &declarations.ccm()
                                                             : nullptr;
            if (!data)
                usageError("--refuse-next-change wants MODULE.PROVIDER of a known module");
            try {
                data->refuseNextChange(spec.substr(dot + 1));
            } catch (const fireserver::ServiceFault &) {
                usageError("--refuse-next-change: no provider " + spec);
            }
        }
        if (emptyNextPrint)
            declarations.department().failNextPrint();
        server.controls().setExtraEmptyChunk(extraEmptyChunk);

        // The serving threads inherit the blocked signals, so only sigwait below sees them
        // and the server is stopped outside any signal handler.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        // Every kept-alive client connection is an open file: allow as many as the system
        // lets this user have.
        rlimit files{};
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
            files.rlim_cur = files.rlim_max;
            setrlimit(RLIMIT_NOFILE, &files);
        }
        server.start();
        std::cout << "listening on " << server.baseUrl() << std::endl;
        int sig = 0;
        sigwait(&set, &sig);
        server.stop();
    } catch (const std::exception &e) {
        std::cerr << "fire-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
