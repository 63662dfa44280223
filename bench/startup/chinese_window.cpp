// The baseline of the start-up benchmark: the least a Qt Widgets program does to show a
// window as the client's first windows show: QApplication made, a QMainWindow with one line of
// Chinese text in the client's font (AR PL UKai TW, which the client's windows draw with), shown
// and painted; the program ends there, as the client's runs in this benchmark end at theirs.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *line = new QLabel(QStringLiteral("霽嶺市防火管理申報系統"), &window);
    line->setFont(QFont(QStringLiteral("AR PL UKai TW"), 12));
    window.setCentralWidget(line);
    window.show();
    QApplication::processEvents(); // painted
    std::_Exit(0);
}
