/*
 * Checks a case snapshot for whatever must still be entered before it can be filed, and picks the
 * supervisor's certificate hint. submissionProblems appends every message to one list in a fixed
 * order: first the premises, then the field blocks of each requested item group chosen by bits of
 * c.kind, then attachment names and required attachment kinds. certificateHint stands apart and
 * compares three dates only.
 */
#include "filings/chm/chmcheck.h"

#include "filings/chm/chmtexts.h"
#include "filings/family/hazardcheck.h"
#include "filings/family/kinds.h"

namespace filings::chm {

QStringList submissionProblems(const CaseSnapshot &c)
{
    QStringList out;
    const MissingValues missing(out);
    // any(mask) tests c.kind against a mask of item bits; with kind 5 (bits 1 and 4), any(1 | 16)
    // holds and any(2 | 32) does not.
    const auto any = [&](unsigned bits) { return sharesBit(c.kind, bits); };

    hazard::checkPremises(out, c.squadName.value, c.name.value, c.address.value);
    if (any(1 | 16)) {
        missing.date(c.supervisor.appointed);
        missing.blank(c.supervisor.id);
        missing.blank(c.supervisor.name);
        missing.blank(c.supervisor.certificate);
        missing.date(c.supervisor.certificateDate);
    }
    if (any(128 | 256)) {
        missing.date(c.inspector.appointed);
        missing.blank(c.inspector.id);
        missing.blank(c.inspector.name);
    }
    if (any(2 | 32))
        missing.date(c.planDate);
    // The year serves the training (4, 64) and the self-check (8), so kind 12 still yields a
    // single NoYear.
    if (any(4 | 64 | 8) && isEmptyText(c.year.value))
        out << text::NoYear;
    if (any(4 | 64)) {
        missing.empty(c.term);
        missing.date(c.trainingDate);
    }
    if (any(8)) {
        missing.empty(c.month);
        missing.date(c.selfCheckDate);
    }
    if (any(512)) {
        // A floor-plan year that reads as 0 counts as not entered.
        if (wholeNumber(c.floorYear.value) == 0)
            out << notEntered(c.floorYear.label);
        missing.empty(c.floorTerm);
        missing.date(c.floorUpdated);
    }
    if (any(4096)) {
        missing.date(c.boardReported);
        missing.date(c.boardUpdated);
    }
    hazard::checkAttachments(out, c.attachments, [](QStringList &lines, const AttachmentRow &row) {
        if (text::PdfKindNames.contains(row.kindName) && !hazard::nameContains(row.name, QStringLiteral(".pdf")))
            lines << hazard::attachmentLine(row, text::PdfSuffix);
    });
    hazard::checkRequiredKinds(out, c.kinds, c.kind, c.attachments, KindCodeMatch::Text);
    return out;
}

QString certificateHint(const QDate &today, const QDate &appointed, const QDate &certified)
{
    // QDate::addMonths keeps the day of the month or takes the shorter month's last day.
    const QDate certificateEnd = certified.isValid() ? certified.addMonths(36) : QDate();
    // The comparison is strict: a certificate dated 2021-01-31 ends 2024-01-31, is still valid on
    // that day and is expired from 2024-02-01.
    if (certificateEnd.isValid() && today > certificateEnd)
        return text::CertificateExpired;
    if (appointed.isValid() && certificateEnd.isValid() && appointed > certificateEnd)
        return text::AppointedAfterCertificate;
    // An appointment on 2024-01-01 gives 19 days on 2024-01-20, which raises the hint; exactly 15
    // days does not, and a later appointment gives a negative count and no hint.
    if (appointed.isValid() && appointed.daysTo(today) > 15)
        return text::AppointedTooLongAgo;
    return {};
}

} // namespace filings::chm
