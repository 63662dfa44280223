#include "library/window/casetabs.h"

#include <QCloseEvent>

#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evmessages.h"
#include "library/ui/evpagecontrol.h"
#include "platform/wire/errors.h"

const QString TCaseTabsWindow::kUploadQuestion = QStringLiteral("資料未上傳, 是否上傳");
const QString TCaseTabsWindow::kCloseFailures = QStringLiteral("下列案件的資料未能上傳：");

namespace {

const QString kRefused = QStringLiteral("伺服器拒絕更新");
const QString kLoggedOut = QStringLiteral("伺服器已登出,請重新登入");
const QString kNoConnection = QStringLiteral("無法連線到伺服器");
const QString kKeptOpen = QStringLiteral("視窗保留未關閉，請修正或關閉該案件頁籤後再關閉視窗");

} // namespace

TCaseTabsWindow::TCaseTabsWindow(TCaseClosePolicy policy) : TMDIBASE(new QWidget), m_policy(policy) {}

void TCaseTabsWindow::UseCasePages(TevPageControl *pages)
{
    m_casePages = pages;
    pages->OnCanClose = [this](int index, bool &canClose) { canClose = ConfirmCloseTab(index); };
}

TCaseFrame *TCaseTabsWindow::CaseFrameAt(int index) const
{
    if (!m_casePages || index < 1 || index >= m_casePages->count())
        return nullptr;
    return m_casePages->widget(index)->findChild<TCaseFrame *>(QString(), Qt::FindDirectChildrenOnly);
}

int TCaseTabsWindow::TabOf(const QString &key) const
{
    if (!m_casePages || key.isEmpty())
        return -1;
    for (int i = 1; i < m_casePages->count(); ++i) {
        if (TabSheetID(m_casePages->widget(i)) == key)
            return i;
    }
    return -1;
}

bool StoreOnceMoreAfterNewLogin(const std::function<bool()> &store)
{
    try {
        return store();
    } catch (const platform::CallAborted &) {
        return store();
    }
}

bool TCaseTabsWindow::ConfirmCloseTab(int index)
{
    TCaseFrame *frame = CaseFrameAt(index);
    if (!frame)
        return true;
    const QString key = frame->CaseKey();
    if (!OfferToStore(*frame))
        return false;
    // Declined: the changes go with the tab.
    everror::guard([&] { ReadAndLocate(key); });
    return true;
}

bool TCaseTabsWindow::OfferToStore(TCaseFrame &frame)
{
    // A typed text the field refused keeps the tab with the text in its editor, also where the
    // user has left that editor.
    if (!PostFocusedEditor() || !PostEditors(&frame))
        return false;
    if (!frame.HasPendingChanges() || !AskYesNo(kUploadQuestion, true))
        return true;
    // What the server did not take stays in its tab for the user to correct or drop.
    bool stored = false;
    return everror::guard([&] { stored = frame.SaveCase(); }) && stored;
}

TCaseFrame *TCaseTabsWindow::ReadCaseTab(const QString &key, const TBaseFrameClass &make)
{
    const int index = TabOf(key);
    TCaseFrame *old = CaseFrameAt(index);
    if (!old)
        return nullptr;
    QWidget *tab = m_casePages->widget(index);
    TBaseFrame *fresh = nullptr;
    if (!everror::guard([&] { fresh = make(tab); }) || !fresh) {
        // What a failed build left on the tab goes; the old editor stays.
        for (TBaseFrame *left : tab->findChildren<TBaseFrame *>(QString(), Qt::FindDirectChildrenOnly))
            if (left != old)
                delete left;
        return nullptr;
    }
    delete old;
    fresh->fillParent();
    fresh->show();
    return qobject_cast<TCaseFrame *>(fresh);
}

bool TCaseTabsWindow::StoreSilently()
{
    QStringList failures;
    int firstFailed = -1;
    for (int i = 1; m_casePages && i < m_casePages->count(); ++i) {
        TCaseFrame *frame = CaseFrameAt(i);
        if (!frame || !frame->HasPendingChanges())
            continue;
        QString reason;
        try {
            if (!frame->SaveCase())
                reason = kRefused;
        } catch (const platform::CallAborted &) {
            reason = kLoggedOut;
        } catch (const platform::ServerException &e) {
            // The server's own words (a lost login not renewed: "使用者未登入").
            reason = QString::fromStdString(e.serverMessage());
        } catch (const platform::TransportError &) {
            reason = kNoConnection;
        } catch (...) {
            reason = everror::messageOf(std::current_exception());
        }
        if (reason.isEmpty())
            continue;
        failures << frame->CaseCaption() + QStringLiteral("：") + reason;
        if (firstFailed < 0)
            firstFailed = i;
    }
    if (failures.isEmpty())
        return true;
    // What was not stored stays in its tab, the window open, for the user to store or drop.
    m_casePages->setCurrentIndex(firstFailed);
    everror::guard([&] { ShowMessageDialog(kCloseFailures + u'\n' + failures.join(u'\n') + u'\n' + kKeptOpen); });
    return false;
}

bool TCaseTabsWindow::AskPerTab()
{
    for (int i = 1; m_casePages && i < m_casePages->count(); ++i) {
        TCaseFrame *frame = CaseFrameAt(i);
        if (!frame || !frame->HasPendingChanges())
            continue;
        m_casePages->setCurrentIndex(i);
        if (!AskYesNo(kUploadQuestion, true))
            continue;
        bool stored = false;
        if (!everror::guard([&] { stored = frame->SaveCase(); }) || !stored)
            return false;
    }
    return true;
}

void TCaseTabsWindow::closeEvent(QCloseEvent *event)
{
    // A typed text the field refused keeps the window open with the text in its editor.
    if (!PostFocusedEditor()) {
        event->ignore();
        return;
    }
    for (int i = 1; m_casePages && i < m_casePages->count(); ++i)
        if (TCaseFrame *frame = CaseFrameAt(i); frame && !PostEditors(frame)) {
            m_casePages->setCurrentIndex(i);
            event->ignore();
            return;
        }
    const bool closing = m_policy == TCaseClosePolicy::StoreSilently ? StoreSilently() : AskPerTab();
    if (!closing) {
        event->ignore();
        return;
    }
    if (m_casePages)
        m_casePages->OnCanClose = nullptr;
    TMDIBASE::closeEvent(event);
}
