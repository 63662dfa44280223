#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The checks a declaration must pass before it is filed, over a snapshot of the case as
// stored: one message per problem, in a fixed order, so that the user sees them all at once.

namespace ccm {

struct FilingPage {
    QString name; // the form's name from the catalogue
    QVariant note;
    QVariant data;
};

struct FilingAttachment {
    QVariant kind;
    QVariant fileName;
};

struct FilingCase {
    // The case's fields by name (MNAME, MCADDR, MHADDR, USELIC, AREA, USENAME, USEREAL,
    // SBMNAME, SBMADDR, IYEAR, ISEQ, BDATE, EDATE, STATUS, S103, MID); a missing one is null.
    QVariantMap fields;
    QList<FilingPage> pages;
    QList<FilingAttachment> attachments;
};

// The kind of the floor plan, which every declaration needs.
inline const QString kFloorPlanKind = QStringLiteral("31");

// The field names the checks read.
QStringList FilingFieldNames();

// Every problem of the case, in the order the user reads them; empty when it may be filed
// by the user whose ID is aUserID (the last four characters of the manager's ID number
// followed by the manager's name, compared as the server stores them).
QStringList FilingProblems(const FilingCase &aCase, const QString &aUserID);

// Text without the blanks and control characters (U+0000 to U+0020) at either end: other
// white space, such as the ideographic blank, is kept.
QString TrimAnsiBlanks(const QString &aText);

} // namespace ccm
