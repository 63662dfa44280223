/*
 * Creates a band's text objects. The two public factories share placeMemo, which converts the
 * millimetre arguments to report units and sets the width and wrapping rules. Each factory then
 * adds its own fixed text or data field, and the style name.
 */
#include "library/reports/core/bands.h"

#include "library/reports/core/coderep.h"
#include "library/reports/core/reportunits.h"

using reports::unitsFromMm;

bool ReportBand::IsDataBand() const
{
    // Only these four kinds count as data bands.
    return m_kind == ReportBandKind::Data || m_kind == ReportBandKind::MasterData
        || m_kind == ReportBandKind::DetailData || m_kind == ReportBandKind::SubDetailData;
}

ReportText &ReportBand::AddMemo()
{
    // Memos are held by unique_ptr, so the reference returned stays valid when later memos grow
    // the vector.
    m_memos.push_back(std::make_unique<ReportText>(*this));
    return *m_memos.back();
}

namespace {

ReportText *placeMemo(ReportBand *aBand, double aLeft, double aTop, double aWidth, double aHeight, ReportHAlign aHAlign,
                      ReportVAlign aVAlign, ReportStretchMode aStretchMode)
{
    // A null band adds nothing, and both public factories then return null too.
    if (!aBand)
        return nullptr;
    ReportText &m = aBand->AddMemo();
    m.Name = NewReportObjectName();
    m.AllowExpressions = false;
    m.HAlign = aHAlign;
    m.VAlign = aVAlign;
    // Example: 10 mm becomes 37.7953 units, and layout converts it back with mmFromUnits.
    m.Left = unitsFromMm(aLeft);
    m.Top = unitsFromMm(aTop);
    m.AutoWidth = aWidth == 0;
    m.Width = unitsFromMm(aWidth);
    // A zero height leaves Height at 0 and WordWrap false, so layout sizes the text to its
    // unwrapped lines.
    if (aHeight != 0) {
        m.Height = unitsFromMm(aHeight);
        m.WordWrap = true;
    }
    m.StretchMode = aStretchMode;
    return &m;
}

} // namespace

ReportText *NewMemoView(ReportBand *aBand, const QString &aStyleName, const QString &aText, double aLeft, double aTop,
                        double aWidth, double aHeight, ReportHAlign aHAlign, ReportVAlign aVAlign,
                        ReportStretchMode aStretchMode)
{
    ReportText *m = placeMemo(aBand, aLeft, aTop, aWidth, aHeight, aHAlign, aVAlign, aStretchMode);
    if (m) {
        m->Text = aText;
        m->Style = aStyleName;
    }
    return m;
}

ReportText *NewDBMemoView(ReportBand *aBand, const QString &aStyleName, const QString &aField, double aLeft,
                          double aTop, double aWidth, double aHeight, ReportHAlign aHAlign, ReportVAlign aVAlign,
                          ReportStretchMode aStretchMode)
{
    ReportText *m = placeMemo(aBand, aLeft, aTop, aWidth, aHeight, aHAlign, aVAlign, aStretchMode);
    if (m) {
        m->Style = aStyleName;
        m->DataField = aField;
    }
    return m;
}
