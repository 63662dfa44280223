/*
 * Maps a form code to its page class. ccmpages.inc is included twice: once to declare every page's
 * class object, and once to list their addresses in kPages. table() turns that list into an array
 * indexed by code the first time it is needed. GetCCMBookClass looks a code up and throws
 * ECCMNoPageClass for one with no page, and RegisteredCCMForms lists the filled codes.
 */
#include "declarations/forms/ccmregistry.h"

#include <array>

// The build writes one FIRE_CCM_PAGE(TCCMnnFrame) line for every pages/ccm_NN.cpp it finds.
#define FIRE_CCM_PAGE(Class) extern const TCCMBookClass Class##_Class;
#include "ccmpages.inc"
#undef FIRE_CCM_PAGE

namespace {

// The table has codes 1 to 61; a page whose Code falls outside that range is skipped and can never
// be looked up.
constexpr int kLastCode = 61;

// The trailing nullptr keeps the array non-empty even when ccmpages.inc lists no page; table()
// skips it.
const TCCMBookClass *const kPages[] = {
#define FIRE_CCM_PAGE(Class) &Class##_Class,
#include "ccmpages.inc"
#undef FIRE_CCM_PAGE
    nullptr,
};

const std::array<const TCCMBookClass *, kLastCode + 1> &table()
{
    // Built once, on the first call, as a function-local static. If two pages share a code, the
    // one listed later in kPages takes the slot.
    static const std::array<const TCCMBookClass *, kLastCode + 1> byCode = [] {
        std::array<const TCCMBookClass *, kLastCode + 1> t{};
        for (const TCCMBookClass *page : kPages) {
            if (page && page->Code >= 1 && page->Code <= kLastCode)
                t[std::size_t(page->Code)] = page;
        }
        return t;
    }();
    return byCode;
}

} // namespace

// A null code shows as "(空白)" in the message; anything else shows through QVariant::toString.
ECCMNoPageClass::ECCMNoPageClass(const QVariant &nCode)
    : std::runtime_error("no page class"), m_code(nCode),
      m_message(QStringLiteral("表單代碼 %1 沒有對應的檢查表頁面")
                    .arg(nCode.isNull() ? QStringLiteral("(空白)") : nCode.toString()))
{}

const TCCMBookClass &GetCCMBookClass(int nCode)
{
    // The range test comes first, so the array is never indexed outside 0..61.
    if (nCode < 1 || nCode > kLastCode || !table()[std::size_t(nCode)])
        throw ECCMNoPageClass(nCode);
    return *table()[std::size_t(nCode)];
}

const TCCMBookClass &GetCCMBookClass(const QVariant &nCode)
{
    bool ok = false;
    // A null code or a text that is not a number leaves ok false, so the exception carries the
    // original variant rather than 0; "60" converts and is looked up.
    const int code = nCode.isNull() ? 0 : nCode.toInt(&ok);
    if (!ok)
        throw ECCMNoPageClass(nCode);
    return GetCCMBookClass(code);
}

std::vector<int> RegisteredCCMForms()
{
    std::vector<int> codes;
    // The codes come out in ascending order, and only those that have a page.
    for (int code = 1; code <= kLastCode; ++code) {
        if (table()[std::size_t(code)])
            codes.push_back(code);
    }
    return codes;
}
