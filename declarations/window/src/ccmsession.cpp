#include "ccmsession.h"

#include "declarations/window/ccmform.h"
#include "frame/main/mainform.h"
#include "library/remotedata/connection.h"
#include "library/ui/everror.h"

namespace ccmsession {

TMainForm &Main()
{
    TMainForm *main = MainForm();
    if (!main)
        throw EvException(QStringLiteral("主視窗尚未建立"));
    return *main;
}

TCCMRMDataSnapConnection *NewConnection(QObject *aOwner)
{
    TMainForm &main = Main();
    return TBaseGenRODataSnapConnection::CreateByChannel<TCCMRMDataSnapConnection>(aOwner, *main.ROMessage,
                                                                                   *main.ROChannel);
}

TCCMForm &Window()
{
    if (!CCMForm)
        throw EvException(QStringLiteral("簡易三件式檢修申報視窗未開啟"));
    return *CCMForm;
}

} // namespace ccmsession
