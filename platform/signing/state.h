#pragma once

#include <vector>

#include <p11-kit/pkcs11.h>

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

} // namespace platform::signing
