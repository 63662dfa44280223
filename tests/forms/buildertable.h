#pragma once

// The builder tables: each builder run alone on a fresh recording controller makes exactly
// the number of input controls its sheet states.
#include <gtest/gtest.h>

#include <span>

#include "formrun.h"

namespace formtest {

// A builder of a form family (they take no height). Builder stays null until it is written;
// such rows are listed as pending.
template <class Book>
struct TFamilyBuilderRow {
    const char *Name;
    int Count;
    void (Book::*Builder)();
};

template <class Book>
void CheckFamilyBuilders(std::span<const TFamilyBuilderRow<Book>> aRows)
{
    int pending = 0;
    for (const TFamilyBuilderRow<Book> &row : aRows) {
        if (!row.Builder) {
            ++pending;
            continue;
        }
        const auto builder = row.Builder;
        const auto page = RunSteps<Book>([builder](Book &b) { (b.*builder)(); });
        EXPECT_EQ(page->LastSeq(), row.Count) << row.Name;
    }
    if (pending > 0)
        std::cout << pending << " of " << aRows.size() << " builders not written yet\n";
}

} // namespace formtest
