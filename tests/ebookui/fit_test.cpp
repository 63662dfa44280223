// Every drop-down of every registered form shows what it holds in both controllers: its widest
// item fits the text area its style leaves it, measured with the page's font (the judgement
// cells are 35 px wide).
#include <QComboBox>
#include <gtest/gtest.h>

#include "ebookui_support.h"
#include "probe/probe.h"

using namespace ebookui_test;

namespace {

template <class C>
QStringList cellsThatHideTheirValue(int code)
{
    auto page = ShowForm<C>(code);
    QStringList problems;
    for (const std::vector<QWidget *> &sheet : Controls(page->controler->EBookFrame()))
        for (QWidget *w : sheet) {
            auto *combo = qobject_cast<QComboBox *>(w);
            if (!combo)
                continue;
            int widest = 0;
            QString item;
            for (int i = 0; i < combo->count(); ++i)
                if (const int width = combo->fontMetrics().horizontalAdvance(combo->itemText(i)); width > widest)
                    widest = width, item = combo->itemText(i);
            if (widest > probe::comboTextRoom(combo))
                problems << QStringLiteral("%1 px drop-down: \"%2\" needs %3 px, has %4")
                                .arg(combo->width())
                                .arg(item)
                                .arg(widest)
                                .arg(probe::comboTextRoom(combo));
        }
    return problems;
}

class RegisteredFormCells : public testing::TestWithParam<int>
{};

TEST_P(RegisteredFormCells, ShowTheirWholeValueInBothControllers)
{
    const QStringList editing = cellsThatHideTheirValue<TEBookEdtControler>(GetParam());
    EXPECT_TRUE(editing.isEmpty()) << "editing:\n  " << editing.join(QStringLiteral("\n  ")).toStdString();
    const QStringList viewing = cellsThatHideTheirValue<TEBookVieControler>(GetParam());
    EXPECT_TRUE(viewing.isEmpty()) << "viewing:\n  " << viewing.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredForm, RegisteredFormCells, testing::ValuesIn(RegisteredCCMForms()),
                         FormName);

} // namespace
