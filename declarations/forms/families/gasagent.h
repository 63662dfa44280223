#pragma once

#include "declarations/forms/ccmbook.h"

// The carbon dioxide, dry powder and halon forms (7, 8, 9, 24): the row builders only these forms
// use.
// Builders are public (the builder tests run each alone), keep no state, and read one line
// of code per line of the sheet, like the shared ones in TCCMBook.
class TCCMGasAgentBook : public TCCMBook
{
public:
    using TCCMBook::TCCMBook;

    // In the order the sheets first use them; the count of input controls each makes.
    void AddSelectorValveExteriorRows();              // 12
    void AddOperatingTubeExteriorRow();               // 4
    void AddAlarmDeviceExteriorRow();                 // 4
    void AddGasControlUnitExteriorRows();             // 24
    void AddDischargeLampExteriorRow();               // 4
    void AddNozzleExteriorRows();                     // 8
    void AddProtectedZoneExteriorRows();              // 8
    void AddEmergencyPowerExteriorRows();             // 8
    void AddHoseReelExteriorRows();                   // 8
    void AddLampsAndSignsRow();                       // 4
    void AddCarbonDioxideContainerRows();             // 32
    void AddStartingGasContainerRows();               // 8
    void AddSelectorValvePerformanceRows();           // 12
    void AddOperatingTubePerformanceRow();            // 4
    void AddGasStartDevicePerformanceRows();          // 28
    void AddAlarmDevicePerformanceRows();             // 8
    void AddGasControlUnitPerformanceRows();          // 28
    void AddDischargeLampPerformanceRow();            // 4
    void AddProtectedZonePerformanceRow();            // 4
    void AddEmergencyPowerPerformanceRows();          // 16
    void AddHoseReelPerformanceRows();                // 16
    void AddCarbonDioxideTotalFloodingRows();         // 24
    void AddCarbonDioxideLocalApplicationRows();      // 12
    void AddCarbonDioxideMobileRows();                // 8
    void AddStoredPressureContainerExteriorRows();    // 24
    void AddPressurisedContainerExteriorRows();       // 56
    void AddStartingGasContainerExteriorRows();       // 16
    void AddPowderStartDeviceExteriorRows();          // 20
    void AddStoredPressureContainerPerformanceRows(); // 8
    void AddPressurisedContainerPerformanceRows();    // 36
    void AddLocalApplicationOverallRows();            // 12
    void AddMobileOverallRow();                       // 4
    void AddHalonStoredPressureExteriorRows();        // 24
    void AddHalonPressurisedExteriorRows();           // 52
    void AddHalonStoredPressurePerformanceRows();     // 12
    void AddHalonPressurisedPerformanceRows();        // 32
    void AddTotalFloodingOverallRows();               // 24
};
