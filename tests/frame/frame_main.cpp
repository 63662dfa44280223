// main() for the frame's tests: the client's own application object (with its exception net)
// headless, the builder's start-up, then every test.
#include <gtest/gtest.h>

#include "frame/main/application.h"
#include "ui/evlook.h"

namespace {

QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support")) || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TFireApplication app(argc, argv);
    // Windows open and close throughout; none of that may end the tests' event loops.
    QApplication::setQuitOnLastWindowClosed(false);
    evlook::builderStartup();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
