#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "frame/update/core/autoupdate.h"

class QProgressBar;
class QWidget;

// The update with a progress window: asks the size first, then shows each piece.
class TAutoUpdateProgress : public TAutoUpdate
{
public:
    using TAutoUpdate::TAutoUpdate;

    void UpdateFile(const QString &cFile) override;

    // Called after the bar has shown a piece (tests read the bar here).
    std::function<void(const QProgressBar &)> OnPiece;
};

// The window "系統更新中...": 400 x 100, always on top, centred, shown and painted at once.
std::unique_ptr<QWidget> NewUpdateProgressForm();
// The bar filling that window: blue gradient, red text.
QProgressBar *NewUpdateProgressBar(QWidget *aForm);

// The bar's position after a piece: one step further, but never past its maximum (a bar
// ignores values outside its range, which would leave the last piece unshown).
int ProgressAfterPiece(int position, int maximum);
