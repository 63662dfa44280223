#include "declarations/window/core/ccmfilingchecks.h"

#include <cmath>

#include "declarations/window/core/ccmlistrules.h"

namespace ccm {
namespace {

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A number field taken as a whole number: the fraction is cut off (0.99 is 0), a null is 0.
qint64 wholeNumber(const QVariant &v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? qint64(std::trunc(d)) : 0;
}

} // namespace

QString TrimAnsiBlanks(const QString &aText)
{
    qsizetype begin = 0;
    qsizetype end = aText.size();
    while (begin < end && aText.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && aText.at(end - 1).unicode() <= 0x20)
        --end;
    return aText.mid(begin, end - begin);
}

QStringList FilingFieldNames()
{
    return {QStringLiteral("MNAME"),   QStringLiteral("MCADDR"),  QStringLiteral("MHADDR"),  QStringLiteral("USELIC"),
            QStringLiteral("AREA"),    QStringLiteral("USENAME"), QStringLiteral("USEREAL"), QStringLiteral("SBMNAME"),
            QStringLiteral("SBMADDR"), QStringLiteral("IYEAR"),   QStringLiteral("ISEQ"),    QStringLiteral("BDATE"),
            QStringLiteral("EDATE"),   QStringLiteral("STATUS"),  QStringLiteral("S103"),    QStringLiteral("MID")};
}

QStringList FilingProblems(const FilingCase &aCase, const QString &aUserID)
{
    const auto field = [&aCase](const char *name) { return aCase.fields.value(QString::fromLatin1(name)); };
    const auto empty = [&field](const char *name) { return text(field(name)).isEmpty(); };

    QStringList problems;
    const auto check = [&problems](bool failed, const char *message) {
        if (failed)
            problems << QString::fromUtf8(message);
    };
    check(empty("MNAME"), "未輸入管理權人");
    check(empty("MCADDR"), "未輸入管理權人通訊地址");
    check(empty("MHADDR"), "未輸入管理權人戶籍地址");
    check(empty("USELIC"), "未輸入使用執照字號");
    // The area counts in whole square metres: anything below one is no area.
    check(wholeNumber(field("AREA")) == 0, "未輸入樓地板面積");
    check(empty("USENAME"), "未輸入使用執照用途");
    check(empty("USEREAL"), "未輸入實際用途");
    check(empty("SBMNAME"), "未輸入場所名稱");
    check(empty("SBMADDR"), "未輸入場所地址");
    check(wholeNumber(field("IYEAR")) <= 2000, "未輸入正確申報年度(請使用西元年)");
    check(empty("ISEQ"), "未輸入申報期別");
    check(field("BDATE").isNull(), "未輸入檢修日期-起");
    check(field("EDATE").isNull(), "未輸入檢修日期-迄");
    check(empty("STATUS"), "未輸入檢修結果");
    check(empty("S103"), "未輸入申報分隊");
    // Only the manager may file: a card login's user ID is the ID number's last four
    // characters and the holder's name. The stored name has passed through code page 950, so
    // the login's ID is compared the same way, or a name the code page lacks could never file.
    check(!SameAnsiText(text(field("MID")).right(4) + text(field("MNAME")), aUserID), "使用者必需是管理權人才可申報");

    if (aCase.pages.isEmpty()) {
        check(true, "未有任何消防設備概要表");
    } else {
        for (const FilingPage &page : aCase.pages)
            if (TrimAnsiBlanks(text(page.data)).isEmpty())
                problems << QStringLiteral("消防設備概要表:") + page.name + TrimAnsiBlanks(text(page.note))
                        + QStringLiteral("有內容未輸入");
    }

    check(aCase.attachments.isEmpty(), "未有任何附件上傳");
    bool floorPlan = false;
    for (const FilingAttachment &a : aCase.attachments)
        floorPlan = floorPlan || text(a.kind) == kFloorPlanKind;
    check(!floorPlan, "未有平面圖附件，請注意是否未請設定附件類別");
    for (const FilingAttachment &a : aCase.attachments)
        if (TrimAnsiBlanks(text(a.kind)).isEmpty())
            problems << QStringLiteral("附件") + text(a.fileName) + QStringLiteral("未設定附件類別");
    return problems;
}

} // namespace ccm
