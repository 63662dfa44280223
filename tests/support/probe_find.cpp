// Finding what a user sees, and the layout dump.
#include "tests/support/probe.h"

#include <QAbstractButton>

#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "library/ui/evgrouplayout.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evpagecontrol.h"

namespace probe {

// Drops every '&' and whitespace character, so "&Save  As" and "Save As" both become "SaveAs". All
// caption and path comparisons go through this.
QString normalized(const QString &caption)
{
    QString out;
    for (const QChar c : caption)
        if (c != QLatin1Char('&') && !c.isSpace())
            out += c;
    return out;
}

namespace {

// Captions of the captioned groups around a widget, innermost first.
QStringList enclosingGroups(const QObject *o, const QWidget *root)
{
    QStringList captions;
    // Walks QObject parents up to, but not including, root. Groups without a caption are skipped,
    // so a path cannot name them.
    for (const QObject *p = o->parent(); p && p != root; p = p->parent())
        if (auto *g = qobject_cast<const TevLayoutGroup *>(p); g && !g->Caption().isEmpty())
            captions << normalized(g->Caption());
    return captions;
}

// The leading parts of a path appear among the enclosing groups, outermost first.
bool pathMatches(const QStringList &parents, const QStringList &wanted)
{
    // Scans parents from the outermost end; each wanted name must be found strictly further inward
    // than the previous one, with gaps allowed. With parents ["Inner","Middle","Outer"], wanted
    // ["Outer","Inner"] finds Outer at 2 and Inner at 0 and gives true, while ["Inner","Outer"]
    // gives false. An empty wanted gives true.
    int at = int(parents.size()) - 1;
    for (const QString &w : wanted) {
        while (at >= 0 && parents.at(at) != w)
            --at;
        if (at < 0)
            return false;
        --at;
    }
    return true;
}

// For "Outer/Inner/Save", the normalized "Save" must equal a candidate's caption, and
// ["Outer","Inner"] must match its enclosing groups. All descendants are searched, and exactly one
// hit is accepted. With none it throws, listing every non-empty caption seen; with several it
// throws the count and asks for a group path.
template <class T>
T *findOne(QWidget *root, const QString &path, const char *kind, const std::function<QString(T *)> &captionOf)
{
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString &p : parts)
        p = normalized(p);
    const QString last = parts.takeLast();
    QList<T *> hits;
    QStringList seen;
    for (T *candidate : root->findChildren<T *>()) {
        const QString caption = normalized(captionOf(candidate));
        if (!caption.isEmpty())
            seen << caption;
        if (caption == last && pathMatches(enclosingGroups(candidate, root), parts))
            hits << candidate;
    }
    if (hits.size() == 1)
        return hits.first();
    if (hits.isEmpty())
        throw Error(QStringLiteral("no %1 \"%2\"; there are: %3")
                        .arg(QLatin1String(kind), path, seen.join(QStringLiteral(", "))));
    throw Error(
        QStringLiteral("%1 %2 match \"%3\"; give a group path").arg(hits.size()).arg(QLatin1String(kind), path));
}

// Falls back to the text of the item's control when that control is a button, and to an empty
// caption otherwise.
QString itemCaption(TevLayoutItem *item)
{
    if (!item->Caption().isEmpty())
        return item->Caption();
    if (auto *b = qobject_cast<QAbstractButton *>(item->Control()))
        return b->text();
    return QString();
}

} // namespace

TevLayoutGroup *group(QWidget *root, const QString &path)
{
    return findOne<TevLayoutGroup>(root, path, "group", [](TevLayoutGroup *g) { return g->Caption(); });
}

TevLayoutItem *item(QWidget *root, const QString &path)
{
    return findOne<TevLayoutItem>(root, path, "item", itemCaption);
}

TevButton *button(QWidget *root, const QString &path)
{
    return findOne<TevButton>(root, path, "button", [](TevButton *b) { return b->text(); });
}

TevAction *action(QWidget *root, const QString &caption)
{
    // Going through findOne, the caption is split on '/' like a path, so it may also carry group
    // names.
    return findOne<TevAction>(root, caption, "action", [](TevAction *a) { return a->text(); });
}

