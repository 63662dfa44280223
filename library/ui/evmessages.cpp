#include "ui/evmessages.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "ui/evaction.h"
#include "ui/evbutton.h"
#include "ui/evdialog.h"
#include "ui/eveditors.h"
#include "ui/evlayoutcontrol.h"
#include "ui/evlayoutgroup.h"

namespace {

std::unique_ptr<EvMessages> &slot()
{
    static std::unique_ptr<EvMessages> service;
    return service;
}

} // namespace

EvMessages &EvMessages::current()
{
    if (!slot())
        slot() = std::make_unique<EvDialogMessages>();
    return *slot();
}

std::unique_ptr<EvMessages> EvMessages::install(std::unique_ptr<EvMessages> service)
{
    std::unique_ptr<EvMessages> previous = std::move(slot());
    slot() = std::move(service);
    return previous;
}

bool EvDialogMessages::AskYesNo(const QString &message, bool focusOnConfirm, const QString &caption,
                                const QString &confirmText, const QString &cancelText)
{
    auto dialog = EvNew<TAskDialog>(caption, message);
    if (!confirmText.isEmpty())
        dialog->AcFinish->setText(confirmText);
    if (!cancelText.isEmpty())
        dialog->AcCancel->setText(cancelText);
    dialog->EscAsCancel = true;
    dialog->SetActiveControl(focusOnConfirm ? static_cast<QWidget *>(dialog->bnFinish) : dialog->bnCancle);
    return dialog->Execute();
}

bool EvDialogMessages::ShowMessageDialog(const QString &message)
{
    auto dialog = EvNew<TConfirmDialog>();
    dialog->setWindowTitle(kConfirmCaption);
    dialog->EscAsCancel = true;
    TevLayoutGroup *group = dialog->lcDialog->NewGroup(avClient, ahClient, QString());
    TevMemoEdit *memo = group->NewMemoEdit(avClient, ahClient, QString());
    memo->setReadOnly(true);
    memo->setPlainText(message);
    dialog->resize(evdialog::messageBoxSize(message, evdialog::screenSize()));
    dialog->SetActiveControl(dialog->bnFinish);
    return dialog->Execute();
}

bool EvDialogMessages::AskDelete()
{
    auto dialog = EvNew<TAskDialog>(kConfirmCaption, kDeleteQuestion);
    dialog->EscAsCancel = true;
    dialog->SetActiveControl(dialog->bnCancle);
    return dialog->Execute();
}

QString EvDialogMessages::SelectFileByExt(const QString &ext)
{
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                        evmessages::qtFileFilter(evmessages::selectFileFilter(ext)));
}

QString EvDialogMessages::SaveFileName(const QString &defaultExt, const QString &filter, const QString &initialFolder,
                                       const QString &fileName)
{
    QFileDialog dialog(QApplication::activeWindow(), QString(), initialFolder, evmessages::qtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString(defaultExt).remove(QLatin1Char('.')));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QStringList EvDialogMessages::OpenFiles(const QString &title, const QString &filter, bool multiSelect)
{
    // Owned by the active window, so it stays above the dialog that asked.
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), evmessages::qtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

bool AskYesNo(const QString &message, bool focusOnConfirm, const QString &caption, const QString &confirmText,
              const QString &cancelText)
{
    return EvMessages::current().AskYesNo(message, focusOnConfirm, caption, confirmText, cancelText);
}

bool AskYesNoTwice(const QString &message)
{
    return AskYesNo(message, false, kConfirmCaption) && AskYesNo(kSecondConfirm + message, false, kConfirmCaption);
}

bool AskDelete()
{
    return EvMessages::current().AskDelete();
}

bool ShowMessageDialog(const QString &message)
{
    return EvMessages::current().ShowMessageDialog(message);
}

QString SelectFileByExt(const QString &ext)
{
    return EvMessages::current().SelectFileByExt(ext);
}

QString SaveFileName(const QString &defaultExt, const QString &filter, const QString &initialFolder,
                     const QString &fileName)
{
    return EvMessages::current().SaveFileName(defaultExt, filter, initialFolder, fileName);
}

QStringList OpenFiles(const QString &title, const QString &filter, bool multiSelect)
{
    return EvMessages::current().OpenFiles(title, filter, multiSelect);
}

namespace evmessages {

QString selectFileFilter(const QString &ext)
{
    return ext + QStringLiteral("S檔(*.") + ext + QStringLiteral(")|*.") + ext;
}

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of each entry.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('))
            && description.mid(description.lastIndexOf(QLatin1Char('(')) + 1).chopped(1) == patterns)
            out << description;
        else
            out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace evmessages
