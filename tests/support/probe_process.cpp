// Setting up the process of a window test.
#include "tests/support/probe.h"

#include <QtGlobal>

namespace probe {
namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns about size hints on every top-level window, and Qt about a
// missing runtime folder; keep test logs readable.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support")) || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

void prepareHeadlessProcess()
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace probe
