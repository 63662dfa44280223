/*
 * Creates the declaration tables, indexes and triggers from one SQLite script, and fills the
 * lookup and postal tables from the fixtures. createSchema runs the script under the database
 * lock, and every statement in it says IF NOT EXISTS, so on an existing database it leaves tables
 * and rows as they are. seedLookups inserts into tables the script makes, so it needs createSchema
 * first. The triggers keep CDATE and the ccm_cancel row in step with each change of IBSTATUS,
 * whichever provider writes it.
 */
#include "internal.h"

#include "server/core/database.h"
#include "server/declarations/fixtures.h"

namespace fireserver::declarations {
namespace {

// Declarations, their pages, attachments, files, return history and notices; the lookups;
// the postal data, answered in the order of their rows (the fixture's). Strings as UTF-8
// text, time stamps as "yyyy-MM-dd HH:mm:ss.zzz" text, whole numbers as integers, decimals
// with places as text. Pages, attachments, history and notices need their case (the
// providers delete them with it); a file may come before the attachment that names it (the
// client stores a file first), so it has an owner of its own and no foreign key, and when
// it was stored (UTC) so that files no attachment ever claimed can be swept. The file comes
// last, so that a large one is written in pieces without first being made whole in memory.
//
// The filing time is the server's: set when a case becomes "申報中", cleared when it goes
// back to "編輯中".
constexpr const char *kSchema = R"(
CREATE TABLE IF NOT EXISTS ccm_case (
  USERCCMID TEXT, CCMID TEXT PRIMARY KEY, MID TEXT, MNAME TEXT, MBIRTHDAY TEXT, MBORN TEXT, MCADDR TEXT,
  MHADDR TEXT, MTEL TEXT, MEMAIL TEXT, MISMAIL TEXT, MMOBIL TEXT, SBMNAME TEXT, SBMADDR TEXT, BUFLOOR INTEGER,
  BDFLOOR INTEGER, CCMFLOOR TEXT, USELIC TEXT, AREA TEXT, USENAME TEXT, USEREAL TEXT, IDNO TEXT, SKIND TEXT,
  IYEAR INTEGER, ISEQ TEXT, BDATE TEXT, EDATE TEXT, STATUS TEXT, FMETHOD TEXT, S103 TEXT,
  IBSTATUS TEXT NOT NULL, IBUSERID TEXT NOT NULL, IBRESULT TEXT, USERID TEXT, CDATE TEXT, ADATE TEXT,
  USERMAN TEXT, USERTEL TEXT, ISHISTORY INTEGER NOT NULL DEFAULT 0, MCIDKIND TEXT, MSEX TEXT, USERMEMO TEXT,
  ISSIM3 INTEGER, IBSUBUSERID TEXT, IBCOMPID TEXT);
CREATE INDEX IF NOT EXISTS ccm_case_owner ON ccm_case (IBUSERID);

CREATE TRIGGER IF NOT EXISTS ccm_case_filed AFTER UPDATE OF IBSTATUS ON ccm_case
  WHEN new.IBSTATUS = '申報中' AND old.IBSTATUS IS NOT '申報中' BEGIN
  UPDATE ccm_case SET CDATE = strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime') WHERE rowid = new.rowid;
END;
CREATE TRIGGER IF NOT EXISTS ccm_case_reopened AFTER UPDATE OF IBSTATUS ON ccm_case
  WHEN new.IBSTATUS = '編輯中' AND old.IBSTATUS IS NOT '編輯中' BEGIN
  UPDATE ccm_case SET CDATE = NULL WHERE rowid = new.rowid;
END;

-- A cancelled filing whose record the owner has yet to add to the history: when the case went
-- back to "編輯中" and when it had been filed. The record takes these dates, whatever the
-- client says; the case filed again or deleted, the chance is gone.
CREATE TABLE IF NOT EXISTS ccm_cancel (CCMID TEXT PRIMARY KEY, CANCELLED TEXT NOT NULL, FILED TEXT);
CREATE TRIGGER IF NOT EXISTS ccm_case_cancelled AFTER UPDATE OF IBSTATUS ON ccm_case
  WHEN new.IBSTATUS = '編輯中' AND old.IBSTATUS IN ('申報中', '待簽章') BEGIN
  INSERT OR REPLACE INTO ccm_cancel (CCMID, CANCELLED, FILED)
    VALUES (new.CCMID, strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), old.CDATE);
END;
CREATE TRIGGER IF NOT EXISTS ccm_case_moved_on AFTER UPDATE OF IBSTATUS ON ccm_case
  WHEN new.IBSTATUS IS NOT '編輯中' BEGIN
  DELETE FROM ccm_cancel WHERE CCMID = new.CCMID;
END;
CREATE TRIGGER IF NOT EXISTS ccm_case_deleted AFTER DELETE ON ccm_case BEGIN
  DELETE FROM ccm_cancel WHERE CCMID = old.CCMID;
END;

CREATE TABLE IF NOT EXISTS ccm_page (
  CCMID TEXT NOT NULL REFERENCES ccm_case (CCMID), CCMCODEID INTEGER NOT NULL, CCMDATA TEXT,
  CCMPAGEGUID TEXT PRIMARY KEY, CCMPAGENOTE TEXT);
CREATE INDEX IF NOT EXISTS ccm_page_case ON ccm_page (CCMID);

CREATE TABLE IF NOT EXISTS ccm_atts (
  CCMATTSID TEXT PRIMARY KEY, CCMID TEXT NOT NULL REFERENCES ccm_case (CCMID),
  CCMSEQ INTEGER, CCMATTSKIND TEXT, FILENAME TEXT, EXT TEXT);
CREATE INDEX IF NOT EXISTS ccm_atts_case ON ccm_atts (CCMID);

CREATE TABLE IF NOT EXISTS ccm_files (
  CCMGUID TEXT PRIMARY KEY, OWNER TEXT NOT NULL, STORED TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
  CCMM1SIG BLOB, CCMM2SIG BLOB, CCMM3SIG BLOB, CCMFILE BLOB);
CREATE TABLE IF NOT EXISTS ccm_files_archive (
  CCMGUID TEXT PRIMARY KEY, OWNER TEXT NOT NULL, STORED TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
  CCMM1SIG BLOB, CCMM2SIG BLOB, CCMM3SIG BLOB, CCMFILE BLOB);

CREATE TABLE IF NOT EXISTS ccm_history (
  CCMID TEXT NOT NULL REFERENCES ccm_case (CCMID), BACKDATE TEXT NOT NULL,
  SENDDATE TEXT NOT NULL, BACKUSER TEXT, BACKMEMO TEXT, PRIMARY KEY (CCMID, BACKDATE));

CREATE TRIGGER IF NOT EXISTS ccm_history_cancel_record AFTER INSERT ON ccm_history
  WHEN new.BACKMEMO = '取消掛件' AND EXISTS (SELECT 1 FROM ccm_cancel WHERE CCMID = new.CCMID) BEGIN
  UPDATE ccm_history SET
    BACKDATE = (SELECT CANCELLED FROM ccm_cancel WHERE CCMID = new.CCMID),
    SENDDATE = (SELECT COALESCE(FILED, CANCELLED) FROM ccm_cancel WHERE CCMID = new.CCMID)
    WHERE rowid = new.rowid;
  DELETE FROM ccm_cancel WHERE CCMID = new.CCMID;
END;

CREATE TABLE IF NOT EXISTS ccm_notice (
  CCMID TEXT NOT NULL REFERENCES ccm_case (CCMID), ADATE TEXT NOT NULL, IBSTATUS TEXT,
  RNDATE TEXT, PRIMARY KEY (CCMID, ADATE));

CREATE TABLE IF NOT EXISTS ccm_station (S103 TEXT PRIMARY KEY, S103NAME TEXT, TEL TEXT, ADDR TEXT);
CREATE TABLE IF NOT EXISTS ccm_atts_kind (CCMATTSKIND TEXT PRIMARY KEY, CCMATTSKINDNAME TEXT UNIQUE);
CREATE TABLE IF NOT EXISTS ccm_code (
  CCMCODEID INTEGER PRIMARY KEY, CCMNAME TEXT UNIQUE, CCMDISP INTEGER, CCMSUBDISP INTEGER, CCMVER TEXT,
  CCMDATE TEXT, CCMMEMO TEXT);
CREATE TABLE IF NOT EXISTS ccm_code_ex (CCMCODEID INTEGER PRIMARY KEY, CCMNAME TEXT UNIQUE);
CREATE TABLE IF NOT EXISTS ccm_code_page (PAGEGUID TEXT PRIMARY KEY, PAGEDATA TEXT);
CREATE TABLE IF NOT EXISTS ccm_officer (USERID TEXT PRIMARY KEY, USERNAME TEXT);
CREATE TABLE IF NOT EXISTS ccm_company (IBCOMPID TEXT PRIMARY KEY, IBCOMPNAME TEXT);

CREATE TABLE IF NOT EXISTS post_county (A1 TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS post_district (A1 TEXT NOT NULL, A2 TEXT NOT NULL, PRIMARY KEY (A1, A2));
CREATE TABLE IF NOT EXISTS post_street (A1 TEXT NOT NULL, A2 TEXT NOT NULL, A3 TEXT NOT NULL, PRIMARY KEY (A1, A2, A3));
CREATE TABLE IF NOT EXISTS post_village (A1 TEXT NOT NULL, A2 TEXT NOT NULL, B3 TEXT NOT NULL, PRIMARY KEY (A1, A2, B3));
)";

// Every seeded catalogue form gets this fixed CCMDATE, in the schema's time stamp text shape, so
// the stamp does not depend on when seeding runs.
constexpr const char *kCatalogueDate = "2024-01-01 00:00:00.000";

} // namespace

