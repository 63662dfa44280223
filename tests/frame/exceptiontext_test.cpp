#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "frame/main/core/exceptiontext.h"
#include "library/ui/everror.h"

namespace {

struct Rewrite {
    const char *message;
    const char *shown; // nullptr: nothing is shown
};

TEST(ApplicationExceptionText, RewritesCommonDataMessagesFirstMatchWins)
{
    const Rewrite cases[] = {
        {"An exception was raised on the server: 使用者未登入", nullptr},
        {"Field 'CGMNAME' must have a value", "欄位'CGMNAME'為必要輸入欄位"},
        // Shorter than the frame around the field name: nothing is copied, not the rest of the text.
        {"x must have a value", "欄位為必要輸入欄位"},
        {" must have a value", "欄位為必要輸入欄位"},
        {"Key violation.", "資料重複，無法新增"},
        {"Key violation", "Key violation"},
        {"Insert failed: Key violation.", "Insert failed: Key violation."},
        {"Field value required.", "必要欄位值不可空白"},
        {"The edit value is invalid", "欄位格式不符"},
        {"The edit value is invalid.", "The edit value is invalid."},
        {"Cannot post: Data is read only. Ask the owner", "您只有查詢資料的權限"},
        {"Cannot modify a read-only dataset", "您只有查詢資料的權限"},
        // The required-field test comes before the read-only one.
        {"Field 'A' must have a value; Data is read only.", "欄位'A' must have a value; 為必要輸入欄位"},
        {"An exception was raised on the server: 使用者未登入 ",
         "An exception was raised on the server: 使用者未登入 "},
        {"連線逾時", "連線逾時"},
    };
    for (const Rewrite &c : cases) {
        const std::optional<QString> shown = ApplicationExceptionText(QString::fromUtf8(c.message));
        if (!c.shown) {
            EXPECT_FALSE(shown.has_value()) << c.message;
        } else {
            EXPECT_EQ(shown.value_or(QStringLiteral("<nothing>")), QString::fromUtf8(c.shown)) << c.message;
        }
    }
}

// An event handler that throws: the application's net must show it instead of letting it
// unwind through the event loop.
class ThrowingObject : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Key violation.");
        return QObject::event(e);
    }
};

TEST(ApplicationNet, AnExceptionLeavingAnEventHandlerIsShownNotPropagated)
{
    QStringList shown;
    const everror::Handler previous =
        everror::setHandler([&](std::exception_ptr e) { shown << everror::messageOf(e); });
    ThrowingObject object;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&object, &event));
    everror::setHandler(previous);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Key violation.")});
}

} // namespace
