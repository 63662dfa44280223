#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "filings/family/module.h"

// The pieces a module's submission check is built of. A check reads a snapshot of the rows
// the editor has loaded (plain values, no data sets), so it runs and is tested without a
// window or a server.
namespace filings {

// A value the check looks at, with the display label its message names.
struct CheckedValue {
    QVariant value;
    QString label;
};

// One attachment row: its name, kind code and stored size (0 or less: never arrived).
struct AttachmentRow {
    QString name{};
    QString kind{};
    qint64 size = 0;
    QString kindName{}; // the kind's name as the server joins it to the row
};

// One attachment kind row of the module's kind provider.
struct AttachmentKindRow {
    QString code;
    QString name;
    QVariant kinds; // the requested items the kind is for (null or 0: see EveryCaseKind)
    bool required = false;
};

// Empty text (null included); nothing is trimmed.
bool isEmptyText(const QVariant &value);
// Empty once spaces and control characters are trimmed from both ends.
bool isBlank(const QVariant &value);
// No date: null or not a valid date.
bool isMissingDate(const QVariant &value);
// The whole number a value holds; 0 when it holds none (null, empty, not a number).
qint64 wholeNumber(const QVariant &value);
// "未輸入" followed by the label.
QString notEntered(const QString &label);

// The lines of a check as its rules add them: "未輸入" followed by the label of each value a
// rule finds missing, in the order the rules run.
class MissingValues
{
public:
    explicit MissingValues(QStringList &out) : m_out(out) {}
    // Blank once trimmed (isBlank).
    void blank(const CheckedValue &v) const;
    // Empty text, nothing trimmed (isEmptyText).
    void empty(const CheckedValue &v) const;
    // No valid date (isMissingDate).
    void date(const CheckedValue &v) const;

private:
    QStringList &m_out;
};

// Whether two attachment kind codes name the same kind: compared as whole numbers when both
// are ("01" is "1"), otherwise as trimmed text. An empty code names no kind.
bool sameKindCode(const QString &a, const QString &b);

// How a module's check matches an attachment's kind code with a required kind's.
enum class KindCodeMatch {
    Value, // sameKindCode
    Text   // equal texts ("01" is not "1"); an empty code names no kind
};

// The kind rows a case is offered when adding attachments: those for every case and those
// sharing a bit with the case's requested items, in the provider's order.
std::vector<AttachmentKindRow> offeredKinds(const ModuleDescription &module,
                                            const std::vector<AttachmentKindRow> &kinds, qint64 caseKind);

// The kind rows that name themselves for a case: those sharing a bit with its requested items
// (a kind for every case is offered but not named).
std::vector<AttachmentKindRow> namedKinds(const std::vector<AttachmentKindRow> &kinds, qint64 caseKind);

// The required kinds a case still lacks: required, sharing a bit with the case's requested
// items, and no attachment of the same kind code; in the provider's order.
std::vector<AttachmentKindRow> missingRequiredKinds(const std::vector<AttachmentKindRow> &kinds, qint64 caseKind,
                                                    const std::vector<AttachmentRow> &attachments,
                                                    KindCodeMatch match = KindCodeMatch::Value);

} // namespace filings
