// Building the largest registered inspection form (form 26 with 551 inputs once it is in)
// over page data with every input filled. The baseline makes the same widgets directly: for
// every control of the page's trace one plain Qt widget of the matching class, with the same
// geometry, font, items and value, on one parent, and frees them.
//
// Targets: the recording controller well below the baseline (it makes no widgets); the
// editing controller (editors that show the stored values and are tagged and connected) at
// most 1.5 times the baseline, and the viewing controller (labels) no slower than that.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <map>

#include "declarations/ebook/ebookgeometry.h"
#include "declarations/ebook/ebookrecorder.h"
#include "declarations/ebookui/ebookedtcontroler.h"
#include "declarations/ebookui/ebookviecontroler.h"
#include "declarations/forms/ccmregistry.h"
#include "library/ui/evlook.h"
#include "platform/text/qt/commatext.h"
#include "ratio.h"

namespace {

using ebook::TEBookOp;

// The largest registered form, its trace and its page data with every input filled.
struct LargestForm {
    // Keeps the registered form with the most inputs (LastSeq); because of the "<=" a tie keeps
    // the earlier form, e.g. counts 120, 551, 551 keep the second, and the first form is taken
    // while code is still 0.
    LargestForm()
    {
        for (int code : RegisteredCCMForms()) {
            TEBookRecordControler run;
            run.LoadEBook(GetCCMBookClass(code).Create(nullptr, nullptr, nullptr));
            if (this->code && run.LastSeq() <= inputs)
                continue;
            this->code = code;
            inputs = run.LastSeq();
        }
        // A load with no data gives the trace lines whose Seq numbers the page data is written
        // for.
        TEBookRecordControler empty;
        empty.LoadEBook(GetCCMBookClass(code).Create(nullptr, nullptr, nullptr));
        for (const TEBookTraceLine &line : empty.Lines()) {
            // Page breaks and lines with Seq 0 carry no input, so they get no value.
            if (line.PageBreak || line.Seq == 0)
                continue;
            // The default value is "v" plus Seq, e.g. Seq 12 gives "v12"; check boxes get "Y",
            // combo boxes "○", and memos two lines as comma text, the first holding a comma
            // itself.
            QString value = QStringLiteral("v%1").arg(line.Seq);
            if (line.Op == TEBookOp::CheckBox)
                value = QStringLiteral("Y");
            else if (line.Op == TEBookOp::ComboBox)
                value = QStringLiteral("○");
            else if (line.Op == TEBookOp::Memo)
                value = platform::text::JoinCommaText({QStringLiteral("第一行, 有逗號"), QStringLiteral("第二行")});
            // One "Seq=value" line with CRLF each, e.g. "12=v12\r\n".
            data += QStringLiteral("%1=%2\r\n").arg(line.Seq).arg(value);
        }
        // A third load over the filled data gives lines with their Values, which the plain-widget
        // baseline builds from.
        TEBookRecordControler filled(data);
        filled.LoadEBook(GetCCMBookClass(code).Create(nullptr, nullptr, nullptr));
        lines = filled.Lines();
        // Shown by every benchmark through SetLabel, e.g. "form 26, 551 inputs".
        label = "form " + std::to_string(code) + ", " + std::to_string(inputs) + " inputs";
    }
    int code = 0;
    int inputs = 0;
    QString data;
    std::vector<TEBookTraceLine> lines;
    std::string label;
};

// Built on first use, so the three loads happen before the first timed loop and are shared
// afterwards.
const LargestForm &largest()
{
    static const LargestForm form;
    return form;
}

// A controller over the page data; the editing and viewing controllers measure with the real
// font and free their frame and every control with themselves.
template <class Controler>
void BM_Controller(benchmark::State &state)
{
    const LargestForm &form = largest();
    for (auto _ : state) {
        // Each iteration makes a new controller over the same data and loads a newly created book;
        // its destruction at the end of the iteration falls inside the timing as well.
        Controler controller(form.data);
        controller.LoadEBook(GetCCMBookClass(form.code).Create(nullptr, nullptr, nullptr));
        // An input count other than the form's stops the benchmark with an error.
        if (controller.LastSeq() != form.inputs) {
            state.SkipWithError("the page did not place every input");
            break;
        }
    }
    state.SetLabel(form.label);
}
// Plain functions give the names that the ratios in main refer to.
void BM_RecordingController(benchmark::State &state)
{
    BM_Controller<TEBookRecordControler>(state);
}
void BM_EditingController(benchmark::State &state)
{
    BM_Controller<TEBookEdtControler>(state);
}
void BM_ViewingController(benchmark::State &state)
{
    BM_Controller<TEBookVieControler>(state);
}
BENCHMARK(BM_RecordingController)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_EditingController)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ViewingController)->Unit(benchmark::kMillisecond)->Iterations(20);

