// The health-insurance card over the in-memory smart-card service, and its reply layout.
#include <gtest/gtest.h>

#include "frame/cards/carderror.h"
#include "frame/cards/nhidata.h"
#include "frame/cards/tnhicard.h"
#include "nhi_test_data.h"

using platform::pcsc::Bytes;
using platform::pcsc::StubService;

namespace {

// Copies the raw bytes of a QByteArray into the byte vector type that the stub service compares
// and logs.
Bytes bytes(const QByteArray &data)
{
    return Bytes(data.begin(), data.end());
}

// The stub compares whole commands byte for byte, so any change in the length or content of what
// TNHIcard sends misses both of these.
const Bytes kSelect = bytes(QByteArray::fromHex("00A4040010D158000001000000000000000000110"
                                                "0"));
const Bytes kRead = bytes(QByteArray::fromHex("00CA1100020000"));

// A card answering as the health-insurance card does.
StubService::CardFunction card(const QByteArray &reply)
{
    // Answers kSelect with status 9000 and kRead with the given reply; every other command gets
    // 6D00. The stub keeps no state, so each command is judged on its own.
    return [reply](const Bytes &command) {
        if (command == kSelect)
            return bytes(QByteArray::fromHex("9000"));
        if (command == kRead)
            return bytes(reply);
        return bytes(QByteArray::fromHex("6D00"));
    };
}

// Lends a stub to a card object while the test keeps it, to look at it afterwards.
class Lent final : public platform::pcsc::Service
{
public:
    // Holds a reference, not ownership. TNHIcard takes a unique_ptr and deletes the Lent, while
    // the stub it forwards to stays with the test. The stub must outlive every forwarded call.
    explicit Lent(Service &service) : service_(service) {}
    using Result = platform::pcsc::Result;
    using Context = platform::pcsc::Context;
    using Card = platform::pcsc::Card;
    // Every override passes its arguments through unchanged, so the stub sees exactly what the
    // card object asked for.
    Result establishContext(Context &context) override { return service_.establishContext(context); }
    Result releaseContext(Context context) override { return service_.releaseContext(context); }
    Result listReaders(Context context, char *buffer, std::uint32_t &length) override
    {
        return service_.listReaders(context, buffer, length);
    }
    Result connect(Context context, const std::string &reader, Card &card, std::uint32_t &active) override
    {
        return service_.connect(context, reader, card, active);
    }
    Result transmit(Card card, std::uint32_t protocol, const std::uint8_t *command, std::size_t length,
                    std::uint8_t *reply, std::size_t &received) override
    {
        return service_.transmit(card, protocol, command, length, reply, received);
    }
    Result disconnect(Card card) override { return service_.disconnect(card); }

private:
    Service &service_;
};

// Returns the CardError message, or a sentinel text when nothing is thrown; exceptions of other
// types propagate.
QString raisedBy(const std::function<void()> &action)
{
    try {
        action();
    } catch (const CardError &e) {
        return e.message();
    }
    return QStringLiteral("(nothing raised)");
}

} // namespace

TEST(HealthCardData, ParsesTheReply)
{
    // Each case changes one field of the default NhiCardBytes. The card number, national ID and
    // sex must still parse to the same values in every case.
    struct Case {
        const char *what;
        NhiCardBytes card;
        QString name;
        QString birthday;
        QString issueDate;
    } cases[] = {
        {"name padded with NUL", {}, "王小明", "1986/03/09", "2010/01/15"},
        {"name padded with blanks",
         [] {
             NhiCardBytes c;
             // In cp950 each of these characters takes two bytes, so the name fills 6 bytes and 14
             // blanks pad it to 20.
             c.name = platform::cp950::encode("王小明").leftJustified(20, ' ');
             return c;
         }(),
         "王小明", "1986/03/09", "2010/01/15"},
        {"NUL inside and blanks around",
         [] {
             NhiCardBytes c;
             // The explicit length of 10 keeps the embedded NUL inside the array, where a plain
             // C-string constructor would stop at it; the result is then padded to 20 with NUL.
             c.name = QByteArray(" \xa4\xfd\0\xa4p\xa9\xfa  ", 10).leftJustified(20, '\0');
             return c;
         }(),
         "王小明", "1986/03/09", "2010/01/15"},
        {"a full 20-byte name",
         [] {
             NhiCardBytes c;
             // Ten two-byte characters fill the 20-byte field exactly, leaving no padding to
             // strip.
             c.name = platform::cp950::encode("一二三四五六七八九十");
             return c;
         }(),
         "一二三四五六七八九十", "1986/03/09", "2010/01/15"},
        {"a year past 100 of the ROC era",
         [] {
             NhiCardBytes c;
             // The year is three digits counted in the ROC era: 112 + 1911 = 2023. By the same
             // rule, the default 1986 is year 075.
             c.birth = "1120229";
             return c;
         }(),
         "王小明", "2023/02/29", "2010/01/15"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = parseNhiBasicData(c.card.reply());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->cardNumber, QStringLiteral("000012345678"));
        EXPECT_EQ(data->name, c.name);
        EXPECT_EQ(data->nationalId, QStringLiteral("A000001234"));
        EXPECT_EQ(data->birthday, c.birthday);
        EXPECT_EQ(data->sex, QStringLiteral("M"));
        EXPECT_EQ(data->issueDate, c.issueDate);
    }
}

