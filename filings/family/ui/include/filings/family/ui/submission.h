#pragma once

#include <QStringList>

namespace filings::ui {

inline const QString kCorrectAndApply = QStringLiteral("請修正資料後再申請");
inline const QString kConfirmApply = QStringLiteral("確認正式申請本案件");

// The questions of a submission. With problems: every line, then "請修正資料後再申請", in one
// message, and false. Without: "確認正式申請本案件" (caption "請確認", focus on confirm), and
// whether the user confirmed.
bool ConfirmSubmission(const QStringList &problems);

// Marks a submission running while it lives: a second click meanwhile files nothing.
class SubmissionRunning
{
public:
    explicit SubmissionRunning(bool &flag) : m_flag(flag) { m_flag = true; }
    ~SubmissionRunning() { m_flag = false; }
    SubmissionRunning(const SubmissionRunning &) = delete;
    SubmissionRunning &operator=(const SubmissionRunning &) = delete;

private:
    bool &m_flag;
};

} // namespace filings::ui
