/*
 * Declares the client data sets behind the postal lookups. Each DefineDataSet names its provider,
 * creates the named string parameters it needs (none, A1, or A1 and A2) and adds one required
 * string field through postField.
 */
#include "declarations/data/postrm.h"

#include "platform/data/dataset.h"

using platform::data::Field;
using platform::data::FieldType;

namespace {

// Adds a String field of the given size and marks it required. The name is read as Latin-1 and the
// label as UTF-8, so non-ASCII labels survive. The field is returned so the caller can keep it in
// its member.
Field *postField(TServerGenCDS &set, const char *name, int size, const char *label)
{
    Field *f = set.ClientDataSet()->addField(QString::fromLatin1(name), FieldType::String, size);
    f->setDisplayLabel(QString::fromUtf8(label)).setRequired(true);
    return f;
}

} // namespace

void TPost1CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pPost1"));
    A1 = postField(*this, "A1", 6, "縣市");
}

void TPost2CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pPost2"));
    ParamA1 = CreateStringParam(QStringLiteral("A1"));
    A2 = postField(*this, "A2", 6, "鄉鎮市區");
}

void TPost3CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pPost3"));
    ParamA1 = CreateStringParam(QStringLiteral("A1"));
    ParamA2 = CreateStringParam(QStringLiteral("A2"));
    A3 = postField(*this, "A3", 16, "街、路");
}

void TPostLiCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pPostLi"));
    B3 = postField(*this, "B3", 8, "村里");
}
