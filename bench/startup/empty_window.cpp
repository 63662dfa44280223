// The baseline of the start-up benchmark: the least a Qt Widgets program does to show a
// window. QApplication made, an empty QMainWindow shown and painted; the program ends there,
// as the client's run in this benchmark ends at its first window.
#include <QApplication>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    QApplication::processEvents();
    std::_Exit(0);
}
