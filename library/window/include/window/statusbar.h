#pragma once

#include <QStatusBar>
#include <QString>

class QLabel;
class QProgressBar;

// The hint beside the progress of remote transfers and other long work.
inline const QString kProgressHint = QStringLiteral("資料處理中...");

// The program's status bar: who is logged in, a hint text, and the progress of long
// operations. Every operation repaints at once, because callers run long synchronous work
// (remote calls, uploads) without returning to the event loop.
//
// Qt's status tips would cover the panels (showMessage hides them), so the bar takes the
// status tips of its window itself and shows them in the hint panel while the automatic hint
// is on.
class TStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int kProgressWidth = 150;

    explicit TStatusBar(QWidget *owner = nullptr);

    void BeginProgress(int nCnt, const QString &aHint);
    // Shows cTxt + "(position/maximum)" (or the count alone), then advances by one.
    void StepProgress(const QString &cTxt);
    // Values outside the range are clamped to it.
    void PosProgress(int i);
    void EndProgress();
    void SetInfo(const QString &cTxt);
    void SetHint(const QString &cTxt);
    void ClearHint() { SetHint(QString()); }

    bool AutoHint() const { return m_autoHint; }
    void SetAutoHint(bool value);

    QLabel *InfoPanel() const { return m_info; }
    QLabel *HintPanel() const { return m_hint; }
    QWidget *ProgressPanel() const { return m_progressPanel; }
    QProgressBar *ProgressBar() const { return m_progress; }
    // Whether the hint panel takes control hints (status tips) now.
    bool HintPanelAutoHint() const { return m_panelAutoHint; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void repaintNow();
    void fitHeight();

    QLabel *m_info;
    QLabel *m_hint;
    QWidget *m_progressPanel;
    QProgressBar *m_progress;
    bool m_autoHint = false;
    bool m_panelAutoHint = true;
};

// The main window's status bar: blue text, at the window's bottom, taking its status tips.
// Also installs the program's style with its tool-tip timing (window/programstyle.h).
TStatusBar *NewMainStatusBar(class QMainWindow *aForm);
