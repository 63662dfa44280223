/*
 * Collects the problems that block filing an existing-legal case by running the family checks in
 * turn, each appending to one list.
 */
#include "filings/cjm/cjmcheck.h"

#include "filings/cjm/cjmtexts.h"
#include "filings/family/hazardcheck.h"
#include "filings/family/kinds.h"

namespace filings::cjm {

QStringList submissionProblems(const CaseSnapshot &c)
{
    QStringList out;
    hazard::checkPremises(out, c.squadName.value, c.name.value, c.address.value);
    // The report date is required only when bit 1 is set; a case of kind 0 skips this check.
    if (sharesBit(c.kind, 1) && isMissingDate(c.reportDate.value))
        out << notEntered(c.reportDate.label);
    hazard::checkAttachments(out, c.attachments, [](QStringList &lines, const AttachmentRow &row) {
        // Only attachments whose kind name equals the PDF kind are tested, and the mark may appear
        // anywhere in the name.
        if (row.kindName == text::PdfKindName && !hazard::nameContains(row.name, text::PdfMark))
            lines << hazard::attachmentLine(row, text::PdfSuffix);
    });
    hazard::checkRequiredKinds(out, c.kinds, c.kind, c.attachments, KindCodeMatch::Value);
    return out;
}

} // namespace filings::cjm
