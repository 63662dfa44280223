/*
 * Builds a status bar of three permanent panels (info, hint, progress) and drives them from the
 * progress calls and from the window's status tips. A run of progress goes BeginProgress, then
 * StepProgress or PosProgress, then EndProgress. While the automatic hint is on, BeginProgress
 * stops status tips from reaching the hint panel so the progress text stays, and EndProgress lets
 * them back. The bar follows font changes by refitting its height.
 */
#include "library/window/statusbar.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QToolTip>

#include "library/ui/evlook.h"
#include "library/window/programstyle.h"

TStatusBar::TStatusBar(QWidget *owner)
    : QStatusBar(owner), m_info(new QLabel(this)), m_hint(new QLabel(this)), m_progressPanel(new QWidget(this)),
      m_progress(new QProgressBar(m_progressPanel))
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    m_info->setObjectName(QStringLiteral("InfoPanel"));
    m_hint->setObjectName(QStringLiteral("HintPanel"));
    m_progressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    // At 4 pixels the info panel is nearly invisible until SetInfo gives it text.
    m_info->setFixedWidth(4);
    m_progressPanel->setFixedWidth(kProgressWidth);
    auto *box = new QHBoxLayout(m_progressPanel);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_progress);
    m_progress->setTextVisible(false);
    // The idle state, an empty bar without text, which EndProgress returns to apart from the
    // range.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setToolTip(QStringLiteral("資料處理進度"));
    addPermanentWidget(m_info);
    addPermanentWidget(m_hint, 1);
    addPermanentWidget(m_progressPanel);
    fitHeight();
}

void TStatusBar::BeginProgress(int nCnt, const QString &aHint)
{
    // A count of 0 would give a 0..0 range, which QProgressBar draws as a busy indicator, so 100
    // is used instead: BeginProgress(0, …) then moves 1% per step.
    m_progress->setRange(0, nCnt == 0 ? 100 : nCnt);
    m_progress->setValue(0);
    m_progress->setTextVisible(true);
    m_progress->repaint();
    // Only with the automatic hint on; otherwise m_panelAutoHint keeps its value.
    if (m_autoHint)
        m_panelAutoHint = false;
    SetHint(aHint);
}

void TStatusBar::StepProgress(const QString &cTxt)
{
    // The count shows the value before the step. With a maximum of 5, the first
    // StepProgress("Upload") shows "Upload(0/5)" and then moves the bar to 1.
    const QString count = QStringLiteral("%1/%2").arg(m_progress->value()).arg(m_progress->maximum());
    SetHint(cTxt.isEmpty() ? count : cTxt + QLatin1Char('(') + count + QLatin1Char(')'));
    PosProgress(m_progress->value() + 1);
}

void TStatusBar::PosProgress(int i)
{
    // With a range of 0..5, PosProgress(7) sets 5 and PosProgress(-1) sets 0, so steps past the
    // maximum leave the bar full.
    m_progress->setValue(qBound(m_progress->minimum(), i, m_progress->maximum()));
    m_progress->repaint();
}

void TStatusBar::EndProgress()
{
    if (m_autoHint)
        m_panelAutoHint = true;
    ClearHint();
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    m_progress->repaint();
}

void TStatusBar::SetInfo(const QString &cTxt)
{
    // The text's width plus the same 4 pixels of margin as the initial width.
    m_info->setFixedWidth(QFontMetrics(m_info->font()).horizontalAdvance(cTxt) + 4);
    m_info->setText(cTxt);
}

void TStatusBar::SetHint(const QString &cTxt)
{
    m_hint->setText(cTxt);
    repaintNow();
}

void TStatusBar::SetAutoHint(bool value)
{
    m_autoHint = value;
    m_panelAutoHint = value;
}

void TStatusBar::repaintNow()
{
    if (isVisible())
        repaint();
}

void TStatusBar::fitHeight()
{
    // The character height plus 8 pixels.
    setFixedHeight(QFontInfo(font()).pixelSize() + 8);
}

bool TStatusBar::event(QEvent *event)
{
    // Arrives after setFont and after inherited font changes, so the height always follows the
    // font.
    if (event->type() == QEvent::FontChange)
        fitHeight();
    return QStatusBar::event(event);
}

bool TStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // While a progress run holds the panel, tips are swallowed without being shown.
        if (m_panelAutoHint)
            SetHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true; // never let the window call showMessage over the panels
    }
    return QStatusBar::eventFilter(watched, event);
}

TStatusBar *NewMainStatusBar(QMainWindow *aForm)
{
    auto *bar = new TStatusBar(aForm);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    bar->setPalette(palette);
    aForm->setStatusBar(bar);
    // Status tips are delivered up to the main window, so the bar filters the window's events to
    // catch them before the window handles them.
    aForm->installEventFilter(bar);
    InstallProgramStyle();
    QToolTip::setFont(QFont(evlook::kKaiFont, 12));
    return bar;
}
