#pragma once

#include <QString>

// The font a form page gives its cells and controls: a plain value, so that the layout
// cursor needs no font machinery. The controllers that make widgets turn it into a QFont.
struct TEBookFont {
    QString Name = QStringLiteral("標楷體");
    int Size = 12; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TEBookFont &) const = default;
};
