#include <QCoreApplication>
#include <QTextStream>

// Until the main window exists the client only says what it would do.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString server = qEnvironmentVariable("FIRE_SERVER_URL", QStringLiteral("http://127.0.0.1:8080"));
    QTextStream out(stdout);
    out << "fire-client: would start against " << server
        << (args.size() > 1 ? QStringLiteral(" with test access code %1").arg(args.at(1)) : QString())
        << "\n";
    return 0;
}
