/*
 * Runs a real pcscd with the vsmartcard virtual reader driver for the card tests. PcscdRig::start
 * checks the prerequisites and takes the machine-wide lock. It then either reuses a pcscd that
 * already lists both virtual readers, or writes its own reader.conf.d and launches a foreground
 * pcscd, polling until both readers appear. ChildProcess spawns a program with its output going to
 * a log file, and stops it with SIGTERM, then SIGKILL, when destroyed. EmulatedCard runs the
 * Python card emulator against a reader's TCP port, and waitForReader confirms insertion and
 * removal by polling pcscd's status changes.
 */
#include "pcscd_rig.h"

#include <PCSC/winscard.h>
#include <PCSC/wintypes.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>

// Passed to posix_spawn so that children inherit the test process's environment.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
// Covers daemon start-up and the wait for both virtual readers.
constexpr auto kStartTimeout = std::chrono::seconds(20);
// Covers each wait for a card to appear in a reader or leave it.
constexpr auto kCardTimeout = std::chrono::seconds(15);

// Two consecutive free TCP ports for the virtual readers.
int freePortPair()
{
    // Binding to port 0 lets the kernel choose a port p, and p + 1 is then probed while p is still
    // bound; for example, 40000 is kept only if 40001 also binds. Up to 50 tries are made, and 0
    // means no pair was found.
    for (int attempt = 0; attempt < 50; ++attempt) {
        int first = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (bind(first, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || getsockname(first, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
            close(first);
            continue;
        }
        const int port = ntohs(address.sin_port);
        int second = socket(AF_INET, SOCK_STREAM, 0);
        address.sin_port = htons(uint16_t(port + 1));
        // The check against 65535 stops p + 1 from wrapping to port 0 in the uint16_t.
        const bool free = port < 65535 && bind(second, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        close(second);
        close(first);
        if (free)
            return port;
    }
    return 0;
}

// Returns -1 when no context can be had, otherwise the number of readers whose names start with
// "Virtual PCD"; start() wants exactly 2.
int virtualReaderCount()
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return -1;
    DWORD size = 0;
    int count = 0;
    // Uses the usual two-call pattern: the first call only reports the buffer size, and the second
    // fills the buffer.
    if (SCardListReaders(context, nullptr, nullptr, &size) == SCARD_S_SUCCESS) {
        std::vector<char> names(size);
        if (SCardListReaders(context, nullptr, names.data(), &size) == SCARD_S_SUCCESS) {
            // The list holds NUL-terminated names and ends with an empty name, so the loop steps
            // past each terminator and stops at that empty one.
            for (const char *name = names.data(); *name; name += std::strlen(name) + 1)
                count += std::strncmp(name, "Virtual PCD", 11) == 0;
        }
    }
    SCardReleaseContext(context);
    return count;
}

// The port of the virtual reader in the driver's installed configuration, 0 if none.
int installedVirtualReaderPort()
{
    QFile conf(QStringLiteral("/etc/reader.conf.d/vpcd"));
    if (!conf.open(QIODevice::ReadOnly))
        return 0;
    // Only the first DEVICENAME line counts. Its value is whatever follows the last colon, read as
    // hex after "0x" and as decimal otherwise, so ":0x10" gives 16, and an unparsable value gives
    // 0.
    for (const QByteArray &line : conf.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.startsWith("DEVICENAME"))
            continue;
        const QByteArray value = trimmed.mid(trimmed.lastIndexOf(':') + 1);
        bool ok = false;
        const int port = value.startsWith("0x") ? value.mid(2).toInt(&ok, 16) : value.toInt(&ok);
        return ok ? port : 0;
    }
    return 0;
}

} // namespace

// The first call uses SCARD_STATE_UNAWARE so that it returns the current state at once. Each later
// call passes back the last event state without the CHANGED bit, so it waits up to 250 ms for a
// change. The function returns false on any error other than a timeout, or when kCardTimeout runs
// out.
bool waitForReader(const std::string &reader, bool present)
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return false;
    SCARD_READERSTATE state{};
    state.szReader = reader.c_str();
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    const auto deadline = Clock::now() + kCardTimeout;
    bool reached = false;
    while (!reached && Clock::now() < deadline) {
        const LONG rv = SCardGetStatusChange(context, 250, &state, 1);
        if (rv != SCARD_S_SUCCESS && rv != SCARD_E_TIMEOUT)
            break;
        // A card counts once it has answered with its ATR (not mute).
        const bool seen = (state.dwEventState & SCARD_STATE_PRESENT) && !(state.dwEventState & SCARD_STATE_MUTE);
        reached = seen == present;
        state.dwCurrentState = state.dwEventState & ~SCARD_STATE_CHANGED;
    }
    SCardReleaseContext(context);
    return reached;
}

