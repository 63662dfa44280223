#include "internal.h"

namespace fireserver::filings::cgm {

// Storage as the provider framework keeps it: text, decimals and time stamps as TEXT. The owner
// is the session's user ID in full, whatever its length. Attachments, contents, records and
// kinds are the family's tables.
const char *const kSchema = R"(
CREATE TABLE IF NOT EXISTS CGM (
  CGMID TEXT PRIMARY KEY, CGMSTATUS TEXT NOT NULL, CGMKIND TEXT, CGADATE TEXT, CGMNAME TEXT, A02 TEXT,
  CGMADDR TEXT, CGMMAN TEXT, S203 TEXT, S204 TEXT, CGRDATE TEXT, CGMMEMO TEXT, CDCUSERID TEXT NOT NULL,
  FDATE TEXT, ISHISTORY TEXT NOT NULL DEFAULT '0', NOTEEMAIL TEXT, CGMRESULT TEXT);
CREATE INDEX IF NOT EXISTS CGM_OWNER ON CGM (CDCUSERID, CGMSTATUS);

CREATE TABLE IF NOT EXISTS CGMMAN (
  CGMID TEXT PRIMARY KEY, UDATE TEXT, CGMMANID TEXT, UNAME TEXT, UJOBS TEXT, TEL TEXT, PASSID TEXT,
  PASSDATE TEXT, TDATE TEXT, TOFFICE TEXT);
CREATE TABLE IF NOT EXISTS CGMFIRE2 (
  CGMID TEXT PRIMARY KEY, FIREMAN TEXT, TYEAR TEXT NOT NULL, TSEQ TEXT NOT NULL, TDATE TEXT NOT NULL, TKIND TEXT,
  MKIND TEXT, MANS TEXT, MANSUP TEXT, CARSUP TEXT);

CREATE TABLE IF NOT EXISTS FIRETRAINOFFICE (FIRETRAINOFFICE TEXT PRIMARY KEY, SEQ INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS A02 (REGIONNAME TEXT PRIMARY KEY, SEQ INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS PCBORAD (
  PCBGUID TEXT PRIMARY KEY, PCBDATE TEXT NOT NULL, PCBSUBJECT TEXT, PCBTOP TEXT NOT NULL DEFAULT '0',
  PCBNAME TEXT, PCBBLOB BLOB);
CREATE INDEX IF NOT EXISTS PCBORAD_DATE ON PCBORAD (PCBDATE);

-- The districts and training institutions of 霽嶺市, in the order the editor offers them.
INSERT OR IGNORE INTO A02 VALUES ('雲岫區', 1), ('北湖區', 2), ('加禾區', 3), ('包山區', 4), ('東興區', 5),
  ('翠峰區', 6);
INSERT OR IGNORE INTO FIRETRAINOFFICE VALUES ('霽嶺市政府消防局防火管理講習班', 1), ('霽嶺市消防安全協會', 2),
  ('中華防火管理訓練中心', 3), ('霽嶺科技大學推廣教育中心', 4);

-- Attachment kinds: CGMKIND holds the requested items a kind is for (0: every case). None is
-- required: the upload dialog hands every file over without a kind, so a required kind could
-- never be met.
INSERT OR IGNORE INTO CGMATTSKIND (CGMATTSKIND, CGMATTSKINDNAME, CGMKIND, SEQ) VALUES
  ('1', '防火管理人證書', '1', 1), ('2', '遴用資料表', '1', 2), ('3', '講習結業證明', '8', 3),
  ('4', '解任通知書', '128', 4), ('5', '消防防護計畫書', '2', 5), ('6', '位置圖', '2', 6),
  ('7', '逃生避難圖', '18', 7), ('8', '平面圖', '18', 8), ('9', '施工中計畫書', '16', 9),
  ('10', '訓練計畫提報表', '32', 10), ('11', '訓練成果報告', '4', 11), ('12', '訓練照片', '36', 12),
  ('13', '其他附件', '0', 13);
)";

} // namespace fireserver::filings::cgm
