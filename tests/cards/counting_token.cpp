// A PKCS#11 token with one slot that counts wrong PINs as a citizen card does: three tries,
// reported only through its token flags (count low, final try, locked). SoftHSM2 never
// reports the last two, so the count-down is tested against this one. The right PIN is
// "123456"; it resets the count until the PIN is locked.
#include <p11-kit/pkcs11.h>

#include <cstring>

namespace {

constexpr CK_SLOT_ID kSlot = 7;
constexpr CK_SESSION_HANDLE kSession = 1;
int triesLeft = 3;

CK_RV initialize(CK_VOID_PTR)
{
    return CKR_OK;
}
CK_RV finalize(CK_VOID_PTR)
{
    return CKR_OK;
}

CK_RV slotList(CK_BBOOL, CK_SLOT_ID_PTR list, CK_ULONG_PTR count)
{
    if (list) {
        if (*count < 1)
            return CKR_BUFFER_TOO_SMALL;
        list[0] = kSlot;
    }
    *count = 1;
    return CKR_OK;
}

CK_RV slotInfo(CK_SLOT_ID slot, CK_SLOT_INFO_PTR info)
{
    if (slot != kSlot)
        return CKR_SLOT_ID_INVALID;
    std::memset(info, ' ', sizeof *info);
    info->flags = CKF_TOKEN_PRESENT;
    return CKR_OK;
}

CK_RV tokenInfo(CK_SLOT_ID slot, CK_TOKEN_INFO_PTR info)
{
    if (slot != kSlot)
        return CKR_SLOT_ID_INVALID;
    std::memset(info, ' ', sizeof *info);
    info->flags = CKF_TOKEN_INITIALIZED | CKF_LOGIN_REQUIRED;
    if (triesLeft < 3)
        info->flags |= CKF_USER_PIN_COUNT_LOW;
    if (triesLeft == 1)
        info->flags |= CKF_USER_PIN_FINAL_TRY;
    if (triesLeft == 0)
        info->flags |= CKF_USER_PIN_LOCKED;
    return CKR_OK;
}

CK_RV openSession(CK_SLOT_ID slot, CK_FLAGS, CK_VOID_PTR, CK_NOTIFY, CK_SESSION_HANDLE_PTR session)
{
    if (slot != kSlot)
        return CKR_SLOT_ID_INVALID;
    *session = kSession;
    return CKR_OK;
}

CK_RV closeSession(CK_SESSION_HANDLE)
{
    return CKR_OK;
}
CK_RV logout(CK_SESSION_HANDLE)
{
    return CKR_OK;
}

CK_RV login(CK_SESSION_HANDLE, CK_USER_TYPE, CK_UTF8CHAR_PTR pin, CK_ULONG length)
{
    if (triesLeft == 0)
        return CKR_PIN_LOCKED;
    if (length == 6 && std::memcmp(pin, "123456", 6) == 0) {
        triesLeft = 3;
        return CKR_OK;
    }
    --triesLeft;
    return CKR_PIN_INCORRECT; // also on the try that locks it: only the flags tell
}

CK_FUNCTION_LIST functions = [] {
    CK_FUNCTION_LIST f{};
    f.version = {2, 40};
    f.C_Initialize = initialize;
    f.C_Finalize = finalize;
    f.C_GetSlotList = slotList;
    f.C_GetSlotInfo = slotInfo;
    f.C_GetTokenInfo = tokenInfo;
    f.C_OpenSession = openSession;
    f.C_CloseSession = closeSession;
    f.C_Login = login;
    f.C_Logout = logout;
    return f;
}();

} // namespace

extern "C" __attribute__((visibility("default"))) CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR list)
{
    *list = &functions;
    return CKR_OK;
}
