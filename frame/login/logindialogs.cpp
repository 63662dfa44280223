/*
 * Builds the login dialogs and runs both card logins. TLoginChoDlg records a choice in LoginKind
 * and closes. TCDCLoginDlg and TNHILoginDlg each read a card, show the holder's name and wait for
 * confirmation, then call the service's Login before storing the user on the main window. Both
 * loop through ShowInsertCardDlg while no card or reader is found, and a cancel at any prompt
 * returns false. Shared helpers set the tab order, let Enter press the focused button and add the
 * name row.
 */
#include "frame/login/logindialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "frame/cards/carderror.h"
#include "frame/cards/tcdclogin.h"
#include "frame/cards/tnhicard.h"
#include "frame/main/core/config.h"
#include "frame/main/mainform.h"
#include "frame/update/core/autoupdate.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"
#include "library/ui/evmessages.h"
#include "library/window/shell.h"
#include "library/window/statusbar.h"
#include "platform/text/qt/cp950qt.h"

namespace {

TMainForm &formOf(TMainForm *form)
{
    // Uses the given window, otherwise the program's main window; with neither, the login has
    // nowhere to record its user and raises.
    if (!form && !(form = MainForm()))
        throw EvException(QStringLiteral("登入時沒有主視窗"));
    return *form;
}

void loggedIn(TMainForm &form, const QString &userId, const QString &userName)
{
    // Called only after the server accepted the login, so the window never shows a user the server
    // refused.
    form.UserInfo = {userId, userName};
    if (form.StatusBar)
        form.StatusBar->SetInfo(kUserInfoPrefix + userName);
}

TevLabel *addNameLabel(TevLayoutGroup *group)
{
    auto *label = new TevLabel(QStringLiteral(" "), group->Content());
    label->setObjectName(QStringLiteral("lbUserName"));
    label->LayoutItem = group->NewControl(avTop, ahClient, label, QStringLiteral("使 用 者:"));
    return label;
}

// The keyboard's way through a login dialog: Tab and Enter lead along `chain`.
void keyboardChain(const QList<QWidget *> &chain)
{
    // Each widget leads to the next: {a, b, c} sets a then b, and b then c; fewer than two widgets
    // set nothing.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Enter on a button of a login dialog presses it, as Space does: a keyboard user who reached
// "確認" logs in there. True when the key was taken.
bool pressFocusedButton(QDialog *dialog, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    auto *button = qobject_cast<QPushButton *>(dialog->focusWidget());
    if (!button)
        return false;
    // The key is accepted even for a disabled button, so the base dialog does not act on Enter
    // itself, for example by pressing its default button.
    event->accept();
    if (button->isEnabled())
        button->click();
    return true;
}

} // namespace

TLinkLabel::TLinkLabel(const QString &url, QWidget *parent) : TevLabel(url, parent), m_url(url)
{
    setCursor(Qt::PointingHandCursor);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("TLinkLabel { color: blue; font-weight: bold; text-decoration: underline;"
                                 " background: transparent; }"
                                 "TLinkLabel:hover { color: red; border: none; }"));
}

void TLinkLabel::Click()
{
    bool opened = false;
    {
        // The wait cursor ends with this block, before any message box appears.
        WaitCursor wait;
        opened = OpenUrl(m_url);
    }
    if (!opened)
        ShowMessageDialog(kNoBrowserMessage.arg(m_url));
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release inside the label opens it, so dragging off the label abandons the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    TevLabel::mouseReleaseEvent(event);
}

TLoginChoDlg::TLoginChoDlg(const QString &baseUrl, QWidget *owner) : TEvDialog(owner), m_baseUrl(baseUrl)
{
    setObjectName(QStringLiteral("LoginChoDlg"));
    setWindowTitle(QStringLiteral("登錄方式選擇"));
    resize(300, 180);
}

