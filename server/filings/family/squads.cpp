#include "server/filings/family/squads.h"

namespace fireserver::filings {

void ensureSquads(Server &server)
{
    server.database().lock().exec(R"(
CREATE TABLE IF NOT EXISTS S203 (S203 TEXT PRIMARY KEY, S203NAME TEXT NOT NULL, S203TEL TEXT, S203ADDR TEXT);
INSERT OR IGNORE INTO S203 VALUES
  ('101', '雲岫分隊', '27150101', '霽嶺市雲岫區中華路一段1號'),
  ('102', '北湖分隊', '27150102', '霽嶺市北湖區北湖路12號'),
  ('103', '加禾分隊', '27150103', '霽嶺市加禾區加禾路88號'),
  ('104', '包山分隊', '27150104', '霽嶺市包山區包山路5號'),
  ('105', '東興分隊', '27150105', '霽嶺市東興區東興路36號');
)");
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
    set.insert = set.update = set.remove = false;
    return providers::Provider{"pS203", set, {}, false};
}

} // namespace fireserver::filings
