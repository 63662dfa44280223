#include "frame/main/application.h"

#include "ui/everror.h"

TFireApplication::TFireApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TFireApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        everror::show(std::current_exception());
        return false;
    }
}
