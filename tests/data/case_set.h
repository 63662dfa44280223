#pragma once

#include <gtest/gtest.h>

#include "fake_provider.h"
#include "platform/data/dataset.h"

namespace testdata {

// Persistent fields of the case table with the flags the modules use: a key, a field written
// but not compared, a field never sent, and a calculated size.
inline void defineCaseSet(DataSet &set, FakeProvider &provider)
{
    set.setProvider(&provider);
    set.setProviderName(QStringLiteral("pCase"));
    set.addField(QStringLiteral("CASEID"), FieldType::String, 38)
        ->setProviderFlags(KeyProviderFlags)
        .setRequired(true)
        .setDisplayLabel(QStringLiteral("鍵號"));
    set.addField(QStringLiteral("NAME"), FieldType::String, 20)->setDisplayLabel(QStringLiteral("場所名稱"));
    set.addField(QStringLiteral("KIND"), FieldType::Bcd)->setPrecision(3).setProviderFlags(pfInUpdate);
    set.addField(QStringLiteral("AREA"), FieldType::Bcd)->setPrecision(10).setScale(3);
    set.addField(QStringLiteral("ADATE"), FieldType::TimeStamp)->setDisplayFormat(QStringLiteral("yyyy/mm/dd hh:nn"));
    set.addField(QStringLiteral("MEMO"), FieldType::Memo);
    set.addField(QStringLiteral("FILEDATA"), FieldType::Blob);
    set.addField(QStringLiteral("NOTE"), FieldType::String, 10)->setProviderFlags(0);
    set.addField(QStringLiteral("qMan"), FieldType::DataSet);
    set.addField(QStringLiteral("AREA2"), FieldType::String, 20, FieldKind::Calculated);
    set.onCalcFields = [](DataSet &s) {
        const QString area = s.fieldByName(QStringLiteral("AREA")).asString();
        s.fieldByName(QStringLiteral("AREA2"))
            .setValue(area.isEmpty() ? QVariant() : QVariant(area + QStringLiteral("0")));
    };
}

inline void defineStaffSet(DataSet &child, DataSet &master)
{
    child.addField(QStringLiteral("CASEID"), FieldType::String, 38)
        ->setProviderFlags(KeyProviderFlags)
        .setRequired(true);
    child.addField(QStringLiteral("MANID"), FieldType::String, 10)
        ->setRequired(true)
        .setDisplayLabel(QStringLiteral("身分證號"));
    child.addField(QStringLiteral("MANNAME"), FieldType::String, 20);
    child.bindToDataSetField(master.findField(QStringLiteral("qMan")));
}

// The case table served by an in-process provider. A fixture defines the case set (with its
// nested staff set when it asks), sets its own events, then opens it.
class CaseTableTest : public ::testing::Test
{
public:
    void defineCases(bool withStaff = false)
    {
        provider.tables[QStringLiteral("pCase")] = caseTable();
        defineCaseSet(cases, provider);
        if (withStaff)
            defineStaffSet(staff, cases);
    }
    Field &f(const char *name) { return cases.fieldByName(QString::fromLatin1(name)); }
    Field &m(const char *name) { return staff.fieldByName(QString::fromLatin1(name)); }

    FakeProvider provider;
    DataSet cases;
    DataSet staff;
};

} // namespace testdata
