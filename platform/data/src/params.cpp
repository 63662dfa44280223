/*
 * Holds an ordered list of named, typed query parameters, each owned through a unique_ptr so that
 * Param pointers handed out stay valid while the list grows. Lookup ignores case and returns the
 * first match; byName throws DataError when nothing matches. toWire converts the list to ParamData
 * for transport, choosing the wire value type from each ParamType.
 */
#include "platform/data/params.h"

#include "platform/data/errors.h"
#include "row.h"

namespace platform::data {

// Duplicate names are not refused; a later duplicate is hidden by the earlier one in find.
Param *Params::add(const QString &name, ParamType type, const QVariant &value)
{
    auto p = std::make_unique<Param>();
    p->name = name;
    p->type = type;
    p->value = value;
    m_items.push_back(std::move(p));
    return m_items.back().get();
}

Param *Params::find(const QString &name) const
{
    for (const auto &p : m_items) {
        if (p->name.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

Param &Params::byName(const QString &name) const
{
    if (Param *p = find(name))
        return *p;
    throw DataError(QString::fromLatin1(text::MissingParameter).arg(name));
}

void Params::assign(const Params &other)
{
    // Existing Param objects are destroyed, so pointers previously returned from this list no
    // longer point to live parameters.
    m_items.clear();
    for (const auto &p : other.m_items)
        add(p->name, p->type, p->value);
}

// A null value becomes an empty WireValue. Integer and DateTime parameters are converted to their
// own types, and every other type is sent as text.
std::vector<ParamData> Params::toWire() const
{
    std::vector<ParamData> out;
    out.reserve(m_items.size());
    for (const auto &p : m_items) {
        ParamData d;
        d.name = p->name;
        d.type = p->type;
        switch (p->type) {
        case ParamType::Integer:
            d.value = p->value.isNull() ? WireValue{} : WireValue{qint64(p->value.toLongLong())};
            break;
        case ParamType::DateTime:
            d.value = p->value.isNull() ? WireValue{} : WireValue{p->value.toDateTime()};
            break;
        default:
            d.value = p->value.isNull() ? WireValue{} : WireValue{p->value.toString()};
            break;
        }
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace platform::data
