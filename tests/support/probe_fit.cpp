/*
 * Looks for content that a user would see cut off: layout controls that scroll sideways, buttons
 * and labels clipped by an ancestor, and text wider than the room the style leaves in line edits,
 * combo boxes, header sections and labels. fitProblems walks every such widget under a root that
 * is not hidden on the way up. It measures need with the widget's font metrics and room with
 * QStyle sub-element rectangles, then returns one readable line per problem. An empty list means
 * nothing was found.
 */
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWidget>

#include "library/ui/evbutton.h"
#include "library/ui/evlayoutcontrol.h"
#include "tests/support/probe.h"

namespace probe {

namespace {

// Builds a name for problem reports from the class name, the object name if set, and the visible
// text of buttons, labels, line edits or combo boxes.
QString nameOf(const QWidget *w)
{
    QString text;
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (auto *e = qobject_cast<const QLineEdit *>(w))
        text = e->text();
    else if (auto *c = qobject_cast<const QComboBox *>(w))
        text = c->currentText();
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char(' ') + w->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text + QLatin1Char('"');
    return name;
}

// The part of `w` a user can see: its rectangle clipped by every parent up to `root`, in w's
// coordinates.
QRect visiblePart(QWidget *w, QWidget *root, QWidget **clipper = nullptr)
{
    // The loop intersects r with each parent's rect, moved into w's coordinates by the summed
    // positions. For example, a 50x30 button at (10,5) in a 100x20 parent meets the clip
    // (-10,-5,100,20) and becomes (0,0,50,15), cut at the bottom. Root's own rect is applied;
    // root's ancestors are not.
    QRect r = w->rect();
    QPoint offset(0, 0);
    // Once set, this stays set for every further ancestor, so nothing above a vertically
    // scrollable viewport clips top or bottom either.
    bool scrollsDown = false;
    for (QWidget *p = w; p && p != root; p = p->parentWidget()) {
        offset += p->pos();
        QWidget *parent = p->parentWidget();
        if (!parent)
            break;
        QRect clip = parent->rect();
        // A layout control may scroll down to what lies below; sideways it may not.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(parent->parentWidget());
            area && area->viewport() == parent && area->verticalScrollBar()->maximum() > 0)
            scrollsDown = true;
        if (scrollsDown)
            clip.setTop(-QWIDGETSIZE_MAX / 2), clip.setBottom(QWIDGETSIZE_MAX / 2);
        const QRect before = r;
        r &= clip.translated(-offset);
        // Only the first parent that shrinks r is kept, which makes it the innermost clipper.
        if (clipper && r != before && !*clipper)
            *clipper = parent;
    }
    return r;
}

bool shownIn(QWidget *w, QWidget *root)
{
    // Checks the explicit hidden flag of w and of its ancestors below root; root itself is not
    // checked.
    for (QWidget *p = w; p && p != root; p = p->parentWidget())
        if (p->isHidden())
            return false;
    return true;
}

// A horizontal header section that cannot show its whole caption: the caption's widest line in
// the header's font must fit the label area the style leaves the section.
QStringList headerProblems(QHeaderView *header)
{
    QStringList problems;
    QAbstractItemModel *model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return problems;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString caption = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        if (caption.isEmpty())
            continue;
        const int width = header->sectionSize(section);
        QStyleOptionHeader option;
        option.initFrom(header);
        option.orientation = Qt::Horizontal;
        option.section = section;
        option.text = caption;
        option.textAlignment = header->defaultAlignment();
        option.rect = QRect(0, 0, width, header->height());
        const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        // size with no flags honours line breaks, so a multi-line caption is measured by its
        // widest line.
        const int need = header->fontMetrics().size(0, caption).width();
        const int room = label.width();
        if (need > room)
            problems << QStringLiteral("%1 header \"%2\" needs %3 px, has %4")
                            .arg(nameOf(header->parentWidget() ? header->parentWidget() : header),
                                 QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                            .arg(need)
                            .arg(room);
    }
    return problems;
}

} // namespace

int lineEditRoom(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps a horizontal margin of 2 pixels on each side of its text.
    return area.width() - margins.left() - margins.right() - 4;
}

int comboTextRoom(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // An editable combo shows its text in an inner line edit, so the same 4 pixels as in
    // lineEditRoom are taken off.
    return combo->isEditable() ? field.width() - 4 : field.width();
}

QStringList fitProblems(QWidget *root)
{
    QStringList problems;
    for (auto *area : root->findChildren<TevLayOutControl *>()) {
        if (!shownIn(area, root))
            continue;
        // Any horizontal scroll range means some content is wider than the layout control.
        if (area->horizontalScrollBar()->maximum() > 0)
            problems << QStringLiteral("%1 scrolls sideways by %2 px")
                            .arg(nameOf(area))
                            .arg(area->horizontalScrollBar()->maximum());
    }
    for (auto *button : root->findChildren<QAbstractButton *>()) {
        // Parentless buttons have no ancestor to clip them.
        if (!shownIn(button, root) || button->parentWidget() == nullptr)
            continue;
        // Buttons that belong to other controls (spin arrows, scroll bars, tab bars) are the
        // controls' own business.
        if (!qobject_cast<TevButton *>(button) && !button->inherits("QPushButton") && !button->inherits("QCheckBox"))
            continue;
        QWidget *clipper = nullptr;
        if (visiblePart(button, root, &clipper) != button->rect())
            problems << QStringLiteral("%1 is cut by %2").arg(nameOf(button), nameOf(clipper));
    }
    for (auto *edit : root->findChildren<QLineEdit *>()) {
        // Line edits inside combo boxes are measured through their combo. Non-Normal echo modes do
        // not show the text itself, so they are skipped.
        if (!shownIn(edit, root) || qobject_cast<QComboBox *>(edit->parentWidget())
            || edit->echoMode() != QLineEdit::Normal)
            continue;
        const int need = edit->fontMetrics().horizontalAdvance(edit->text());
        const int room = lineEditRoom(edit);
        if (need > room)
            problems << QStringLiteral("%1 needs %2 px, has %3").arg(nameOf(edit)).arg(need).arg(room);
    }
    for (auto *combo : root->findChildren<QComboBox *>()) {
        if (!shownIn(combo, root))
            continue;
        const int need = combo->fontMetrics().horizontalAdvance(combo->currentText());
        const int room = comboTextRoom(combo);
        if (need > room)
            problems << QStringLiteral("%1 needs %2 px, has %3").arg(nameOf(combo)).arg(need).arg(room);
    }
    for (auto *header : root->findChildren<QHeaderView *>())
        if (shownIn(header, root))
            problems << headerProblems(header);
    for (auto *label : root->findChildren<QLabel *>()) {
        if (!shownIn(label, root) || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const QRect room = label->contentsRect();
        // Measuring with the label's own alignment and wrap flags yields the size the text would
        // take inside the contents rect.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = label->fontMetrics().boundingRect(room, flags, label->text());
        // One pixel of slack on each axis lets rounding in the metrics pass.
        if (need.width() > room.width() + 1 || need.height() > room.height() + 1)
            problems << QStringLiteral("%1 needs %2x%3 px, has %4x%5")
                            .arg(nameOf(label))
                            .arg(need.width())
                            .arg(need.height())
                            .arg(room.width())
                            .arg(room.height());
        else if (QWidget *clipper = nullptr;
                 visiblePart(label, root, &clipper) != label->rect() && !visiblePart(label, root).isEmpty())
            problems << QStringLiteral("%1 is cut by %2").arg(nameOf(label), nameOf(clipper));
    }
    return problems;
}

} // namespace probe
