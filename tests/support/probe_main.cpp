// main() for window tests: a QApplication (headless unless a display is asked for) and the
// builder's start-up, then every GoogleTest test.
#include <QApplication>
#include <gtest/gtest.h>

#include "ui/evlook.h"

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns about size hints on every top-level window; keep test logs readable.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    evlook::builderStartup();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
