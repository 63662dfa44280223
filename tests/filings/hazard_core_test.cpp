// The hazardous-materials modules as members of the filing family, without windows or server:
// the names of their requested items, their descriptions and the new-case exclusions.
#include <gtest/gtest.h>

#include "filings/chm/chmmodule.h"
#include "filings/cim/cimmodule.h"
#include "filings/cjm/cjmmodule.h"
#include "filings/family/status.h"
#include "tests/support/utf8.h"

using namespace filings;

namespace {

// One expected naming: the kind bits given to a naming function and the newline-joined names it
// must return for them.
struct KindNamesCase {
    qint64 kind;
    const char *names;
};

// Runs every case through the given naming function; each failure is tagged with its kind value,
// so the failing bits show in the output.
void expectNames(QString (*names)(qint64), std::initializer_list<KindNamesCase> cases)
{
    for (const auto &c : cases)
        EXPECT_EQ(names(c.kind), u(c.names)) << c.kind;
}

} // namespace

TEST(HazardKinds, PublicHazardousMaterialsNamesAscendingUpTo4096)
{
    // Names come in ascending bit order. 4097 is 4096|1, so bit 1's name comes first and bit
    // 4096's last. 8192 lies past the field and names nothing, so 8192|16 names bit 16 alone. 8191
    // sets all thirteen bits and gives all thirteen names.
    expectNames(CHMKindNames,
                {{0, ""},
                 {1, "保安監督人"},
                 {4097, "保安監督人\n危害風險標示板"},
                 {8192, ""},
                 {8192 | 16, "保安監督人複訓"},
                 {4 | 64, "編組訓練成果提報\n事前編組訓練"},
                 {8191,
                  "保安監督人\n防災計畫\n編組訓練成果提報\n自主檢查\n保安監督人複訓\n施工中防護計畫\n事前編組訓練\n"
                  "保安檢查員\n保安檢查員複訓\n平面圖申請\n既設合法\n儲槽定期檢查\n危害風險標示板"}});
    // The boxes of the new-case dialog give their bits; the hidden one is there.
    EXPECT_EQ(chm::kinds().bitsOf({u("cbMan"), u("cbEdu"), u("cbPln"), u("cbWrk"), u("cbPre"), u("cbRes"), u("cbChk"),
                                   u("cbMa2"), u("cbEd2"), u("cbFlt"), u("cbVld"), u("cbRul"), u("cbSDB")}),
              8191);
    // The assertion ends the test here when no box has that name, before the next lines
    // dereference the lookup.
    ASSERT_TRUE(chm::kinds().byBox(u("cbWrk")));
    EXPECT_TRUE(chm::kinds().byBox(u("cbWrk"))->hidden);
    // The box's caption is its own text and is checked apart from the names the bits give.
    EXPECT_EQ(chm::kinds().byBox(u("cbRul"))->caption, u("儲槽定期檢查規範"));
}

TEST(HazardKinds, FlammableGasNamesTheLowFourBitsAscending)
{
    // Only the low four bits name anything. 5 is 1|4 and gives two names, and 15 gives all four.
    // 16 and 256 give none, and 256|2 keeps only bit 2's name.
    expectNames(CIMKindNames,
                {{0, ""},
                 {5, "安全技術人員\n液化石油氣容儲證明書"},
                 {15, "安全技術人員\n既設合法\n液化石油氣容儲證明書\n燃氣熱水器承裝業技術士"},
                 {16, ""},
                 {256, ""},
                 {256 | 2, "既設合法"}});
    // The four boxes together give 15, the same four bits the names above cover.
    EXPECT_EQ(cim::kinds().bitsOf({u("cbMan"), u("cbPln"), u("cbSto"), u("cbIns")}), 15);
    EXPECT_EQ(cim::kinds().byBox(u("cbPln"))->caption, u("改善計畫書"));
}

TEST(HazardKinds, ExistingLegalNamesBitOneOnly)
{
    // Only bit 1 names anything. 3 is 1|2 and gives the same single name as 1, while 2 alone gives
    // an empty string.
    expectNames(CJMKINDNAME, {{1, "既設合法"}, {0, ""}, {2, ""}, {3, "既設合法"}});
    EXPECT_EQ(cjm::kinds().bitsOf({u("cbPln")}), 1);
    EXPECT_EQ(cjm::kinds().byBox(u("cbPln"))->caption, u("改善計畫書"));
}

TEST(HazardKinds, PublicHazardousMaterialsExclusionsOnTickingOnly)
{
    const ExclusionRules &rules = chm::exclusions();
    const struct {
        TickedBoxes before;
        const char *box;
        TickedBoxes after;
    } cases[] = {
        {{u("cbMan")}, "cbEdu", {u("cbEdu")}},
        {{u("cbEdu")}, "cbMan", {u("cbMan")}},
        {{u("cbMa2")}, "cbEd2", {u("cbEd2")}},
        {{u("cbRes")}, "cbPre", {u("cbPre")}},
        {{u("cbPre")}, "cbRes", {u("cbRes")}},
        {{u("cbPln")}, "cbWrk", {u("cbWrk")}},
        {{u("cbMan"), u("cbMa2")}, "cbEdu", {u("cbEdu"), u("cbMa2")}},
        // Unticking changes nothing else.
        {{u("cbMan"), u("cbPln")}, "cbMan", {u("cbPln")}},
        {{u("cbChk")}, "cbFlt", {u("cbChk"), u("cbFlt")}},
    };
    // Each click applies to its "before" set. Ticking a box drops the box it excludes, as in
    // cbMan/cbEdu and cbPre/cbRes either way, and from the listed side cbMa2/cbEd2 and
    // cbPln/cbWrk. Other boxes stay ticked, as cbMa2 does when cbEdu is ticked. cbChk and cbFlt
    // exclude nothing, so both end ticked.
    for (const auto &c : cases)
        EXPECT_EQ(rules.click(c.before, u(c.box)), c.after) << c.box;
}