// Asks PlaceForEditing for the control's rectangle; check boxes ask with width 0, and they and
// text labels also pass their caption size measured in the widget's font.
QRect rectOf(const TEBookTraceLine &line, const QFontMetrics &metrics)
{
    ebook::TEBookPlaceRequest request;
    request.Op = line.Op;
    request.X = line.X;
    request.Y = line.Y;
    request.Width = line.Op == TEBookOp::CheckBox ? 0 : line.Width;
    request.Height = line.Height;
    if (line.Op == TEBookOp::LabelText || line.Op == TEBookOp::CheckBox)
        request.CaptionSize = metrics.size(0, line.Text);
    const ebook::TEBookPlacement placement = ebook::PlaceForEditing(request);
    const ebook::TEBookRect &r = placement.Control;
    return QRect(r.Left, r.Top, r.Width, r.Height);
}

void BM_PlainWidgets(benchmark::State &state)
{
    const LargestForm &form = largest();
    std::map<int, QFont> fonts;
    // One font per size, built outside the loop; try_emplace keeps the name first seen for a size.
    for (const TEBookTraceLine &line : form.lines)
        fonts.try_emplace(line.Font.Size, line.Font.Name, line.Font.Size);
    for (auto _ : state) {
        // One parent per iteration; deleting it frees every child, so freeing is timed as it is
        // for the controllers.
        auto *parent = new QWidget;
        for (const TEBookTraceLine &line : form.lines) {
            if (line.PageBreak)
                continue;
            const QFont &font = fonts.at(line.Font.Size);
            QWidget *widget = nullptr;
            switch (line.Op) {
            case TEBookOp::LabelText:
            case TEBookOp::Border:
            // All three become word-wrapped centred labels; only the two border kinds get a box
            // frame.
            case TEBookOp::BorderLabel: {
                auto *label = new QLabel(line.Text, parent);
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignCenter);
                if (line.Op != TEBookOp::LabelText)
                    label->setFrameShape(QFrame::Box);
                widget = label;
                break;
            }
            case TEBookOp::FullEditText:
            case TEBookOp::EditText:
            case TEBookOp::ButtonEdit:
                widget = new QLineEdit(line.Value, parent);
                break;
            case TEBookOp::DateEdit:
                // Values in any format other than yyyy/MM/dd give an invalid date.
                widget = new QDateEdit(QDate::fromString(line.Value, QStringLiteral("yyyy/MM/dd")), parent);
                break;
            case TEBookOp::ComboBox:
            case TEBookOp::StringComboBox: {
                auto *combo = new QComboBox(parent);
                // Only ComboBox is editable; items come from the line's comma text and the current
                // text from its value.
                combo->setEditable(line.Op == TEBookOp::ComboBox);
                combo->addItems(platform::text::SplitCommaText(line.Text));
                combo->setCurrentText(line.Value);
                widget = combo;
                break;
            }
            case TEBookOp::CheckBox: {
                auto *box = new QCheckBox(line.Text, parent);
                box->setChecked(line.Value == QStringLiteral("Y"));
                widget = box;
                break;
            }
            case TEBookOp::Memo:
                // The memo's comma text is split back into lines and joined with newlines, as the
                // filled data stored it.
                widget = new QPlainTextEdit(platform::text::SplitCommaText(line.Value).join(u'\n'), parent);
                break;
            }
            // The font is set before geometry, because rectOf measures captions with the widget's
            // font metrics.
            widget->setFont(font);
            widget->setGeometry(rectOf(line, widget->fontMetrics()));
        }
        delete parent;
    }
    state.SetLabel(form.label);
}
BENCHMARK(BM_PlainWidgets)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform when none is set, so the widgets need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    evlook::builderStartup();
    // With plain widgets at 40 ms, recording must stay within 20 ms and editing and viewing within
    // 60 ms.
    return bench::runWithRatios(argc, argv,
                                {
                                    bench::Ratio::time("recording-controller/plain-widgets", "BM_RecordingController",
                                                       "BM_PlainWidgets", bench::AtMost, 0.5),
                                    bench::Ratio::time("editing-controller/plain-widgets", "BM_EditingController",
                                                       "BM_PlainWidgets", bench::AtMost, 1.5),
                                    bench::Ratio::time("viewing-controller/plain-widgets", "BM_ViewingController",
                                                       "BM_PlainWidgets", bench::AtMost, 1.5),
                                });
}
