#pragma once

#include <mutex>
#include <stdexcept>
#include <string>

namespace platform {

// A shared library that is opened the first time one of its functions is asked for. Callers
// keep the library's own header for its types and prototypes and call through FIRE_LAZY:
//
//   LazyLibrary &xlsx();                          // one per library, e.g. a function-local static
//   lxw_workbook *book = FIRE_LAZY(xlsx(), workbook_new)(path);
//
// A library or function that cannot be found throws LazyLibraryError naming both.
class LazyLibraryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class LazyLibrary
{
public:
    // `soname` as the dynamic loader finds it ("libxlsxwriter.so.4").
    explicit LazyLibrary(std::string soname) : m_soname(std::move(soname)) {}
    LazyLibrary(const LazyLibrary &) = delete;
    LazyLibrary &operator=(const LazyLibrary &) = delete;

    template <class F>
    F *function(const char *symbol)
    {
        return reinterpret_cast<F *>(resolve(symbol));
    }

    const std::string &soname() const { return m_soname; }

private:
    void *resolve(const char *symbol);

    std::string m_soname;
    std::mutex m_mutex;
    void *m_handle = nullptr; // never closed: its functions may be held anywhere
};

} // namespace platform

// The function `name` of a LazyLibrary, with the type its header declares.
#define FIRE_LAZY(library, name) ((library).function<decltype(name)>(#name))
