// Nothing a user typed into a filing case is lost, cut or replaced without a word: a text its
// field refused stays in its editor and stops every store, submission and close until the user
// changes it; a text typed back to the stored value is no change.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evpagecontrol.h"
#include "modulewindowfixture.h"
#include "tests/support/utf8.h"

using filingui::ExistingLegal;
using filingui::FirePrevention;
using filingui::HighPressureGas;
using filingui::PublicHazard;

namespace {

// The buttons of each module's editor that store the case (and, for fire prevention, file it).
template <class M>
struct Stores {
    static std::vector<QString> buttons() { return {QStringLiteral("儲  存")}; }
};

template <>
struct Stores<FirePrevention> {
    static std::vector<QString> buttons() { return {QStringLiteral("暫    存"), QStringLiteral("送出申請")}; }
};

struct ByCode {
    template <class M>
    static std::string GetName(int)
    {
        return M::code;
    }
};

template <class M>
class TypedValues : public filingui::ModuleWindowTest<M>
{
protected:
    QLineEdit *lineOf(QWidget *frame, const char *suffix)
    {
        const QString field = QString::fromLatin1(M::code) + QString::fromLatin1(suffix);
        auto *line = qobject_cast<QLineEdit *>(probe::fieldEditor(frame, field));
        if (!line)
            throw probe::Error(field + QStringLiteral(" has no line editor"));
        return line;
    }
    std::string column(const char *suffix) const { return std::string(M::code) + suffix; }
};
using AllModules = ::testing::Types<FirePrevention, PublicHazard, HighPressureGas, ExistingLegal>;
TYPED_TEST_SUITE(TypedValues, AllModules, ByCode);

} // namespace

// A name too long for its field, typed and left: every store and submit button of the editor
// says so again and stores nothing, not even the other change; the text stays in its editor
// and the tab stays open with the case as it was.
TYPED_TEST(TypedValues, ARefusedTextLeftInItsEditorStopsEveryStore)
{
    const QString key = this->addCase(80, 1);
    auto &frame = this->openCase(key);
    QLineEdit *name = this->lineOf(&frame, "NAME");
    const QString tooLong(31, QChar(0x5927)); // 31 x 大: 62 bytes against 60
    const QString refusal = u("「場所名稱」最多 60 個位元組（中文字每字佔 2 個），輸入的內容過長，未存入");
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::type(name, tooLong);
        EXPECT_EQ(script.messages(), QStringList{refusal});
    }
    probe::type(this->lineOf(&frame, "ADDR"), u("霽嶺市中正路一號"));
    name->clearFocus();
    probe::settle();
    for (const QString &button : Stores<TypeParam>::buttons()) {
        SCOPED_TRACE(button.toStdString());
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(&frame, button);
        EXPECT_EQ(script.messages(), QStringList{refusal});
        EXPECT_EQ(name->text(), tooLong) << "the refused text stays where it was typed";
        EXPECT_EQ(this->window().FrameOf(key), &frame) << "the tab stays open";
        EXPECT_EQ(this->caseValue(key, this->column("NAME").c_str()), "測試場所");
        EXPECT_EQ(this->caseValue(key, ("IFNULL(" + this->column("ADDR") + ", '')").c_str()), "");
        EXPECT_EQ(this->caseValue(key, this->column("STATUS").c_str()), "編輯中");
    }
    // Corrected, the case is stored with both changes.
    probe::type(name, u("湖畔倉庫"));
    probe::trigger(&frame, Stores<TypeParam>::buttons().front());
    EXPECT_EQ(this->caseValue(key, this->column("NAME").c_str()), "湖畔倉庫");
    EXPECT_EQ(this->caseValue(key, this->column("ADDR").c_str()), "霽嶺市中正路一號");
}
