/*
 * Turns prepared pages into drawing on any QPainter, and into PDF files. pageLayoutOf maps a
 * page's paper code to a QPageSize with no margins. renderPage scales the painter from layout dots
 * to the device's resolution and draws each text's frame and lines, clipped to its rectangle and
 * aligned; drawSpread handles block-aligned lines. writePdf builds the whole PDF in memory, giving
 * each page its own layout before it starts, and only then hands the bytes to writeFileReplacing.
 */
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <stdexcept>

#include "platform/files/replace.h"

#include "library/reports/core/coderep.h"
#include "library/reports/core/prepared.h"
#include "library/reports/core/reportunits.h"
#include "library/reports/core/textlayout.h"

// Drawing prepared pages: the same pages on screen, on paper and in PDF files.
namespace reports {

// Known paper codes become standard sizes. Any other code uses page.paper, which is taken as the
// size as printed: for landscape it is turned back, because QPageSize wants portrait dimensions
// and the orientation goes to QPageLayout separately.
QPageLayout pageLayoutOf(const PreparedPage &page)
{
    QPageSize size;
    switch (page.paperSize) {
    case DMPAPER_A4:
        size = QPageSize(QPageSize::A4);
        break;
    case DMPAPER_A3:
        size = QPageSize(QPageSize::A3);
        break;
    case DMPAPER_LETTER:
        size = QPageSize(QPageSize::Letter);
        break;
    default: {
        QSizeF portrait = page.paper;
        if (page.orientation == QPageLayout::Landscape)
            portrait.transpose();
        // ExactMatch keeps the size as given instead of snapping it to a nearby standard size.
        size = QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    }
    // With zero margins the paint area is the whole sheet, so text rectangles are measured from
    // the paper's corner.
    return QPageLayout(size, page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// Block alignment: a wrapped line is spread to the full width, at its spaces when it has any
// (Latin text), otherwise between every two characters (Chinese text).
void drawSpread(QPainter &painter, const QString &line, double x, double baseline, double extra)
{
    // Example: "ab cd ef" has 2 spaces, so 2 gaps; a 3-character line with no spaces has 2 gaps
    // between characters.
    const qsizetype spaces = line.count(QLatin1Char(' '));
    const qsizetype gaps = spaces > 0 ? spaces : line.size() - 1;
    // A single character, or no room left over, cannot be spread, so the line is drawn plainly.
    if (gaps <= 0 || extra <= 0) {
        painter.drawText(QPointF(x, baseline), line);
        return;
    }
    const double step = extra / double(gaps);
    const QFontMetricsF metrics(painter.font());
    if (spaces > 0) {
        const QStringList words = line.split(QLatin1Char(' '));
        const double space = metrics.horizontalAdvance(QLatin1Char(' '));
        for (const QString &word : words) {
            painter.drawText(QPointF(x, baseline), word);
            // Each word advances by its own width, one space and the even share of the extra
            // width. With extra 10 and 2 gaps, step is 5.
            x += metrics.horizontalAdvance(word) + space + step;
        }
        return;
    }
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Keep surrogate pairs together.
        const qsizetype n = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QString ch = line.mid(i, n);
        painter.drawText(QPointF(x, baseline), ch);
        x += metrics.horizontalAdvance(ch) + step;
        i += n - 1;
    }
}

} // namespace

void renderPage(const PreparedPage &page, QPainter &painter, double deviceDpi)
{
    // Saved and restored so the scale, clip, pen and font set here do not build up when writePdf
    // draws page after page on one painter.
    painter.save();
    // After this scale, all coordinates below are layout dots: millimetres times kDotsPerMm.
    const double scale = deviceDpi / kLayoutDpi;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen framePen(Qt::black);
    framePen.setWidthF(0.2 * kDotsPerMm);
    for (const PreparedText &t : page.texts) {
        const QRectF r(t.rect.left() * kDotsPerMm, t.rect.top() * kDotsPerMm, t.rect.width() * kDotsPerMm,
                       t.rect.height() * kDotsPerMm);
        // Clipping is turned off before the frame, so the previous text's clip rectangle cannot
        // cut it.
        painter.setClipping(false);
        if (t.frame) {
            painter.setPen(framePen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
        // A text with no lines still gets its frame.
        if (t.lines.isEmpty())
            continue;
        // Lines that overflow the rectangle are cut at its edges.
        painter.setClipRect(r);
        painter.setPen(Qt::black);
        painter.setFont(layoutFont(t.font));
        const double gx = gapX() * kDotsPerMm;
        const double gy = gapY() * kDotsPerMm;
        const double lh = t.lineHeight * kDotsPerMm;
        const double block = lh * double(t.lines.size());
        // Top alignment keeps a gap of gy from the top, and Bottom keeps the same gap from the
        // bottom. Center ignores the gap: a 20-dot box with a 12-dot block starts 4 dots down.
        double y = r.top() + gy;
        if (t.vAlign == ReportVAlign::Center)
            y = r.top() + (r.height() - block) / 2;
        else if (t.vAlign == ReportVAlign::Bottom)
            y = r.bottom() - gy - block;
        for (qsizetype i = 0; i < t.lines.size(); ++i) {
            // lineWidths and paragraphEnds are read in step with lines, so each needs one entry
            // per line.
            const double w = t.lineWidths[std::size_t(i)] * kDotsPerMm;
            const double baseline = y + t.ascent * kDotsPerMm + lh * double(i);
            double x = r.left() + gx;
            if (t.hAlign == ReportHAlign::Right)
                x = r.right() - gx - w;
            else if (t.hAlign == ReportHAlign::Center)
                x = r.left() + (r.width() - w) / 2;
            // Block lines that end a paragraph are not spread; like Left, they start at the left
            // gap. The extra passed is the room between the two gaps that the line does not fill.
            if (t.hAlign == ReportHAlign::Block && !t.paragraphEnds[std::size_t(i)])
                drawSpread(painter, t.lines.at(i), x, baseline, r.width() - 2 * gx - w);
            else
                painter.drawText(QPointF(x, baseline), t.lines.at(i));
        }
    }
    painter.restore();
}

bool writePdf(const PreparedReport &report, const QString &fileName, const QString &title)
{
    // The document is made in memory first: the PDF writer says nothing of a write that fails
    // (a full disk) and stops writing, so a file it wrote itself could be cut short unseen.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&document);
        // renderPage scales by the writer's resolution over kLayoutDpi, so this makes that scale 1
        // when kLayoutDpi is whole.
        writer.setResolution(int(kLayoutDpi));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("fire-client"));
        // The first page takes the writer's layout when the painter begins, so it is set before
        // begin.
        if (!report.pages.empty())
            writer.setPageLayout(pageLayoutOf(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        for (std::size_t i = 0; i < report.pages.size(); ++i) {
            if (i > 0) {
                // Later pages get their layout before newPage, so each new page opens with its own
                // size and orientation.
                writer.setPageLayout(pageLayoutOf(report.pages[i]));
                writer.newPage();
            }
            renderPage(report.pages[i], painter, writer.resolution());
        }
        // end() finishes the document; on failure nothing reaches the file.
        if (!painter.end())
            return false;
    }
    // Written beside and renamed over: a failed write leaves any earlier file whole.
    try {
        const QByteArray &bytes = document.data();
        // The writer's scope has closed, so the buffer holds the whole document. Any exception
        // from the write makes the function return false.
        platform::files::writeFileReplacing(QFile::encodeName(fileName).toStdString(),
                                            std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace reports
