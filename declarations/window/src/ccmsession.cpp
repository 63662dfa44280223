/*
 * Gives the dialogs the open declarations window, and refuses aloud when none is open.
 */
#include "ccmsession.h"

#include "declarations/window/ccmform.h"
#include "ui/everror.h"

namespace ccmsession {

TCCMForm &Window()
{
    if (!CCMForm)
        throw EvException(QStringLiteral("簡易三件式檢修申報視窗未開啟"));
    return *CCMForm;
}

} // namespace ccmsession
