/*
 * This opens the library under the mutex on the first lookup and keeps the handle, so later calls
 * only resolve symbols. A failed load or lookup throws LazyLibraryError.
 */
#include "platform/lazylibrary.h"

#include <dlfcn.h>

namespace platform {

void *LazyLibrary::resolve(const char *symbol)
{
    std::lock_guard lock(m_mutex);
    if (!m_handle) {
        m_handle = ::dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char *why = ::dlerror();
            throw LazyLibraryError("cannot load " + m_soname + ": " + (why ? why : "unknown error"));
        }
    }
    ::dlerror();
    void *address = ::dlsym(m_handle, symbol);
    if (!address)
        throw LazyLibraryError(m_soname + " has no " + symbol);
    return address;
}

} // namespace platform
