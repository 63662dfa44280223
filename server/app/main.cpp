#include <csignal>
#include <pthread.h>
#include <sys/resource.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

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
  --test-controls      allow the options below, which make the server misbehave on purpose
  --refuse-login ID    refuse the login of this user ID
  --extra-empty-chunk  answer an exactly fitting last piece with one more empty piece
  --help               show this text

On start it prints "listening on http://ADDRESS:PORT".
)";

[[noreturn]] void usageError(const std::string &message)
{
    std::cerr << "fire-server: " << message << "\n(see --help)\n";
    std::exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    fireserver::Options options;
    options.port = 8080;
    bool demo = false;
    bool testControls = false;
    bool extraEmptyChunk = false;
    std::vector<std::string> refused;
    std::vector<std::string> files;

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
            } else {
                usageError("unknown option " + a);
            }
        } catch (const std::logic_error &) {
            usageError("bad value for " + a);
        }
    }
    if (!testControls && (extraEmptyChunk || !refused.empty()))
        usageError("--refuse-login and --extra-empty-chunk need --test-controls");

    try {
        fireserver::Server server(options);
        if (demo)
            fireserver::seedDemoData(server);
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
