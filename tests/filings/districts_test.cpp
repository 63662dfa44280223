// The demo's world is one city: the districts the fire-prevention editor offers (read as the
// editor reads them), the declarations' postal data of 霽嶺市, the brigade lines of the editor,
// and the addresses of the squads, stations and demo cases all name the same six districts.
#include "filingmodules.h"
#include "filings/cgm/cgmtexts.h"
#include "fireserver/declarations/fixtures.h"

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
