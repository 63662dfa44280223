#pragma once

#include <QString>

// Measures of the report model. Callers place everything in millimetres; the model keeps
// positions in report units (screen pixels at 96 per inch), and pages are drawn at a fixed
// fine resolution so that layout and every output device agree to the dot.
namespace reports {

// Every printout is set in the Kai face; evlook::builderStartup() maps the name to the installed font.
inline const QString kReportFont = QStringLiteral("標楷體");

constexpr double kUnitsPerMm = 3.77953;
constexpr double kLayoutDpi = 1200.0;
constexpr double kDotsPerMm = kLayoutDpi / 25.4;

// Room a text object keeps between its frame and its text, in report units.
constexpr double kGapXUnits = 2.0;
constexpr double kGapYUnits = 1.0;

constexpr double unitsFromMm(double mm)
{
    return mm * kUnitsPerMm;
}
constexpr double mmFromUnits(double units)
{
    return units / kUnitsPerMm;
}

// The same room in millimetres, across and down.
constexpr double gapX()
{
    return mmFromUnits(kGapXUnits);
}
constexpr double gapY()
{
    return mmFromUnits(kGapYUnits);
}

} // namespace reports