TEST(HazardModules, DescriptionsNameTheirModuleAndStatuses)
{
    // Each row holds a module's expected names that do not follow one pattern; names built from
    // the module's code are checked inline below instead.
    const struct {
        const ModuleDescription *module;
        const char *remote, *list, *files, *archived, *kinds, *record, *key, *applyDate, *receiptDate, *result, *number;
    } cases[] = {
        {&chm::module(), "ICHMRM", "pCHMList", "pCHMFiles", "pH_CHMFiles", "pCHMAttsKind", "pCHR", "CHMID", "CHADATE",
         "CHRDATE", "CHMRESULT", "CHRNO"},
        {&cim::module(), "ICIMRM", "pCIMList", "pCIMFiles", "pH_CIMFiles", "pCIMAttsKind", "pCIR", "CIMID", "CIADATE",
         "CIRDATE", "CIMRESULT", "CIRNO"},
        {&cjm::module(), "ICJMRM", "pCJMList", "pCJMFiles", "pH_CJMFiles", "pCJMAttsKind", "pCJR", "CJMID", "CJADATE",
         "CJRDATE", "CJMRESULT", "CJRNO"},
    };
    for (const auto &c : cases) {
        const ModuleDescription &m = *c.module;
        EXPECT_EQ(m.remoteModule, u(c.remote));
        EXPECT_EQ(m.providers.list, u(c.list));
        // The case set's provider is "p" followed by the module's code, so it is "pCHM" for CHM.
        EXPECT_EQ(m.providers.caseSet, u'p' + m.code);
        EXPECT_EQ(m.providers.files, u(c.files));
        EXPECT_EQ(m.providers.archivedFiles, u(c.archived));
        EXPECT_EQ(m.providers.kinds, u(c.kinds));
        EXPECT_EQ(m.providers.record, u(c.record));
        EXPECT_EQ(m.fields.key, u(c.key));
        EXPECT_EQ(m.fields.applyDate, u(c.applyDate));
        EXPECT_EQ(m.fields.receiptDate, u(c.receiptDate));
        EXPECT_EQ(m.fields.result, u(c.result));
        EXPECT_EQ(m.fields.kindName, m.code + u("KINDNAME"));
        // The owner field and the attachment size column carry the same name in all three modules.
        EXPECT_EQ(m.fields.owner, u("CDCUSERID"));
        EXPECT_EQ(m.fields.holder, m.code + u("MAN"));
        EXPECT_EQ(m.fields.receiptNumber, u(c.number));
        EXPECT_EQ(m.attachments.key, m.code + u("ATTSGUID"));
        // An attachment row links to its case through the case's own key field, for example CHMID.
        EXPECT_EQ(m.attachments.caseKey, u(c.key));
        EXPECT_EQ(m.attachments.kind, m.code + u("ATTSKIND"));
        EXPECT_EQ(m.attachments.kindName, m.code + u("ATTSKINDNAME"));
        EXPECT_EQ(m.attachments.name, m.code + u("ATTSNAME"));
        EXPECT_EQ(m.attachments.size, u("XSIZE"));
        EXPECT_EQ(m.attachments.contents, m.code + u("FILE"));
        EXPECT_EQ(m.attachments.fileSize, m.code + u("FILESIZE"));
        EXPECT_EQ(m.attachments.kindRequired, m.code + u("MUST"));
        // Changed while editing or returned; the receipt once received.
        for (const QString &s : {status::Editing, status::Returned})
            EXPECT_TRUE(isEditable(m, s)) << c.remote;
        // Applying, received and accepted cases cannot be changed; editing and returned ones,
        // checked just above, can.
        for (const QString &s : {status::Applying, status::Received, status::Accepted})
            EXPECT_FALSE(isEditable(m, s)) << c.remote;
        for (const QString &s : {status::Received, status::Accepted})
            EXPECT_TRUE(receiptAllowed(m, s)) << c.remote;
        // A receipt is refused before receiving and for returned cases.
        for (const QString &s : {status::Editing, status::Applying, status::Returned})
            EXPECT_FALSE(receiptAllowed(m, s)) << c.remote;
        // A kind without requested items is for every case; 0 is for none.
        EXPECT_TRUE(isEveryCaseKind(m, QVariant()));
        // An unset kind (a null QVariant) counts for every case, while the values 0 and 2 do not.
        EXPECT_FALSE(isEveryCaseKind(m, QVariant(0)));
        EXPECT_FALSE(isEveryCaseKind(m, QVariant(2)));
    }
}
