#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Until the main window exists the client only says what it would do.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("霽嶺市防火管理申報系統"));
    parser.addHelpOption();
    const QCommandLineOption serverOption(
        QStringLiteral("server"), QStringLiteral("Base address of the application server (scheme, host and port)."),
        QStringLiteral("url"), qEnvironmentVariable("FIRE_SERVER_URL", QStringLiteral("http://127.0.0.1:8080")));
    parser.addOption(serverOption);
    parser.addPositionalArgument(QStringLiteral("code"), QStringLiteral("Test access code (optional)."));
    parser.process(app);

    const QString server = parser.value(serverOption);
    const QStringList rest = parser.positionalArguments();
    QTextStream out(stdout);
    out << "fire-client: would start against " << server
        << (rest.isEmpty() ? QString() : QStringLiteral(" with test access code %1").arg(rest.first())) << "\n";
    return 0;
}
