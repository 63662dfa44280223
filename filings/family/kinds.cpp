/*
 * Maps kind items between box names and bit values, and turns a bit set into display names or a
 * list of boxes into a bit set, each by a linear scan over the items.
 */
#include "filings/family/kinds.h"

namespace filings {

KindTable::KindTable(std::vector<KindItem> items, std::vector<unsigned> nameOrder)
    : m_items(std::move(items)), m_nameOrder(std::move(nameOrder))
{}

const KindItem *KindTable::byBox(const QString &box) const
{
    for (const KindItem &k : m_items) {
        if (k.box == box)
            return &k;
    }
    return nullptr;
}

const KindItem *KindTable::byBit(unsigned bit) const
{
    for (const KindItem &k : m_items) {
        if (k.bit == bit)
            return &k;
    }
    return nullptr;
}

// Names follow m_nameOrder, not item order, one per line; a bit missing from the order or without
// an item is skipped. E.g. order {4,1} and bits 5 give item 4's name, a newline, then item 1's
// name.
QString KindTable::names(qint64 bits) const
{
    QString out;
    for (unsigned bit : m_nameOrder) {
        if (!(bits & bit))
            continue;
        const KindItem *k = byBit(bit);
        if (!k)
            continue;
        if (!out.isEmpty())
            out += u'\n';
        out += k->kindName;
    }
    return out;
}

// Unknown boxes add nothing, and a repeated box sets its bit only once.
qint64 KindTable::bitsOf(const QStringList &boxes) const
{
    qint64 sum = 0;
    for (const QString &box : boxes) {
        if (const KindItem *k = byBox(box))
            sum |= k->bit;
    }
    return sum;
}

} // namespace filings
