#pragma once

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

class TfrxBand;
class TfrxDataSet;

enum class TfrxHAlign { haLeft, haRight, haCenter, haBlock };
enum class TfrxVAlign { vaTop, vaBottom, vaCenter };
// smActualHeight: grows to its text; smMaxHeight: reaches down to the bottom of its band.
enum class TfrxStretchMode { smDontStretch, smActualHeight, smMaxHeight };

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A named text style of a report: the font and whether text objects get a frame on all sides.
struct TfrxStyle {
    QString Name;
    QFont Font;
    bool Frame = false;
};

enum class TfrxBandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    Header,
    Data,
    MasterData,
    DetailData,
    SubDetailData,
    Child,
    GroupHeader,
    GroupFooter,
    Footer,
    ColumnFooter,
    ReportSummary,
    PageFooter,
};

// A text object on a band. Geometry is in report units relative to the band.
class TfrxMemoView
{
public:
    explicit TfrxMemoView(TfrxBand &band) : m_band(&band) {}

    TfrxBand &Band() const { return *m_band; }

    QString Name;
    QString Style;     // a style name of the report; unknown names print in the page font
    QString Text;      // line feeds start new lines
    QString DataField; // non-empty: prints this field of the band's data set instead of Text
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool AutoWidth = false;    // as wide as its text
    bool WordWrap = false;     // wraps within Width (Chinese anywhere, Latin at spaces)
    bool AllowExpressions = false; // only [PAGE#] and [TotalPages#] are known
    bool CentreInBand = false; // placed in the middle of its band, whatever Left says
    TfrxHAlign HAlign = TfrxHAlign::haLeft;
    TfrxVAlign VAlign = TfrxVAlign::vaTop;
    TfrxStretchMode StretchMode = TfrxStretchMode::smDontStretch;

private:
    TfrxBand *m_band;
};

// A horizontal strip of a report page; text objects are placed on it and it is printed as
// often as its kind says (once, per page, per row of its data set).
class TfrxBand
{
public:
    explicit TfrxBand(TfrxBandKind kind) : m_kind(kind) {}
    TfrxBand(const TfrxBand &) = delete;
    TfrxBand &operator=(const TfrxBand &) = delete;

    TfrxBandKind Kind() const { return m_kind; }
    bool IsDataBand() const;

    QString Name;
    double Top = 0;    // report units, for the order of bands of one kind
    double Height = 0; // report units
    bool Stretched = false;
    TfrxBand *Child = nullptr;       // printed right after this band
    TfrxDataSet *DataSet = nullptr;  // data bands: the rows walked; none: RowCount rows
    int RowCount = 1;

    TfrxMemoView &AddMemo();
    const std::vector<std::unique_ptr<TfrxMemoView>> &Memos() const { return m_memos; }

private:
    TfrxBandKind m_kind;
    std::vector<std::unique_ptr<TfrxMemoView>> m_memos;
};

// Places a fixed text on a band; positions and sizes in millimetres. Width 0: as wide as its
// text. Height 0: one unwrapped text of its natural height; otherwise it wraps within its width.
// Brackets print as they are.
TfrxMemoView *NewMemoView(TfrxBand *aBand, const QString &aStyleName, const QString &aText, double aLeft,
                          double aTop, double aWidth, double aHeight, TfrxHAlign aHAlign, TfrxVAlign aVAlign,
                          TfrxStretchMode aStretchMode);

// As NewMemoView, printing the field aField of the band's data set.
TfrxMemoView *NewDBMemoView(TfrxBand *aBand, const QString &aStyleName, const QString &aField, double aLeft,
                            double aTop, double aWidth, double aHeight, TfrxHAlign aHAlign, TfrxVAlign aVAlign,
                            TfrxStretchMode aStretchMode);
