#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "filings/family/kinds.h"

namespace filings {

// Which kind value of an attachment kind row means "for every case".
enum class EveryCaseKind {
    Zero, // the value 0 (null applies to none)
    Null  // a null value (0 applies to none)
};

// What one filing module is, as plain values: its remote data module, providers and field
// names, the statuses in which a case may be changed or has a receipt, and its requested
// items. Every difference between the modules that the shared code needs is a value here.
struct ModuleDescription {
    QString code;         // "CGM"
    QString remoteModule; // "ICGMRM"

    struct Providers {
        QString list;          // "pCGMList"
        QString caseSet;       // "pCGM"
        QString files;         // "pCGMFiles"
        QString archivedFiles; // "pH_CGMFiles"
        QString kinds;         // "pCGMAttsKind"
        QString record;        // "pCGR"
    } providers;

    struct Fields {
        QString key;           // "CGMID"
        QString status;        // "CGMSTATUS"
        QString kind;          // "CGMKIND"
        QString kindName;      // "CGMKINDNAME"
        QString name;          // "CGMNAME"
        QString result;        // "CGMRESULT"
        QString applyDate;     // "CGADATE"
        QString receiptDate;   // "CGRDATE"
        QString owner;         // "CDCUSERID"
        QString address;       // "CGMADDR"
        QString holder;        // "CGMMAN": who answers for the premises, on the receipt
        QString receiptNumber; // "CGRNO" of the department's record
        QString memo;          // "CGMMEMO"
        QString squad;         // "S203": the case's fire squad
        QString archived;      // "ISHISTORY": 1 when the case lies in the archive
    } fields;

    // The fire squads ("pS203") a case's squad is chosen from.
    struct SquadFields {
        QString key;     // "S203"
        QString name;    // "S203NAME"
        QString tel;     // "S203TEL"
        QString address; // "S203ADDR"
    } squads;

    // The nested attachment rows and the contents stored under their keys.
    struct AttachmentFields {
        QString key;          // "CGMATTSGUID"
        QString caseKey;      // "CGMID"
        QString kind;         // "CGMATTSKIND"
        QString kindName;     // "CGMATTSKINDNAME" (the kinds' name, shown only)
        QString name;         // "CGMATTSNAME"
        QString size;         // "XSIZE": the byte count the client writes
        QString contents;     // "CGMFILE" of the contents sets
        QString fileSize;     // "CGMFILESIZE": the size shown, XSIZE or else YSIZE
        QString kindRequired; // "CGMMUST" of the kind rows: 1 when every case needs the kind
    } attachments;

    QStringList editableStatuses; // a case may be changed and deleted
    QStringList receiptStatuses;  // the receipt may be printed
    EveryCaseKind everyCaseKind = EveryCaseKind::Zero;
    const KindTable *kinds = nullptr;

    // The list's qualified name of a field: "M." + field.
    static QString listColumn(const QString &field) { return QStringLiteral("M.") + field; }
};

// The remote data module, providers and field names of the module with the code `code`
// ("CHM"), as the four modules name them ("ICHMRM", "pCHMList", "CHMID", "CHADATE", "pCHR",
// ...); statuses, kinds and policies are left for the module to set.
ModuleDescription namedModule(const QString &code);

// The hazardous-materials modules (CHM, CIM, CJM): named as namedModule; changed while
// "編輯中" or "已退件"; the receipt once "已收件" or "已受理"; an attachment kind without
// requested items (null) is for every case.
ModuleDescription hazardousModule(const QString &code, const KindTable &kinds);

bool isEditable(const ModuleDescription &module, const QString &status);
bool receiptAllowed(const ModuleDescription &module, const QString &status);
// Whether an attachment kind row with `kindValue` (null when invalid) is meant for every case.
bool isEveryCaseKind(const ModuleDescription &module, const QVariant &kindValue);

} // namespace filings
