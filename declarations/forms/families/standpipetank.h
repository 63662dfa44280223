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
};
