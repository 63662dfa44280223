/*
 * Drives the business and update services through the client proxies against the in-process
 * reference server, checking both what each call returns and what the server keeps afterwards.
 * Each test seeds the demo cases or stores update files on the server, makes clients through the
 * fixture, and calls operations. It then inspects the server's sessions and the fault's class name
 * or server message. Business calls need a Login on the same client identifier first, while the
 * update addresses serve without one. The per-document loops call every operation listed in
 * kDocuments through its member pointer, so a new document is covered once it is listed there.
 */
#include "roadfixture.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/wire/errors.h"
#include "tests/support/documentcalls.h"

using documentcalls::DocumentCase;
using documentcalls::kDocuments;

namespace {

const QString kKnownCase = QString::fromLatin1(kAcceptedDemoCase);
const QString kUnknownCase = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

// QByteArray::toStdString keeps every byte, embedded NULs included, so the comparisons below check
// binary contents rather than a C string cut at the first zero.
std::string text(const QByteArray &bytes)
{
    return bytes.toStdString();
}

} // namespace

TEST_F(RoadTest, BusinessServiceRoundTripsEveryOperation)
{
    declarations.seedDemo();
    auto c = client();
    c->qor->Login(QStringLiteral("1234王小明"), QStringLiteral("王小明"));

    // The server keys a session by the text of the client identifier that the message carries, so
    // this lookup finds the row that Login bound.
    const auto session = server.sessions().find(c->message.clientIdText().toStdString());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->userId, "1234王小明");
    EXPECT_EQ(session->userName, "王小明");

    for (const DocumentCase &d : kDocuments) {
        // d.operation is a pointer to an IQorService member taking the case ID, so one loop
        // exercises every document operation the same way.
        const QByteArray pdf = (c->qor.get()->*d.operation)(kKnownCase);
        // A light structural check: the PDF header, the end marker after trailing whitespace is
        // trimmed, and a cross-reference pointer somewhere in the bytes.
        EXPECT_TRUE(pdf.startsWith("%PDF-")) << d.name;
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF")) << d.name;
        EXPECT_NE(text(pdf).find("startxref"), std::string::npos) << d.name;
        // A normal return for the unknown case is recorded as a failure but the loop goes on, so
        // the remaining documents are still checked.
        try {
            (c->qor.get()->*d.operation)(kUnknownCase);
            ADD_FAILURE() << d.name << ": a document of an unknown case";
        } catch (const platform::ServerException &e) {
            EXPECT_EQ(e.serverMessage(), "查無此申報案件") << d.name;
        }
    }

    c->qor->LogOut();
    // LogOut removes the session on the server, not only in the client; the repeated LogOut on the
    // next line must then be a no-op.
    EXPECT_FALSE(server.sessions().find(c->message.clientIdText().toStdString()));
    EXPECT_NO_THROW(c->qor->LogOut()) << "logging out twice is no error";
}

TEST_F(RoadTest, CallsWithoutLoginRaiseENotLoginWithTheServerText)
{
    declarations.seedDemo();
    auto c = client();
    // Every document must fail the same way, with the exact server text, the fault class and the
    // library name that the client rebuilds the exception from.
    const auto expectNotLogin = [&](const char *when) {
        for (const DocumentCase &d : kDocuments) {
            try {
                (c->qor.get()->*d.operation)(kKnownCase);
                ADD_FAILURE() << d.name << " " << when << ": no exception";
            } catch (const ENotLogin &e) {
                EXPECT_STREQ(e.what(), kNotLoginText) << d.name << " " << when;
                EXPECT_EQ(e.className(), "ENotLogin");
                EXPECT_EQ(e.library(), "QorLibrary");
            }
        }
    };
    expectNotLogin("before login");
    c->qor->Login(QStringLiteral("1234王小明"), QStringLiteral("王小明"));
    for (const DocumentCase &d : kDocuments)
        EXPECT_FALSE((c->qor.get()->*d.operation)(kKnownCase).isEmpty()) << d.name;
    c->qor->LogOut();
    expectNotLogin("after logout");
    // A fresh login followed by dropSessions leaves the client holding an identifier the server no
    // longer knows, which must look exactly like never having logged in.
    c->qor->Login(QStringLiteral("5678李大同"), QStringLiteral("李大同"));
    server.dropSessions();
    expectNotLogin("after the server lost its sessions");
}

