/*
 * Writes demonstration data into one module's tables. DemoSeeder inserts cases, attachments with
 * their contents, and department records, under ids built from a group number and a running
 * number, with dates counted back from a fixed now. demoPdf builds a tiny one-page PDF to serve as
 * attachment contents. seedOnce runs a seeding function at most once per marker table, inside one
 * transaction. A case must be added before its current attachment contents, since those copy their
 * owner from the case row.
 */
#include "server/filings/family/demoseeder.h"

#include <cstdio>

#include "server/filings/family/stamps.h"

namespace fireserver::filings {

DemoSeeder::DemoSeeder(const Database::Locked &db, const CaseTables &tables, std::chrono::system_clock::time_point now,
                       int group)
    : db_(db), t_(tables), now_(now), group_(group)
{}

std::string DemoSeeder::id(int group, int n)
{
    char id[48];
    // The group fills two digits and n fills twelve, both zero-padded; for example, group 3 and n
    // 7 end the id in "8F03-000000000007}", so ids from different groups never collide.
    std::snprintf(id, sizeof id, "{0C6D0000-5EED-4C9A-8F%02d-%012d}", group, n);
    return id;
}

std::string DemoSeeder::id(int n) const
{
    return id(group_, n);
}

std::string DemoSeeder::daysAgo(int days, int hour) const
{
    // The same wall-clock hour on that day, so demo dates read naturally.
    const std::string s = stamp(daysBefore(now_, days));
    char hh[8];
    std::snprintf(hh, sizeof hh, "%02d", hour);
    // Keeps the first eleven characters of the stamp and replaces the rest with the hour and zero
    // minutes, seconds and milliseconds; hour 9 appends "09:00:00.000".
    return s.substr(0, 11) + hh + ":00:00.000";
}

DbValue DemoSeeder::daysAgo(const std::optional<int> &days) const
{
    // An absent day count becomes a null value, so the column is stored as NULL.
    return days ? DbValue{daysAgo(*days)} : DbValue{};
}

void DemoSeeder::insert(const std::string &table, const DemoRow &row) const
{
    // Names and placeholders are built in the row's order and the values are pushed in that same
    // order, so the i-th placeholder is bound to the i-th value.
    std::string names, marks;
    std::vector<DbValue> values;
    for (const auto &[name, value] : row) {
        names += (names.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(value);
    }
    Statement(db_, "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")").bindAll(values).run();
}

DbValue optionalText(const char *text)
{
    // A null pointer gives a null value rather than an empty string.
    return text ? DbValue{std::string(text)} : DbValue{};
}

void DemoSeeder::addCase(const DemoCase &c) const
{
    DemoRow row{{t_.key, id(c.no)},
                {t_.status, std::string(c.status)},
                {t_.kind, std::to_string(c.kind)},
                {t_.applyDate, daysAgo(c.appliedDaysAgo)},
                {t_.name, std::string(c.name)},
                {t_.address, std::string(c.address)},
                {t_.manager, std::string(c.manager)},
                {t_.squad, optionalText(c.squad)},
                {t_.receiptDate, daysAgo(c.receivedDaysAgo)},
                {t_.owner, std::string(c.owner)},
                {t_.archived, std::string(c.archived ? "1" : "0")},
                {t_.result, optionalText(c.result)}};
    // Module-specific columns from more follow the shared ones, in the order given.
    row.insert(row.end(), c.more.begin(), c.more.end());
    insert(t_.cases, row);
}

void DemoSeeder::addAttachment(int caseNo, int attachmentNo, const char *name, std::string_view contents, bool archived,
                               const char *kind) const
{
    insert(t_.attachments,
           {{t_.attachmentKey, id(attachmentNo)},
            {t_.key, id(caseNo)},
            {t_.attachmentKind, optionalText(kind)},
            {t_.attachmentName, std::string(name)}});
    // The text is copied into a byte vector so that it is bound as a blob rather than as text.
    const std::vector<std::uint8_t> bytes(contents.begin(), contents.end());
    // Archived contents have no owner column, so they go straight into the archived table and
    // nothing is written to the current one.
    if (archived) {
        insert(t_.archivedFiles, {{t_.attachmentKey, id(attachmentNo)}, {t_.fileColumn, bytes}});
        return;
    }
    // The owner is copied from the case row by INSERT ... SELECT; if the case is not stored yet,
    // the select yields no row and no contents are inserted.
    Statement(db_,
              "INSERT INTO " + t_.files + " (" + t_.attachmentKey + ", " + t_.fileColumn + ", " + t_.owner
                  + ") SELECT ?, ?, " + t_.owner + " FROM " + t_.cases + " WHERE " + t_.key + " = ?")
        .bindAll({id(attachmentNo), bytes, id(caseNo)})
        .run();
}

// The officer is a fixed demo name, and the record time is always 15:00 on its day.
void DemoSeeder::addRecord(int caseNo, int number, int appliedDaysAgo, int recordDaysAgo, const char *squad) const
{
    insert(t_.records,
           {{t_.key, id(caseNo)},
            {t_.recordNo, std::to_string(number)},
            {t_.recordOfficer, std::string("陳志明")},
            {t_.recordApplyDate, daysAgo(appliedDaysAgo)},
            {t_.recordDate, daysAgo(recordDaysAgo, 15)},
            {t_.recordSquad, std::string(squad)}});
}

std::string demoPdf(std::string_view line)
{
    std::string text;
    for (const char c : line) {
        // Parentheses and backslashes are escaped because they would otherwise end or change the
        // PDF literal string.
        if (c == '(' || c == ')' || c == '\\')
            text += '\\';
        text += c;
    }
    const std::string stream = "BT /F1 18 Tf 72 760 Td (" + text + ") Tj ET\n";
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> "
        ">>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 6\n0000000000 65535 f \n";
    int n = 1;
    for (const std::string &o : objects) {
        char offset[24];
        // Each cross-reference entry holds the byte offset at which its object starts, as ten
        // zero-padded digits, taken before the object is appended; objects are numbered 1 to 5 in
        // array order to match the "n 0 R" references.
        std::snprintf(offset, sizeof offset, "%010zu 00000 n \n", pdf.size());
        xref += offset;
        pdf += std::to_string(n++) + " 0 obj\n" + o + "\nendobj\n";
    }
    // startxref must give the byte at which the xref table begins, which is the length of
    // everything written before it.
    const std::size_t start = pdf.size();
    return pdf + xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

void seedOnce(Server &server, const std::string &marker,
              const std::function<void(const Database::Locked &, std::chrono::system_clock::time_point)> &seed)
{
    const auto db = server.database().lock();
    db.exec("CREATE TABLE IF NOT EXISTS " + marker + " (SEEDED TEXT NOT NULL)");
    {
        Statement seeded(db, "SELECT 1 FROM " + marker);
        // Any row in the marker table means seeding already ran, so it returns without touching
        // data.
        if (seeded.step())
            return;
    }
    // The marker row and the seeded rows are written within one transaction, and seed receives the
    // same now that the marker records.
    db.transaction([&](const Database::Locked &) {
        const auto now = std::chrono::system_clock::now();
        Statement(db, "INSERT INTO " + marker + " VALUES (?)").bind(1, stamp(now)).run();
        seed(db, now);
    });
}

} // namespace fireserver::filings
