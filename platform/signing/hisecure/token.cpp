// PKCS#11 side of the signing library: loading the module, slots, opening the token, PIN.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <p11-kit/pkcs11.h>

#include "platform/signing/hisecure.h"
#include "state.h"

namespace {

using platform::signing::fromCkr;
using platform::signing::State;

// A null record, or one whose module is still zero, maps to null. Entry points turn that into
// HISECURE_E_NOT_INITIALISED, except CloseLibrary, which treats it as success.
State *stateOf(PKCS11 *p11)
{
    return p11 ? static_cast<State *>(p11->module) : nullptr;
}

// The folder this library was loaded from, with a trailing "/"; empty when unknown.
std::string ownFolder()
{
    Dl_info info{};
    // dladdr on one of this library's own functions gives the file it was loaded from. For
    // example, "/opt/app/lib.so" gives "/opt/app/". When this is empty, InitLibrary leaves the
    // bare name to dlopen's usual search.
    if (!dladdr(reinterpret_cast<void *>(&InitLibrary), &info) || !info.dli_fname)
        return {};
    const std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Logs out only a login this library made, and closes the session only if one is open. The fields
// and the record's slot and token are reset in every case, so calling this twice, or with no token
// open, is harmless.
void closeToken(State &state, PKCS11 *p11)
{
    if (state.sessionOpen) {
        if (state.loggedIn)
            state.functions->C_Logout(state.session);
        state.functions->C_CloseSession(state.session);
    }
    state.sessionOpen = false;
    state.loggedIn = false;
    state.session = CK_INVALID_HANDLE;
    p11->slot = nullptr;
    p11->token = nullptr;
}

// What a token reports of its PIN after refusing one: its flags tell whether a wrong PIN was
// entered (count low), whether one try is left (final try), and whether the PIN is now locked.
struct Refusal {
    uint32_t statusWord = HISECURE_SW_NONE;
    bool locked = false;
};

// Flags are checked from most to least severe, so a token that sets both FINAL_TRY and COUNT_LOW
// reports the final try. If the token info can't be read, the result is no status word and not
// locked.
Refusal refusalOf(State &state, CK_SLOT_ID slot)
{
    CK_TOKEN_INFO info{};
    if (state.functions->C_GetTokenInfo(slot, &info) != CKR_OK)
        return {};
    if (info.flags & CKF_USER_PIN_LOCKED)
        return {HISECURE_SW_NONE, true};
    if (info.flags & CKF_USER_PIN_FINAL_TRY)
        return {HISECURE_SW_FINAL_TRY, false};
    if (info.flags & CKF_USER_PIN_COUNT_LOW)
        return {HISECURE_SW_COUNT_LOW, false};
    return {};
}

} // namespace

extern "C" {

HISECURE_API uint32_t InitLibrary(const char *moduleFileName, PKCS11 *p11)
{
    if (!moduleFileName || !*moduleFileName || !p11)
        return HISECURE_E_ARGUMENT;
    // Re-initialising a record that still holds state first closes its token and unloads the
    // earlier module, so its state isn't leaked.
    if (p11->module)
        CloseLibrary(p11);

    std::string path = moduleFileName;
    if (path.find('/') == std::string::npos)
        path = ownFolder() + path;

    // RTLD_NOW resolves every symbol at load, so a module with missing dependencies fails here
    // rather than in a later call. RTLD_LOCAL keeps its symbols out of the global namespace.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return HISECURE_E_MODULE_NOT_FOUND;
    auto getFunctionList = reinterpret_cast<CK_C_GetFunctionList>(dlsym(handle, "C_GetFunctionList"));
    CK_FUNCTION_LIST *functions = nullptr;
    if (!getFunctionList || getFunctionList(&functions) != CKR_OK || !functions) {
        dlclose(handle);
        return HISECURE_E_MODULE_INVALID;
    }

    // The client is single-threaded, but a module may still start threads of its own:
    // let it use the system's locks.
    CK_C_INITIALIZE_ARGS args{};
    args.flags = CKF_OS_LOCKING_OK;
    const CK_RV rv = functions->C_Initialize(&args);
    // CKR_CRYPTOKI_ALREADY_INITIALIZED is accepted, so a module already set up elsewhere in the
    // process can be shared.
    if (rv != CKR_OK && rv != CKR_CRYPTOKI_ALREADY_INITIALIZED) {
        dlclose(handle);
        return fromCkr(rv);
    }

    auto *state = new (std::nothrow) State;
    if (!state) {
        // C_Finalize runs only when this call did the initialising, matching the rule stored in
        // state->finalize.
        if (rv == CKR_OK)
            functions->C_Finalize(nullptr);
        dlclose(handle);
        return HISECURE_E_ARGUMENT;
    }
    state->handle = handle;
    state->functions = functions;
    // Someone else in this process initialised the module: it is theirs to finalise.
    state->finalize = rv == CKR_OK;
    p11->module = state;
    p11->slot = nullptr;
    p11->token = nullptr;
    return HISECURE_OK;
}

HISECURE_API uint32_t CloseLibrary(PKCS11 *p11)
{
    State *state = stateOf(p11);
    if (!state)
        return HISECURE_OK;
    closeToken(*state, p11);
    // The order matters: the token is closed and the module finalised while its function list is
    // still valid. dlclose comes after, since it makes those function pointers unusable.
    if (state->finalize)
        state->functions->C_Finalize(nullptr);
    dlclose(state->handle);
    delete state;
    p11->module = nullptr;
    return HISECURE_OK;
}

HISECURE_API uint32_t GetSlotID(PKCS11 *p11, uint32_t *slots, uint32_t *count)
{
    State *state = stateOf(p11);
    if (!state)
        return HISECURE_E_NOT_INITIALISED;
    if (!slots || !count)
        return HISECURE_E_ARGUMENT;
    CK_ULONG n = 0;
    // Passing CK_FALSE lists every slot, with or without a token, so an index stays valid across
    // card insertion.
    CK_RV rv = state->functions->C_GetSlotList(CK_FALSE, nullptr, &n);
    if (rv != CKR_OK)
        return fromCkr(rv);
    std::vector<CK_SLOT_ID> ids(n);
    rv = state->functions->C_GetSlotList(CK_FALSE, ids.data(), &n);
    if (rv != CKR_OK)
        return fromCkr(rv);
    ids.resize(n);
    // The whole list is stored even when the caller's array is smaller. For example, with three
    // slots and capacity 2 the caller gets {0,1}, yet index 2 still works for IsTokenPresent and
    // LoginToken. Indexes follow the module's order at the latest call.
    state->slots = std::move(ids);

    const uint32_t listed = uint32_t(std::min<std::size_t>(state->slots.size(), *count));
    for (uint32_t i = 0; i < listed; ++i)
        slots[i] = i;
    *count = listed;
    return HISECURE_OK;
}

HISECURE_API uint32_t IsTokenPresent(PKCS11 *p11, uint32_t slot)
{
    State *state = stateOf(p11);
    // Any failure answers 0, like an empty slot. This includes a slot index not yet listed, since
    // slots stays empty until GetSlotID runs.
    if (!state || slot >= state->slots.size())
        return 0;
    const CK_SLOT_ID id = state->slots[slot];
    CK_SLOT_INFO slotInfo{};
    if (state->functions->C_GetSlotInfo(id, &slotInfo) != CKR_OK || !(slotInfo.flags & CKF_TOKEN_PRESENT))
        return 0;
    // SoftHSM2 and some readers always offer an empty, uninitialised token: not a card.
    CK_TOKEN_INFO tokenInfo{};
    if (state->functions->C_GetTokenInfo(id, &tokenInfo) != CKR_OK)
        return 0;
    return (tokenInfo.flags & CKF_TOKEN_INITIALIZED) ? 1 : 0;
}

HISECURE_API uint32_t LoginToken(PKCS11 *p11, uint32_t slot, const char *pin, uint32_t *statusWord)
{
    // The status word is cleared first, so every early return leaves HISECURE_SW_NONE.
    if (statusWord)
        *statusWord = HISECURE_SW_NONE;
    State *state = stateOf(p11);
    if (!state)
        return HISECURE_E_NOT_INITIALISED;
    // Any open token is closed before the slot is checked, so even a call with a bad slot or a
    // badly sized PIN leaves no token open.
    closeToken(*state, p11);
    if (slot >= state->slots.size())
        return HISECURE_E_NO_SLOT;
    if (pin) {
        const std::size_t length = std::strlen(pin);
        if (length < 6 || length > 8)
            return fromCkr(CKR_PIN_LEN_RANGE);
    }

    const CK_SLOT_ID id = state->slots[slot];
    CK_SESSION_HANDLE session = CK_INVALID_HANDLE;
    CK_RV rv = state->functions->C_OpenSession(id, CKF_SERIAL_SESSION, nullptr, nullptr, &session);
    if (rv != CKR_OK)
        return fromCkr(rv);
    state->session = session;
    state->sessionOpen = true;
    // The index is stored plus one, so slot 0 still gives a non-null value and the record can tell
    // an open token from none.
    p11->slot = reinterpret_cast<void *>(uintptr_t(slot) + 1);
    p11->token = reinterpret_cast<void *>(uintptr_t(session));
    if (!pin)
        return HISECURE_OK;

    rv = state->functions->C_Login(session, CKU_USER, reinterpret_cast<CK_UTF8CHAR *>(const_cast<char *>(pin)),
                                   std::strlen(pin));
    if (rv == CKR_OK || rv == CKR_USER_ALREADY_LOGGED_IN) {
        // An existing login is accepted, but loggedIn stays false, so closeToken won't call
        // C_Logout for a login this call didn't make.
        state->loggedIn = rv == CKR_OK;
        if (statusWord)
            *statusWord = HISECURE_SW_OK;
        return HISECURE_OK;
    }
    const Refusal refusal = refusalOf(*state, id);
    if (statusWord)
        *statusWord = refusal.statusWord;
    // The refusal flags are read while the session is still open. Closing it afterwards means a
    // refused PIN never leaves a session behind.
    closeToken(*state, p11);
    // A token that locks on this wrong PIN may still answer "incorrect"; its flags tell.
    return fromCkr(refusal.locked ? CKR_PIN_LOCKED : rv);
}

HISECURE_API uint32_t LogoutToken(PKCS11 *p11)
{
    State *state = stateOf(p11);
    if (!state)
        return HISECURE_E_NOT_INITIALISED;
    // Always succeeds once the library is initialised, whether or not a token was open.
    closeToken(*state, p11);
    return HISECURE_OK;
}

} // extern "C"