QWidget *fieldEditor(QWidget *root, const QString &fieldName)
{
    QList<QWidget *> hits;
    // Compares the field-name property with fieldName ignoring case. Zero or several matches
    // throw, with the count in the message.
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->property(kFieldNameProperty).toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            hits << w;
    if (hits.size() != 1)
        throw Error(QStringLiteral("%1 editors bound to field \"%2\"").arg(hits.size()).arg(fieldName));
    return hits.first();
}

TevPageControl *pages(QWidget *root, int index)
{
    // index counts page controls in findChildren order.
    const QList<TevPageControl *> found = root->findChildren<TevPageControl *>();
    if (index < 0 || index >= found.size())
        throw Error(QStringLiteral("no page control number %1").arg(index));
    return found.at(index);
}

QWidget *controlOf(TevLayoutItem *item)
{
    return item ? item->Control() : nullptr;
}

namespace {

const char *vertName(TdxLayoutAlignVert v)
{
    // Indexed directly by the alignment enum's value, in the order top, center, bottom, client.
    static const char *names[] = {"top", "center", "bottom", "client"};
    return names[v];
}

const char *horzName(TdxLayoutAlignHorz h)
{
    static const char *names[] = {"left", "center", "right", "client"};
    return names[h];
}

QString state(QWidget *w)
{
    // Each flag carries its own leading space, so the result appends straight onto a dump line.
    QString s;
    if (w->isHidden())
        s += QStringLiteral(" hidden");
    if (!w->isEnabled())
        s += QStringLiteral(" disabled");
    return s;
}

void dumpGroup(TevLayoutGroup *g, int depth, QString &out);

// Writes one line per element, indented two spaces per depth, with the alignment as
// [horizontal,vertical]. An item line reads like: item "Name" QLineEdit field=NAME w=120
// [left,top] hidden. The w part appears only when designedWidth is zero or more, and the item's
// state comes before its control's.
void dumpElement(QWidget *w, EvGroupLayout *packing, int depth, QString &out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    const QString align = QStringLiteral("[%1,%2]").arg(QLatin1String(horzName(packing->alignHorz(w))),
                                                        QLatin1String(vertName(packing->alignVert(w))));
    if (auto *g = qobject_cast<TevLayoutGroup *>(w)) {
        out += indent
            + QStringLiteral("group \"%1\" %2 %3%4%5\n")
                  .arg(g->Caption(), g->IsHorizontal() ? QStringLiteral("horizontal") : QStringLiteral("vertical"),
                       align, g->HasBorder() ? QStringLiteral(" border") : QString(), state(g));
        dumpGroup(g, depth + 1, out);
    } else if (auto *item = qobject_cast<TevLayoutItem *>(w)) {
        QWidget *c = item->Control();
        QString what = c ? QString::fromLatin1(c->metaObject()->className()) : QStringLiteral("caption");
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            what += QStringLiteral(" \"%1\"").arg(b->text());
        const QString field = c ? c->property(kFieldNameProperty).toString() : QString();
        if (!field.isEmpty())
            what += QStringLiteral(" field=") + field;
        if (const int designed = designedWidth(c); designed >= 0)
            what += QStringLiteral(" w=%1").arg(designed);
        out += indent
            + QStringLiteral("item \"%1\" %2 %3%4%5\n")
                  .arg(item->Caption(), what, align, state(item), c ? state(c) : QString());
    } else {
        out += indent + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + align + state(w)
            + QLatin1Char('\n');
    }
}

// Visits layout entries in packing order. Entries with no widget, such as spacers, are left out.
void dumpGroup(TevLayoutGroup *g, int depth, QString &out)
{
    EvGroupLayout *packing = g->Packing();
    for (int i = 0; i < packing->count(); ++i)
        if (QWidget *w = packing->itemAt(i)->widget())
            dumpElement(w, packing, depth, out);
}

} // namespace

// A root that is itself a layout control is dumped alone; otherwise every descendant layout
// control is dumped. Each gets a "layout" line, with its top group's children at depth 1.
QString dump(QWidget *root)
{
    QString out;
    QList<TevLayOutControl *> controls;
    if (auto *lc = qobject_cast<TevLayOutControl *>(root))
        controls << lc;
    else
        controls = root->findChildren<TevLayOutControl *>();
    for (TevLayOutControl *lc : controls) {
        // Nested layout controls (on tabs) are reached from their own parents' dumps too; list each once.
        out += QStringLiteral("layout\n");
        dumpGroup(lc->Items(), 1, out);
    }
    return out;
}

} // namespace probe
