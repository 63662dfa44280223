#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

#include "declarations/forms/ccmbook.h"

// The table from a page row's CCMCODEID to its page class. Every form registers itself in its
// own source file (declarations/forms/pages/ccm_NN.cpp) with FIRE_CCM_FORM; the build lists
// the files it finds, so adding a form edits no shared file.

using TCCMBookFactory = std::unique_ptr<TCCMBook> (*)(TServerGenCDS *xdCCM, TServerGenCDS *xdCCMPage,
                                                      TServerGenCDS *xdCCMAtts);

// A page class: its CCMCODEID, its name and how to make a page of it.
struct TCCMBookClass {
    int Code = 0;
    const char *ClassName = "";
    TCCMBookFactory Create = nullptr;
};

// There is no page class for the code: 0, 62, a negative or null code, or a form not built.
// The message names the code; page dialogs build no page and write nothing back.
class ECCMNoPageClass : public std::runtime_error
{
public:
    explicit ECCMNoPageClass(const QVariant &nCode);
    const QString &message() const { return m_message; }
    const QVariant &code() const { return m_code; }

private:
    QVariant m_code;
    QString m_message;
};

// The page class of CCMCODEID nCode (1 to 61), or ECCMNoPageClass.
const TCCMBookClass &GetCCMBookClass(int nCode);
// The same for a field value: a null value or one that is no whole number has no page class.
const TCCMBookClass &GetCCMBookClass(const QVariant &nCode);
// The codes that have a page class, ascending.
std::vector<int> RegisteredCCMForms();

// Registers TCCMnnFrame as the page class of CCMCODEID code; once, in the form's source file.
#define FIRE_CCM_FORM(code, Class)                                                                                     \
    extern const TCCMBookClass Class##_Class;                                                                          \
    const TCCMBookClass Class##_Class                                                                                  \
    {                                                                                                                  \
        code, #Class,                                                                                                  \
            [](TServerGenCDS *xdCCM, TServerGenCDS *xdCCMPage,                                                         \
               TServerGenCDS *xdCCMAtts) -> std::unique_ptr<TCCMBook> {                                                \
                return std::make_unique<Class>(xdCCM, xdCCMPage, xdCCMAtts);                                           \
            }                                                                                                          \
    }
