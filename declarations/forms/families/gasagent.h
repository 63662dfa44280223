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
};