TEST_F(RoadTest, SessionsAreBoundToTheClientIdentifierOnly)
{
    declarations.seedDemo();
    auto first = client();
    auto second = client();
    ASSERT_NE(first->message.clientIdText(), second->message.clientIdText());
    first->qor->Login(QStringLiteral("1234王小明"), QStringLiteral("王小明"));

    EXPECT_FALSE(first->qor->PrintCCM(kKnownCase).isEmpty());
    EXPECT_THROW(second->qor->PrintCCM(kKnownCase), ENotLogin);

    // A third client started with the first one's identifier (the test access code does
    // that) is in the same session, even over another connection.
    auto third = client();
    // The third client keeps its own channel but reuses the first identifier, so the session
    // follows the identifier and not the connection.
    third->message.setClientId(first->message.clientId());
    EXPECT_FALSE(third->qor->PrintCCM(kKnownCase).isEmpty());

    // The server compares identifiers without regard to case.
    const std::string lower = QString(first->message.clientIdText()).toLower().toStdString();
    ASSERT_TRUE(server.sessions().find(lower));
    EXPECT_EQ(server.sessions().find(lower)->clientId, first->message.clientIdText().toStdString());

    second->qor->Login(QStringLiteral("5678李大同"), QStringLiteral("李大同"));
    // Two sessions: the first client's, which the third shares, and the second client's.
    EXPECT_EQ(server.sessions().all().size(), 2u);
    EXPECT_EQ(server.sessions().find(second->message.clientIdText().toStdString())->userName, "李大同");
}

TEST_F(RoadTest, UserIdTravelsInCodePage950AndUserNameKeepsEveryCharacter)
{
    // storedId is what the session holds after the user ID is sent in code page 950, where a
    // character the code page lacks arrives as '?'.
    struct Case {
        const char *userId;
        const char *userName;
        const char *storedId;
    } cases[] = {
        {"1234王小明", "王小明", "1234王小明"},
        {"1234陳喆", "陳喆", "1234陳?"}, // 喆 is not in code page 950
        {"A€碁", "A€碁", "A€碁"},        // in Windows code page 950, though not in ICU's
    };
    for (const Case &k : cases) {
        auto c = client();
        c->qor->Login(QString::fromUtf8(k.userId), QString::fromUtf8(k.userName));
        const auto session = server.sessions().find(c->message.clientIdText().toStdString());
        ASSERT_TRUE(session) << k.userId;
        EXPECT_EQ(session->userId, k.storedId);
        EXPECT_EQ(session->userName, k.userName);
    }
    // A login without a user ID (the health-card login under the test access code reads no
    // card) is refused: rows are kept by their owner's ID.
    auto c = client();
    try {
        c->qor->Login(QString(), QString());
        ADD_FAILURE() << "a login without a user ID was taken";
    } catch (const platform::ServerException &e) {
        EXPECT_EQ(e.serverMessage(), "使用者代號不可空白");
    }
    // The refused login must leave nothing bound to this client.
    EXPECT_FALSE(server.sessions().find(c->message.clientIdText().toStdString()));
}

