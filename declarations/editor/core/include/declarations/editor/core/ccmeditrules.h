#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the declaration editor decides without a window: whether a case may still be edited,
// which years it may be filed for, the sequence numbers of its attachments, and how an uploaded
// file's name is stored.

// The bytes FILENAME holds in code page 950.
inline constexpr int kCCMFileNameBytes = 40;

// A case may be edited unless it has been filed ("申報中", "待簽章") or accepted ("已受理").
bool CCMCanModify(const QString &aStatus);

// The declaration years offered on aToday: last year and this year, four digits each.
QStringList DeclarationYears(const QDate &aToday);

// The highest attachment sequence number among aSeqs (a null counts as 0), whatever their order;
// 0 when there are none. New attachments are numbered on from it.
int HighestCCMSeq(const QList<QVariant> &aSeqs);

// The stored name of an uploaded file: its name without folder and extension, cut to
// kCCMFileNameBytes code-page-950 bytes at a character boundary.
QString AttachmentFileName(const QString &aPath);

// The stored extension of an uploaded file: the first three characters after the last dot.
QString AttachmentExt(const QString &aPath);

// The longest start of aText that takes at most nBytes in code page 950, never ending inside a
// character (a character the code page lacks counts as the one "?" it becomes).
QString CutToAnsiBytes(const QString &aText, int nBytes);
