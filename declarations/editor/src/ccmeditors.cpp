#include "declarations/editor/ccmeditors.h"

#include <QWidget>

#include "ui/eveditors.h"

bool PostTypedValues(QWidget *aRoot)
{
    bool taken = true;
    for (QWidget *child : aRoot->findChildren<QWidget *>())
        if (auto *editor = dynamic_cast<EvPostable *>(child))
            taken = editor->PostEditValue() && taken;
    return taken;
}
