/*
 * Declares the group box that code-built screens are assembled from: a frame with a caption band
 * and a content part whose children are packed along one axis by an EvGroupLayout. Most New...
 * factories take the vertical and horizontal alignments the packing reads, make one child in the
 * group and return it with its own type. The editor factories are only declared here and their
 * classes stay forward-declared, so code that touches their members includes
 * editors/evfactories.h. The data-aware factories read the DataSource of the TevLayOutControl the
 * group belongs to at the moment of the call, so that source must be set before they run.
 */
#pragma once

#include <QFrame>
#include <QStringList>

#include "library/ui/evtypes.h"

// Forward declarations only: the header names these classes through pointers and never needs their
// size or members, which keeps the layout core free of the editor and grid headers.
class QLabel;
class QToolButton;
class EvGroupLayout;
class TevLabel;
class TevTextEdit;
class TevMemoEdit;
class TevCheckBox;
class TevSplitterItem;
class TevGrid;

// Editors of the editor factories below (defined in ui/editors, include editors/evfactories.h).
namespace platform::data {
// Field is only passed by pointer to the data-aware factories, so the data headers are not needed
// here.
class Field;
}
// An opaque enum declaration with a fixed underlying type; it must repeat the same underlying type
// as the enum's definition, or the program is ill-formed.
enum TcxTimeEditTimeFormat : int;
class TevDateEdit;
class TevTimeEdit;
class TevSpinEdit;
class TevComboBox;
class TevImageComboBox;
class TevLookupComboBox;
class TevLookupLabel;
class TevCheckComboBox;
class TevEditRepositoryCheckComboBoxItem;
class TevEditRepositoryLookupComboBoxItem;
class TevCheckListBox;
class TevListBox;
class TevListView;
class TevRadioButton;
class TevRadioGroup;
class TevKeyCheckBox;
class TevTempCheckBox;
class TevButtonEdit;
class TevHyperLink;
class TevImageEdit;
class TevProgressBar;
class TevDBTextEdit;
class TevDBMaskEdit;
class TevDBButtonEdit;
class TevDBSpinEdit;
class TevDBImageComboBox;
class TevDBCheckListBox;
class TevDBCheckComboBox;
class TevDBImage;
class TevDBComboBox;
class TevDBLookupComboBox;
class TevDBCheckBox;
class TevDBDateEdit;
class TevDBDateTimeEdit;
class TevDBTimeEdit;
class TevDBMemoEdit;
class TevDBLabel;

// A group of items and sub-groups, packed vertically or horizontally (see EvGroupLayout).
// A group with a caption shows a caption band and a border; an empty caption shows neither.
class TevLayoutGroup : public QFrame
{
    Q_OBJECT
public:
    // A group is usually made through NewSubGroup, NewSubHoriGroup or the layout control's
    // NewGroup rather than directly, so that it sits inside a packing.
    explicit TevLayoutGroup(QWidget *parent = nullptr);

    QString Caption() const;
    // Caption rule: a non-empty caption shows the border and unhides a hidden group;
    // an empty caption hides the border and leaves the group as it is.
    void SetCaption(const QString &value);
    // Follows the caption rule of SetCaption, so it reads true exactly while a non-empty caption
    // is shown.
    bool HasBorder() const { return m_border; }

    // The axis EvGroupLayout packs the children along; changing it repacks existing children in
    // their creation order.
    bool IsHorizontal() const;
    void SetHorizontal(bool horizontal);

    // The layout control this group belongs to (nullptr while not placed).
    TevLayOutControl *LayoutControl() const;
    // Exposes the packing so callers can reorder children (moveWidget) or fix an extent along the
    // axis (setExtent) after they were added.
    EvGroupLayout *Packing() const { return m_packing; }
    // The part that collapsing hides; the caption band stays visible.
    QWidget *Content() const { return m_content; }

    // Places any widget in this group with the two alignments; the group becomes its parent.
    void AddElement(QWidget *element, TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz);
    // The group's own pair of alignments, the same kinds the factories take for children;
    // SetAlignment changes both at once.
    TdxLayoutAlignVert AlignVert() const;
    TdxLayoutAlignHorz AlignHorz() const;
    void SetAlignment(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz);

