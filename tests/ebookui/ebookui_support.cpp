/*
 * Helpers for the form-page window tests. Golden trace text is parsed back into TEBookTraceLine
 * records: ParseTrace does this, with unescape, opNamed and field handling each line, and those
 * records then drive the other helpers. EditingRect turns a record into the rectangle the editing
 * placement rules give it. Controls and Shows read what a built page holds. FillEveryInput walks
 * the numbered records, enters a value into each input through the probe, and builds the page data
 * those entries should produce. AnswerReplacementDate and typeMemo are the interaction steps it
 * needs for the date dialog and for multi-line memos.
 */
#include "ebookui_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "library/ui/editors/evedits.h"
#include "platform/text/qt/commatext.h"
#include "tests/support/probe.h"

using ebook::TEBookOp;

namespace ebookui_test {

namespace {

QString unescape(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char e = text[++i];
        switch (e) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': { // \u{hh}
            // Here i is at the u, so i + 1 is the opening brace and the hex digits run from i + 2
            // up to the closing brace; i then jumps to the brace, so the loop resumes after it.
            const qsizetype close = text.indexOf('}', i);
            out += char(text.mid(i + 2, close - i - 2).toInt(nullptr, 16));
            i = close;
            break;
        }
        default:
            out += e; // \\ and \"
        }
    }
    return QString::fromUtf8(out);
}

TEBookOp opNamed(QByteArrayView name)
{
    // Only these eleven operations can appear in a trace. A name that matches none of their OpName
    // texts throws, so a malformed golden file fails the test instead of being read as some
    // default operation.
    for (TEBookOp op : {TEBookOp::LabelText, TEBookOp::Border, TEBookOp::BorderLabel, TEBookOp::FullEditText,
                        TEBookOp::EditText, TEBookOp::DateEdit, TEBookOp::ButtonEdit, TEBookOp::ComboBox,
                        TEBookOp::StringComboBox, TEBookOp::CheckBox, TEBookOp::Memo}) {
        if (ebook::OpName(op).toLatin1() == name)
            return op;
    }
    throw std::runtime_error("unknown operation in a trace: " + name.toByteArray().toStdString());
}

// Reads the integer written right after name, taking digits and minus signs, so y=-2 gives -2. The
// value ends at the first other character, so pt=9bi gives 9.
int field(const QByteArray &line, const char *name)
{
    const qsizetype at = line.indexOf(name);
    qsizetype end = at + qsizetype(strlen(name));
    qsizetype stop = end;
    while (stop < line.size() && (std::isdigit(uchar(line[stop])) || line[stop] == '-'))
        ++stop;
    return line.mid(end, stop - end).toInt();
}

} // namespace

std::string FormName(const testing::TestParamInfo<int> &aInfo)
{
    // The parameter is padded to two digits with zeros, so 7 gives Form07 and 12 gives Form12,
    // matching the two-digit numbering GoldenLines uses for file names.
    return "Form" + QStringLiteral("%1").arg(aInfo.param, 2, 10, QLatin1Char('0')).toStdString();
}

