// main() for the frame's tests: the client's own application object (with its exception net)
// headless, the builder's start-up, then every test.
#include <gtest/gtest.h>

#include "frame/main/application.h"
#include "library/dataui/reconciledialog.h"
#include "library/ui/evlook.h"
#include "tests/support/probe.h"

int main(int argc, char **argv)
{
    probe::prepareHeadlessProcess();
    // As on a system whose locale is not Chinese: the client must speak Chinese all the same.
    for (const char *category : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC", "LANGUAGE"})
        qunsetenv(category);
    qputenv("LANG", "C.UTF-8");
    TFireApplication app(argc, argv);
    // Windows open and close throughout; none of that may end the tests' event loops.
    QApplication::setQuitOnLastWindowClosed(false);
    evlook::builderStartup();
    InstallDataSetDialogs();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
