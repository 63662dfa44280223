#include "filings/cim/cimcheck.h"

#include "filings/cim/cimtexts.h"
#include "filings/family/hazardcheck.h"
#include "filings/family/kinds.h"

namespace filings::cim {

namespace {

// The requested items of the attachment's kind row, found by its code as the kind list holds
// it; 0 when the attachment has no kind row.
qint64 kindRowItems(const std::vector<AttachmentKindRow> &kinds, const QString &code)
{
    if (code.isEmpty())
        return 0;
    for (const AttachmentKindRow &k : kinds) {
        if (k.code == code)
            return wholeNumber(k.kinds);
    }
    return 0;
}

} // namespace

QStringList submissionProblems(const CaseSnapshot &c)
{
    QStringList out;
    hazard::checkPremises(out, c.squadName.value, c.name.value, c.address.value);
    if (sharesBit(c.kind, 2) && isMissingDate(c.reportDate.value))
        out << notEntered(c.reportDate.label);
    hazard::checkAttachments(out, c.attachments, [&c](QStringList &lines, const AttachmentRow &row) {
        const qint64 items = kindRowItems(c.kinds, row.kind);
        const bool pdf = hazard::nameContains(row.name, QStringLiteral("pdf"));
        if (items == 2 && !pdf)
            lines << hazard::attachmentLine(row, text::ExistingLegalPdfSuffix);
        if (items == 4 && !pdf)
            lines << hazard::attachmentLine(row, text::PdfSuffix);
    });
    hazard::checkRequiredKinds(out, c.kinds, c.kind, c.attachments, KindCodeMatch::Value);
    return out;
}

} // namespace filings::cim
