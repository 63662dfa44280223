#pragma once

// Form pages in the editing and viewing controllers, for the window tests: pages run with the
// fixed measurer (positions as in the golden traces), shown in a window of their own so that
// the probe can act on them, the golden traces read back into lines, and the inputs of a page
// filled as a user fills them.
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "declarations/ebook/ebookrecorder.h"
#include "declarations/ebookui/ebookedtcontroler.h"
#include "declarations/ebookui/ebookviecontroler.h"
#include "declarations/forms/ccmregistry.h"

// Texts in failure messages as text.
inline void PrintTo(const QString &aText, std::ostream *os)
{
    *os << '"' << aText.toStdString() << '"';
}

namespace ebookui_test {

// A controller over aData with the fixed measurer, its frame in a shown window.
template <class C>
struct Shown {
    explicit Shown(const QString &aData = QString())
        : controler(std::make_unique<C>(aData, std::make_shared<TEBookFixedMeasurer>()))
    {
        window = std::make_unique<QWidget>();
        window->resize(720, 600);
        window->setWindowTitle(QStringLiteral("表單頁面"));
        controler->EBookFrame()->setParent(window.get());
    }
    ~Shown()
    {
        controler.reset(); // frees the frame before the window
    }
    void Show()
    {
        window->show();
        (void)window->winId();
    }
    C *operator->() const { return controler.get(); }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<C> controler;
};

// Runs a registered form, then shows it.
template <class C>
std::unique_ptr<Shown<C>> ShowForm(int nCode, const QString &aData = QString())
{
    auto shown = std::make_unique<Shown<C>>(aData);
    shown->controler->LoadEBook(GetCCMBookClass(nCode).Create(nullptr, nullptr, nullptr));
    shown->Show();
    return shown;
}

// Runs aSteps as a page program (a judgement drop-down at hand), then shows the page.
template <class C>
std::unique_ptr<Shown<C>> ShowPage(const std::function<void(TSafeBook &, TEBookControler &)> &aSteps,
                                   const QString &aData = QString())
{
    struct Page : TSafeBook {
        std::function<void(TSafeBook &, TEBookControler &)> steps;
        void CreateControls() override
        {
            Controler()->nMaxWidth = 675;
            steps(*this, *Controler());
        }
    };
    auto shown = std::make_unique<Shown<C>>(aData);
    auto page = std::make_unique<Page>();
    page->steps = aSteps;
    shown->controler->LoadEBook(std::move(page));
    shown->Show();
    return shown;
}

// "Form07": a test parameter's name.
std::string FormName(const testing::TestParamInfo<int> &aInfo);

// The lines of a golden trace (FormatTrace read back), or nothing when the form has none.
std::optional<std::vector<TEBookTraceLine>> GoldenLines(int nCode);
std::vector<TEBookTraceLine> ParseTrace(const QByteArray &aTrace);

// Where the editing controller puts the control of a trace line, by the placement rules and
// the fixed measurer.
QRect EditingRect(const TEBookTraceLine &aLine);

// The controls a page made, in creation order, one list per page.
std::vector<std::vector<QWidget *>> Controls(const TEBookFrame *aFrame);

// What an input shows: a text edit's or drop-down's text, a memo's lines as comma text, "Y"
// or "" for a check box, a date as "yyyy/mm/dd".
QString Shows(const QWidget *aEditor);

// The replacement-date dialog answered through the probe: a date typed (or none), then OK; or
// cancelled.
struct DateAnswer {
    bool ok = true;
    QString date; // typed into "更新日期"; empty: none
};
// Clicks the button of a replacement-date cell and answers the dialog.
void AnswerReplacementDate(QWidget *aButtonEdit, const DateAnswer &aAnswer);

// Fills every input of a page (its golden lines give kinds and numbers) with a distinct value
// as a user does, and returns the page data that should result.
QString FillEveryInput(TEBookEdtControler &aControler, const std::vector<TEBookTraceLine> &aGolden);

// The memo lines every round trip types: two lines, the first with a comma and a quote.
QStringList MemoLinesFor(int nSeq);

} // namespace ebookui_test
