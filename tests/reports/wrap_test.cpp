// Word wrap of report texts: Chinese breaks between any two characters, Latin at spaces, and a
// Latin word wider than the line inside the word.
#include <gtest/gtest.h>

#include <QFont>
#include <QRegularExpression>

#include "library/reports/core/reportunits.h"
#include "library/reports/core/textlayout.h"

using reports::wrapText;

namespace {

// The report font at the given point size.
QFont kai(int points)
{
    QFont f(reports::kReportFont);
    f.setPointSize(points);
    return f;
}

// Used to compare texts while ignoring the spaces a break may drop.
QString removeSpaces(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

} // namespace

TEST(ReportWrap, TableOfTexts)
{
    const QString chinese =
        QStringLiteral("已受理「消防防護計畫(共同消防防護計畫)」資料，請依計畫執行有關防火管理上必要之業務。");
    const QString latin = QStringLiteral("the quick brown fox jumps over the lazy dog again and again");
    const QString mixed = QStringLiteral("消防安全設備 inspection report 檢修申報 maintenance declaration 結果");
    struct Case {
        const char *what;
        QString text;
        double widthMm;
        int points;
        int minLines, maxLines;
        bool latinWordsWhole; // every Latin word of the text stands whole on one line
    } cases[] = {
        {"Chinese breaks anywhere", chinese, 30, 12, 6, 20, false},
        {"Chinese in a wide cell", chinese, 190, 12, 1, 1, false},
        {"Latin breaks at spaces", latin, 25, 12, 3, 20, true},
        {"mixed text keeps Latin words", mixed, 28, 12, 3, 20, true},
        {"no width: never wraps", chinese + chinese, 0, 12, 1, 1, true},
        {"line feeds start lines", QStringLiteral("第一行\n第二行\n\n第四行"), 0, 12, 4, 4, true},
        {"CR LF is one break", QStringLiteral("第一行\r\n第二行"), 100, 12, 2, 2, true},
        {"empty text is one empty line", QString(), 50, 12, 1, 1, true},
        {"larger type wraps sooner", chinese, 60, 18, 4, 20, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const reports::WrappedText w = wrapText(c.text, kai(c.points), c.widthMm);
        EXPECT_GE(w.lines.size(), c.minLines);
        EXPECT_LE(w.lines.size(), c.maxLines);
        ASSERT_EQ(std::size_t(w.lines.size()), w.lineWidths.size());
        ASSERT_EQ(std::size_t(w.lines.size()), w.paragraphEnds.size());
        EXPECT_EQ(std::count(w.paragraphEnds.begin(), w.paragraphEnds.end(), true),
                  c.text.count(QLatin1Char('\n')) + 1);
        EXPECT_TRUE(w.paragraphEnds.back());
        // Nothing is lost or repeated, only spaces at breaks.
        EXPECT_EQ(removeSpaces(w.lines.join(QString())), removeSpaces(c.text));
        for (qsizetype i = 0; i < w.lines.size(); ++i) {
            // A zero width sets no limit, so there is nothing to check.
            if (c.widthMm > 0) {
                EXPECT_LE(w.lineWidths[std::size_t(i)], c.widthMm + 0.01) << w.lines[i].toStdString();
            }
            EXPECT_FALSE(w.lines[i].endsWith(QLatin1Char(' ')));
        }
        if (c.latinWordsWhole) {
            static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
            for (auto it = word.globalMatch(c.text); it.hasNext();) {
                const QString wd = it.next().captured();
                const bool whole = std::any_of(w.lines.begin(), w.lines.end(), [&](const QString &line) {
                    // Word boundaries require the word to stand whole on some line, not merely as
                    // part of a longer word.
                    return line.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(wd)));
                });
                EXPECT_TRUE(whole) << wd.toStdString();
            }
        }
        EXPECT_GT(w.lineHeight, 0);
        EXPECT_NEAR(w.height(), w.lineHeight * double(w.lines.size()), 1e-9);
    }
}

TEST(ReportWrap, ALatinWordWiderThanTheLineBreaksInsideIt)
{
    const QString word = QStringLiteral("Supercalifragilisticexpialidocious");
    // A 34-letter word with no spaces must be broken inside itself to fit 15 mm.
    const reports::WrappedText w = wrapText(word, kai(12), 15);
    EXPECT_GT(w.lines.size(), 1);
    // Joining the lines with nothing between them restores the word, so no hyphen is added and no
    // letter is dropped.
    EXPECT_EQ(w.lines.join(QString()), word);
    for (double width : w.lineWidths)
        EXPECT_LE(width, 15.01);
}

TEST(ReportWrap, ChineseLinesFillTheirWidth)
{
    // A break anywhere means every line but the last is within one character of the width.
    const QString text = QString(QStringLiteral("防火管理")).repeated(20);
    const double width = 41;
    const reports::WrappedText w = wrapText(text, kai(12), width);
    // The width of one character at this size, in millimetres. Every line but the last must be
    // wider than 41 minus that width, less the 0.01 mm tolerance.
    const double oneChar = reports::textWidth(QStringLiteral("防"), kai(12));
    ASSERT_GT(w.lines.size(), 2);
    for (qsizetype i = 0; i + 1 < w.lines.size(); ++i)
        EXPECT_GT(w.lineWidths[std::size_t(i)], width - oneChar - 0.01) << i;
}
