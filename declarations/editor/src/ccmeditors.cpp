#include "declarations/editor/ccmeditors.h"

#include <QWidget>

#include "ui/eveditors.h"

void PostTypedValues(QWidget *aRoot)
{
    for (QWidget *child : aRoot->findChildren<QWidget *>())
        if (auto *editor = dynamic_cast<EvPostable *>(child))
            editor->PostEditValue();
}
