#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include <QByteArray>
#include <QTemporaryDir>

// A child process started for a test and stopped by its pid when the owner goes.
class ChildProcess
{
public:
    ChildProcess(const std::string &program, const std::vector<std::string> &arguments, const std::string &logFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }
    bool running();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// pcscd listens on the machine's one socket, so test runs of several checkouts on one machine
// take turns: this lock is held, machine-wide, for as long as it lives.
class PcscdMachineLock
{
public:
    PcscdMachineLock();
    ~PcscdMachineLock();
    PcscdMachineLock(const PcscdMachineLock &) = delete;
    PcscdMachineLock &operator=(const PcscdMachineLock &) = delete;

private:
    int fd_ = -1;
};

// pcscd with the virtual reader of vsmartcard, started as root for the tests that need it.
// It listens on the machine's one pcscd socket, so those tests run one at a time. The
// reader driver offers two readers, "Virtual PCD 00 00" and "Virtual PCD 00 01", whose
// cards connect to TCP ports firstPort() and firstPort() + 1.
class PcscdRig
{
public:
    // The daemon, up and listing both readers; nothing and the reason when it cannot be had.
    static std::unique_ptr<PcscdRig> start(std::string &whyNot);
    ~PcscdRig();

    int firstPort() const { return port_; }
    std::string log() const;

private:
    PcscdRig() = default;

    PcscdMachineLock lock_;
    QTemporaryDir folder_;
    std::unique_ptr<ChildProcess> daemon_;
    int port_ = 0;
};

// Our health-insurance card emulator, inserted into the virtual reader at `port` for as
// long as it lives. `data` is the basic data the card answers with (status word added).
class EmulatedCard
{
public:
    EmulatedCard(int port, const QByteArray &data, const std::string &logFile);
    // Waits until pcscd sees the card in the reader.
    bool inserted(const std::string &reader);
    // Takes the card out and waits until pcscd sees the reader empty.
    bool removed(const std::string &reader);

private:
    std::unique_ptr<ChildProcess> process_;
};

// Waits until pcscd sees a card (one that answered with its ATR) in the reader, or none.
bool waitForReader(const std::string &reader, bool cardPresent);

// Whether pcscd answers on its socket at all.
bool pcscdAnswers();
