/*
 * Tests TMemDataSet, a table opened locally without a provider. It starts with a hidden calculated
 * RecId field and gains typed fields through its Add and Cal factories. Parameters go through
 * Params, the Param readers and the PS calls. ClearColumns brings it back to RecId alone and
 * closes it.
 */
#include <gtest/gtest.h>

#include "library/data/memdataset.h"
#include "tests/support/utf8.h"

// Builds an upload-file list the way a module would and adds two rows. RecId numbers rows by
// insertion, and a row keeps its number when an earlier row is removed: after deleting row 1, the
// remaining row still reads 2.
TEST(MemDataSet, UploadFileListTable)
{
    TMemDataSet table;
    ASSERT_EQ(table.fieldCount(), 1);
    platform::data::Field *recId = table.field(0);
    EXPECT_EQ(recId->fieldName(), QStringLiteral("RecId"));
    EXPECT_EQ(recId->displayLabel(), u("資料序號"));
    EXPECT_FALSE(recId->visible());
    EXPECT_EQ(recId->kind(), platform::data::FieldKind::Calculated);

    table.AddSField(QStringLiteral("KINDNAME"), u("附件類別"), 20);
    auto *name = table.AddSField(QStringLiteral("FILENAME"), u("檔案名稱"), 60);
    auto *ext = table.AddSField(QStringLiteral("FILE_EXT"), u("副檔名"), 4);
    auto *blob = table.AddLField(QStringLiteral("BLOBFILE"), u("檔案"));
    EXPECT_EQ(name->displayWidth(), 60);
    table.open(); // a local table opens empty, without a provider
    for (const char *file : {"報告書", "平面圖"}) {
        table.append();
        name->setValue(u(file));
        ext->setValue(QStringLiteral("jpeg"));
        blob->setValue(QByteArray(3, 'x'));
        table.post();
    }
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(ext->asString(), QStringLiteral("jpeg"));
    // After the loop the cursor is on the last posted row, number 2.
    EXPECT_EQ(recId->asInteger(), 2);
    table.first();
    EXPECT_EQ(recId->asInteger(), 1);
    table.remove();
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(name->asString(), u("平面圖"));
    EXPECT_EQ(recId->asInteger(), 2); // record numbers stay with their rows
}

TEST(MemDataSet, FactoriesAndColumns)
{
    TMemDataSet table;
    // A fresh table already has only RecId, so the count stays 1.
    table.ClearColumns(); // only the record number: nothing to do
    EXPECT_EQ(table.fieldCount(), 1);
    // Each factory's width and format arguments become displayWidth and displayFormat. AddWField
    // shows its last argument, 30 rather than 40, and the two date factories default to width 10
    // and yyyy/mm/dd.
    struct Case {
        platform::data::Field *field;
        platform::data::FieldType type;
        int width;
        const char *format;
    } cases[] = {
        {table.AddIField(QStringLiteral("I"), QStringLiteral("i"), 6, QString()), platform::data::FieldType::Integer, 6,
         ""},
        {table.AddFField(QStringLiteral("F"), QStringLiteral("f"), 9, QStringLiteral("0.00")),
         platform::data::FieldType::Float, 9, "0.00"},
        {table.AddWField(QStringLiteral("W"), QStringLiteral("w"), 40, 30), platform::data::FieldType::WideString, 30,
         ""},
        {table.AddDField(QStringLiteral("D"), QStringLiteral("d")), platform::data::FieldType::DateTime, 10,
         "yyyy/mm/dd"},
        {table.AddQField(QStringLiteral("Q"), QStringLiteral("q")), platform::data::FieldType::TimeStamp, 10,
         "yyyy/mm/dd"},
        {table.AddMField(QStringLiteral("M"), QStringLiteral("m"), 50), platform::data::FieldType::Memo, 50, ""},
        {table.CalIField(QStringLiteral("C"), QStringLiteral("c"), 7, QStringLiteral("##0")),
         platform::data::FieldType::Integer, 7, "##0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.field->dataType(), c.type) << c.field->fieldName().toStdString();
        EXPECT_EQ(c.field->displayWidth(), c.width) << c.field->fieldName().toStdString();
        EXPECT_EQ(c.field->displayFormat(), QString::fromLatin1(c.format)) << c.field->fieldName().toStdString();
    }
    table.AddBField(QStringLiteral("B"), QStringLiteral("b"));
    table.AddGField(QStringLiteral("G"), QStringLiteral("g"));
    table.Open();
    table.append();
    // A QDate stored in the timestamp field is shown through the default format as 2024/03/05.
    table.fieldByName(QStringLiteral("Q")).setValue(QDate(2024, 3, 5));
    EXPECT_EQ(table.fieldByName(QStringLiteral("Q")).displayText(), QStringLiteral("2024/03/05"));
    table.post();
    table.ClearColumns();
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.fieldCount(), 1);
    // Each call returns a new data source, so two calls never compare equal.
    EXPECT_NE(table.NewDataSource(), table.NewDataSource());
}

// Unknown parameter names read as 0 through ParamInt, as empty text through ParamValue and as
// nullptr through FindParam, but ParamByName throws. PSSetParams closes the table and replaces the
// list, except that an empty list leaves the old one in place.
TEST(MemDataSet, Parameters)
{
    TMemDataSet table;
    table.Params().add(QStringLiteral("N"), platform::data::ParamType::Integer, 7);
    EXPECT_EQ(table.ParamInt(QStringLiteral("N")), 7);
    EXPECT_EQ(table.ParamValue(QStringLiteral("N")), QStringLiteral("7"));
    EXPECT_EQ(table.ParamInt(QStringLiteral("X")), 0);
    EXPECT_EQ(table.ParamValue(QStringLiteral("X")), QString());
    EXPECT_EQ(table.FindParam(QStringLiteral("X")), nullptr);
    EXPECT_THROW(table.ParamByName(QStringLiteral("X")), platform::data::DataError);

    table.Open();
    platform::data::Params empty;
    table.PSSetParams(empty); // keeps the old list, closes the table
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.ParamInt(QStringLiteral("N")), 7);
    platform::data::Params other;
    other.add(QStringLiteral("S"), platform::data::ParamType::String, QStringLiteral("x"));
    table.PSSetParams(other);
    EXPECT_EQ(table.ParamValue(QStringLiteral("S")), QStringLiteral("x"));
    EXPECT_EQ(table.FindParam(QStringLiteral("N")), nullptr);
    EXPECT_EQ(table.PSGetParams(), &table.Params());

    table.Open();
    for (int i = 0; i < 3; ++i) {
        table.append();
        table.post();
    }
    // PSReset puts the cursor back on the first row after three appends left it on the last.
    table.PSReset();
    EXPECT_EQ(table.currentIndex(), 0);
}
