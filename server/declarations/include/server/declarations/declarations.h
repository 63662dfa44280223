#pragma once

#include <memory>
#include <string>

namespace fireserver {
class Server;
namespace providers {
class DataModule;
}
} // namespace fireserver

// The inspection and maintenance declarations on the reference server: the remote data
// modules "ICCMRM" (cases with their pages, attachments and files, the return history,
// notices and lookups) and "IPostRM" (postal data), the declaration documents of the
// business service (PrintCCM, PreViewCCM, PrintAcceptCCM), and the department's side as a
// test fixture.
namespace fireserver::declarations {

class Department;

class Declarations
{
public:
    // Creates the tables when missing, seeds the lookups and the postal data, declares the
    // providers and registers the documents. Do this before the server starts.
    explicit Declarations(Server &server);
    ~Declarations();
    Declarations(const Declarations &) = delete;
    Declarations &operator=(const Declarations &) = delete;

    providers::DataModule &ccm();
    providers::DataModule &post();
    // The department's steps and fault switches, for tests.
    Department &department();

    // The demo cases of "1234王小明"; idempotent.
    void seedDemo();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace fireserver::declarations
