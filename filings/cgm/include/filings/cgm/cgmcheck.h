#pragma once

#include <QStringList>
#include <vector>

#include "filings/family/checks.h"

// The submission check of a fire-prevention case over a snapshot of the editor's rows.
namespace filings::cgm {

// What the check reads of a case. Values of a nested row that does not exist are null; labels
// are the display labels of the fields they come from.
struct CaseSnapshot {
    qint64 kind = 0; // CGMKIND
    // the case
    CheckedValue name, district, address, email, owner; // CGMNAME, A02, CGMADDR, NOTEEMAIL, CGMMAN
    CheckedValue planDate;                              // FDATE
    // the manager row
    CheckedValue managerId, managerName, appointed, jobs, phone;    // CGMMANID, UNAME, UDATE, UJOBS, TEL
    CheckedValue certificate, certificateDate, lectureDate, office; // PASSID, PASSDATE, TDATE, TOFFICE
    // the training row
    CheckedValue fireman, year, term, trainingDate; // FIREMAN, TYEAR, TSEQ, TDATE
    std::vector<AttachmentRow> attachments;         // in the set's order
    std::vector<AttachmentKindRow> kinds;           // in the provider's order
};

// Every problem of the case in the check's order; empty when the case may be submitted.
QStringList submissionProblems(const CaseSnapshot &c);

// The names of the kinds a case should upload, as the attachments dialog's hint lists them:
// "、" between two names, and a line feed before every seventh.
QString kindNamesText(const std::vector<AttachmentKindRow> &kinds, qint64 caseKind);

// The attachments dialog's hint; its third line only when `kindNames` is not empty.
QString uploadHint(int maxMebibytes, const QString &kindNames);

} // namespace filings::cgm
