/*
 * Adds a progress window to the automatic update. UpdateFile builds a fixed window with a bar,
 * then asks the service for the file size to set the bar's range. It downloads through
 * DownloadPieces, pumping non-input events before each piece and advancing the bar by one piece
 * size after each. UserInputHold lives only during the download, so clicks, keys and close
 * requests to any window are swallowed while the pump runs. The old file is replaced only when
 * something arrived.
 */
#include "frame/update/autoupdateprogress.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include "frame/update/core/filenames.h"

namespace {

// While a file downloads, the progress window paints but nothing the user does reaches any
// window: input from the window system waits until the download is over (the event pump below
// leaves it queued), and input or close requests posted in the meantime are dropped, so no menu
// entry, button or window close runs in the middle of a login.
class UserInputHold : public QObject
{
public:
    UserInputHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~UserInputHold() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    // Returning true consumes the event for every object, because the filter sits on the
    // application instance.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::Close:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

int ProgressAfterPiece(int position, int maximum)
{
    // Example: with maximum 250000 and steps of 102400, positions go 102400, 204800, 250000, and a
    // further step stays at 250000. A negative maximum clamps to 0.
    return std::clamp(position + kUpdatePieceSize, 0, std::max(maximum, 0));
}

std::unique_ptr<QWidget> NewUpdateProgressForm()
{
    // CustomizeWindowHint with only WindowTitleHint gives a title bar without system buttons.
    auto form = std::make_unique<QWidget>(nullptr,
                                          Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                                              | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    form->setObjectName(QStringLiteral("UpdateProgressForm"));
    form->setWindowTitle(QStringLiteral("系統更新中..."));
    form->setFixedSize(400, 100);
    form->setAutoFillBackground(true);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, QColor(255, 251, 240));
    form->setPalette(palette);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - QPoint(200, 50));
    return form;
}

QProgressBar *NewUpdateProgressBar(QWidget *aForm)
{
    // The layout and the bar are children of aForm, so both die with the form; the returned
    // pointer is valid only while the form lives.
    auto *layout = new QVBoxLayout(aForm);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QProgressBar(aForm);
    bar->setObjectName(QStringLiteral("UpdateProgressBar"));
    bar->setAlignment(Qt::AlignCenter);
    bar->setTextVisible(false);
    bar->setStyleSheet(
        QStringLiteral("QProgressBar { color: red; font-size: 30pt; border: 1px solid gray; background: white; }"
                       "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                       " stop:0 rgb(166,202,240), stop:1 rgb(0,0,255)); }"));
    layout->addWidget(bar);
    // Shown and repainted at once, because the caller blocks in network calls right after and no
    // event loop would paint it otherwise.
    aForm->show();
    aForm->repaint();
    return bar;
}

void TAutoUpdateProgress::UpdateFile(const QString &cFile)
{
    const std::unique_ptr<QWidget> form = NewUpdateProgressForm();
    QProgressBar *bar = NewUpdateProgressBar(form.get());
    // Declared after the form, so the cursor is restored before the form is destroyed, on every
    // return path.
    WaitCursor wait;
    bar->setValue(0);
    const QString name = QFileInfo(cFile).fileName();
    const int size = FSvr->UpdateSize(name);
    // Size 0 means the service does not hold the file: the window closes and nothing is written.
    if (size <= 0)
        return;
    bar->setRange(0, size);
    bar->setTextVisible(true);
    int position = 0;
    // The hold covers only the download; the size query above runs without it.
    const UserInputHold hold;
    const QByteArray content = DownloadPieces(
        name, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
        [&](const QByteArray &) {
            position = ProgressAfterPiece(position, size);
            bar->setValue(position);
            bar->repaint();
            if (OnPiece)
                OnPiece(*bar);
        });
    // An empty download keeps the existing file.
    if (!content.isEmpty())
        SaveFileReplacing(cFile, content);
    bar->setTextVisible(false);
    bar->reset();
}
