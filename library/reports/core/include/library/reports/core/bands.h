#pragma once

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

class ReportBand;
class ReportDataSet;

// Alignment of a text object's lines within its box; Block stretches every line but the last of a
// paragraph to the full width.
enum class ReportHAlign { Left, Right, Center, Block };
enum class ReportVAlign { Top, Bottom, Center };
// ActualHeight: grows to its text; MaxHeight: reaches down to the bottom of its band.
enum class ReportStretchMode { DontStretch, ActualHeight, MaxHeight };

// The font styles of a report style, combined with |.
namespace FontStyle {
enum : unsigned { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
}
using FontStyles = unsigned;

// A named text style of a report: the font and whether text objects get a frame on all sides.
struct ReportStyle {
    QString Name;
    QFont Font;
    bool Frame = false;
};

enum class ReportBandKind {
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
class ReportText
{
public:
    explicit ReportText(ReportBand &band) : m_band(&band) {}

    ReportBand &Band() const { return *m_band; }

    QString Name;
    QString Style;     // a style name of the report; unknown names print in the page font
    QString Text;      // line feeds start new lines
    QString DataField; // non-empty: prints this field of the band's data set instead of Text
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool AutoWidth = false;        // as wide as its text
    bool WordWrap = false;         // wraps within Width (Chinese anywhere, Latin at spaces)
    bool AllowExpressions = false; // only [PAGE#] and [TotalPages#] are known
    bool CentreInBand = false;     // placed in the middle of its band, whatever Left says
    ReportHAlign HAlign = ReportHAlign::Left;
    ReportVAlign VAlign = ReportVAlign::Top;
    ReportStretchMode StretchMode = ReportStretchMode::DontStretch;

private:
    ReportBand *m_band;
};

// A horizontal strip of a report page; text objects are placed on it and it is printed as
// often as its kind says (once, per page, per row of its data set).
class ReportBand
{
public:
    explicit ReportBand(ReportBandKind kind) : m_kind(kind) {}
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    ReportBandKind Kind() const { return m_kind; }
    bool IsDataBand() const;

    QString Name;
    double Top = 0;    // report units, for the order of bands of one kind
    double Height = 0; // report units
    bool Stretched = false;
    ReportBand *Child = nullptr;      // printed right after this band
    ReportDataSet *DataSet = nullptr; // data bands: the rows walked; none: RowCount rows
    int RowCount = 1;

    ReportText &AddMemo();
    const std::vector<std::unique_ptr<ReportText>> &Memos() const { return m_memos; }

private:
    ReportBandKind m_kind;
    std::vector<std::unique_ptr<ReportText>> m_memos;
};

// Places a fixed text on a band; positions and sizes in millimetres. Width 0: as wide as its
// text. Height 0: one unwrapped text of its natural height; otherwise it wraps within its width.
// Brackets print as they are.
ReportText *NewMemoView(ReportBand *aBand, const QString &aStyleName, const QString &aText, double aLeft, double aTop,
                        double aWidth, double aHeight, ReportHAlign aHAlign, ReportVAlign aVAlign,
                        ReportStretchMode aStretchMode);

// As NewMemoView, printing the field aField of the band's data set.
ReportText *NewDBMemoView(ReportBand *aBand, const QString &aStyleName, const QString &aField, double aLeft,
                          double aTop, double aWidth, double aHeight, ReportHAlign aHAlign, ReportVAlign aVAlign,
                          ReportStretchMode aStretchMode);
