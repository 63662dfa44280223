/*
 * Keeps the squad table S203 filled from the city's squad list and declares the provider that
 * lists it. ensureSquads creates the table and upserts each city squad by its filing code, so
 * calls from several modules leave one row per code.
 */
#include "server/filings/family/squads.h"

#include "server/city/squads.h"
#include "server/core/database.h"

namespace fireserver::filings {

void ensureSquads(Server &server)
{
    // The one lock covers the table's creation and every upsert.
    const auto db = server.database().lock();
    db.exec("CREATE TABLE IF NOT EXISTS S203 (S203 TEXT PRIMARY KEY, S203NAME TEXT NOT NULL, S203TEL TEXT, "
            "S203ADDR TEXT)");
    // The city's squads under the codes the filings store; a database seeded before holds them
    // as the declarations do from now on.
    for (const city::Squad &s : city::squads())
        Statement(db,
                  "INSERT INTO S203 VALUES (?, ?, ?, ?) ON CONFLICT (S203) DO UPDATE SET "
                  "S203NAME = excluded.S203NAME, S203TEL = excluded.S203TEL, S203ADDR = excluded.S203ADDR")
            .bind(1, s.filingCode)
            .bind(2, s.name)
            .bind(3, s.tel)
            .bind(4, s.address)
            .run();
}

providers::Provider squadsProvider()
{
    using providers::Column;
    using providers::ColumnType;
    const auto text = [](const char *name, int size) {
        Column c;
        c.name = name;
        c.type = ColumnType::String;
        c.size = size;
        return c;
    };
    providers::TableSet set;
    set.table = "S203";
    set.columns = {text("S203", 3), text("S203NAME", 10), text("S203TEL", 8), text("S203ADDR", 40)};
    set.key = {"S203"};
    set.orderBy = "M.S203";
    // With inserts, updates and removals all switched off, the provider only reads.
    set.insert = set.update = set.remove = false;
    return providers::Provider{"pS203", set, {}, false};
}

} // namespace fireserver::filings