TEST_F(RoadTest, RefusedLoginIsAServerErrorAndBindsNothing)
{
    server.controls().refuseLogin("1234王小明");
    auto c = client();
    // ENotLogin is handled before the general ServerException, so a refusal reported as a lost
    // session fails here instead of being accepted below.
    try {
        c->qor->Login(QStringLiteral("1234王小明"), QStringLiteral("王小明"));
        FAIL() << "login accepted";
    } catch (const ENotLogin &) {
        FAIL() << "a refusal is not a lost session";
    } catch (const platform::ServerException &e) {
        // rfind with position 0 checks that the message starts with the server-raised prefix.
        EXPECT_EQ(std::string(e.what()).rfind("An exception was raised on the server: ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(server.sessions().all().empty());
}

TEST_F(RoadTest, UpdateCheckComparesFourNumericParts)
{
    server.putFile("HiSecure.dll", "1.0.2.14", "library");
    struct Case {
        const char *file;
        const char *localVersion;
        bool newer;
    } cases[] = {
        {"HiSecure.dll", "", true},          {"HiSecure.dll", "1.0.2.14", false},
        {"HiSecure.dll", "1.0.2.9", true}, // numbers, not text
        {"HiSecure.dll", "1.0.10.0", false}, {"HiSecure.dll", "2.0.0.0", false},
        {"hisecure.DLL", "1.0.2.9", true}, // file names as on Windows: any case
        {"Missing.dll", "", false},          {"Missing.dll", "1.0.0.0", false},
    };
    auto c = client();
    for (const Case &k : cases)
        EXPECT_EQ(c->update->UpdateCheck(QString::fromUtf8(k.file), QString::fromUtf8(k.localVersion)), k.newer)
            << k.file << " " << k.localVersion;

    // Each of these is refused with EUpdateError: too few or too many parts, a non-digit, an empty
    // part, a trailing dot, a leading space or plus, and a part of 4294967296, one past the
    // largest 32-bit unsigned value.
    for (const char *bad : {"1.0", "1.0.2.x", "a.b.c.d", "1..2.3", "1.0.2.14.5", "1.0.2.14.", " 1.0.2.14", "+1.0.2.14",
                            "1.0.2.4294967296"}) {
        try {
            c->update->UpdateCheck(QStringLiteral("HiSecure.dll"), QString::fromUtf8(bad));
            ADD_FAILURE() << bad << ": accepted";
        } catch (const platform::ServerException &e) {
            EXPECT_EQ(e.className(), "EUpdateError") << bad;
        }
    }
}

TEST_F(RoadTest, UpdateSizeAndUpdateClientServeTheStoredFile)
{
    // The fill i*131 % 251 puts NULs and high bytes into the file, so a transfer that trims or
    // re-encodes bytes fails the comparison.
    std::string content(250000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 131 % 251);
    server.putFile("UpdateCln.exe", "1.0.0.1", content);
    server.putFile("Empty.dll", "1.0.0.1", "");
    auto c = client();
    EXPECT_EQ(c->update->UpdateSize(QStringLiteral("UpdateCln.exe")), 250000);
    EXPECT_EQ(c->update->UpdateSize(QStringLiteral("Empty.dll")), 0);
    // A missing file is answered with size 0, the same as an empty one, and UpdateClient returns
    // nothing for it.
    EXPECT_EQ(c->update->UpdateSize(QStringLiteral("Missing.dll")), 0);
    EXPECT_EQ(text(c->update->UpdateClient(QStringLiteral("UpdateCln.exe"))), content);
    EXPECT_TRUE(c->update->UpdateClient(QStringLiteral("Missing.dll")).isEmpty());
}

// StartPos is in and out: the server moves it to the next offset or sets it to 0 after the last
// piece. For 250000 bytes in pieces of 102400, positions are 102400, 204800, then 0, and the last
// piece is 250000 − 204800 = 45200. With an exact fit, the extra-empty setting adds a third call
// that returns 0 bytes.
TEST_F(RoadTest, UpdateChunkDeliversPiecesUntilStartPosComesBackAsZero)
{
    struct Case {
        const char *name;
        int size;
        int count;
        bool extraEmptyPiece;
        std::vector<int> positions; // StartPos after each call
        std::vector<int> sizes;     // size of each piece
    } cases[] = {
        {"three pieces", 250000, 102400, false, {102400, 204800, 0}, {102400, 102400, 45200}},
        {"extra piece only for an exact fit", 250000, 102400, true, {102400, 204800, 0}, {102400, 102400, 45200}},
        {"exact fit", 204800, 102400, false, {102400, 0}, {102400, 102400}},
        {"exact fit, then an empty piece", 204800, 102400, true, {102400, 204800, 0}, {102400, 102400, 0}},
        {"one small file", 10, 102400, false, {0}, {10}},
        {"empty file", 0, 102400, false, {0}, {0}},
        {"pieces capped by the server", 3 << 20, 5 << 20, false, {1 << 20, 2 << 20, 0}, {1 << 20, 1 << 20, 1 << 20}},
    };
    auto c = client();
    for (const Case &k : cases) {
        std::string content(std::size_t(k.size), '\0');
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = char((i * 7 + i / 251) % 256);
        server.putFile("f.bin", "1.0.0.0", content);
        server.controls().setExtraEmptyChunk(k.extraEmptyPiece);

        std::vector<int> positions, sizes;
        QByteArray all;
        int pos = 0;
        do {
            const QByteArray piece = c->update->UpdateChunk(QStringLiteral("f.bin"), pos, k.count);
            positions.push_back(pos);
            sizes.push_back(int(piece.size()));
            all += piece;
        } while (pos != 0 && positions.size() < 10);
        EXPECT_EQ(positions, k.positions) << k.name;
        EXPECT_EQ(sizes, k.sizes) << k.name;
        EXPECT_EQ(text(all), content) << k.name;
    }
}

// The server keeps a downloaded file's contents between its pieces; a file stored anew is
// served as stored, even with the same size and version.
TEST_F(RoadTest, AFileStoredAnewIsServedAsStoredNotAsKeptFromEarlierPieces)
{
    auto c = client();
    // Both rounds store the same name, size and version and differ only in the fill byte, so a
    // server answering from kept contents would return 'a' in the second round.
    for (const char fill : {'a', 'b'}) {
        server.putFile("g.bin", "1.0.0.0", std::string(300000, fill));
        int pos = 102400;
        EXPECT_EQ(text(c->update->UpdateChunk(QStringLiteral("g.bin"), pos, 102400)), std::string(102400, fill));
    }
}

TEST_F(RoadTest, AFileStoredAnewByAnotherProgramIsServedAsStoredWithinMoments)
{
    server.putFile("h.bin", "1.0.0.0", std::string(300000, 'a'));
    auto c = client();
    int pos = 102400;
    EXPECT_EQ(text(c->update->UpdateChunk(QStringLiteral("H.BIN"), pos, 102400)), std::string(102400, 'a'))
        << "a name is found without regard to case, as the store finds it";

    // Stored anew past this server, as another program on the same store would.
    server.database().lock().exec("INSERT OR REPLACE INTO update_files(name, version, content)"
                                  " VALUES('h.bin', '1.0.0.1', CAST(printf('%.*c', 300000, 'b') AS BLOB))");
    // The change is made directly in the store rather than through the server, which may see it
    // only after a while, so the test polls every 50 ms for up to ten seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string piece;
    do {
        // StartPos is reset on each try because every UpdateChunk call advances it.
        pos = 102400;
        piece = text(c->update->UpdateChunk(QStringLiteral("h.bin"), pos, 102400));
        if (piece != std::string(102400, 'b'))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (piece != std::string(102400, 'b') && std::chrono::steady_clock::now() < until);
    EXPECT_EQ(piece, std::string(102400, 'b'));
    // After one piece read from 102400, StartPos is 102400 + 102400.
    EXPECT_EQ(pos, 204800);
}

TEST_F(RoadTest, UpdateChunkAnswersUnknownFilesEmptyAndRefusesBadPositions)
{
    server.putFile("f.bin", "1.0.0.0", std::string(1000, 'x'));
    auto c = client();

    int pos = 0;
    EXPECT_TRUE(c->update->UpdateChunk(QStringLiteral("Missing.dll"), pos, 102400).isEmpty());
    EXPECT_EQ(pos, 0);
    // The file holds 1000 bytes, so a start of 5000 is answered like the end of the file: empty,
    // with StartPos 0.
    pos = 5000; // past the end
    EXPECT_TRUE(c->update->UpdateChunk(QStringLiteral("f.bin"), pos, 102400).isEmpty());
    EXPECT_EQ(pos, 0);

    struct Case {
        int start;
        int count;
    } bad[] = {{0, 0}, {0, -1}, {-1, 100}};
    for (const Case &k : bad) {
        int p = k.start;
        try {
            c->update->UpdateChunk(QStringLiteral("f.bin"), p, k.count);
            ADD_FAILURE() << k.start << "/" << k.count << ": accepted";
        } catch (const platform::ServerException &e) {
            EXPECT_EQ(e.className(), "EUpdateError");
            EXPECT_EQ(p, k.start) << "StartPos is left alone on an error";
        }
    }
}

TEST_F(RoadTest, UpdateServiceAnswersOnBothAddressesWithoutLoginButNotOnTheBusinessOne)
{
    server.putFile("f.bin", "1.0.0.0", "abc");
    // Both update addresses serve UpdateSize to a client that never logged in.
    for (std::string_view path : {fireserver::kUpdatePath, fireserver::kUpdateSslPath}) {
        platform::BinMessage message;
        platform::HttpChannel channel(QString::fromStdString(base() + std::string(path)));
        EXPECT_EQ(CoUpdateService::Create(message, channel)->UpdateSize(QStringLiteral("f.bin")), 3) << path;
    }
    // The business address asks for a session first, for operations it does not know too.
    auto c = client();
    // An update proxy on the business channel shares the business client's identifier, so that
    // channel's session rules apply. Before login, even an unknown operation is answered with
    // ENotLogin; after login, the same call gets EUnknownOperation.
    const auto update = CoUpdateService::Create(c->message, c->channel);
    EXPECT_THROW(update->UpdateSize(QStringLiteral("f.bin")), ENotLogin);
    c->qor->Login(QStringLiteral("1234王小明"), QStringLiteral("王小明"));
    try {
        update->UpdateSize(QStringLiteral("f.bin"));
        FAIL() << "the business endpoint served the update service";
    } catch (const platform::ServerException &e) {
        EXPECT_EQ(e.className(), "EUnknownOperation");
    }
}
