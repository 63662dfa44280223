#pragma once

#include <QDate>
#include <QString>

// What the declarations window decides without a window: the condition its list is read
// with, the first day of the acceptance period it proposes, and which of its actions the
// list's current case allows.

namespace ccm {

// The statuses of a declaration, as stored (code-page-950 text of three characters).
inline const QString kEditing = QStringLiteral("編輯中");
inline const QString kFiled = QStringLiteral("申報中");
inline const QString kSigning = QStringLiteral("待簽章");
inline const QString kAccepted = QStringLiteral("已受理");
inline const QString kReturned = QStringLiteral("已退件");

// What the query group holds.
struct ListQuery {
    QString acceptedCaption = kAccepted; // the check box's caption, which is also the status it asks for
    bool accepted = false;
    QDate from, to; // the acceptance period, both days included
    QString name, address;
};

// The one condition text the list is read with. Ticked: the accepted cases whose acceptance
// falls in the period; the name and address narrow by LIKE. With nothing ticked or typed:
// every case not yet accepted.
QString ListCondition(const ListQuery &query);

// The first day the acceptance period proposes: the same day one month back, or the last day
// of that month when it is shorter (31 March gives the end of February).
QDate PeriodStart(const QDate &today);

// Whether two texts are the same once in code page 950, as the server stores them: a
// character the code page lacks is "?" on both sides.
bool SameAnsiText(const QString &a, const QString &b);

// The list's current case as the actions see it; an empty list has empty texts.
struct ListRow {
    bool empty = true;
    QString status;
    QString managerName;
};

// Which actions the list's current case allows.
struct ActionStates {
    bool deleteCase = false;   // "刪除案件"
    bool copyCase = false;     // "另存新案件"
    bool openCase = false;     // "編輯案件"
    bool fileCase = false;     // "申報掛件"
    bool receipt = false;      // "受理單"
    bool preview = false;      // "申報書預覽"
    bool history = false;      // "退件記錄"
    bool cancelFiling = false; // "取消掛件"

    bool operator==(const ActionStates &) const = default;
};

ActionStates ActionsFor(const ListRow &row, const QString &userName);

} // namespace ccm