    TevLayoutItem *NewLayoutItem(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    // Wraps a control made elsewhere in an item with a caption, for widgets no factory below
    // makes.
    TevLayoutItem *NewControl(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, QWidget *aControl,
                              const QString &aCaption);
    TevLayoutItem *NewLayoutCaption(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    // With AllowExpand true the group shows its expand button at once, as SetAllowExpand(true)
    // does.
    TevLayoutGroup *NewSubGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                bool AllowExpand = false);
    TevLayoutGroup *NewSubHoriGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                    bool AllowExpand = false);
    // The splitter takes no alignments; dragging it sets designed extents along the axis through
    // EvGroupLayout::setExtent, which then replace the size hints.
    TevSplitterItem *NewSpliterItem();
    // Note the order: horizontal alignment before vertical, unlike most factories here;
    // NewCheckBox and NewTempCheckBox take them in that order too. The button stays disabled while
    // its action runs.
    TevButton *NewButton(TevAction *aAction, TdxLayoutAlignHorz aHorz, TdxLayoutAlignVert aVert);
    // A page control, placed in this group with the two alignments like any other child.
    TevPageControl *NewPageControl(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz);
    // A grid without caption, nWidth x nHeight pixels when above 0 (defined in ui/grids;
    // include grids/evgrid.h).
    TevGrid *NewGrid(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, int nWidth = 0, int nHeight = 0);

