#pragma once

#include "declarations/forms/ccmbook.h"

// The extinguisher, signage, evacuation, lighting, smoke exhaust and summary forms (1, 13, 14,
// 15, 18, 21, 29, 32, 33, 40, 41, 44, 46, 47, 53, 59, 60, 61): the row builders only these forms
// use.
// Builders are public (the builder tests run each alone), keep no state, and read one line
// of code per line of the sheet, like the shared ones in TCCMBook.
class TCCMPortableBook : public TCCMBook
{
public:
    using TCCMBook::TCCMBook;

    // --- Signage (forms 13 and 41) ---
    void AddSignageResultHeader(); // 0: exit, corridor and passage columns

    // --- Evacuation equipment (forms 14 and 46) ---
    void AddEvacuationEquipmentHeader();  // 3: kind, floor and place of the equipment
    void AddEvacuationSurroundingsRows(); // 20
    void AddEvacuationSignRow();          // 4
    void AddEvacuationDeviceBodyRow();    // 4
    void AddEvacuationAnchorRow();        // 4
    void AddEvacuationStorageRow();       // 4

    // --- Smoke exhaust (form 18) ---
    void AddDuctExteriorRow();         // 4
    void AddSmokeFanExteriorRow();     // 4
    void AddSmokeOutletRow();          // 4
    void AddDuctPerformanceRows();     // 12
    void AddSmokeFanPerformanceRows(); // 24
    void AddStartStateRow();           // 4
    void AddRotationDirectionRow();    // 4
};