TEST(HealthCardData, RefusesWhatIsNotBasicData)
{
    // reply() is the 57-byte data record followed by a two-byte status word. So left(56) plus a
    // status word is one data byte short, and left(57) is the record with no status word.
    const QByteArray good = NhiCardBytes().reply();
    struct Case {
        const char *what;
        QByteArray reply;
    } cases[] = {
        {"status word only", QByteArray::fromHex("6A82")},
        {"one data byte short", good.left(56) + QByteArray::fromHex("9000")},
        {"data without status word", good.left(57)},
        {"empty", QByteArray()},
        {"birth year not digits",
         [] {
             NhiCardBytes c;
             c.birth = "0A50309";
             return c.reply();
         }()},
        {"issue year blank",
         [] {
             NhiCardBytes c;
             c.issue = "   0115";
             return c.reply();
         }()},
    };
    // Each reply must be refused. A year that is not all digits, whether it holds letters or
    // blanks, counts as unreadable.
    for (const Case &c : cases)
        EXPECT_FALSE(parseNhiBasicData(c.reply)) << c.what;
}

TEST(HealthCard, ReadsTheCardInTheGivenReader)
{
    auto service = std::make_unique<StubService>();
    StubService &stub = *service;
    stub.addReader("Reader A");
    stub.addReader("讀卡機 B", card(NhiCardBytes().reply()));
    TNHIcard nhi(std::move(service));
    ASSERT_EQ(nhi.GetReaderList(), (QStringList{"Reader A", "讀卡機 B"}));

    // The login reads the first reader; the card is in the second.
    EXPECT_FALSE(nhi.ReadData(nhi.GetReaderList().first()));
    EXPECT_TRUE(nhi.sName.isEmpty());
    // The empty reader received no command at all, so the failed read stopped before transmitting.
    EXPECT_TRUE(stub.log().empty());

    ASSERT_TRUE(nhi.ReadData(nhi.GetReaderList().at(1)));
    EXPECT_EQ(nhi.sHID, QStringLiteral("000012345678"));
    EXPECT_EQ(nhi.sName, QStringLiteral("王小明"));
    EXPECT_EQ(nhi.sCID, QStringLiteral("A000001234"));
    EXPECT_EQ(nhi.sBirthday, QStringLiteral("1986/03/09"));
    EXPECT_EQ(nhi.sSex, QStringLiteral("M"));
    EXPECT_EQ(nhi.sCDate, QStringLiteral("2010/01/15"));
    // Exactly two commands were sent, select before read, and no connection was left open
    // afterwards.
    ASSERT_EQ(stub.log().size(), 2u);
    EXPECT_EQ(stub.log()[0].second, kSelect);
    EXPECT_EQ(stub.log()[1].second, kRead);
    EXPECT_EQ(stub.openConnections(), 0);
}

TEST(HealthCard, FailedReadsLeaveNoConnection)
{
    // Each case fails at a different point (short reply, error status, a reply two bytes longer
    // than a full one, a year that is not digits), and each must still disconnect.
    struct Case {
        const char *what;
        StubService::CardFunction card;
    } cases[] = {
        {"short reply", card(NhiCardBytes().reply().left(40))},
        {"another kind of card", [](const Bytes &) { return bytes(QByteArray::fromHex("6A82")); }},
        {"reply longer than the buffer", card(NhiCardBytes().reply() + "xx")},
        {"non-digit year", card([] {
             NhiCardBytes c;
             c.birth = "X750309";
             return c.reply();
         }())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto service = std::make_unique<StubService>();
        StubService &stub = *service;
        stub.addReader("Reader", c.card);
        TNHIcard nhi(std::move(service));
        EXPECT_FALSE(nhi.ReadData("Reader"));
        EXPECT_EQ(stub.openConnections(), 0);
    }
}

// Service failures come out of the constructor as a CardError, either when no context can be
// established or when a context exists but there is no reader to list.
TEST(HealthCard, ServiceFailuresRaise)
{
    struct Case {
        const char *what;
        std::function<void(StubService &)> setUp;
        QString message;
    } cases[] = {
        {"no smart-card service", [](StubService &s) { s.failEstablish(platform::pcsc::kNoService); },
         "SCardEstablishContext Error"},
        {"no reader", [](StubService &) {}, "SCardListReadersW 1 Error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StubService stub;
        c.setUp(stub);
        // Lent lets the TNHIcard own a forwarder while stub stays here, so the stub can still be
        // checked after the card object is destroyed at the end of the lambda.
        EXPECT_EQ(raisedBy([&] { TNHIcard nhi(std::make_unique<Lent>(stub)); }), c.message);
        EXPECT_EQ(stub.openContexts(), 0); // released even when listing failed
    }
}
