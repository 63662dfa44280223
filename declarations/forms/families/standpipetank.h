#pragma once

#include "declarations/forms/ccmbook.h"

// The standpipe, water tank, cooling sprinkler, water cannon and mains-fed sprinkler forms (16,
// 17, 36, 37, 50, 51, 56): the row builders only these forms use.
// Builders are public (the builder tests run each alone), keep no state, and read one line
// of code per line of the sheet, like the shared ones in TCCMBook.
class TCCMStandpipeTankBook : public TCCMBook
{
public:
    using TCCMBook::TCCMBook;

    // In the order the sheets first use them, each with the number of input controls it makes.
    void AddStandpipeInletExteriorRows();         // 8
    void AddStandpipeHoseBoxExteriorRows();       // 20
    void AddStandpipeStartDeviceExteriorRow();    // 4
    void AddStandpipePrimingExteriorRows();       // 8
    void AddRelayTankExteriorRows();              // 12
    void AddStandpipeHoseBoxPerformanceRows();    // 8
    void AddStandpipeStartDevicePerformanceRow(); // 4
    void AddStandpipePumpPerformanceRows();       // 36
    void AddStandpipePrimingPerformanceRows();    // 12
    void AddRelayTankPerformanceRows();           // 16
    void AddStandpipePipingPerformanceRow();      // 4
    void AddStandpipePumpOverallRow();            // 4
    void AddShutOffPressureRow();                 // 4
    void AddWaterTankPipingRows();                // 12
    void AddWaterTankPumpOverallRows();           // 20
};