void TLoginChoDlg::BuildDialog()
{
    TevLayoutGroup *choice = lcDialog->NewHoriGroup(avClient, ahClient, QStringLiteral("登錄方式選擇"));
    // Each choice gets its own subgroup with a centred button; its action calls the given member,
    // which sets LoginKind and closes the dialog.
    const auto addChoice = [&](const QString &caption, void (TLoginChoDlg::*run)()) -> QWidget * {
        TevLayoutGroup *sub = choice->NewSubGroup(avClient, ahClient, QString());
        TevAction *action = lcDialog->NewAction(caption, [this, run] { (this->*run)(); });
        return sub->NewButton(action, ahCenter, avCenter);
    };
    QWidget *card = addChoice(QStringLiteral("憑證登入"), &TLoginChoDlg::AcCDCExecute);
    QWidget *health = addChoice(QStringLiteral("健保卡登入"), &TLoginChoDlg::AcNHIExecute);
    // The keyboard starts on the certificate card; Enter or Space takes the focused choice.
    keyboardChain({card, health});
    SetActiveControl(card);
    TevLayoutGroup *tutorial = lcDialog->NewGroup(avBottom, ahClient, QStringLiteral("使用教學"));
    // ExecuteLogin passes a normalized base address with no trailing slash, so the path joins with
    // exactly one.
    lbTutorial = new TLinkLabel(m_baseUrl + kTutorialPath, tutorial->Content());
    lbTutorial->setObjectName(QStringLiteral("lbTutorial"));
    lbTutorial->LayoutItem = tutorial->NewControl(avTop, ahCenter, lbTutorial, QString());
}

void TLoginChoDlg::keyPressEvent(QKeyEvent *event)
{
    if (!pressFocusedButton(this, event))
        TEvDialog::keyPressEvent(event);
}

void TLoginChoDlg::AcCDCExecute()
{
    // Set before closing, because ExecuteLogin reads LoginKind only after Execute returns.
    LoginKind = LkCDC;
    done(DialogResult::Ok);
}

void TLoginChoDlg::AcNHIExecute()
{
    LoginKind = LkNHI;
    done(DialogResult::Ok);
}

TCDCLoginDlg::TCDCLoginDlg(QWidget *owner) : TAskConfirmDialog(owner)
{
    setObjectName(QStringLiteral("CDCLoginDlg"));
    resize(340, 220);
}

void TCDCLoginDlg::BuildDialog()
{
    TAskConfirmDialog::BuildDialog();
    TevLayoutGroup *info = lcDialog->NewGroup(avTop, ahClient, QStringLiteral("憑證資訊"));
    lbUserName = addNameLabel(info);
    edPassWord = info->NewTextEdit(avTop, ahClient, QStringLiteral("密    碼:"));
    edPassWord->setObjectName(QStringLiteral("edPassWord"));
    edPassWord->setEchoMode(QLineEdit::Password);
    TevLayoutGroup *reference = lcDialog->NewGroup(avTop, ahClient, QStringLiteral("參考資料"));
    lbAuthority = new TLinkLabel(kCertificateAuthorityUrl, reference->Content());
    lbAuthority->setObjectName(QStringLiteral("lbAuthority"));
    lbAuthority->LayoutItem = reference->NewControl(avTop, ahClient, lbAuthority, QStringLiteral("憑證作業:"));
    SetActiveControl(edPassWord);
}

void TCDCLoginDlg::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    keyboardChain({edPassWord, bnFinish, bnCancle});
}

void TCDCLoginDlg::keyPressEvent(QKeyEvent *event)
{
    if (!pressFocusedButton(this, event))
        TAskConfirmDialog::keyPressEvent(event);
}

bool TCDCLoginDlg::DoLogin()
{
    TMainForm &form = formOf(FMainForm);
    CardEnvironment environment;
    environment.programFolder = form.Config().programDir;
    environment.showMessage = [](const QString &text) { ShowMessageDialog(text); };
    TCDCLogin card(environment);
    // CheckCardType(false) is tried again after each confirmation of the insert prompt; cancelling
    // that prompt ends the login with false.
    while (!card.CheckCardType(false)) {
        if (!ShowInsertCardDlg())
            return false;
    }
    // With the test access code, no name is shown and no PIN is asked; FCardID and FCardName are
    // used as the card check left them.
    if (!HasTestAccessCode(form.Config().arguments)) {
        lbUserName->setText(card.FCardName);
        while (true) {
            // Cleared each round so a refused PIN is not offered again as the field's contents.
            edPassWord->clear();
            if (!Execute())
                return false;
            // The PIN reaches the card as CP950 bytes; a refusal shows the dialog again, so the
            // loop ends only on success or a cancel.
            if (card.VerifyUserPIN(platform::cp950::encode(edPassWord->text())))
                break;
        }
    }
    const QString userId = CitizenCardUserId(card.FCardID, card.FCardName);
    // If Login raises, loggedIn is skipped and the window keeps the empty user that ExecuteLogin
    // set.
    FQorService->Login(userId, card.FCardName);
    loggedIn(form, userId, card.FCardName);
    return true;
}

