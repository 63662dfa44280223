/*
 * Tests the combo-box repository helpers. commaText splits a comma list into items.
 * NewComboRepositoryItem carries the items, a visible-row count and a clear key over to a
 * QComboBox through ApplyTo. The one shared TevCheckBoxOneZero item maps stored 1 and 0 values to
 * check states and back.
 */
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "library/ui/evrepository.h"

namespace {

TEST(ComboRepository, CommaTextItems)
{
    const struct {
        QString text;
        QStringList items;
    } cases[] = {
        {QStringLiteral("上半年,下半年"), {QStringLiteral("上半年"), QStringLiteral("下半年")}},
        {QStringLiteral("上半年,下半年,全年度"),
         {QStringLiteral("上半年"), QStringLiteral("下半年"), QStringLiteral("全年度")}},
        {QStringLiteral(" a , b "), {"a", "b"}},
        {QStringLiteral("a b"), {"a", "b"}},                    // white space ends an unquoted item
        {QStringLiteral("\"a b\",c"), {"a b", "c"}},            // unless quoted
        {QStringLiteral("\"say \"\"hi\"\"\""), {"say \"hi\""}}, // doubled quotes
        {QStringLiteral("a,,b"), {"a", "", "b"}},
        {QStringLiteral("a,"), {"a", ""}},
        {QString(), {}},
    };
    // Per the cases: spaces around an item are dropped, and a space ends an unquoted item. Quotes
    // keep spaces, and a doubled quote inside quotes gives one quote. Empty places between or
    // after commas give empty items, and a null string gives no items.
    for (const auto &c : cases)
        EXPECT_EQ(evrepository::commaText(c.text), c.items) << c.text.toStdString();
}

TEST(ComboRepository, DropDownRowsAndClearKey)
{
    const struct {
        int items;
        int rows;
    } cases[] = {{45, 30}, {31, 30}, {30, 30}, {3, 3}, {0, 0}};
    for (const auto &c : cases) {
        QStringList items;
        for (int i = 0; i < c.items; ++i)
            items << QString::number(2000 + i);
        for (bool allowClear : {false, true}) {
            QObject owner;
            // The item is a child of owner and goes with it at the end of each pass.
            TevEditRepositoryComboBoxItem *item = NewComboRepositoryItem(&owner, items, allowClear);
            EXPECT_EQ(item->parent(), &owner);
            EXPECT_EQ(item->DropDownRows(), c.rows) << c.items;
            QComboBox combo;
            item->ApplyTo(&combo);
            EXPECT_EQ(combo.count(), c.items);
            EXPECT_EQ(combo.maxVisibleItems(), c.rows);
            EXPECT_FALSE(combo.isEditable()) << "only listed values";
            if (c.items == 0)
                continue;
            // 1 % items picks index 1 and would stay in range for a single item.
            combo.setCurrentIndex(1 % c.items);
            QTest::keyClick(&combo, Qt::Key_Backspace);
            // Backspace clears the choice to index -1 only for an item made with allowClear.
            EXPECT_EQ(combo.currentIndex() == -1, allowClear) << c.items << " " << allowClear;
        }
    }
}

TEST(CheckBoxOneZero, FlagsReadAsCheckStates)
{
    const TevCheckBoxOneZero &item = CheckBoxOneZeroItem();
    EXPECT_EQ(&item, &CheckBoxOneZeroItem()) << "one shared item";
    const struct {
        QVariant value;
        Qt::CheckState state;
    } cases[] = {{QVariant(1), Qt::Checked},
                 {QVariant(0), Qt::Unchecked},
                 {QVariant(), Qt::Unchecked},
                 {QVariant(QMetaType::fromType<int>()), Qt::Unchecked},
                 {QVariant(QStringLiteral("1")), Qt::Checked}};
    // 1 and the string "1" read as checked. 0, an invalid QVariant and a null int read as
    // unchecked.
    for (const auto &c : cases)
        EXPECT_EQ(item.stateOf(c.value), c.state) << c.value.toString().toStdString();
    EXPECT_EQ(item.valueOf(true), QVariant(1));
    EXPECT_EQ(item.valueOf(false), QVariant(0));
    EXPECT_EQ(item.clearKey, int(Qt::Key_Delete));
}

} // namespace
