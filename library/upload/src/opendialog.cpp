#include "library/upload/opendialog.h"

#include <QFileInfo>

#include "library/ui/evmessages.h"

bool OpenFilesDialog::Execute()
{
    QStringList chosen = OpenFiles(Title, Filter, MultiSelect);
    // "Path and file must exist": whatever answered, a vanished file is not handed on.
    chosen.removeIf([](const QString &path) { return !QFileInfo(path).isFile(); });
    if (!MultiSelect && chosen.size() > 1)
        chosen = chosen.mid(0, 1);
    Files = chosen;
    return !Files.isEmpty();
}