TNHILoginDlg::TNHILoginDlg(QWidget *owner) : TAskConfirmDialog(owner)
{
    setObjectName(QStringLiteral("NHILoginDlg"));
    resize(320, 220);
}

void TNHILoginDlg::BuildDialog()
{
    TAskConfirmDialog::BuildDialog();
    TevLayoutGroup *info = lcDialog->NewGroup(avTop, ahClient, QStringLiteral("憑證資訊"));
    lbUserName = addNameLabel(info);
}

void TNHILoginDlg::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    keyboardChain({bnFinish, bnCancle});
    // Focus starts on 確認, so Enter alone confirms the holder.
    SetActiveControl(bnFinish);
}

void TNHILoginDlg::keyPressEvent(QKeyEvent *event)
{
    if (!pressFocusedButton(this, event))
        TAskConfirmDialog::keyPressEvent(event);
}

bool TNHILoginDlg::DoLogin()
{
    TMainForm &form = formOf(FMainForm);
    // A CardError from this first construction is not caught here and leaves DoLogin.
    auto card = std::make_unique<TNHIcard>();
    // An empty reader list brings up the insert prompt; only its cancel ends the login early.
    while (card->GetReaderList().isEmpty()) {
        if (!ShowInsertCardDlg())
            return false;
        // The list is read when the card object is made: a new one sees a reader plugged in
        // meanwhile. Still none is another round of the prompt.
        try {
            // If construction raises, card keeps the previous object with its empty list, so the
            // loop prompts again.
            card = std::make_unique<TNHIcard>();
        } catch (const CardError &) {
        }
    }
    if (!HasTestAccessCode(form.Config().arguments)) {
        // Only the first listed reader is read; a failed read raises rather than prompting again.
        if (!card->ReadData(card->GetReaderList().first()))
            throw EvException(kCannotReadHealthCard);
        lbUserName->setText(card->sName);
        if (!Execute())
            return false;
    }
    // With the test access code no read took place, so the ID and name are whatever the card
    // object holds without one.
    const QString userId = HealthCardUserId(card->sCID, card->sName);
    FQorService->Login(userId, card->sName);
    loggedIn(form, userId, card->sName);
    return true;
}

TInsertCardDlg::TInsertCardDlg(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("InsertCardDlg"));
    // CustomizeWindowHint without a title hint asks for a frame with no title bar or close button;
    // Escape still rejects the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setWindowTitle(QString());
    QFont font(evlook::kKaiFont);
    font.setPixelSize(21);
    setFont(font);
    setFixedSize(244, 85);
    auto *layout = new TevLayOutControl(this, QString());
    TevLayoutGroup *group = layout->NewHoriGroup(avClient, ahClient, QStringLiteral("請插入自然人憑證"));
    QFont bold = font;
    bold.setBold(true);
    // Bolds the first QLabel found under the group, if there is one, and leaves the buttons in the
    // regular face.
    if (auto *band = group->findChild<QLabel *>())
        band->setFont(bold);
    TevAction *cancel = layout->NewAction(QStringLiteral("取消"), [this] { done(DialogResult::Cancel); });
    TevAction *confirm = layout->NewAction(QStringLiteral("確認"), [this] { done(DialogResult::Ok); });
    TevButton *cancelButton = group->NewButton(cancel, ahLeft, avCenter);
    TevButton *confirmButton = group->NewButton(confirm, ahRight, avCenter);
    // Made the default and placed first in the tab chain, so Enter confirms.
    confirmButton->setDefault(true);
    m_confirm = confirmButton;
    keyboardChain({confirmButton, cancelButton});
}

void TInsertCardDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is given after the base show handling, each time the dialog appears, so it lands on
    // 確認.
    if (m_confirm)
        m_confirm->setFocus(Qt::OtherFocusReason);
}

bool ShowInsertCardDlg()
{
    TInsertCardDlg dialog;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    // Cancel and Escape both give false.
    return dialog.exec() == DialogResult::Ok;
}
