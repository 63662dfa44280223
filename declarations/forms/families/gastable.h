#pragma once

#include "declarations/forms/ccmbook.h"

// The gas container tables and the newer gas and simple automatic forms (23, 25, 30, 34, 35, 38,
// 39, 42, 43, 54, 55): the row builders only these forms use.
// Builders are public (the builder tests run each alone), keep no state, and read one line
// of code per line of the sheet, like the shared ones in TCCMBook.
class TCCMGasTableBook : public TCCMBook
{
public:
    using TCCMBook::TCCMBook;
};