ChildProcess::ChildProcess(const std::string &program, const std::vector<std::string> &arguments,
                           const std::string &logFile)
{
    // The argv pointers borrow the callers' strings, which only need to live until posix_spawn
    // returns.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdin is /dev/null, stdout is appended to the log, and stderr is a copy of stdout, so both
    // output streams land in the same file.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // If the spawn fails, pid_ becomes -1; running() then reports false and the destructor does
    // nothing.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

bool ChildProcess::running()
{
    // reaped_ makes sure an exited child is collected only once and that its pid is never polled
    // again.
    if (pid_ <= 0 || reaped_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        reaped_ = true;
    return !reaped_;
}

// Sends SIGTERM, polls every 20 ms for up to 10 seconds, then sends SIGKILL and blocks in waitpid
// so that no zombie is left behind.
ChildProcess::~ChildProcess()
{
    if (!running())
        return;
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (running() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool pcscdAnswers()
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return false;
    SCardReleaseContext(context);
    return true;
}

// The checks run from cheapest to costliest, and each one fills whyNot before returning null.
std::unique_ptr<PcscdRig> PcscdRig::start(std::string &whyNot)
{
    const std::string daemon = "/usr/sbin/pcscd";
    if (access(daemon.c_str(), X_OK) != 0) {
        whyNot = "pcscd is not installed (scripts/setup installs it)";
        return nullptr;
    }
    if (!QFile::exists(QStringLiteral(FIRE_VPCD_DRIVER))) {
        whyNot = "the virtual reader driver is not installed (vsmartcard-vpcd)";
        return nullptr;
    }
    if (geteuid() != 0) {
        whyNot = "pcscd has to be started as root";
        return nullptr;
    }
    // Taken before looking at the socket: another run's daemon is gone once we hold it.
    std::unique_ptr<PcscdRig> rig(new PcscdRig);
    // The reused daemon is never stopped by the rig: daemon_ stays empty, and only the lock is
    // held.
    if (pcscdAnswers()) {
        // The machine's own pcscd (started by its init system when the package was
        // installed) is not ours to stop; it serves the same virtual reader from the
        // driver's installed configuration, so the tests can use it as it is.
        const int port = installedVirtualReaderPort();
        // A reused daemon is accepted only if the port can be read from the installed
        // configuration and both readers are listed.
        if (port > 0 && virtualReaderCount() == 2) {
            rig->port_ = port;
            return rig;
        }
        whyNot = "another pcscd already serves this machine's socket, without the virtual reader";
        return nullptr;
    }

    rig->port_ = freePortPair();
    const QDir folder(rig->folder_.path());
    if (!rig->folder_.isValid() || rig->port_ == 0 || !folder.mkpath(QStringLiteral("reader.conf.d"))) {
        whyNot = "no folder or ports for the virtual reader";
        return nullptr;
    }
    QFile conf(folder.filePath(QStringLiteral("reader.conf.d/vpcd")));
    conf.open(QIODevice::WriteOnly);
    // CHANNELID carries the first port; per the class comment, the driver serves its two readers
    // on that port and the next one.
    conf.write(QStringLiteral("FRIENDLYNAME \"Virtual PCD\"\nDEVICENAME /dev/null:%1\nLIBPATH %2\nCHANNELID %1\n")
                   .arg(rig->port_)
                   .arg(QStringLiteral(FIRE_VPCD_DRIVER))
                   .toUtf8());
    conf.close();

    // --foreground keeps pcscd from detaching, so the spawned pid stays the daemon that
    // ChildProcess watches and stops.
    rig->daemon_ = std::make_unique<ChildProcess>(
        daemon, std::vector<std::string>{"--foreground", "--config", folder.filePath("reader.conf.d").toStdString()},
        folder.filePath(QStringLiteral("pcscd.log")).toStdString());
    const auto deadline = Clock::now() + kStartTimeout;
    while (Clock::now() < deadline) {
        if (!rig->daemon_->running()) {
            // A daemon that exits during start-up is reported together with its log.
            whyNot = "pcscd stopped at start:\n" + rig->log();
            return nullptr;
        }
        if (virtualReaderCount() == 2)
            return rig;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    whyNot = "pcscd did not list the virtual readers in time:\n" + rig->log();
    return nullptr;
}

// Members are destroyed in reverse order of declaration: the daemon stops first, then the
// temporary folder goes, and the lock is released last, so the next run never meets a live daemon.
PcscdRig::~PcscdRig() = default;

// O_CLOEXEC keeps the spawned pcscd from inheriting the descriptor, which would otherwise keep the
// flock held for as long as the daemon lives. flock blocks until any other holder lets go and is
// retried when interrupted by a signal. If open fails, the lock is simply not taken.
PcscdMachineLock::PcscdMachineLock()
    : fd_(open("/tmp/fire-client-pcscd-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666))
{
    if (fd_ >= 0)
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

PcscdMachineLock::~PcscdMachineLock()
{
    // Closing the descriptor releases the flock.
    if (fd_ >= 0)
        close(fd_);
}

std::string PcscdRig::log() const
{
    // Returns the whole log, or an empty string when the file cannot be opened.
    QFile file(QDir(folder_.path()).filePath(QStringLiteral("pcscd.log")));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// The card data is passed to the emulator on the command line as hex.
EmulatedCard::EmulatedCard(int port, const QByteArray &data, const std::string &logFile)
    : process_(
        std::make_unique<ChildProcess>("/usr/bin/python3",
                                       std::vector<std::string>{FIRE_CARD_EMULATOR, "--port", std::to_string(port),
                                                                "--data", data.toHex().toStdString()},
                                       logFile))
{}

bool EmulatedCard::inserted(const std::string &reader)
{
    // Returns false at once, without waiting, if the emulator has already exited.
    return process_->running() && waitForReader(reader, true);
}

bool EmulatedCard::removed(const std::string &reader)
{
    // Destroying the emulator process takes the card out before the wait for an empty reader
    // begins.
    process_.reset();
    return waitForReader(reader, false);
}
