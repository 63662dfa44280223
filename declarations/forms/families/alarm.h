#pragma once

#include "declarations/forms/ccmbook.h"

// The alarm, gas-leak, broadcast, radio, power outlet, 119 reporting and wiring forms (10, 11,
// 12, 19, 20, 26, 27, 28, 31, 45, 57, 58): the row builders only these forms use.
// Builders are public (the builder tests run each alone), keep no state, and read one line
// of code per line of the sheet, like the shared ones in TCCMBook.
class TCCMAlarmBook : public TCCMBook
{
public:
    using TCCMBook::TCCMBook;

    // --- Automatic fire alarm (form 10) ---
    void AddFireAlarmPanelHeader();          // 3: name plate of the control panel
    void AddStandbyPowerExteriorRows();      // 8
    void AddAlarmPanelExteriorRows();        // 28
    void AddDetectorExteriorRows();          // 20
    void AddManualCallPointExteriorRows();   // 8
    void AddSounderExteriorRows();           // 8
    void AddStandbyPowerPerformanceRows();   // 16
    void AddAlarmPanelPerformanceRows();     // 40
    void AddDetectorPerformanceRows();       // 48
    void AddManualCallPointPerformanceRow(); // 4
    void AddSounderPerformanceRows();        // 8
    void AddAccumulationRow();               // 4
    void AddTwoSignalRow();                  // 4
    void AddSimultaneousOperationRow();      // 4
    void AddSmokeDetectorSensitivityRow();   // 4
    void AddLocalSounderPressureRow();       // 4
    void AddOverallOperationRow();           // 4

    // --- Gas leak alarm (form 11) ---
    void AddGasLeakPanelHeader();          // 4: name plates of the panel and the repeater
    void AddGasLeakPanelExteriorRows();    // 28
    void AddGasLeakAlarmExteriorRows();    // 12
    void AddGasLeakPanelPerformanceRows(); // 44
    void AddGasDetectorRow();              // 4
    void AddGasLeakAlarmPerformanceRows(); // 12
    void AddDetectionZoneAlarmRow();       // 4

    // --- Emergency broadcast (form 12) ---
    void AddBroadcastEquipmentHeader();            // 4: name plates of the console and the amplifier
    void AddBroadcastPowerExteriorRows();          // 8
    void AddBroadcastAmplifierExteriorRows();      // 28
    void AddBroadcastStartDeviceExteriorRows();    // 8
    void AddSpeakerExteriorRows();                 // 8
    void AddIndicatorLampRow();                    // 4 (also form 20)
    void AddBroadcastPowerPerformanceRows();       // 16
    void AddBroadcastAmplifierPerformanceRows();   // 52
    void AddBroadcastStartDevicePerformanceRows(); // 12
    void AddSpeakerPerformanceRows();              // 12
    void AddSpeakerPressureRow();                  // 4

    // --- Radio communication aid (form 19) ---
    void AddRadioEquipmentHeader();         // 6: name plates of cable, antenna and amplifier
    void AddRadioProtectiveBoxRows();       // 12
    void AddRadioConnectorExteriorRow();    // 4
    void AddAmplifierExteriorRow();         // 4
    void AddDistributorExteriorRow();       // 4
    void AddAntennaExteriorRow();           // 4
    void AddLeakyCableRows();               // 16
    void AddRadioConnectorPerformanceRow(); // 4

    // --- Emergency power outlets (form 20) ---
    void AddOutletProtectiveBoxRows();    // 8
    void AddSocketConnectorRow();         // 4
    void AddOutletSwitchExteriorRow();    // 4
    void AddSocketPerformanceRow();       // 4
    void AddOutletSwitchPerformanceRow(); // 4
    void AddTerminalVoltageRows();        // 8
    void AddPhaseRotationRow();           // 4

    // --- Wiring (forms 45 and 58) ---
    void AddWiringExteriorRows();       // 16
    void AddInsulationResistanceRows(); // 16
};
