#pragma once

#include "declarations/forms/ccmbook.h"

// The hydrant, sprinkler, water-spray and foam forms (2, 3, 4, 5, 6, 22, 48, 49, 52): the row
// builders only these forms use.
// Builders are public (the builder tests run each alone), keep no state, and read one line
// of code per line of the sheet, like the shared ones in TCCMBook.
class TCCMHydrantSprinklerBook : public TCCMBook
{
public:
    using TCCMBook::TCCMBook;

    // In the order the sheets first use them, each with the number of input controls it makes.
    void AddWaterSourceExteriorRows();              // 16
    void AddMotorControlPanelExteriorRows();        // 24
    void AddPressureStartSwitchRows();              // 8
    void AddPrimingUnitExteriorRows();              // 8
    void AddIndoorHydrantCabinetExteriorRows();     // 28
    void AddWaterSourcePerformanceRows();           // 16
    void AddHydrantStartDevicePerformanceRows();    // 8
    void AddPumpUnitPerformanceRows();              // 48
    void AddPipingPerformanceRows();                // 12
    void AddIndoorHydrantCabinetPerformanceRows();  // 16
    void AddHydrantPumpOverallRows();               // 24
    void AddGravityTankOverallRows();               // 8
    void AddOutdoorHoseBoxExteriorRows();           // 24
    void AddOutdoorHydrantCabinetPerformanceRows(); // 8
    void AddStartDeviceExteriorRows();              // 24
    void AddPipingAppearanceRows();                 // 8
    void AddInletExteriorRows();                    // 8
    void AddSprinklerHeadRows();                    // 12
    void AddAlarmCheckValveExteriorRows();          // 12
    // The deluge valve rows of the exterior and the performance check are alike, but each
    // belongs to its own block of the sheet: two builders.
    void AddDelugeValveExteriorRow();              // 4
    void AddAuxiliaryHoseCabinetExteriorRows();    // 24
    void AddStartDevicePerformanceRows();          // 12
    void AddSprinklerPipingPerformanceRows();      // 16
    void AddAlarmCheckValvePerformanceRows();      // 20
    void AddDelugeValvePerformanceRow();           // 4
    void AddAuxiliaryHoseCabinetPerformanceRows(); // 8
    void AddClosedSprinklerOverallRows();          // 28
    void AddOpenSprinklerOverallRows();            // 28
    void AddAuxiliaryHoseOverallRows();            // 40
    void AddSprayNozzleRows();                     // 12
    void AddDrainageExteriorRows();                // 8
    void AddDrainagePerformanceRows();             // 8
    void AddWaterSprayPumpOverallRows();           // 24
    void AddWaterSprayGravityTankOverallRows();    // 12
    void AddFoamTankExteriorRows();                // 16
    void AddFoamMixerExteriorRow();                // 4
    void AddFoamOutletRows();                      // 12
    void AddFoamHydrantCabinetExteriorRows();      // 24
    void AddHighExpansionZoneExteriorRows();       // 8
    void AddFoamTankPerformanceRows();             // 12
    void AddFoamMixerPerformanceRows();            // 8
    void AddFoamHydrantCabinetPerformanceRows();   // 8
    void AddFoamAlarmCheckValvePerformanceRows();  // 16
    void AddHighExpansionStopRow();                // 4
    void AddHighExpansionZonePerformanceRow();     // 4
    void AddFixedFoamOverallRows();                // 36
    void AddMobileFoamOverallRows();               // 28
};
