/*
 * Derives a module's provider, field, squad and attachment names from its code, adds the status
 * and kind rules of the hazardous variant, and answers the status and kind checks the windows ask
 * for. Every check compares statuses through status::isOneOf, so they match as the server stores
 * them.
 */
#include "filings/family/module.h"

#include "filings/family/status.h"

namespace filings {

// Each name is the code with a fixed prefix or suffix, and some use only its first two characters.
// E.g. code "AB1" gives remote module "IAB1RM", list provider "pAB1List", date field "ABRDATE" and
// provider "pABR".
ModuleDescription namedModule(const QString &code)
{
    const QString two = code.left(2);
    const auto p = [&code](const char *suffix) { return u'p' + code + QLatin1String(suffix); };
    const auto f = [&code](const char *suffix) { return code + QLatin1String(suffix); };
    ModuleDescription m;
    m.code = code;
    m.remoteModule = u'I' + code + QStringLiteral("RM");
    m.providers = {p("List"),     p(""),
                   p("Files"),    QStringLiteral("pH_") + code + QStringLiteral("Files"),
                   p("AttsKind"), u'p' + two + u'R'};
    m.fields = {f("ID"),
                f("STATUS"),
                f("KIND"),
                f("KINDNAME"),
                f("NAME"),
                f("RESULT"),
                two + QStringLiteral("ADATE"),
                two + QStringLiteral("RDATE"),
                QStringLiteral("CDCUSERID"),
                f("ADDR"),
                f("MAN"),
                two + QStringLiteral("RNO"),
                f("MEMO"),
                QStringLiteral("S203"),
                QStringLiteral("ISHISTORY")};
    m.squads = {QStringLiteral("S203"), QStringLiteral("S203NAME"), QStringLiteral("S203TEL"),
                QStringLiteral("S203ADDR")};
    m.attachments = {f("ATTSGUID"),           f("ID"),   f("ATTSKIND"), f("ATTSKINDNAME"), f("ATTSNAME"),
                     QStringLiteral("XSIZE"), f("FILE"), f("FILESIZE"), f("MUST")};
    return m;
}

ModuleDescription hazardousModule(const QString &code, const KindTable &kinds)
{
    ModuleDescription m = namedModule(code);
    m.editableStatuses = {status::Editing, status::Returned};
    m.receiptStatuses = {status::Received, status::Accepted};
    m.everyCaseKind = EveryCaseKind::Null;
    // Only a pointer to the kind table is kept, so the table must outlive this description.
    m.kinds = &kinds;
    return m;
}

bool isEditable(const ModuleDescription &module, const QString &status)
{
    return status::isOneOf(status, module.editableStatuses);
}

bool receiptAllowed(const ModuleDescription &module, const QString &status)
{
    return status::isOneOf(status, module.receiptStatuses);
}

// In Null mode only a null or invalid value means every kind; in the other mode only a non-null
// value that reads as 0 does.
bool isEveryCaseKind(const ModuleDescription &module, const QVariant &kindValue)
{
    const bool null = kindValue.isNull() || !kindValue.isValid();
    if (module.everyCaseKind == EveryCaseKind::Null)
        return null;
    return !null && kindValue.toLongLong() == 0;
}

} // namespace filings
