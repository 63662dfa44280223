/*
 * Measures and wraps text at the fixed layout resolution, so widths in millimetres do not depend
 * on the output device. layoutFont turns a style font into a pixel-sized, unhinted, unkerned font
 * at kLayoutDpi. textWidth and wrapText measure with that font and convert dots back to
 * millimetres with kDotsPerMm. wrapText splits the text into paragraphs at line breaks and breaks
 * each one to the width with QTextLayout. It returns the lines with their widths, paragraph-end
 * flags, line height and ascent, which renderPage uses to place and align the lines.
 */
#include "library/reports/core/textlayout.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

#include "library/reports/core/reportunits.h"

namespace reports {

QFont layoutFont(const QFont &styleFont)
{
    QFont f(styleFont);
    // A font sized in pixels reports no point size, so it falls back to 10 points.
    const double points = styleFont.pointSizeF() > 0 ? styleFont.pointSizeF() : 10.0;
    f.setPixelSize(int(std::lround(points * kLayoutDpi / 72.0)));
    // Outlines at this size need no hinting, and unhinted advances scale to every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Without kerning, a line's width equals the sum of its pieces' widths, which drawSpread needs
    // because it measures words and characters one at a time.
    f.setKerning(false);
    return f;
}

double textWidth(const QString &line, const QFont &styleFont)
{
    return QFontMetricsF(layoutFont(styleFont)).horizontalAdvance(line) / kDotsPerMm;
}

namespace {

QString trimmedRight(const QString &s)
{
    qsizetype n = s.size();
    // Trailing whitespace, such as the space left where a line wrapped, is left out of the shown
    // text and its width, so alignment ignores it.
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

} // namespace

WrappedText wrapText(const QString &text, const QFont &styleFont, double widthMm)
{
    const QFont font = layoutFont(styleFont);
    const QFontMetricsF metrics(font);
    WrappedText out;
    out.lineHeight = metrics.lineSpacing() / kDotsPerMm;
    out.ascent = metrics.ascent() / kDotsPerMm;

    QString normalized = text;
    // CRLF and lone CR both become LF, so "a\r\nb\rc" gives three paragraphs.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));

    auto addLine = [&](const QString &line, bool paragraphEnd) {
        const QString shown = trimmedRight(line);
        const double w = metrics.horizontalAdvance(shown) / kDotsPerMm;
        out.lines << shown;
        out.lineWidths.push_back(w);
        out.paragraphEnds.push_back(paragraphEnd);
        out.width = std::max(out.width, w);
    };

    for (const QString &paragraph : paragraphs) {
        // A width of zero or less means no wrapping. An empty paragraph still adds one blank line,
        // so blank lines in the text keep their height.
        if (widthMm <= 0 || paragraph.isEmpty()) {
            addLine(paragraph, true);
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // Breaks come at word boundaries, or inside a word when it is wider than the line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        const double widthDots = widthMm * kDotsPerMm;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(widthDots);
            const int end = line.textStart() + line.textLength();
            // Only the line that reaches the paragraph's end is flagged, which keeps block
            // alignment from spreading it.
            addLine(paragraph.mid(line.textStart(), line.textLength()), end >= paragraph.size());
        }
        layout.endLayout();
    }
    return out;
}

} // namespace reports
