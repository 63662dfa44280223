#pragma once

#include <QString>
#include <QStringList>

// Addresses and identity numbers as the address entry and the manager's data need them, without
// any window: the national identification number check, the joining of an address's parts, the
// key of the postal lists' cache, and the address remembered between address dialogs.

// The national identification number of the Republic of China (Taiwan): ten characters, a
// letter, a digit or a letter, eight digits, with the weighted sum of the published letter
// codes a multiple of 10. ASCII letters count as capitals; anything else is invalid.
bool CheckIDNo(const QString &aText);

// The parts of an address as the address dialog holds them, each as typed.
struct TAddrParts {
    QString A01; // county or city
    QString A02; // district
    QString A03; // village
    QString A05; // street or road
    QString A07; // lane
    QString A08; // alley
    QString A09; // number
    QString A10; // floor
    QString A11; // sub-number
};

// The address text: county, district, the village only when `withVillage`, street, then each
// given part with its character (lane "巷", alley "弄", number "號", floor "樓") and "之" before
// a given sub-number. Nothing is trimmed: a part of blanks is given.
QString GenAddrText(const TAddrParts &aParts, bool withVillage);

// The cache key of a postal list: the values one after the other, an empty value as "*".
QString PostCacheKey(const QStringList &aValues);

// The address remembered for the program's run and shown by the next address dialog: stored
// when any dialog ends, confirmed or not; the county also by SetA01.
extern QString LastA01, LastA02, LastA03, LastA05, LastA07, LastA08, LastA09, LastA10, LastA11;
