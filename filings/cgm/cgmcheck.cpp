/*
 * Checks a filing's snapshot before submission and builds the texts shown beside the upload.
 * submissionProblems collects one message per finding in a fixed order. The common fields come
 * first, then the fields the case's kind bits require, then failed uploads, then required
 * attachment kinds not yet present. kindNamesText joins the kind names for the case, and
 * uploadHint puts those names and the size limit into the upload instructions.
 */
#include "filings/cgm/cgmcheck.h"

#include <QDate>
#include <QDateTime>

#include "filings/cgm/cgmtexts.h"
#include "filings/family/kinds.h"
#include "library/data/sqlgen.h"

namespace filings::cgm {

namespace {

QDate dateOf(const QVariant &value)
{
    // A QDate is taken as is. Any other value is converted to a date-time and its date is used.
    return value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
}

// The training date lies before `month`/1 of the training year. A year no calendar has gives
// no finding (the year itself is reported as missing).
bool trainingBefore(const CaseSnapshot &c, int month)
{
    const qint64 year = wholeNumber(c.year.value);
    // A year outside 1 to 9999 returns false, so no date finding is made.
    if (year < 1 || year > 9999)
        return false;
    // A missing date counts as the earliest date, as the check always did.
    if (isMissingDate(c.trainingDate.value))
        return true;
    // For example, with year 2023 and month 7, a training date of June 30, 2023 lies before July
    // 1, 2023 and is reported.
    return dateOf(c.trainingDate.value) < QDate(int(year), month, 1);
}

} // namespace

QStringList submissionProblems(const CaseSnapshot &c)
{
    QStringList out;
    const MissingValues missing(out);
    // any(bits) is true when the case's kind shares at least one bit with bits. For example, kind
    // 9 matches both 1|8 and 1.
    const auto any = [&](unsigned bits) { return sharesBit(c.kind, bits); };

    if (isEmptyText(c.name.value))
        out << text::NoName;
    if (isEmptyText(c.district.value))
        out << text::NoDistrict;
    if (isEmptyText(c.address.value))
        out << text::NoAddress;
    // Any address that IsValidEmail rejects is reported as not entered.
    if (!IsValidEmail(c.email.value.toString()))
        out << notEntered(c.email.label);
    missing.blank(c.owner);
    if (any(1 | 8 | 128)) {
        missing.blank(c.managerId);
        missing.blank(c.managerName);
    }
    if (any(1)) {
        missing.date(c.appointed);
        missing.blank(c.jobs);
        missing.blank(c.phone);
    }
    if (any(1 | 8)) {
        missing.blank(c.certificate);
        missing.date(c.certificateDate);
        missing.date(c.lectureDate);
        missing.blank(c.office);
    }
    if (any(2 | 16))
        missing.date(c.planDate);
    if (any(4)) {
        missing.blank(c.fireman);
        // A year of 2000 or less counts as not entered.
        if (wholeNumber(c.year.value) <= 2000)
            out << notEntered(c.year.label);
        if (isEmptyText(c.term.value))
            out << notEntered(c.term.label);
        missing.date(c.trainingDate);
        const QString term = c.term.value.toString();
        // A first-half term needs training on or after January 1 of the year, and a second-half
        // term on or after July 1.
        if (term == text::FirstHalf && trainingBefore(c, 1))
            out << text::TrainingDateYear;
        if (term == text::SecondHalf && trainingBefore(c, 7))
            out << text::TrainingDateYear;
    }
    for (const AttachmentRow &a : c.attachments) {
        // An attachment whose size is zero or less is named as failed.
        if (a.size <= 0)
            out << text::AttachmentFailedPrefix + a.name + text::AttachmentFailedSuffix;
    }
    for (const AttachmentKindRow &k : missingRequiredKinds(c.kinds, c.kind, c.attachments))
        out << text::RequiredKindPrefix + k.name + text::RequiredKindSuffix;
    return out;
}

QString kindNamesText(const std::vector<AttachmentKindRow> &kinds, qint64 caseKind)
{
    QString out;
    int i = 0;
    for (const AttachmentKindRow &k : namedKinds(kinds, caseKind)) {
        ++i;
        // Counting from 1, every seventh name starts a new line. The 7th name gets a line break
        // and then the separator before it.
        if (i % 7 == 0)
            out += u'\n';
        if (i > 1)
            out += QStringLiteral("、");
        out += k.name;
    }
    return out;
}

QString uploadHint(int maxMebibytes, const QString &kindNames)
{
    QString hint = QStringLiteral("(1)多頁附件請掃描成pdf檔案，單檔大小限制") + QString::number(maxMebibytes)
        + QStringLiteral("M，掃描解析度請調整成100dpi。\n(2)檔名可自由編輯修改。");
    // With no kind names, the third item is left out.
    if (!kindNames.isEmpty())
        hint += QStringLiteral("\n(3)應上傳附件【") + kindNames + QStringLiteral("】。");
    return hint;
}

} // namespace filings::cgm
