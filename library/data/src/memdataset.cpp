/*
 * Implements the in-memory table. The constructor sets up the parameter list and adds the
 * calculated record-number field as field 0, with a compute function that returns the row's record
 * number. The typed factories all add a data field through AddTyped and then set display width and
 * format. ClearColumns depends on that first field staying where it is. The parameter accessors
 * read one owned list, which PSSetParams replaces before closing the table. Data sources made by
 * NewDataSource are children of the table and are freed in its destructor.
 */
#include "library/data/memdataset.h"

using platform::data::FieldKind;
using platform::data::FieldType;

// FParams is created here because Params, SetParams, FindParam and ParamByName dereference it
// without a check.
TMemDataSet::TMemDataSet(QObject *AOwner) : QObject(AOwner), FParams(std::make_unique<platform::data::Params>())
{
    setLocal(true);
    // Added before any factory can run, so the record number is always field 0; its value is
    // computed per row from the set's record id.
    Field *recId = addField(QStringLiteral("RecId"), FieldType::Integer, 0, FieldKind::Calculated);
    recId->setVisible(false).setCompute([](const platform::data::DataSet &set) { return QVariant(set.recId()); });
    if (field(0)->fieldName().toUpper() == QLatin1String("RECID"))
        field(0)->setDisplayLabel(QStringLiteral("資料序號"));
}

TMemDataSet::~TMemDataSet()
{
    // Data sources watch the table: free them while it still exists.
    const QObjectList owned = children();
    for (QObject *child : owned)
        delete child;
}

void TMemDataSet::Open()
{
    // A second Open on an open table does nothing.
    if (!active())
        createDataSet();
}

// Every typed factory goes through here; size stays 0 for types that have no length.
TMemDataSet::Field *TMemDataSet::AddTyped(const QString &FName, const QString &FDisp, FieldType type, int size)
{
    Field *f = addField(FName, type, size);
    f->setDisplayLabel(FDisp);
    return f;
}

TMemDataSet::Field *TMemDataSet::AddSField(const QString &FName, const QString &FDisp, int n)
{
    return AddTyped(FName, FDisp, FieldType::String, n);
}

TMemDataSet::Field *TMemDataSet::AddWField(const QString &FName, const QString &FDisp, int nSize, int nDisp)
{
    // nSize is the stored length, while nDisp sets only the display width.
    Field *f = AddTyped(FName, FDisp, FieldType::WideString, nSize);
    f->setDisplayWidth(nDisp);
    return f;
}

TMemDataSet::Field *TMemDataSet::AddIField(const QString &FName, const QString &FDisp, int nWid,
                                           const QString &aDispFormat)
{
    Field *f = AddTyped(FName, FDisp, FieldType::Integer);
    f->setDisplayWidth(nWid);
    // An empty format leaves the field's default display format.
    if (!aDispFormat.isEmpty())
        f->setDisplayFormat(aDispFormat);
    return f;
}

TMemDataSet::Field *TMemDataSet::AddFField(const QString &FName, const QString &FDisp, int nWid,
                                           const QString &aDispFormat)
{
    Field *f = AddTyped(FName, FDisp, FieldType::Float);
    f->setDisplayWidth(nWid);
    if (!aDispFormat.isEmpty())
        f->setDisplayFormat(aDispFormat);
    return f;
}

TMemDataSet::Field *TMemDataSet::AddDField(const QString &FName, const QString &FDisp)
{
    Field *f = AddTyped(FName, FDisp, FieldType::DateTime);
    // Width 10 is the length of the ten-character date format.
    f->setDisplayWidth(10).setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    return f;
}

TMemDataSet::Field *TMemDataSet::AddQField(const QString &FName, const QString &FDisp)
{
    // Same display rules as AddDField, but with the time-stamp type.
    Field *f = AddTyped(FName, FDisp, FieldType::TimeStamp);
    f->setDisplayWidth(10).setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    return f;
}

TMemDataSet::Field *TMemDataSet::AddBField(const QString &FName, const QString &FDisp)
{
    return AddTyped(FName, FDisp, FieldType::Boolean);
}

TMemDataSet::Field *TMemDataSet::AddMField(const QString &FName, const QString &FDisp, int n)
{
    Field *f = AddTyped(FName, FDisp, FieldType::Memo);
    // For memos n is the display width, not a size.
    f->setDisplayWidth(n);
    return f;
}

TMemDataSet::Field *TMemDataSet::AddGField(const QString &FName, const QString &FDisp)
{
    return AddTyped(FName, FDisp, FieldType::Graphic);
}

TMemDataSet::Field *TMemDataSet::AddLField(const QString &FName, const QString &FDisp)
{
    return AddTyped(FName, FDisp, FieldType::Blob);
}

TMemDataSet::Field *TMemDataSet::CalIField(const QString &FName, const QString &FDisp, int nWid,
                                           const QString &aDispFormat)
{
    // Calculated rather than stored; otherwise set up like AddIField.
    Field *f = addField(FName, FieldType::Integer, 0, FieldKind::Calculated);
    f->setDisplayLabel(FDisp).setDisplayWidth(nWid);
    if (!aDispFormat.isEmpty())
        f->setDisplayFormat(aDispFormat);
    return f;
}

void TMemDataSet::ClearColumns()
{
    // With only the record number left, the table is not even closed.
    if (fieldCount() <= 1)
        return;
    close();
    // Removes from the end so index 0 is never touched, e.g. four fields remove indexes 3, 2, 1
    // and leave RecId.
    while (fieldCount() > 1)
        removeField(field(fieldCount() - 1));
}

platform::dataqt::DataSource *TMemDataSet::NewDataSource()
{
    // Owned by the table, so the destructor frees it; callers must not delete it.
    return new platform::dataqt::DataSource(*this, this);
}

qint64 TMemDataSet::ParamInt(const QString &AName) const
{
    const platform::data::Param *p = FParams->find(AName);
    // A missing parameter reads as 0 here, and as an empty string in ParamValue.
    return p ? p->value.toLongLong() : 0;
}

QString TMemDataSet::ParamValue(const QString &AName) const
{
    const platform::data::Param *p = FParams->find(AName);
    return p ? p->value.toString() : QString();
}

void TMemDataSet::PSReset()
{
    // A closed table is left alone; an open one past its first row goes back to it.
    if (active() && currentIndex() > 0)
        first();
}

void TMemDataSet::PSSetParams(const platform::data::Params &AParams)
{
    // An empty list keeps the current parameters; the table is closed either way, so the next Open
    // sees the new values.
    if (!AParams.isEmpty())
        FParams->assign(AParams);
    close();
}
