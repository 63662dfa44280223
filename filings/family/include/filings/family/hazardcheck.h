#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "filings/family/checks.h"

// The parts of a submission check that the three hazardous-materials modules share: the
// premises lines they start with, the attachment lines, and the required kinds. Each module's
// check calls them in its own order with its own rules between.
namespace filings::hazard {

// What every hazardous module's check reads of a case; labels are the fields' display labels.
struct CaseHead {
    qint64 kind = 0;                        // the requested items
    CheckedValue squadName, name, address;  // S203NAME, the premises' name and address
    std::vector<AttachmentRow> attachments; // in the set's order
    std::vector<AttachmentKindRow> kinds;   // in the provider's order
};

// The flammable-gas and existing-legal cases: the head and the report date.
struct ReportDateCase : CaseHead {
    CheckedValue reportDate; // PDATE "提報日期"
};

// "未輸入申請分隊" when the squad's name (as the server joins it to the case) is empty, not
// trimmed; "未輸入場所名稱" and "未輸入場所地址" when the name or the address is blank.
void checkPremises(QStringList &out, const QVariant &squadName, const QVariant &name, const QVariant &address);

// A module's own lines for one attachment, after its kind and upload lines: its PDF rules.
using AttachmentRule = std::function<void(QStringList &out, const AttachmentRow &row)>;

// "未有任何上傳附件" when the case has no attachment; otherwise, attachment by attachment in
// the set's order: "附件:" + name + "未設定附件類別" when its kind is empty, "附件:" + name +
// "上傳失敗,請刪除後重新上傳" when its size is below 1, then the module's `rule`.
void checkAttachments(QStringList &out, const std::vector<AttachmentRow> &rows, const AttachmentRule &rule);

// "附件:" + the attachment's name + `suffix`: a line of a module's attachment rule.
QString attachmentLine(const AttachmentRow &row, const QString &suffix);

// Whether the lower-cased file name contains `mark` anywhere (".pdf" or "pdf").
bool nameContains(const QString &fileName, const QString &mark);

// "必要附件:" + kind name + "未上傳" for each required kind of the case that no attachment
// carries, in the provider's order; codes compared the module's way.
void checkRequiredKinds(QStringList &out, const std::vector<AttachmentKindRow> &kinds, qint64 caseKind,
                        const std::vector<AttachmentRow> &attachments, KindCodeMatch match);

// The kinds the attachment grid's right-click menu offers a case, in the provider's order: those
// without requested items (null or 0) and those sharing a bit with the case's. The upload
// dialog offers fewer (offeredKinds: the module's "every case" value only).
std::vector<AttachmentKindRow> menuKinds(const std::vector<AttachmentKindRow> &kinds, qint64 caseKind);

} // namespace filings::hazard
