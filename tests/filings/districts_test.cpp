// The demo's world is one city: the districts the fire-prevention editor offers (read as the
// editor reads them), the declarations' postal data of 霽嶺市, the brigade lines of the editor,
// and the addresses of the squads, stations and demo cases all name the same six districts; the
// filings and the declarations list the same squads.
#include "declarations/data/ccmrm.h"
#include "filingmodules.h"
#include "filings/cgm/cgmtexts.h"
#include "server/declarations/declarations.h"
#include "server/declarations/fixtures.h"

#include <QRegularExpression>

#include <algorithm>

using namespace filingmodules;

namespace {

const QString kCity = QStringLiteral("霽嶺市");

QStringList postalDistricts()
{
    for (const auto &county : fireserver::declarations::postalData()) {
        if (QString::fromUtf8(county.name.data(), qsizetype(county.name.size())) != kCity)
            continue;
        QStringList names;
        for (const auto &d : county.districts)
            names << QString::fromUtf8(d.name.data(), qsizetype(d.name.size()));
        return names;
    }
    return {};
}

// The district an address of the city names: the text between the city and the first street.
QString districtOf(const QString &address, const QStringList &districts)
{
    for (const QString &d : districts)
        if (address.startsWith(kCity + d))
            return d;
    return QString();
}

} // namespace

class OneCity : public FilingTest<Cgm>
{};

TEST_F(OneCity, FilingsAddressToolAndBrigadesNameTheSameDistricts)
{
    const QStringList postal = postalDistricts();
    ASSERT_EQ(postal.size(), 6);

    auto s = login(kDemoUser);
    auto *regions = s->make<TA02CDS>();
    regions->Open();
    QStringList offered;
    for (regions->First(); !regions->Eof(); regions->Next())
        offered << regions->REGIONNAME->asString();
    EXPECT_EQ(offered, postal);

    // Each brigade line names districts of the city, and together they name each one once.
    QStringList named;
    static const QRegularExpression districts(QStringLiteral("：(.*)　電話"));
    for (const QString &line : filings::cgm::text::BrigadeLines) {
        const QRegularExpressionMatch m = districts.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        named << m.captured(1).split(QStringLiteral("、"));
    }
    std::sort(named.begin(), named.end());
    QStringList expected = postal;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(named, expected);

    // Every address the demo gives in the city lies in one of its districts.
    QStringList addresses;
    for (const auto &station : fireserver::declarations::stations())
        addresses << QString::fromUtf8(station.addr.data(), qsizetype(station.addr.size()));
    for (const char *query : {"SELECT group_concat(S203ADDR, '|') FROM S203",
                              "SELECT group_concat(CGMADDR, '|') FROM CGM WHERE CGMADDR LIKE '霽嶺市%'"})
        addresses << QString::fromStdString(value(query)).split(u'|');
    ASSERT_GT(addresses.size(), 10);
    for (const QString &a : std::as_const(addresses))
        EXPECT_FALSE(districtOf(a, postal).isEmpty()) << a.toStdString();
}

// The fire department's squads as the server serves them: the hazardous-materials modules'
// "pS203" and the declarations' "pS103" list the same squads, with the same telephones and
// addresses, each module under the codes it stores.
class OneSquadList : public servertest::ServerTest
{
protected:
    OneSquadList() { server.start(); }

    struct Session {
        platform::BinMessage message;
        platform::HttpChannel channel;
        std::unique_ptr<TCHMRMDataSnapConnection> chm;
        std::unique_ptr<TCIMRMDataSnapConnection> cim;
        std::unique_ptr<TCJMRMDataSnapConnection> cjm;
        std::unique_ptr<TCCMRMDataSnapConnection> ccm;

        explicit Session(const std::string &baseUrl)
            : channel(QString::fromStdString(baseUrl + std::string(fireserver::kBusinessPath)))
        {
            chm.reset(
                TBaseGenRODataSnapConnection::CreateByChannel<TCHMRMDataSnapConnection>(nullptr, message, channel));
            cim.reset(
                TBaseGenRODataSnapConnection::CreateByChannel<TCIMRMDataSnapConnection>(nullptr, message, channel));
            cjm.reset(
                TBaseGenRODataSnapConnection::CreateByChannel<TCJMRMDataSnapConnection>(nullptr, message, channel));
            ccm.reset(
                TBaseGenRODataSnapConnection::CreateByChannel<TCCMRMDataSnapConnection>(nullptr, message, channel));
        }
    };

    // Each squad as "code|name|telephone|address".
    template <class Set>
    static QStringList squads(Set *set, const char *code, const char *name, const char *tel, const char *address)
    {
        std::unique_ptr<Set> owned(set);
        set->Open();
        QStringList out;
        for (set->First(); !set->Eof(); set->Next())
            out << QStringList{set->FieldByName(QString::fromLatin1(code)).asString(),
                               set->FieldByName(QString::fromLatin1(name)).asString(),
                               set->FieldByName(QString::fromLatin1(tel)).asString(),
                               set->FieldByName(QString::fromLatin1(address)).asString()}
                       .join(u'|');
        return out;
    }
    // The same without the codes.
    static QStringList withoutCodes(const QStringList &rows)
    {
        QStringList out;
        for (const QString &r : rows)
            out << r.section(u'|', 1);
        return out;
    }

    fireserver::filings::ChmModule chm{server};
    fireserver::filings::CimModule cim{server};
    fireserver::filings::CjmModule cjm{server};
    fireserver::declarations::Declarations declarations{server};
};

TEST_F(OneSquadList, FilingsAndDeclarationsListTheSameSquads)
{
    auto s = loginAs<Session>(kDemoUser);
    const QStringList stations =
        squads(TBaseCCMRMCDS::CreateByConnection<TS103CDS>(s->ccm.get()), "S103", "S103NAME", "TEL", "ADDR");
    EXPECT_EQ(stations.size(), 6);
    const struct {
        const char *module;
        QStringList squads;
    } filings[] = {
        {"CHM",
         squads(TBaseCHMRMCDS::CreateByConnection<filings::chm::TS203CDS>(s->chm.get()), "S203", "S203NAME", "S203TEL",
                "S203ADDR")},
        {"CIM",
         squads(TBaseCIMRMCDS::CreateByConnection<filings::cim::TS203CDS>(s->cim.get()), "S203", "S203NAME", "S203TEL",
                "S203ADDR")},
        {"CJM",
         squads(TBaseCJMRMCDS::CreateByConnection<filings::cjm::TS203CDS>(s->cjm.get()), "S203", "S203NAME", "S203TEL",
                "S203ADDR")},
    };
    for (const auto &f : filings) {
        EXPECT_EQ(withoutCodes(f.squads), withoutCodes(stations)) << f.module;
        // Each module keeps the codes it has stored: 101 and on for the filings, 001 and on
        // for the declarations.
        for (qsizetype i = 0; i < f.squads.size(); ++i)
            EXPECT_EQ(f.squads[i].section(u'|', 0, 0), QStringLiteral("1%1").arg(i + 1, 2, 10, QLatin1Char('0')))
                << f.module;
    }
    for (qsizetype i = 0; i < stations.size(); ++i)
        EXPECT_EQ(stations[i].section(u'|', 0, 0), QStringLiteral("0%1").arg(i + 1, 2, 10, QLatin1Char('0')));
}
