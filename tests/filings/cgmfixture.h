#pragma once

// The reference server in process on a loopback port with "ICGMRM" and its demo data, and
// client sessions of two users, each with its own message, channel and connection.

#include "filingfixture.h"
#include "filings/cgm/cgmdatasets.h"
#include "fireserver/filings/cgm.h"

namespace cgmtest {

using filingtest::kDemoUser;
using filingtest::kOtherUser;
using ClientSession = filingtest::ClientSession<TCGMRMDataSnapConnection, TBaseCGMRMCDS>;

// The demo cases by number ("{0C6D0000-5EED-4C9A-8F00-000000000007}").
inline QString demoId(int n)
{
    return filingtest::demoId(0, n);
}

class CgmServerTest
    : public filingtest::FilingServerTest<fireserver::filings::CgmModule, TCGMRMDataSnapConnection, TBaseCGMRMCDS>
{
protected:
    // Every row of the module's tables as text: to show that nothing changed.
    std::string dump()
    {
        return ServerTest::dump({"CGM", "CGMMAN", "CGMFIRE2", "CGMATTS", "CGMFILES", "H_CGMFILES", "CGR", "CGMATTSKIND",
                                 "A02", "FIRETRAINOFFICE", "PCBORAD", "S203"});
    }

    fireserver::filings::CgmModule &cgm = module;
};

} // namespace cgmtest
