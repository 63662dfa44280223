#include "upload/opendialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QStringList qtChooser(const TOpenDialog &dialog)
{
    QFileDialog files(QApplication::activeWindow(), dialog.Title, QString(), dialog.Filter);
    files.setFileMode(dialog.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setOption(QFileDialog::ReadOnly, dialog.HideReadOnly);
    if (files.exec() != QDialog::Accepted)
        return {};
    return files.selectedFiles();
}

upload::OpenFilesChooser &chooser()
{
    static upload::OpenFilesChooser current = qtChooser;
    return current;
}

} // namespace

bool TOpenDialog::Execute()
{
    QStringList chosen = chooser()(*this);
    // "Path and file must exist": whatever answered, a vanished file is not handed on.
    chosen.removeIf([](const QString &path) { return !QFileInfo(path).isFile(); });
    if (!MultiSelect && chosen.size() > 1)
        chosen = chosen.mid(0, 1);
    Files = chosen;
    return !Files.isEmpty();
}

namespace upload {

OpenFilesChooser setOpenFilesChooser(OpenFilesChooser replacement)
{
    OpenFilesChooser previous = chooser();
    chooser() = replacement ? std::move(replacement) : OpenFilesChooser(qtChooser);
    return previous;
}

} // namespace upload
