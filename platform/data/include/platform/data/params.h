#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/data/provider.h"

namespace platform::data {

// One input parameter sent with an open. An empty name marks an SQL condition text.
struct Param {
    QString name;
    ParamType type = ParamType::String;
    QVariant value;

    QString asString() const { return value.toString(); }
    qint64 asInteger() const { return value.toLongLong(); }
};

// Ordered parameter list. Params are held by pointer so references stay valid while the
// list grows (data sets keep a reference to each named parameter they define).
class Params
{
public:
    Param *add(const QString &name, ParamType type, const QVariant &value = {});
    Param *find(const QString &name) const;   // case-insensitive; nullptr when absent
    Param &byName(const QString &name) const; // throws DataError when absent
    void clear() { m_items.clear(); }
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    Param &at(int i) const { return *m_items.at(std::size_t(i)); }
    void assign(const Params &other);

    std::vector<ParamData> toWire() const;

private:
    std::vector<std::unique_ptr<Param>> m_items;
};

} // namespace platform::data
