#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>

#include "frame/services/QorLibrary_Intf.h"
#include "frame/services/UpdateLibrary_Intf.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "platform/wire/errors.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "tests/support/serverfixture.h"

// One client session as the main window holds it: a message, a channel to the business
// endpoint and the business proxy on them, plus an update proxy on a channel of its own.
struct TestClient {
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::shared_ptr<IQorService> qor;
    platform::BinMessage updateMessage;
    platform::HttpChannel updateChannel;
    std::shared_ptr<IUpdateService> update;

    explicit TestClient(const std::string &baseUrl)
        : channel(QString::fromStdString(baseUrl + std::string(fireserver::kBusinessPath))),
          qor(CoQorService::Create(message, channel)),
          updateChannel(QString::fromStdString(baseUrl + std::string(fireserver::kUpdatePath))),
          update(CoUpdateService::Create(updateMessage, updateChannel))
    {}
};

// The reference server, in process on a free loopback port, with an in-memory store and the
// declarations, whose demo cases belong to "1234王小明".
class RoadTest : public servertest::ServerTest
{
protected:
    RoadTest() { server.start(); }

    std::string base() const { return server.baseUrl(); }
    std::unique_ptr<TestClient> client() { return std::make_unique<TestClient>(base()); }

    fireserver::declarations::Declarations declarations{server};
};

// A demo case of "1234王小明" that the department has accepted: every document exists for it.
inline const char *const kAcceptedDemoCase = "{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}";

// A transport failure as the user reads it: under its caption with the address, a detail in
// Chinese that holds `shown`, the English cause left to the log.
inline ::testing::AssertionResult shownInChinese(const platform::TransportError &e, const std::string &shown)
{
    const std::string what = e.what();
    const std::string caption = "伺服器通訊失敗 (" + e.url() + "): ";
    if (what.rfind(caption, 0) != 0)
        return ::testing::AssertionFailure() << "not under its caption: " << what;
    const std::string detail = what.substr(caption.size());
    if (detail.find(shown) == std::string::npos || detail.find(e.cause()) != std::string::npos)
        return ::testing::AssertionFailure() << "the user reads \"" << detail << "\", not \"" << shown << "\"";
    return ::testing::AssertionSuccess();
}

inline const char *const kNotLoginText = "An exception was raised on the server: 使用者未登入";
