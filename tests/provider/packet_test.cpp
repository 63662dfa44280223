// Malformed packets on either side: every cut of a good packet, and packets of the wrong
// shape, give a clear error and change nothing.
#include "fixture.h"
#include "platform/remote/providerclient.h"

using namespace platform::data;

TEST_F(ProviderTest, EveryCutOfAnAnswerIsADecodeErrorNeverACrash)
{
    auto a = login("A1");
    platform::remote::ProviderClient client(a->message, a->channel, QStringLiteral("ITestRM"));
    const auto rows = module.open("A1", "pCase",
                                  platform::remote::encodeOpenParams({{QStringLiteral("CASEID"), ParamType::String,
                                                                       QStringLiteral("C1")}}));
    ASSERT_EQ(platform::remote::decodeOpenResult(rows).rows.size(), 1u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(platform::remote::decodeOpenResult(std::span(rows.data(), n)), platform::wire::DecodeError);
    }

    // A refused update answers with the row's current values: cut that too.
    DeltaRow d{1, DeltaOp::Update, QByteArray("1"), {{QStringLiteral("CASEID"), QStringLiteral("C1")}},
               {{QStringLiteral("FLOORS"), qint64(42)}}, {{QStringLiteral("FLOORS"), qint64(5)}}, {}};
    const auto answer = module.apply("A1", "pCaseList", 0, platform::remote::encodeDelta({d}));
    const ApplyResult decoded = platform::remote::decodeApplyResult(answer);
    ASSERT_EQ(decoded.errors.size(), 1u);
    EXPECT_TRUE(decoded.errors[0].hasCurrent);
    for (std::size_t n = 0; n < answer.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(platform::remote::decodeApplyResult(std::span(answer.data(), n)), platform::wire::DecodeError);
    }
}

TEST_F(ProviderTest, MalformedChangeLogsAreRefusedAndWriteNothing)
{
    DeltaRow insert{1, DeltaOp::Insert, {}, {}, {},
                    {{QStringLiteral("CASEID"), QStringLiteral("N1")}, {QStringLiteral("STATUS"), QStringLiteral("編輯中")}},
                    {}};
    const auto good = platform::remote::encodeDelta({insert});
    const std::string before = dumpAll();
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(module.apply("A1", "pCaseList", 0, std::span(good.data(), n)), fireserver::ServiceFault);
    }
    const std::vector<std::vector<std::uint8_t>> shapes = {
        {0xa0},                   // a map, not an array
        {0x81, 0x01},             // a row that is not a map
        {0x81, 0xa1, 0x62, 'o', 'p', 0x63, 'z', 'a', 'p'}, // an unknown change
        {0x9b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, // a count past the end
        {0x81, 0xa1, 0x66, 'n', 'e', 's', 't', 'e', 'd', 0x81, 0x82, 0x61, 'q', 0x81, 0xa0, 0x00}, // trailing
    };
    for (const auto &bytes : shapes)
        EXPECT_THROW(module.apply("A1", "pCaseList", 0, bytes), fireserver::ServiceFault);
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(platform::remote::decodeApplyResult(module.apply("A1", "pCaseList", 0, good)).errorCount, 0);
}
