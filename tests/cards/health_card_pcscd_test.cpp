// The health-insurance card end to end: pcsc-lite, pcscd, the virtual reader and our card
// emulator. Started here as root and stopped by pid; when CI is set, a machine that cannot
// run them fails these tests instead of skipping them.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QDir>

#include "frame/cards/carderror.h"
#include "frame/cards/tnhicard.h"
#include "nhi_test_data.h"
#include "pcscd_rig.h"

namespace {

// These are the two readers the rig's pcscd offers. The emulator for the second reader listens on
// the port after the first reader's port.
const std::string kFirstReader = "Virtual PCD 00 00";
const std::string kSecondReader = "Virtual PCD 00 01";

bool underCi()
{
    return std::getenv("CI") != nullptr;
}

class HealthCardOnPcscd : public testing::Test
{
protected:
    // The daemon starts once for the whole suite and is kept in a static shared by its tests. When
    // it cannot start, SetUp finds rig_ empty and reports whyNot_.
    static void SetUpTestSuite() { rig_ = PcscdRig::start(whyNot_); }
    static void TearDownTestSuite() { rig_.reset(); }

    // A missing rig fails the test when the CI variable is set and skips it elsewhere, so a CI
    // machine cannot pass these tests by skipping them.
    void SetUp() override
    {
        if (rig_)
            return;
        if (underCi())
            FAIL() << "pcscd cannot be run: " << whyNot_;
        GTEST_SKIP() << "pcscd cannot be run: " << whyNot_;
    }

    // Starts an emulated card on the named reader's port: firstPort for the first reader,
    // firstPort + 1 for the second. A card that never appears is recorded as a failure along with
    // the daemon's log, but the card is still returned so the test goes on.
    std::unique_ptr<EmulatedCard> insert(const std::string &reader, const QByteArray &data)
    {
        const int port = rig_->firstPort() + (reader == kSecondReader ? 1 : 0);
        auto card = std::make_unique<EmulatedCard>(port, data, logs_.filePath("emulator.log").toStdString());
        EXPECT_TRUE(card->inserted(reader)) << "the card did not appear in " << reader << "\n" << rig_->log();
        return card;
    }

    static inline std::unique_ptr<PcscdRig> rig_;
    static inline std::string whyNot_;
    // logsFolder_ is declared before logs_, so it is constructed first and its path is ready when
    // logs_ is initialised from it; swapping the two declarations would read the path of an
    // unconstructed folder.
    QTemporaryDir logsFolder_;
    QDir logs_{logsFolder_.path()};
};

} // namespace

TEST_F(HealthCardOnPcscd, ReadsTheCardThroughTheVirtualReader)
{
    auto card = insert(kFirstReader, NhiCardBytes().data());
    TNHIcard nhi;
    ASSERT_EQ(nhi.GetReaderList(),
              (QStringList{QString::fromStdString(kFirstReader), QString::fromStdString(kSecondReader)}));
    ASSERT_TRUE(nhi.ReadData(nhi.GetReaderList().first()));
    EXPECT_EQ(nhi.sHID, QStringLiteral("000012345678"));
    EXPECT_EQ(nhi.sName, QStringLiteral("王小明"));
    EXPECT_EQ(nhi.sCID, QStringLiteral("A000001234"));
    EXPECT_EQ(nhi.sBirthday, QStringLiteral("1986/03/09"));
    EXPECT_EQ(nhi.sSex, QStringLiteral("M"));
    EXPECT_EQ(nhi.sCDate, QStringLiteral("2010/01/15"));
    // The card was left in place: it reads again.
    EXPECT_TRUE(nhi.ReadData(nhi.GetReaderList().first()));
}

TEST_F(HealthCardOnPcscd, TheLoginReadsTheFirstReaderEvenWhenTheCardIsInTheSecond)
{
    auto card = insert(kSecondReader, NhiCardBytes().data());
    TNHIcard nhi;
    ASSERT_EQ(nhi.GetReaderList().size(), 2);
    // TNHIcard does not look in other readers. Reading the first, empty reader fails and leaves
    // the fields empty.
    EXPECT_FALSE(nhi.ReadData(nhi.GetReaderList().first()));
    EXPECT_TRUE(nhi.sName.isEmpty());
    ASSERT_TRUE(nhi.ReadData(nhi.GetReaderList().at(1)));
    EXPECT_EQ(nhi.sName, QStringLiteral("王小明"));
}

TEST_F(HealthCardOnPcscd, WhatTheCardAnswers)
{
    NhiCardBytes blanks;
    // Fills the 20-byte name field with blanks instead of the default NUL padding; the blanks must
    // be trimmed from the name that is read.
    blanks.name = platform::cp950::encode(QStringLiteral("陳大文")).leftJustified(20, ' ');
    NhiCardBytes badYear;
    badYear.birth = "07A0309";
    struct Case {
        const char *what;
        QByteArray data;
        bool read;
        QString name;
    } cases[] = {
        {"name padded with blanks", blanks.data(), true, "陳大文"},
        {"short reply", NhiCardBytes().data().left(40), false, ""},
        {"56 data bytes", NhiCardBytes().data().left(56), false, ""},
        {"year not digits", badYear.data(), false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto card = insert(kFirstReader, c.data);
        TNHIcard nhi;
        EXPECT_EQ(nhi.ReadData(nhi.GetReaderList().first()), c.read);
        EXPECT_EQ(nhi.sName, c.name);
        // The next case inserts a new card into the same reader, so this card must be gone before
        // the loop goes on.
        EXPECT_TRUE(card->removed(kFirstReader));
    }
}

TEST_F(HealthCardOnPcscd, EmptyReaders)
{
    // Waits until both readers show no card, so an emulator left by another test cannot answer
    // here.
    ASSERT_TRUE(waitForReader(kFirstReader, false));
    ASSERT_TRUE(waitForReader(kSecondReader, false));
    TNHIcard nhi;
    ASSERT_EQ(nhi.GetReaderList().size(), 2);
    for (const QString &reader : nhi.GetReaderList())
        EXPECT_FALSE(nhi.ReadData(reader)) << reader.toStdString();
}

TEST(HealthCardWithoutPcscd, NoServiceRaises)
{
    // Runs under the same lock as the rig's tests, so only a foreign daemon can be up here.
    const PcscdMachineLock lock;
    if (pcscdAnswers())
        GTEST_SKIP() << "a pcscd outside these tests is running";
    try {
        // With no service reachable, constructing TNHIcard raises the CardError at once; reaching
        // the next line means nothing was raised.
        TNHIcard nhi;
        FAIL() << "no error raised";
    } catch (const CardError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("SCardEstablishContext Error"));
    }
}
