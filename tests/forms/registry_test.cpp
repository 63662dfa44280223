/*
 * Checks that GetCCMBookClass maps each code listed by RegisteredCCMForms to its page class, and
 * throws ECCMNoPageClass for every other code. That exception carries the code and a message
 * naming it.
 */
#include <gtest/gtest.h>

#include "declarations/forms/ccmregistry.h"

namespace {

TEST(Registry, CodesWithoutAPageClassAreRefused)
{
    // The codes cover zero, negatives, a number above the range, a null value and non-numeric
    // text.
    std::vector<QVariant> codes = {0, 62, -1, QVariant(), QVariant(QStringLiteral("abc")), 1000};
    const std::vector<int> registered = RegisteredCCMForms();
    // Adds the first code from 1 to 61 that has no registered form, if there is one. The break
    // keeps it to a single code.
    for (int code = 1; code <= 61; ++code) {
        if (std::find(registered.begin(), registered.end(), code) == registered.end()) {
            codes.push_back(code); // a form not built yet
            break;
        }
    }
    for (const QVariant &code : codes) {
        try {
            GetCCMBookClass(code);
            ADD_FAILURE() << "a page class for " << code.toString().toStdString();
        } catch (const ECCMNoPageClass &e) {
            EXPECT_EQ(e.code(), code);
            // A null code is named in the message by a fixed placeholder text.
            const QString named = code.isNull() ? QStringLiteral("(空白)") : code.toString();
            EXPECT_TRUE(e.message().contains(named)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("沒有對應的檢查表頁面"))) << e.message().toStdString();
        }
    }
    EXPECT_THROW(GetCCMBookClass(0), ECCMNoPageClass);
    EXPECT_THROW(GetCCMBookClass(62), ECCMNoPageClass);
}

TEST(Registry, EachRegisteredCodeGivesItsForm)
{
    const std::vector<int> registered = RegisteredCCMForms();
    ASSERT_FALSE(registered.empty());
    for (int code : registered) {
        const TCCMBookClass &page = GetCCMBookClass(code);
        EXPECT_EQ(page.Code, code);
        EXPECT_EQ(QString::fromLatin1(page.ClassName),
                  QStringLiteral("TCCM%1Frame").arg(code, 2, 10, QLatin1Char('0')));
        // The same entry object comes back whether the code is an int, a QVariant number or a
        // numeric string.
        EXPECT_EQ(&GetCCMBookClass(QVariant(code)), &page);
        EXPECT_EQ(&GetCCMBookClass(QVariant(QString::number(code))), &page);
        // Creating a book with all null arguments still yields a book, and its cdCCM is null.
        const std::unique_ptr<TCCMBook> book = page.Create(nullptr, nullptr, nullptr);
        ASSERT_TRUE(book);
        EXPECT_EQ(book->cdCCM, nullptr);
    }
}

} // namespace
