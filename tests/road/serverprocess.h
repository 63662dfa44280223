#pragma once

// The program fire-server in a process of its own, on a database file in a temporary folder,
// so that a test or benchmark counts the server's memory alone; stopped by its pid. The target
// that includes this defines FIRE_SERVER, the program's path; FIRE_SERVER_PROGRAM=path runs
// another build of it the same way (the one before a change, to compare).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wiretest {

class ServerProcess
{
public:
    // `options` follow "--port 0 --db FILE"; `prepare` may store what the server starts with in
    // the database file (its path) before it starts.
    explicit ServerProcess(const std::vector<std::string> &options = {},
                           const std::function<void(const std::string &database)> &prepare = {})
    {
        char dir[] = "/tmp/fire-server-XXXXXX";
        if (!::mkdtemp(dir))
            throw std::runtime_error("no temporary folder");
        dir_ = dir;
        try {
            start(options, prepare);
        } catch (...) {
            stop();
            throw;
        }
    }
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    int port() const { return port_; }

    // A line of /proc/<pid>/status in bytes ("VmRSS", "VmHWM").
    std::size_t memory(const char *field) const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        const std::string prefix = std::string(field) + ":";
        while (std::getline(status, line)) {
            if (line.rfind(prefix, 0) == 0)
                return std::stoul(line.substr(prefix.size())) * 1024;
        }
        return 0;
    }
    // Starts counting the peak afresh.
    void resetPeak() const { std::ofstream("/proc/" + std::to_string(pid_) + "/clear_refs") << "5"; }

private:
    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        std::filesystem::remove_all(dir_);
    }

    void start(const std::vector<std::string> &options, const std::function<void(const std::string &)> &prepare)
    {
        const std::string db = dir_ + "/server.db";
        if (prepare)
            prepare(db);
        std::vector<std::string> args = {std::getenv("FIRE_SERVER_PROGRAM") ? std::getenv("FIRE_SERVER_PROGRAM")
                                                                            : FIRE_SERVER,
                                         "--port", "0", "--db", db};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        const auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("fire-server did not start: " + line);
        port_ = std::stoi(line.substr(colon + 1));
    }

    std::string dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace wiretest
