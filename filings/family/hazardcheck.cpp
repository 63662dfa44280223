/*
 * Writes the problem lines of a hazardous-materials case into the caller's list. It covers a
 * missing squad, name or address, attachment rows with no kind or no size, and required kinds with
 * no matching attachment. menuKinds also picks the kinds offered in a menu for a given case kind.
 */
#include "filings/family/hazardcheck.h"

#include "filings/family/hazardtexts.h"

namespace filings::hazard {

void checkPremises(QStringList &out, const QVariant &squadName, const QVariant &name, const QVariant &address)
{
    // The squad uses isEmptyText, so whitespace alone counts as entered, while name and address
    // use isBlank and count whitespace as missing.
    if (isEmptyText(squadName))
        out << text::NoSquad;
    if (isBlank(name))
        out << text::NoName;
    if (isBlank(address))
        out << text::NoAddress;
}

QString attachmentLine(const AttachmentRow &row, const QString &suffix)
{
    return text::AttachmentPrefix + row.name + suffix;
}

bool nameContains(const QString &fileName, const QString &mark)
{
    // Only the file name is lowered, so mark must already be lower case to match.
    return fileName.toLower().contains(mark);
}

void checkAttachments(QStringList &out, const std::vector<AttachmentRow> &rows, const AttachmentRule &rule)
{
    // With no rows, only the NoAttachment line is added.
    if (rows.empty()) {
        out << text::NoAttachment;
        return;
    }
    for (const AttachmentRow &row : rows) {
        if (row.kind.isEmpty())
            out << attachmentLine(row, text::NoKindSuffix);
        // A size below 1 reports the row as failed; one row can add both lines plus whatever the
        // rule adds.
        if (row.size < 1)
            out << attachmentLine(row, text::FailedSuffix);
        if (rule)
            rule(out, row);
    }
}

void checkRequiredKinds(QStringList &out, const std::vector<AttachmentKindRow> &kinds, qint64 caseKind,
                        const std::vector<AttachmentRow> &attachments, KindCodeMatch match)
{
    for (const AttachmentKindRow &k : missingRequiredKinds(kinds, caseKind, attachments, match))
        out << text::RequiredPrefix + k.name + text::RequiredSuffix;
}

std::vector<AttachmentKindRow> menuKinds(const std::vector<AttachmentKindRow> &kinds, qint64 caseKind)
{
    std::vector<AttachmentKindRow> out;
    for (const AttachmentKindRow &k : kinds) {
        const qint64 bits = wholeNumber(k.kinds);
        // Bits of 0, which includes a null or non-whole kinds value, put the kind in the menu for
        // every case kind.
        if (bits == 0 || sharesBit(bits, caseKind))
            out.push_back(k);
    }
    return out;
}

} // namespace filings::hazard
