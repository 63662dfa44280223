#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "declarations/ebook/ebookcontroler.h"
#include "declarations/ebook/ebookgeometry.h"
#include "declarations/ebook/ebookrecorder.h"
#include "declarations/ebookui/ebookframe.h"
#include "library/ui/eveditors.h"

class QLabel;
class QLineEdit;
class TevEditRepositoryCheckBoxItem;

// The font of a form page's control as Qt draws it ("標楷體" is the Kai face, see
// evlook::builderStartup).
QFont EBookQFont(const TEBookFont &aFont);

// A label's alignment as a page program gives it.
Qt::Alignment EBookAlignment(TAlignment aAlignment, TTextLayout aTextLayout);

// Measures captions in the font the controls are drawn with.
class TEBookFontMeasurer : public TEBookTextMeasurer
{
public:
    QSize TextSize(const QString &aText, const TEBookFont &aFont) const override;
};

// The settings every editing controller gives its controls, made once per process.
struct TEBookTextItem {
    Qt::Alignment Alignment; // text edits: centred vertically
    void ApplyTo(QLineEdit *aEdit) const;
};
struct TEBookLabelItem {
    bool WordWrap; // labels and cells: word wrap, centred both ways
    Qt::Alignment Alignment;
    void ApplyTo(QLabel *aLabel) const;
};
const TEBookTextItem &RepTextItem();
const TEBookLabelItem &RepLabelItem();
// Check boxes: ticked "Y", unticked the empty text, a null value unticked.
const TevEditRepositoryCheckBoxItem &RepCheckItem();

// What the editing and the viewing controller share: the frame with its pages, the placing of
// each control by the placement rules of ebookgeometry.h, and the table from sequence numbers
// to the controls that show them. Captions are measured in the control's font unless a
// measurer is given (tests give the fixed one, so that positions match the golden traces).
// A label of a page. A bordered cell fills itself with its colour (cheaper than a palette of its
// own for each of the hundreds of cells of a page); opaque, a cell pulled over its left neighbour
// covers the neighbour's border with its own. A text taller or wider than its cell with our fonts
// (a narrow vertical heading, a long value in a date cell) is drawn in a smaller size of the
// label's font, down to 60 %, so that it shows whole; the label's own font stays the page's.
class TEBookCellLabel : public TevLabel
{
public:
    // aFill: the cell's colour; invalid for a label without a cell.
    TEBookCellLabel(QWidget *parent, QColor aFill);
    // The font the text is drawn with.
    QFont ShownFont() const { return FShown; }
    // A text the label cannot show whole at its own font (drawn smaller, or cut at the cell's
    // edge) is shown whole on hover, as plain text: never read as markup. Called once the
    // label is placed.
    void ShowWholeOnHover();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int TextFlags() const;
    bool Fits(const QFont &aFont) const;
    void FitText();

    QColor FFill;
    QFont FShown;
};

// Keeps the whole value of a one-line editor of a page in view (the replacement-date cell's
// "yyyy/mm/dd更換新品" is wider than its cell in our fonts): a text wider than the editor's text
// area is shown in a smaller size of the editor's font, down to 60 %. A text still too wide
// shows from its beginning with "…" at the end while the editor has no focus; a shrunk or cut
// text shows whole as the editor's tooltip. Lives as long as its editor.
class TEBookEditFit : public QObject
{
    Q_OBJECT
public:
    explicit TEBookEditFit(QLineEdit *aEdit);

    // True while the text shows cut, with "…" at the end.
    bool Elided() const { return FElided; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int TextRoom() const;
    QRect TextArea() const;
    // aLeft: the user has left the editor (or had left it).
    void Fit(bool aLeft = false);
    void FitWhenShown(bool aLeft);

    QLineEdit *FEdit;
    QFont FBase;
    bool FFitting = false;
    bool FElided = false;
    bool FDue = false; // to be fitted when shown
};

class TEBookWidgetControler : public TEBookPlacingControler
{
public:
    ~TEBookWidgetControler() override;

    TEBookFrame *EBookFrame() const { return FEBookFrame; }

    // BeginLoad hides the frame and starts page 1; EndLoad shows page 1 and the frame. A
    // frame not yet placed in a window stays as it is, to be shown with the window it goes to.
    void BeginLoad() override;
    void EndLoad() override;
    // A new page on the frame, then the cursor back to its top-left corner.
    void NewPage() override;

    // The control that shows the value of sequence number nSeq (an editor, or a label in the
    // viewer), or null: DateEdit in the viewer, or a number no control took.
    QWidget *Control(int nSeq) const;
    // The sequence number a control carries (its tag); 0 for controls without one.
    static int Tag(const QObject *aControl);

protected:
    // aMeasurer: captions are measured in the control's font when none is given.
    TEBookWidgetControler(const QString &aText, int aYOffSet, std::shared_ptr<const TEBookTextMeasurer> aMeasurer);

    // The newest page's surface: the parent of every control made now.
    QWidget *Surface() const;
    // Places a control on the newest page and remembers it as the last control. aOwnFont: the
    // control takes the controller's font (else the page's).
    void Place(QWidget *aControl, const ebook::TEBookRect &aRect, bool aOwnFont = true);
    // Gives the control the current sequence number as its tag.
    void SetTag(QWidget *aControl);
    // Labels: without border and background, a bordered cell on the page's cream, or a
    // bordered label on the blue of bordered labels.
    enum class TCellLook { Plain, Bordered, Blue };
    // A label with plain text (never read as markup) on the newest page.
    TEBookCellLabel *NewLabel(const QString &aText, Qt::Alignment aAlignment, bool aWordWrap,
                              TCellLook aLook = TCellLook::Plain);

    QWidget *FLastControl = nullptr;

private:
    QPointer<TEBookFrame> FEBookFrame;
    bool FHiddenForLoad = false;
    std::vector<QWidget *> FControls; // by sequence number; index 0 unused
};
