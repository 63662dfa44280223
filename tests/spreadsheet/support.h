#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/spreadsheet/sheet.h"

namespace spreadsheet_test {

namespace ss = platform::spreadsheet;

// A fresh folder per test, removed afterwards.
class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path dir;
};

// Runs a command, returning its exit code and standard output.
struct RunResult {
    int exitCode = -1;
    std::string output;
};
RunResult run(const std::string &command);

// The first sheet as xlrd reads it (see xlrd_dump.py); fails the test on any xlrd warning.
nlohmann::json readWithXlrd(const std::filesystem::path &path);

// Writes an xlwt fixture of the given kind (see xlwt_fixture.py).
void makeXlwtFixture(const std::string &kind, const std::filesystem::path &path);

// What any reader should give back for a sheet we wrote: rows padded to the sheet's width,
// empty texts as empty cells, numbers without their display formats.
ss::Sheet expectedReadBack(const ss::Sheet &written);

// Compares a sheet read back by our reader with the expectation, cell by cell.
void expectSameSheet(const ss::Sheet &expected, const ss::Sheet &actual);

// Compares xlrd's view of the file with the expectation, cell by cell, including which
// text cells wrap (those holding line breaks).
void expectXlrdSees(const ss::Sheet &expected, const nlohmann::json &xlrd);

std::string describe(const ss::Cell &cell);

} // namespace spreadsheet_test
