// A signing library that lacks entry points the client calls. The client must refuse it
// before calling anything: calling InitLibrary here ends the test.
#include <cstdlib>

#include "platform/signing/hisecure.h"

extern "C" {

__attribute__((visibility("default"))) uint32_t InitLibrary(const char *, PKCS11 *)
{
    std::abort();
}

__attribute__((visibility("default"))) uint32_t CloseLibrary(PKCS11 *)
{
    std::abort();
}

} // extern "C"