    // Unbound editors and labels (more editor factories live beside these).
    TevTextEdit *NewTextEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                             int nWidth = 0);
    // The memo's height can be bounded afterwards with TevMemoEdit::ShowLinesAtLeast and
    // ShowLinesAtMost.
    TevMemoEdit *NewMemoEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    TevLabel *NewLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption, int nWidth = 0,
                       int nHeight = 0);
    TevLabel *NewLabelBlue(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption, int nWidth = 0,
                           int nHeight = 0);
    TevLabel *NewLabelRed(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption, int nWidth = 0,
                          int nHeight = 0);
    TevCheckBox *NewCheckBox(const QString &aCaption, TdxLayoutAlignHorz aHorz, TdxLayoutAlignVert aVert);

    // ---- editor factories, defined in ui/editors ----
    TevTextEdit *NewUpperCaseTextEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                      int nWidth = 0);
    TevTextEdit *NewPasswordEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                 int nWidth = 0);
    TevMemoEdit *NewROMemo(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    TevSpinEdit *NewSpinEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                             int nWidth = 0);
    TevDateEdit *NewDateEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    TevTimeEdit *NewTimeEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, TcxTimeEditTimeFormat aTimeFormat);
    TevComboBox *NewComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                             int nWidth = 0);
    // With the fifth argument a single string, overload resolution picks this form; a QStringList
    // needs the AllowClear argument too, since it has no default.
    TevComboBox *NewComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption, int nWidth,
                             const QString &cItem);
    TevComboBox *NewComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption, int nWidth,
                             const QStringList &aArr, bool AllowClear);
    TevImageComboBox *NewImageComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                       int nWidth = 0);
    TevLookupComboBox *NewLookupComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                         int nWidth = 0);
    TevCheckComboBox *NewCheckComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                       TevEditRepositoryCheckComboBoxItem *aRepository = nullptr);
    TevCheckListBox *NewCheckListBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz);
    TevListBox *NewListBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz);
    TevListView *NewListView(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                             int nWidth = 0);
    TevRadioButton *NewRadioButton(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    TevRadioGroup *NewRadioGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    // Takes no alignments at all, unlike the other check-box factories.
    TevKeyCheckBox *NewKeyCheckBox(const QString &aKey, const QString &aCaption);
    TevTempCheckBox *NewTempCheckBox(const QString &aCaption, TdxLayoutAlignHorz aHorz);
    TevButtonEdit *NewButtonEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                 int nWidth = 0);
    TevHyperLink *NewHyperLink(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                               int nWidth = 0);
    TevImageEdit *NewImage(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption, int nWidth = 0);
    TevProgressBar *NewProgressBar(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz);
    TevLabel *NewBorderLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                             int nWidth = 0, int nHeight = 0);
    // Returns a line edit, not a label: the static look of evfactory::applyStaticLook makes it a
    // read-only display showing aText under the caption aCap.
    TevTextEdit *NewStaticLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCap,
                                const QString &aText);
    TevLookupLabel *NewLookupLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, TevLookupComboBox *aEdit,
                                   int aIndex);

    // Data-aware editors, bound to the layout control's DataSource as it is at this call.
    TevDBTextEdit *NewDBTextEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol);
    TevDBTextEdit *NewDBUpperCaseTextEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                          const platform::data::Field *oCol);
    TevDBMaskEdit *NewDBMasktEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                  const platform::data::Field *oCol);
    TevDBButtonEdit *NewDBButtonEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                     const platform::data::Field *oCol);
    TevDBSpinEdit *NewDBSpinEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol);
    TevDBImageComboBox *NewDBImageComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                           const platform::data::Field *oCol);
    TevDBCheckListBox *NewDBCheckListBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                         const platform::data::Field *oCol);
    TevDBCheckComboBox *NewDBCheckComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                           const platform::data::Field *oCol);
    TevDBImage *NewDBImage(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol);
    TevDBComboBox *NewDBComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol);
    TevDBComboBox *NewDBComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol,
                                 const QString &cItem);
    TevDBComboBox *NewDBComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol,
                                 const QStringList &aArr, bool AllowClear);
    // With oColName left nullptr only the field oCol is passed to the editor.
    TevDBLookupComboBox *NewDBLookupComboBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                             const platform::data::Field *oCol,
                                             const platform::data::Field *oColName = nullptr);
    TevDBLookupComboBox *NewDBLookups(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                      const platform::data::Field *oCol1, const platform::data::Field *oCol2,
                                      const TevEditRepositoryLookupComboBoxItem *erLookup);
    TevDBCheckBox *NewDBCheckBox(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol);
    TevDBDateEdit *NewDBDateEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol);
    TevDBDateTimeEdit *NewDBDateTimeEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                         const platform::data::Field *oCol, TcxTimeEditTimeFormat aTimeFormat);
    // Unlike every other data-aware factory this one takes a non-const Field pointer.
    TevDBTimeEdit *NewDBTimeEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, platform::data::Field *oCol,
                                 TcxTimeEditTimeFormat aTimeFormat, bool ShowCaption);
    TevDBMemoEdit *NewDBMemoEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol,
                                 bool aShowCaption);
    TevDBMemoEdit *NewDBStaticMemo(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                   const platform::data::Field *oCol, bool aIsAutoExpand, bool aIsExpanded);
    TevDBTextEdit *NewDBStaticText(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                   const platform::data::Field *oCol, bool aShowCaption);
    TevDBLabel *NewDBLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol,
                           bool ShowCaption);
    // Snapshots of the field's current value (not bound).
    TevLabel *NewDBToLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol,
                           quint32 aColor);
    TevMemoEdit *NewDBToMemo(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const platform::data::Field *oCol);

    // Expand button: shown by AllowExpand or Show32ExpandButton; collapsing hides the content.
    void SetAllowExpand(bool allow);
    // Whether the expand button is shown; Show32ExpandButton also shows it, with IsExpand choosing
    // the state it starts in.
    bool AllowExpand() const;
    void Show32ExpandButton(bool IsExpand);
    bool Expanded() const;
    // Collapsing hides Content, leaving only the caption band; expanding shows it again.
    void SetExpanded(bool expanded);

    // Gives the left captions of the items of a vertical group one common width.
    void AlignCaptions();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateBand();

    QWidget *m_band;
    QLabel *m_captionLabel;
    QToolButton *m_expandButton;
    // The widget hidden when the group collapses, separate from m_band.
    QWidget *m_content;
    EvGroupLayout *m_packing;
    // Set by SetCaption: true for a non-empty caption, false for an empty one.
    bool m_border = false;
};
