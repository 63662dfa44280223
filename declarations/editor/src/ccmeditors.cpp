/*
 * Posts the typed values of editors under a widget through PostEditors.
 */
#include "declarations/editor/ccmeditors.h"

#include <QWidget>

#include "library/ui/eveditors.h"

bool PostTypedValues(QWidget *aRoot)
{
    return PostEditors(aRoot);
}
