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
};
