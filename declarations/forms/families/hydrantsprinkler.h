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
};
