#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

namespace reports {

// The font a style names, sized for the layout resolution so that measuring and drawing on any
// device agree.
QFont layoutFont(const QFont &styleFont);

// Lines of a text as they print, and their measures in millimetres.
struct WrappedText {
    QStringList lines;
    std::vector<double> lineWidths;
    std::vector<bool> paragraphEnds; // the line ends at a line feed or at the end of the text
    double width = 0;                // the widest line
    double lineHeight = 0;
    double ascent = 0;
    double height() const { return lineHeight * double(lines.size()); }
};

// Breaks a text into lines: at every line feed, and when widthMm > 0 wherever a line would be
// wider: Chinese text between any two characters, Latin text at spaces, and a Latin word wider
// than the whole line inside the word. Spaces at a break are dropped.
WrappedText wrapText(const QString &text, const QFont &styleFont, double widthMm);

// Width of one line of text in millimetres.
double textWidth(const QString &line, const QFont &styleFont);

} // namespace reports
