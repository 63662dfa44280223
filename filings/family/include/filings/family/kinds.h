#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace filings {

// One requested item of an application: its bit in the case's kind field, the new-case
// dialog's check box (object name and caption) and the name the list shows for it.
struct KindItem {
    unsigned bit = 0;
    QString box;         // "cbMan"
    QString caption;     // "防火管理人"
    QString kindName;    // "防火管理人"
    bool hidden = false; // the box exists but its item is not shown
};

// A module's requested items and the order their names are listed in.
class KindTable
{
public:
    // `nameOrder`: the bits whose names are listed, in listing order; other bits are ignored.
    KindTable(std::vector<KindItem> items, std::vector<unsigned> nameOrder);

    const std::vector<KindItem> &items() const { return m_items; }
    const KindItem *byBox(const QString &box) const;
    const KindItem *byBit(unsigned bit) const;

    // The names of the set bits in listing order, a lone line feed between two names.
    QString names(qint64 bits) const;
    // The sum of the bits of the given boxes (object names); unknown names add nothing.
    qint64 bitsOf(const QStringList &boxes) const;

private:
    std::vector<KindItem> m_items;
    std::vector<unsigned> m_nameOrder;
};

// Requested items that only some users may ask for. Unless `allows` holds for the logged-in
// user's ID, the new-case dialog shows `reason` in red after each of the boxes `boxes` and the
// box cannot be ticked.
struct KindGate {
    QStringList boxes;
    bool (*allows)(const QString &userId) = nullptr;
    QString reason;

    // Whether `box` is closed to the user `userId`.
    bool closes(const QString &box, const QString &userId) const
    {
        return boxes.contains(box) && allows && !allows(userId);
    }
};

// Whether two kind values have a bit in common.
inline bool sharesBit(qint64 a, qint64 b)
{
    return (a & b) != 0;
}

} // namespace filings
