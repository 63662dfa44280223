// main() for window tests: a QApplication (headless unless a display is asked for) and the
// builder's start-up, then every GoogleTest test.
#include <QApplication>
#include <gtest/gtest.h>

#include "library/dataui/reconciledialog.h"
#include "library/ui/evlook.h"
#include "tests/support/probe.h"

int main(int argc, char **argv)
{
    probe::prepareHeadlessProcess();
    QApplication app(argc, argv);
    evlook::builderStartup();
    InstallDataSetDialogs();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
