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
};
