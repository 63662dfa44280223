// Every cell of every registered form shows what it holds in both controllers: a drop-down's
// widest item fits the text area its style leaves it (the judgement cells are 35 px wide), a
// label's text fits its rectangle or wraps within it (the narrow vertical headings, the
// replacement-date cells), and a text or button edit shows its whole value (the replacement-date
// cells of the editor), measured with the fonts the page gives them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <gtest/gtest.h>

#include "ebookui_support.h"
#include "tests/support/probe.h"

using namespace ebookui_test;

namespace {

// A page whose replacement-date inputs hold the longest value the date dialog writes.
QString replacedEverywhere(int code)
{
    QStringList lines;
    if (const auto golden = GoldenLines(code))
        for (const TEBookTraceLine &line : *golden)
            if (line.Op == ebook::TEBookOp::ButtonEdit && line.Seq > 0)
                lines << QStringLiteral("%1=2026/11/20更換新品").arg(line.Seq);
    return lines.join(u'\n');
}

template <class C>
QStringList cellsThatHideTheirValue(int code)
{
    auto page = ShowForm<C>(code, replacedEverywhere(code));
    QStringList problems;
    for (const std::vector<QWidget *> &sheet : Controls(page->controler->EBookFrame()))
        for (std::size_t i = 0; i < sheet.size(); ++i) {
            QWidget *w = sheet[i];
            // A cell a later cell is drawn over (a page program's own overlap) shows nothing.
            const bool covered = std::any_of(sheet.begin() + std::ptrdiff_t(i) + 1, sheet.end(), [w](QWidget *later) {
                const QRect both = later->geometry() & w->geometry();
                return both.width() * both.height() * 2 > w->width() * w->height();
            });
            if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty() && !covered) {
                const QRect room = label->contentsRect();
                const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
                const auto *cell = dynamic_cast<const TEBookCellLabel *>(label);
                const QFontMetrics metrics(cell ? cell->ShownFont() : label->font());
                const QRect need = metrics.boundingRect(room, flags, label->text());
                if (need.width() > room.width() + 1 || need.height() > room.height() + 1)
                    problems << QStringLiteral("%1x%2 cell: \"%3\" needs %4x%5 px")
                                    .arg(room.width())
                                    .arg(room.height())
                                    .arg(label->text())
                                    .arg(need.width())
                                    .arg(need.height());
            }
            if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !edit->text().isEmpty()) {
                const int need = edit->fontMetrics().horizontalAdvance(edit->text());
                if (need > probe::lineEditRoom(edit))
                    problems << QStringLiteral("%1 px edit: \"%2\" needs %3 px, has %4")
                                    .arg(edit->width())
                                    .arg(edit->text())
                                    .arg(need)
                                    .arg(probe::lineEditRoom(edit));
            }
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

INSTANTIATE_TEST_SUITE_P(EveryRegisteredForm, RegisteredFormCells, testing::ValuesIn(RegisteredCCMForms()), FormName);

} // namespace
