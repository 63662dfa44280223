// A store pressed when the server has lost the session: the client asks for a new login, and the
// store is made once the user has logged in again; with the new login cancelled the change
// waits in its editor, the button still enabled.
#include <QLineEdit>
#include <QTest>

#include <string>

#include "modulewindowfixture.h"
#include "tests/support/utf8.h"

using filingui::AllModules;
using filingui::ByCode;

namespace {

template <class M>
class StoreAfterLogin : public filingui::ModuleWindowTest<M>
{
protected:
    // The editor's button that stores the case.
    static QString storeButton() { return M::storeButtons().front(); }
    std::string storedName(const QString &key) { return this->caseValue(key, (std::string(M::code) + "NAME").c_str()); }
};
TYPED_TEST_SUITE(StoreAfterLogin, AllModules, ByCode);

} // namespace

TYPED_TEST(StoreAfterLogin, AStoreThatMeetsALostLoginIsMadeAfterTheNewLogin)
{
    const QString key = this->addCase(86, 1);
    auto &frame = this->openCase(key);
    QWidget *name = probe::fieldEditor(&frame, QString::fromLatin1(TypeParam::code) + QStringLiteral("NAME"));
    probe::type(name, u("湖畔倉庫"));
    const QString button = this->storeButton();
    const auto loginAsBefore = this->steps.login;

    // The new login cancelled: nothing is stored and the change waits for another press.
    this->server.dropSessions();
    this->steps.login = [](TMainForm &, int) { return false; };
    {
        probe::DialogScript script;
        script.allowMessages();
        probe::trigger(&frame, button);
        EXPECT_EQ(script.messages(), QStringList{u("伺服器已登出,請重新登入")});
    }
    EXPECT_EQ(this->storedName(key), "測試場所");
    EXPECT_TRUE(frame.HasPendingChanges());
    EXPECT_TRUE(filingui::enabled(&frame, button.toUtf8().constData()));
    EXPECT_EQ(qobject_cast<QLineEdit *>(name)->text(), u("湖畔倉庫"));

    // Logged in again on the next press, the store is made in the new session, with one login.
    this->steps.login = loginAsBefore;
    const int loginsBefore = this->steps.loginCalls;
    {
        probe::DialogScript script;
        script.allowMessages();
        probe::trigger(&frame, button);
        EXPECT_EQ(script.messages(), QStringList{u("伺服器已登出,請重新登入")});
    }
    EXPECT_EQ(this->steps.loginCalls, loginsBefore + 1);
    EXPECT_EQ(this->storedName(key), "湖畔倉庫");
    EXPECT_FALSE(frame.HasPendingChanges());
    EXPECT_FALSE(filingui::enabled(&frame, button.toUtf8().constData()));
    EXPECT_EQ(this->window().FrameOf(key), &frame) << "the tab stays open on the stored case";
}