void createSchema(Database &database)
{
    const auto db = database.lock();
    // The script holds many statements, so it goes through exec and not through a prepared
    // Statement.
    db.exec(kSchema);
}

void seedLookups(Database &database)
{
    const auto db = database.lock();
    // All the seed inserts run inside one transaction, so they commit together and not one by one.
    db.transaction([&](const Database::Locked &) {
        for (const CatalogueForm &f : catalogue()) {
            // The values are positional and must follow the column order of ccm_code: id, name,
            // disp, subdisp, version, date, memo. The numbers are cast to int64 so they bind as
            // integers, as the schema stores whole numbers, while the version binds as text. OR
            // IGNORE skips a form whose id or name is already there, because CCMCODEID is the key
            // and CCMNAME is UNIQUE, so a second run never overwrites a stored row.
            Statement(db, "INSERT OR IGNORE INTO ccm_code VALUES (?, ?, ?, ?, ?, ?, ?)")
                .bind(1, std::int64_t(f.id))
                .bind(2, f.name)
                .bind(3, std::int64_t(f.disp))
                .bind(4, std::int64_t(f.subDisp))
                .bind(5, f.version)
                .bind(6, kCatalogueDate)
                .bind(7, f.memo)
                .run();
            // ccm_code_ex repeats only each form's id and name, and it has the same key and UNIQUE
            // name, so the same rows are skipped in both tables.
            Statement(db, "INSERT OR IGNORE INTO ccm_code_ex VALUES (?, ?)")
                .bind(1, std::int64_t(f.id))
                .bind(2, f.name)
                .run();
        }
        // CCMATTSKINDNAME is also UNIQUE, so a kind whose name is already stored under another
        // code is skipped.
        for (const AttachmentKind &k : attachmentKinds())
            Statement(db, "INSERT OR IGNORE INTO ccm_atts_kind VALUES (?, ?)").bind(1, k.code).bind(2, k.name).run();
        // Binds in the column order of ccm_station: code, name, tel, addr.
        for (const Station &s : stations())
            Statement(db, "INSERT OR IGNORE INTO ccm_station VALUES (?, ?, ?, ?)")
                .bind(1, s.code)
                .bind(2, s.name)
                .bind(3, s.tel)
                .bind(4, s.addr)
                .run();
        // Officers and companies give the names that the case providers join in through USERID and
        // IBCOMPID.
        for (const Officer &o : officers())
            Statement(db, "INSERT OR IGNORE INTO ccm_officer VALUES (?, ?)").bind(1, o.id).bind(2, o.name).run();
        for (const Company &c : companies())
            Statement(db, "INSERT OR IGNORE INTO ccm_company VALUES (?, ?)").bind(1, c.id).bind(2, c.name).run();

        // The postal rows go in as a tree: the county, then each district under it, then that
        // district's streets and villages. Each row is keyed by its parents, so a name repeated
        // under the same parent is ignored, while the same name under another parent is kept. The
        // postal providers order by rowid, so their answers follow the fixture order, and a
        // skipped duplicate keeps the place of its first row.
        for (const County &c : postalData()) {
            Statement(db, "INSERT OR IGNORE INTO post_county VALUES (?)").bind(1, c.name).run();
            for (const District &d : c.districts) {
                Statement(db, "INSERT OR IGNORE INTO post_district VALUES (?, ?)")
                    .bind(1, c.name)
                    .bind(2, d.name)
                    .run();
                for (std::string_view street : d.streets)
                    Statement(db, "INSERT OR IGNORE INTO post_street VALUES (?, ?, ?)")
                        .bind(1, c.name)
                        .bind(2, d.name)
                        .bind(3, street)
                        .run();
                for (std::string_view village : d.villages)
                    Statement(db, "INSERT OR IGNORE INTO post_village VALUES (?, ?, ?)")
                        .bind(1, c.name)
                        .bind(2, d.name)
                        .bind(3, village)
                        .run();
            }
        }
    });
}

} // namespace fireserver::declarations
