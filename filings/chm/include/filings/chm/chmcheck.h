#pragma once

#include <QDate>
#include <QStringList>
#include <vector>

#include "filings/family/checks.h"
#include "filings/family/hazardcheck.h"

// The submission check of a public hazardous-materials case over a snapshot of the rows loaded
// afresh from the server, and the certificate hint of its editor.
namespace filings::chm {

// A staff row (the security supervisor or inspector). Values of a missing row are null.
struct StaffValues {
    CheckedValue appointed;       // UDATE
    CheckedValue id;              // CHMMANID or CID
    CheckedValue name;            // UNAME
    CheckedValue certificate;     // PASSID
    CheckedValue certificateDate; // PASSDATE
};

// What the check reads of a case; labels are the display labels of the fields.
struct CaseSnapshot : hazard::CaseHead {
    StaffValues supervisor;                          // qCHMMan
    StaffValues inspector;                           // qCHMMa2
    CheckedValue planDate;                           // FDATE
    CheckedValue year, term, trainingDate;           // LYEAR, LSEQ, TDATE
    CheckedValue month, selfCheckDate;               // LMONTH, SDATE
    CheckedValue floorYear, floorTerm, floorUpdated; // XPYEAR, XPSEQ, XPDATE
    CheckedValue boardReported, boardUpdated;        // BDATE, LDATE
};

// Every problem of the case in the check's order; empty when the case may be filed.
QStringList submissionProblems(const CaseSnapshot &c);

// The supervisor's certificate hint for `today`: "證書逾期(超過3年)" when today is after the
// certificate date + 36 months; else "不得送件(提報日期超過證書日期3年)" when the appointment
// is after it; else "逾期送件(提報日期超過任用日期15日)" when the appointment lies more than
// 15 days before today; else empty. Invalid dates are missing; 36 months on keeps the day of
// the month or takes the month's last day.
QString certificateHint(const QDate &today, const QDate &appointed, const QDate &certified);

} // namespace filings::chm