std::vector<TEBookTraceLine> ParseTrace(const QByteArray &aTrace)
{
    std::vector<TEBookTraceLine> lines;
    // Each non-empty line becomes one record. The exact line - NewPage is a page break; any other
    // line is a head of space-separated words followed by a quoted text.
    for (const QByteArray &raw : aTrace.split('\n')) {
        if (raw.isEmpty())
            continue;
        TEBookTraceLine line;
        if (raw == "- NewPage") {
            line.PageBreak = true;
            lines.push_back(line);
            continue;
        }
        // The first space-quote pair ends the head, and fields are looked up only in the head, so
        // text inside the quotes is never read as a field.
        const qsizetype quote = raw.indexOf(" \"");
        const QByteArray head = raw.left(quote);
        const QList<QByteArray> words = head.split(' ');
        // A leading - marks a line with no number, stored as Seq 0; FillEveryInput skips such
        // lines.
        line.Seq = words[0] == "-" ? 0 : words[0].toInt();
        line.Op = opNamed(words[1]);
        line.X = field(head, " x=");
        line.Y = field(head, " y=");
        line.Width = field(head, " w=");
        line.Height = field(head, " h=");
        line.Font.Size = field(head, " pt=");
        // The last word of the head is pt=, then the size, then the style letters. Skipping 3
        // characters plus the digits of the size leaves only the letters: pt=10bu gives size 10
        // with bold and underline.
        const QByteArray flags = words.last().mid(3 + QByteArray::number(line.Font.Size).size());
        line.Font.Bold = flags.contains('b');
        line.Font.Italic = flags.contains('i');
        line.Font.Underline = flags.contains('u');
        line.Font.StrikeOut = flags.contains('s');
        // The text starts two bytes after the space before the opening quote and stops one byte
        // short of the end, which drops the closing quote.
        line.Text = unescape(raw.mid(quote + 2, raw.size() - quote - 3));
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::vector<TEBookTraceLine>> GoldenLines(int nCode)
{
    // Golden files carry the code in two digits, such as form07.trace in the goldens directory. A
    // file that cannot be opened means the form has no trace, and the caller sees nullopt.
    QFile file(QStringLiteral(FIRE_FORM_GOLDENS_DIR "/form%1.trace").arg(nCode, 2, 10, QLatin1Char('0')));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseTrace(file.readAll());
}

QRect EditingRect(const TEBookTraceLine &aLine)
{
    ebook::TEBookPlaceRequest request;
    request.Op = aLine.Op;
    request.X = aLine.X;
    request.Y = aLine.Y;
    request.Width = aLine.Width;
    request.Height = aLine.Height;
    // Only labels and check boxes send a caption size. It is measured with the same fixed measurer
    // the test pages run with, so the expected rectangle is computed from the same text width the
    // controller sees.
    if (aLine.Op == TEBookOp::LabelText || aLine.Op == TEBookOp::CheckBox)
        request.CaptionSize = TEBookFixedMeasurer().TextSize(aLine.Text, aLine.Font);
    const ebook::TEBookRect r = ebook::PlaceForEditing(request).Control;
    return QRect(r.Left, r.Top, r.Width, r.Height);
}

std::vector<std::vector<QWidget *>> Controls(const TEBookFrame *aFrame)
{
    std::vector<std::vector<QWidget *>> pages;
    for (int i = 0; i < aFrame->count(); ++i) {
        std::vector<QWidget *> controls;
        // Non-widget children of a sheet's surface are left out. The remaining order is that of
        // children(), which the geometry test pairs one to one with golden lines.
        for (QObject *child : aFrame->Sheet(i)->Surface()->children()) {
            if (auto *widget = qobject_cast<QWidget *>(child))
                controls.push_back(widget);
        }
        pages.push_back(controls);
    }
    return pages;
}

QString Shows(const QWidget *aEditor)
{
    // The casts are tried from the memo down to the label, and the first match decides how the
    // value is read; a widget of none of these kinds reads as (no control).
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(aEditor)) {
        const QString text = memo->toPlainText();
        // An empty memo gives no lines rather than one empty line, and a text ending in a newline
        // loses its empty last entry, so a\n and a both read as the single line a.
        QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
        if (lines.size() > 1 && lines.last().isEmpty())
            lines.removeLast();
        return platform::text::JoinCommaText(lines);
    }
    if (auto *box = qobject_cast<const QCheckBox *>(aEditor))
        return box->isChecked() ? QStringLiteral("Y") : QString();
    if (auto *combo = qobject_cast<const QComboBox *>(aEditor))
        return combo->currentText();
    if (auto *line = qobject_cast<const QLineEdit *>(aEditor))
        return line->text();
    if (auto *label = qobject_cast<const QLabel *>(aEditor))
        return label->text();
    return QStringLiteral("(no control)");
}

void AnswerReplacementDate(QWidget *aButtonEdit, const DateAnswer &aAnswer)
{
    // The cell's button is an action named editButton. ASSERT_NE returns from this function at
    // once when it is missing.
    QAction *button = aButtonEdit->findChild<QAction *>(QStringLiteral("editButton"));
    ASSERT_NE(button, nullptr) << "the cell has no button";
    QToolButton *shown = nullptr;
    // Looks for the tool button showing that action, so a visible one can be clicked as a user
    // would; otherwise the action is triggered directly.
    for (QToolButton *b : aButtonEdit->findChildren<QToolButton *>()) {
        if (b->defaultAction() == button)
            shown = b;
    }
    // The handler is installed before the click, so it is in place when the modal dialog opens. It
    // checks the dialog's size, its group and an empty date field, then types the answer's date,
    // if any, and presses OK or Cancel.
    auto modal = probe::whenModal([&](QDialog *dialog) {
        EXPECT_EQ(dialog->size(), QSize(250, 150));
        EXPECT_NO_THROW(probe::group(dialog, QStringLiteral("處置措施")));
        auto *date = probe::editor<TevDateEdit>(dialog, QStringLiteral("處置措施/更新日期"));
        EXPECT_TRUE(date->text().isEmpty()) << "the date starts empty";
        if (!aAnswer.date.isEmpty())
            probe::type(date, aAnswer.date);
        probe::trigger(dialog, aAnswer.ok ? QStringLiteral("確認") : QStringLiteral("取消"));
    });
    if (shown && probe::shown(shown))
        shown->click();
    else
        button->trigger();
    probe::settle();
}

QStringList MemoLinesFor(int nSeq)
{
    // Built from nSeq so each memo gets its own first line: 5 gives v5, "q" and then line2. The
    // comma and quote exercise the comma-text joining that both Shows and the expected data use.
    return {QStringLiteral("v%1, \"q\"").arg(nSeq), QStringLiteral("line2")};
}

namespace {

void typeMemo(QPlainTextEdit *aMemo, const QStringList &aLines)
{
    // The first line goes in through probe::type and each later one after a Return key, so the
    // memo holds the lines joined by single newlines, with none at the end.
    probe::type(aMemo, aLines.first());
    for (qsizetype i = 1; i < aLines.size(); ++i) {
        QTest::keyClick(aMemo, Qt::Key_Return);
        QTest::keyClicks(aMemo, aLines[i]);
    }
    probe::settle();
}

} // namespace

QString FillEveryInput(TEBookEdtControler &aControler, const std::vector<TEBookTraceLine> &aGolden)
{
    TEBookPageData expected;
    // judgements and dates count the drop-down and replacement-date cells met so far, across all
    // pages, so their answers can cycle.
    int judgements = 0;
    int dates = 0;
    for (const TEBookTraceLine &line : aGolden) {
        // Page breaks and unnumbered lines have no input to fill.
        if (line.PageBreak || line.Seq == 0)
            continue;
        const int n = line.Seq;
        QWidget *editor = aControler.Control(n);
        if (!editor) {
            ADD_FAILURE() << "no editor for number " << n;
            continue;
        }
        // The default value vn, typed for text edits, is distinct for each input number n.
        const QString typed = QStringLiteral("v%1").arg(n);
        QString value = typed;
        switch (line.Op) {
        case TEBookOp::FullEditText:
        case TEBookOp::EditText:
            probe::type(editor, typed);
            break;
        case TEBookOp::ButtonEdit:
            if (line.Text == QStringLiteral("replace-date")) {
                // Replacement-date cells cycle through three answers. The first gets a date and
                // OK, so the date followed by the dialog's suffix is expected. The second gets OK
                // with no date, leaving only the suffix. The third has vn typed and then cancels,
                // so vn stays.
                switch (dates++ % 3) {
                case 0:
                    AnswerReplacementDate(editor, {true, QStringLiteral("2024/03/05")});
                    value = QStringLiteral("2024/03/05更換新品");
                    break;
                case 1:
                    AnswerReplacementDate(editor, {true, QString()});
                    value = QStringLiteral("更換新品");
                    break;
                default: // typed, then the question cancelled: the text stays
                    probe::type(editor, typed);
                    AnswerReplacementDate(editor, {false, QStringLiteral("2024/03/05")});
                }
            } else {
                probe::type(editor, typed);
            }
            break;
        case TEBookOp::ComboBox:
        case TEBookOp::StringComboBox: {
            auto *combo = qobject_cast<QComboBox *>(editor);
            // Empty items are left out, so the blank first entry of a judgement drop-down is never
            // chosen.
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) {
                if (!combo->itemText(i).isEmpty())
                    items << combo->itemText(i);
            }
            // A ComboBox cycles over its items plus one free-text step. With three items, k = 0, 1
            // and 2 choose items 0 to 2, k = 3 types vn, and k = 4 chooses item 4 mod 3 = 1. A
            // StringComboBox only ever chooses items.
            const int k = judgements++;
            // Every item in turn, and free text in a drop-down that takes it.
            if (line.Op == TEBookOp::ComboBox && k % (int(items.size()) + 1) == int(items.size())) {
                probe::type(combo->lineEdit(), typed);
            } else {
                value = items.at(k % int(items.size()));
                probe::choose(combo, value);
            }
            break;
        }
        case TEBookOp::CheckBox:
            probe::tick(qobject_cast<QCheckBox *>(editor), true);
            value = QStringLiteral("Y");
            break;
        case TEBookOp::Memo:
            typeMemo(qobject_cast<QPlainTextEdit *>(editor), MemoLinesFor(n));
            value = platform::text::JoinCommaText(MemoLinesFor(n));
            break;
        case TEBookOp::DateEdit:
            // The day is 1 + n mod 28, written in two digits: n = 30 gives 03. Tab is then pressed
            // to move focus out of the date edit.
            value = QStringLiteral("2024/01/%1").arg(1 + n % 28, 2, 10, QLatin1Char('0'));
            probe::type(editor, value);
            QTest::keyClick(editor, Qt::Key_Tab);
            break;
        // These operations make no input, so nothing is entered.
        case TEBookOp::LabelText:
        case TEBookOp::Border:
        case TEBookOp::BorderLabel:
            break;
        }
        // Each expected value is recorded under its input number; SortedData then gives the whole
        // page data that the caller compares with the controller's.
        expected.SetData(n, value);
    }
    return expected.SortedData();
}

} // namespace ebookui_test
