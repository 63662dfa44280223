#pragma once

#include <cstdint>
#include <vector>

#include <p11-kit/pkcs11.h>

#include "platform/signing/hisecure.h"

namespace platform::signing {

// What the session record's `module` points at.
struct State {
    void *handle = nullptr;
    CK_FUNCTION_LIST *functions = nullptr;
    bool finalize = false;
    std::vector<CK_SLOT_ID> slots; // index = the slot number the client sees
    CK_SESSION_HANDLE session = CK_INVALID_HANDLE;
    bool sessionOpen = false;
    bool loggedIn = false;
};

// A PKCS#11 result as the library reports it: 0, or the base code with the CKR below it.
inline uint32_t fromCkr(CK_RV rv)
{
    return rv == CKR_OK ? HISECURE_OK : HISECURE_CKR_BASE | uint32_t(rv & 0xFFFFFF);
}

} // namespace platform::signing
