/*
 * Creates text objects on bands. AddMemo puts a new memo in the band's own list; placeMemo gives
 * it a unique name, alignment and geometry converted from millimetres to report units. NewMemoView
 * then adds fixed text and a style, and NewDBMemoView a style and a data field. Both return
 * nullptr when given no band.
 */
#include "reports/bands.h"

#include "reports/coderep.h"
#include "reports/reportunits.h"

using reports::unitsFromMm;

bool TfrxBand::IsDataBand() const
{
    return m_kind == TfrxBandKind::Data || m_kind == TfrxBandKind::MasterData || m_kind == TfrxBandKind::DetailData
        || m_kind == TfrxBandKind::SubDetailData;
}

TfrxMemoView &TfrxBand::AddMemo()
{
    m_memos.push_back(std::make_unique<TfrxMemoView>(*this));
    // Memos live behind unique_ptr, so a returned reference stays valid as the band adds more.
    return *m_memos.back();
}

namespace {

TfrxMemoView *placeMemo(TfrxBand *aBand, double aLeft, double aTop, double aWidth, double aHeight,
                        TfrxHAlign aHAlign, TfrxVAlign aVAlign, TfrxStretchMode aStretchMode)
{
    if (!aBand)
        return nullptr;
    TfrxMemoView &m = aBand->AddMemo();
    m.Name = NewReportObjectName();
    // With expressions off, bracketed text prints as written.
    m.AllowExpressions = false;
    m.HAlign = aHAlign;
    m.VAlign = aVAlign;
    m.Left = unitsFromMm(aLeft);
    m.Top = unitsFromMm(aTop);
    // A zero width means AutoWidth; the stored Width is then 0.
    m.AutoWidth = aWidth == 0;
    m.Width = unitsFromMm(aWidth);
    // A zero height leaves Height 0 and WordWrap off: one unwrapped line of natural height. Any
    // other height sets the height and turns wrapping on.
    if (aHeight != 0) {
        m.Height = unitsFromMm(aHeight);
        m.WordWrap = true;
    }
    m.StretchMode = aStretchMode;
    return &m;
}

} // namespace

TfrxMemoView *NewMemoView(TfrxBand *aBand, const QString &aStyleName, const QString &aText, double aLeft,
                          double aTop, double aWidth, double aHeight, TfrxHAlign aHAlign, TfrxVAlign aVAlign,
                          TfrxStretchMode aStretchMode)
{
    TfrxMemoView *m = placeMemo(aBand, aLeft, aTop, aWidth, aHeight, aHAlign, aVAlign, aStretchMode);
    if (m) {
        m->Text = aText;
        m->Style = aStyleName;
    }
    return m;
}

TfrxMemoView *NewDBMemoView(TfrxBand *aBand, const QString &aStyleName, const QString &aField, double aLeft,
                            double aTop, double aWidth, double aHeight, TfrxHAlign aHAlign, TfrxVAlign aVAlign,
                            TfrxStretchMode aStretchMode)
{
    TfrxMemoView *m = placeMemo(aBand, aLeft, aTop, aWidth, aHeight, aHAlign, aVAlign, aStretchMode);
    if (m) {
        m->Style = aStyleName;
        m->DataField = aField;
    }
    return m;
}
