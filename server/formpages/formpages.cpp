#include "server/formpages/formpages.h"

#include <QString>
#include <QStringList>
#include <cmath>

#include "declarations/ebook/ebookview.h"
#include "declarations/forms/ccmregistry.h"

namespace fireserver::pdf {
namespace {

using ebook::TEBookViewItem;
using ebook::TEBookViewLook;

constexpr std::uint32_t kPaper = 0xFFFFFF;
// The sky blue of bordered captions, as the viewer paints them (red 166, green 202, blue 240).
constexpr std::uint32_t kCaptionGround = 0xA6CAF0;
constexpr int kPageWidth = 675; // the width every form page lays itself out in

Font fontOf(const TEBookFont &font)
{
    Font f;
    f.face = faceOf(font.Name.toStdString());
    f.pixels = font.Size * 96.0 / 72.0;
    f.bold = font.Bold;
    f.italic = font.Italic;
    f.underline = font.Underline;
    f.strikeOut = font.StrikeOut;
    return f;
}

// Captions measured as the server draws them, in whole pixels like the client's font metrics.
class PangoMeasurer : public TEBookTextMeasurer
{
public:
    QSize TextSize(const QString &aText, const TEBookFont &aFont) const override
    {
        const Extent e = measure(aText.toStdString(), fontOf(aFont));
        return QSize(int(std::ceil(e.width - 0.01)), int(std::ceil(e.height - 0.01)));
    }
};

Align alignOf(TAlignment a)
{
    return a == taCenter ? Align::Centre : a == taRightJustify ? Align::Right : Align::Left;
}

VAlign valignOf(TTextLayout l)
{
    return l == tlTop ? VAlign::Top : l == tlBottom ? VAlign::Bottom : VAlign::Centre;
}

Box boxOf(const TEBookViewItem &item)
{
    Box b;
    b.x = item.Rect.Left;
    b.y = item.Rect.Top;
    b.width = item.Rect.Width;
    b.height = item.Rect.Height;
    b.text = item.Text.toStdString();
    b.font = fontOf(item.Font);
    b.align = alignOf(item.Alignment);
    b.valign = valignOf(item.Layout);
    // A value may be longer than its cell: it wraps there (and shrinks) rather than spill over.
    b.wrap = item.WordWrap || item.Seq > 0;
    b.border = item.Look != TEBookViewLook::Plain;
    if (item.Look == TEBookViewLook::Caption)
        b.fill = kCaptionGround;
    else if (item.Look == TEBookViewLook::Bordered || item.Opaque)
        b.fill = kPaper;
    return b;
}

Box line(double y, double height, const std::string &text, Align align = Align::Left)
{
    Box b;
    b.x = 0;
    b.y = y;
    b.width = kPageWidth;
    b.height = height;
    b.text = text;
    b.align = align;
    b.wrap = true;
    return b;
}

// A page no program lays out: a titled cell that says so, then its stored lines as they are,
// so that nothing the page holds is left out.
FormPage placeholder(const QString &message, std::string_view data)
{
    FormPage page;
    page.known = false;
    std::vector<Box> boxes;
    Box title = line(0, 26, message.toStdString(), Align::Centre);
    title.border = true;
    title.fill = kCaptionGround;
    boxes.push_back(title);
    Box note = line(25, 26, "無法依檢查表格式繪出，以下為本頁所存內容：");
    note.border = true;
    note.fill = kPaper;
    boxes.push_back(note);
    const QStringList lines = QString::fromUtf8(data.data(), qsizetype(data.size())).split(QStringLiteral("\n"));
    double y = 56;
    for (QString text : lines) {
        text.remove(u'\r');
        if (text.trimmed().isEmpty())
            continue;
        boxes.push_back(line(y, 25, text.toStdString()));
        y += 25;
    }
    if (y == 56)
        boxes.push_back(line(y, 25, "(無內容)"));
    page.sheets.push_back(std::move(boxes));
    return page;
}

} // namespace

std::string faceOf(std::string_view name)
{
    if (name == "標楷體")
        return "AR PL UKai TW";
    if (name == "細明體" || name == "新細明體")
        return "AR PL UMing TW";
    return std::string(name);
}

FormPage drawFormPage(int code, std::string_view data)
{
    const QString text = QString::fromUtf8(data.data(), qsizetype(data.size()));
    const TCCMBookClass *form = nullptr;
    try {
        form = &GetCCMBookClass(code);
    } catch (const ECCMNoPageClass &e) {
        return placeholder(e.message(), data);
    }
    static const auto measurer = std::make_shared<const PangoMeasurer>();
    TEBookViewLayout layout(text, measurer);
    layout.LoadEBook(form->Create(nullptr, nullptr, nullptr));
    FormPage page;
    for (const TEBookViewLayout::Sheet &sheet : layout.Sheets()) {
        std::vector<Box> boxes;
        boxes.reserve(sheet.Items.size());
        for (const TEBookViewItem &item : sheet.Items)
            boxes.push_back(boxOf(item));
        page.sheets.push_back(std::move(boxes));
    }
    return page;
}

} // namespace fireserver::pdf
