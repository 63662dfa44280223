/*
 * Implements the server table wrapper. Each TServerGenCDS owns one DataSet and forwards navigation
 * and editing to it. It wraps opening, posting, cancelling, deleting and applying in a guard that
 * disables its child sets' controls for the length of the call. Children join the parent's list
 * through BindToDataSetField and leave it in their own destructor. Deleting a row first empties
 * every active child, and ApplyUpdates records then restores the row of every active set in the
 * tree from the topmost parent down. The rest builds provider parameters, calculated and lookup
 * fields, and a text of the current row's changes.
 */
#include "library/data/servergencds.h"

#include "library/data/sqlgen.h"

using platform::data::DataError;
using platform::data::FieldKind;
using platform::data::FieldType;
using platform::data::ParamType;

namespace {

// Re-enables the children's controls however the operation ends.
class ChildsDisabled
{
public:
    explicit ChildsDisabled(TServerGenCDS &set) : m_set(set) { m_set.DisableChilds(); }
    ~ChildsDisabled() { m_set.EnableChilds(); }
    // Copying is barred: each copy's destructor would call EnableChilds once more than
    // DisableChilds ran.
    ChildsDisabled(const ChildsDisabled &) = delete;
    ChildsDisabled &operator=(const ChildsDisabled &) = delete;

private:
    TServerGenCDS &m_set;
};

// Formats one value for UpdateLog. Null or invalid gives the fixed blank text, a date at midnight
// drops its time, booleans read True or False, and floats use 15 significant digits, so 1.5 prints
// as "1.5".
QString valueText(const platform::data::Field &field, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("空白");
    switch (field.dataType()) {
    case FieldType::DateTime:
    case FieldType::TimeStamp: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy/MM/dd"))
                                        : dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// Null and invalid count as the same, but a null against any value differs: old null and new 0 is
// logged.
bool sameForLog(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    return a == b;
}

// Joins with ";", e.g. fields A and B give "A;B", the multi-key form setLookup receives.
QString joinNames(const QList<platform::data::Field *> &fields)
{
    QStringList names;
    for (const auto *f : fields)
        names << f->fieldName();
    return names.join(u';');
}

} // namespace

// The table exists from the start, because nearly every accessor dereferences m_cds without a
// check.
TServerGenCDS::TServerGenCDS(QObject *aOwner) : QObject(aOwner), m_cds(std::make_unique<DataSet>()) {}

TServerGenCDS::~TServerGenCDS()
{
    // Owned wrappers and data sources hold on to this set's table: free them first.
    const QObjectList owned = children();
    for (QObject *child : owned)
        delete child;
    // m_parent is a QPointer, so it is null once the parent is gone. When the parent frees its
    // children, it walks a copy of children(), so this removal from FChilds does not disturb that
    // loop.
    if (m_parent)
        m_parent->FChilds.Remove(this);
}

void TServerGenCDS::AfterConstruction()
{
    // Repeated calls do nothing, which keeps DefineDataSet from adding its fields twice.
    if (m_defined)
        return;
    m_defined = true;
    DefineDataSet();
}

void TServerGenCDS::BindToDataSetField(TServerGenCDS *aParent, Field *aDataSetField)
{
    // Joining FChilds gives the parent's guards and deletes their reach. m_parent lets the
    // destructor leave the list and lets ApplyUpdates climb to the top set.
    m_cds->bindToDataSetField(aDataSetField);
    aParent->FChilds.Add(this);
    m_parent = aParent;
}

TServerGenCDS::DataSource *TServerGenCDS::NewDataSource()
{
    // Unlike the in-memory table, every call returns the same source, made on first use and owned
    // by this wrapper.
    if (!FDataSource)
        FDataSource = new DataSource(*m_cds, this);
    return FDataSource;
}

void TServerGenCDS::SetActive(bool value)
{
    if (value)
        Open();
    else
        Close();
}

void TServerGenCDS::Open()
{
    ChildsDisabled guard(*this);
    m_cds->open();
}

void TServerGenCDS::Post()
{
    ChildsDisabled guard(*this);
    m_cds->post();
}

void TServerGenCDS::Cancel()
{
    ChildsDisabled guard(*this);
    m_cds->cancel();
}

void TServerGenCDS::Delete()
{
    ChildsDisabled guard(*this);
    // Children are emptied before the master row goes, and each child's Delete empties its own
    // children first.
    DeleteChilds();
    m_cds->remove();
}

bool TServerGenCDS::CheckCanApply()
{
    return m_cds->treeEditing() || m_cds->changeCount() > 0;
}

int TServerGenCDS::ApplyUpdates(int MaxErrors)
{
    // A pending edit is posted first so that it is part of the apply.
    if (m_cds->modified())
        m_cds->post();
    // Every list of the tree stays on the row the user was on, whatever the apply ends with:
    // the next action on a nested list must act on the same row.
    TServerGenCDS *top = this;
    // Climbs to the topmost set, so the whole tree is recorded even when the apply starts from a
    // nested list.
    while (top->m_parent)
        top = top->m_parent;
    std::vector<std::pair<QPointer<TServerGenCDS>, platform::data::Bookmark>> places;
    // Depth-first with the parent before its children, so places lists every master ahead of its
    // details.
    const std::function<void(TServerGenCDS *)> remember = [&](TServerGenCDS *set) {
        if (set->Active())
            places.emplace_back(set, set->Bookmark());
        for (TServerGenCDS *child : set->Childs())
            remember(child);
    };
    remember(top);
    // Its destructor runs on return and on a throw alike. It is declared before guard, so it runs
    // after the children's controls are enabled again. QPointer skips sets freed during the apply.
    struct Return {
        decltype(places) &to;
        ~Return()
        {
            // Masters first, so that each nested list shows the rows it was on.
            for (auto &[set, place] : to)
                if (set && set->Active() && !set->PostCheck() && place.isValid()
                    && set->Bookmark().row.lock() != place.row.lock())
                    set->SetBookmark(place);
        }
    } back{places};
    ChildsDisabled guard(*this);
    return m_cds->applyUpdates(MaxErrors);
}

bool TServerGenCDS::DeleteApplying(TServerGenCDS *applySet)
{
    // Taken before Delete, while the row is still the current one, so revertChange can find it
    // later.
    const platform::data::Bookmark deleted = m_cds->bookmark();
    Delete();
    try {
        (applySet ? applySet : this)->ApplyUpdates(0);
    } catch (...) {
        // On a failed apply the delete is undone before the error passes on.
        m_cds->revertChange(deleted);
        throw;
    }
    // A refused delete stays in the log as deleted (the reconcile step kept it): take it back.
    return !m_cds->revertChange(deleted);
}

void TServerGenCDS::CreateDataSet()
{
    // The provider name is cleared first; a set made this way keeps no provider name afterwards.
    m_cds->setProviderName(QString());
    m_cds->createDataSet();
}

void TServerGenCDS::ForceDeleteChilds()
{
    // Unlike Delete, this hook also empties the children when a row is deleted directly on the
    // table. It replaces any earlier beforeDelete.
    m_cds->beforeDelete = [this](DataSet &) { DeleteChilds(); };
}

void TServerGenCDS::LinkToMaster(DataSource *aDataSource, std::initializer_list<Field *> aMasterFields,
                                 std::initializer_list<Field *> aFields, int aPacketRecords)
{
    QStringList masterNames, detailNames;
    for (const Field *f : aMasterFields)
        masterNames << f->fieldName();
    for (const Field *f : aFields)
        detailNames << f->fieldName();
    // The two name lists go over in the order given. A null data source passes no master.
    m_cds->setMasterLink(aDataSource ? &aDataSource->dataSet() : nullptr, masterNames, detailNames);
    m_cds->setPacketRecords(aPacketRecords);
}

void TServerGenCDS::DisableChilds()
{
    for (TServerGenCDS *child : FChilds)
        child->DisableControls();
}

void TServerGenCDS::EnableChilds()
{
    for (TServerGenCDS *child : FChilds)
        child->EnableControls();
}

void TServerGenCDS::DeleteChilds()
{
    for (TServerGenCDS *child : FChilds) {
        // Closed children are skipped. The loop deletes until the child is empty, going through
        // Delete so grandchildren are emptied too.
        if (!child->Active())
            continue;
        while (!child->IsEmpty())
            child->Delete();
    }
}

// ---------------------------------------------------------------- parameters

platform::data::Param *TServerGenCDS::CreateStringParam(const QString &aName, const QString &aValue)
{
    // Each Create*Param appends a named, typed parameter to the table's list and returns it.
    return Params().add(aName, ParamType::String, aValue);
}

platform::data::Param *TServerGenCDS::CreateIntegerParam(const QString &aName, qint64 aValue)
{
    return Params().add(aName, ParamType::Integer, aValue);
}

platform::data::Param *TServerGenCDS::CreateDateParam(const QString &aName, const QDateTime &aValue)
{
    return Params().add(aName, ParamType::DateTime, aValue);
}

void TServerGenCDS::AddSqlParam(const QString &aWhere)
{
    // Conditions travel as parameters with no name. Empty text adds nothing, e.g. "A = 1" adds one
    // unnamed string parameter holding exactly that text.
    if (!aWhere.isEmpty())
        Params().add(QString(), ParamType::String, aWhere);
}

void TServerGenCDS::SetParamCondition(const QString &cCond)
{
    // Removes named parameters too; an empty condition leaves the list empty.
    Params().clear();
    AddSqlParam(cCond);
}

void TServerGenCDS::AddSQLWhereLike(const QString &cFld, const QString &cVal)
{
    // A throwaway generator is used only for its where text.
    TBaseSQLGen gen;
    gen.WhereLike(cFld, cVal);
    AddSqlParam(gen.GenWhere());
}

void TServerGenCDS::AddSQLInLike(const QString &aFieldName, const QString &aValue)
{
    QStringList parts;
    // "ab,c_d" on NAME gives "(NAME LIKE '%ab%' OR NAME LIKE '%c[_]d%')", since EscapeLikeText
    // brackets the underscore unless NoEscapeLike is set.
    for (const QString &item : SplitCommaText(aValue))
        parts << aFieldName + QStringLiteral(" LIKE ") + QuotedStr(u'%' + EscapeLikeText(item) + u'%');
    // An empty list adds no condition at all.
    if (!parts.isEmpty())
        AddSqlParam(u'(' + parts.join(QStringLiteral(" OR ")) + u')');
}

void TServerGenCDS::QueryBetweenDate(const QString &aFieldName, const QDateTime &bDate, const QDateTime &eDate)
{
    // An invalid date leaves its bound out.
    if (bDate.isValid())
        AddSqlParam(aFieldName + QStringLiteral(" >= ") + QuotedDateStr(bDate));
    if (eDate.isValid())
        AddSqlParam(aFieldName + QStringLiteral(" < ") + QuotedDateStr(eDate.addDays(1)));
}

// ---------------------------------------------------------------- change log text

QString TServerGenCDS::UpdateLog() const
{
    QString out;
    // An inactive or empty table gives an empty text.
    if (!m_cds->active() || m_cds->isEmpty())
        return out;
    for (Field *f : m_cds->fields()) {
        // Only stored data fields are listed; calculated and lookup fields are skipped, as are
        // blobs, graphics and nested sets.
        if (f->kind() != FieldKind::Data)
            continue;
        const FieldType t = f->dataType();
        if (t == FieldType::Blob || t == FieldType::Graphic || t == FieldType::DataSet)
            continue;
        const QVariant now = f->value();
        const QVariant old = f->oldValue();
        if (sameForLog(old, now))
            continue;
        // Label Qty going from 1 to 2 adds "Qty:1->2" followed by CR LF.
        out += f->displayLabel() + u':' + valueText(*f, old) + QStringLiteral("->") + valueText(*f, now)
            + QStringLiteral("\r\n");
    }
    return out;
}

// ---------------------------------------------------------------- fields

TServerGenCDS::Field *TServerGenCDS::AddField(const QString &name, FieldType type, int size)
{
    return m_cds->addField(name, type, size);
}

TServerGenCDS::Field *TServerGenCDS::AddBCDField(const QString &name, int precision, int scale)
{
    Field *f = m_cds->addField(name, FieldType::Bcd);
    f->setPrecision(precision).setScale(scale);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::AddDataSetField(const QString &name)
{
    return m_cds->addField(name, FieldType::DataSet);
}

TServerGenCDS::Field *TServerGenCDS::NewCalculated(const QString &name, FieldType type, Field *aColumn)
{
    // Added at the end, then moved right after aColumn when one is given.
    Field *f = m_cds->addField(name, type, 0, FieldKind::Calculated);
    if (aColumn)
        m_cds->moveFieldAfter(f, aColumn);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewStringField(const QString &aFieldName, const QString &aDisplayLabel,
                                                    int aDisplayWidth, Field *aColumn, int aSize)
{
    Field *f = NewCalculated(aFieldName, FieldType::String, aColumn);
    f->setDisplayLabel(aDisplayLabel);
    // With aSize, size and display width are set apart. Without it the display width becomes the
    // size and the display width is left as it was, e.g. width 20 with size 0 gives size 20.
    if (aSize >= 1)
        f->setSize(aSize).setDisplayWidth(aDisplayWidth);
    else
        f->setSize(aDisplayWidth);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewWideStringField(const QString &aFieldName, const QString &aDisplayLabel,
                                                        int aDisplayWidth, Field *aColumn, int aSize)
{
    Field *f = NewCalculated(aFieldName, FieldType::WideString, aColumn);
    f->setDisplayLabel(aDisplayLabel);
    if (aSize >= 1)
        f->setSize(aSize).setDisplayWidth(std::max(2 * aDisplayWidth, 100));
    else
        f->setSize(aDisplayWidth);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewIntegerField(const QString &aFieldName, const QString &aDisplayLabel,
                                                     const QString &aDisplayFormat, int aDisplayWidth, Field *aColumn)
{
    Field *f = NewCalculated(aFieldName, FieldType::Integer, aColumn);
    // The format is set even when empty, unlike NewCalcIField.
    f->setDisplayLabel(aDisplayLabel).setDisplayFormat(aDisplayFormat).setDisplayWidth(aDisplayWidth);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewFloatField(const QString &aFieldName, const QString &aDisplayLabel,
                                                   const QString &aDisplayFormat, int aDisplayWidth, Field *aColumn)
{
    Field *f = NewCalculated(aFieldName, FieldType::Float, aColumn);
    f->setDisplayLabel(aDisplayLabel).setDisplayFormat(aDisplayFormat).setDisplayWidth(aDisplayWidth);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewDateField(const QString &aFieldName, const QString &aDisplayLabel,
                                                  Field *aColumn)
{
    Field *f = NewCalculated(aFieldName, FieldType::DateTime, aColumn);
    f->setDisplayLabel(aDisplayLabel).setDisplayFormat(QStringLiteral("yyyy/mm/dd")).setDisplayWidth(10);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewDateHHNNField(const QString &aFieldName, const QString &aDisplayLabel,
                                                      Field *aColumn)
{
    Field *f = NewCalculated(aFieldName, FieldType::DateTime, aColumn);
    // Width 16 is the length of the date-and-minutes format.
    f->setDisplayLabel(aDisplayLabel).setDisplayFormat(QStringLiteral("yyyy/mm/dd hh:nn")).setDisplayWidth(16);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewBooleanField(const QString &aFieldName, const QString &aDisplayLabel,
                                                     Field *aColumn)
{
    Field *f = NewCalculated(aFieldName, FieldType::Boolean, aColumn);
    f->setDisplayLabel(aDisplayLabel);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewCalcSField(const QString &FName, const QString &FDisp, int n, Field *aColumn)
{
    Field *f = NewCalculated(FName, FieldType::String, aColumn);
    // Only the size is set; the display width is left alone.
    f->setDisplayLabel(FDisp).setSize(n);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewCalcIField(const QString &FName, const QString &FDisp, int nWid,
                                                   const QString &aDispFormat, Field *aColumn)
{
    Field *f = NewCalculated(FName, FieldType::Integer, aColumn);
    f->setDisplayLabel(FDisp).setDisplayWidth(nWid);
    if (!aDispFormat.isEmpty())
        f->setDisplayFormat(aDispFormat);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewCalcFField(const QString &FName, const QString &FDisp, int nWid,
                                                   const QString &aDispFormat, Field *aColumn)
{
    Field *f = NewCalculated(FName, FieldType::Float, aColumn);
    // Like NewFloatField, an empty format is still applied.
    f->setDisplayLabel(FDisp).setDisplayWidth(nWid).setDisplayFormat(aDispFormat);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewCalcDField(const QString &FName, const QString &FDisp, Field *aColumn)
{
    Field *f = NewCalculated(FName, FieldType::DateTime, aColumn);
    f->setDisplayLabel(FDisp).setDisplayWidth(10).setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewCalcBField(const QString &FName, const QString &FDisp, Field *aColumn)
{
    Field *f = NewCalculated(FName, FieldType::Boolean, aColumn);
    f->setDisplayLabel(FDisp);
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewLookup(TServerGenCDS *lookSet, const QList<Field *> &keys,
                                               const QList<Field *> &lookupKeys, Field *result, FieldType type)
{
    // Named, sized, labelled and as wide as the result field. The keys become ";"-joined name
    // lists.
    Field *f = m_cds->addField(result->fieldName(), type, result->size(), FieldKind::Lookup);
    f->setDisplayLabel(result->displayLabel()).setDisplayWidth(result->displayWidth());
    f->setLookup(lookSet->ClientDataSet(), joinNames(keys), joinNames(lookupKeys), result->fieldName());
    // keys must not be empty: the field is placed after its last key field.
    m_cds->moveFieldAfter(f, keys.back());
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewLookupField(TServerGenCDS *ALookDataSet, Field *AKeyField,
                                                    Field *ALookupKeyField, Field *ALookupResultField)
{
    return NewLookup(ALookDataSet, {AKeyField}, {ALookupKeyField}, ALookupResultField, FieldType::String);
}

TServerGenCDS::Field *TServerGenCDS::NewLookup2Field(TServerGenCDS *ALookDataSet, Field *AKeyField1, Field *aKeyField2,
                                                     Field *ALookupKeyField1, Field *ALookupKeyField2,
                                                     Field *ALookupResultField)
{
    return NewLookup(ALookDataSet, {AKeyField1, aKeyField2}, {ALookupKeyField1, ALookupKeyField2}, ALookupResultField,
                     FieldType::String);
}

TServerGenCDS::Field *TServerGenCDS::NewLookup3Field(TServerGenCDS *ALookDataSet, Field *AKeyField1, Field *aKeyField2,
                                                     Field *aKeyField3, Field *ALookupKeyField1,
                                                     Field *ALookupKeyField2, Field *ALookupKeyField3,
                                                     Field *ALookupResultField)
{
    Field *f = NewLookup(ALookDataSet, {AKeyField1, aKeyField2, aKeyField3},
                         {ALookupKeyField1, ALookupKeyField2, ALookupKeyField3}, ALookupResultField, FieldType::String);
    // A memo result still gives a string field, sized to the memo's display width.
    if (ALookupResultField->dataType() == FieldType::Memo)
        f->setSize(ALookupResultField->displayWidth());
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewLookupIntegerField(TServerGenCDS *ALookDataSet, Field *AKeyField,
                                                           Field *ALookupKeyField, Field *ALookupResultField)
{
    Field *f = NewLookup(ALookDataSet, {AKeyField}, {ALookupKeyField}, ALookupResultField, FieldType::Integer);
    f->setDisplayFormat(ALookupResultField->displayFormat());
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewLookupFloatField(TServerGenCDS *ALookDataSet, Field *AKeyField,
                                                         Field *ALookupKeyField, Field *ALookupResultField)
{
    Field *f = NewLookup(ALookDataSet, {AKeyField}, {ALookupKeyField}, ALookupResultField, FieldType::Float);
    f->setDisplayFormat(ALookupResultField->displayFormat());
    return f;
}

TServerGenCDS::Field *TServerGenCDS::NewLookupFmtBCDField(TServerGenCDS *ALookDataSet, Field *AKeyField,
                                                          Field *ALookupKeyField, Field *ALookupResultField)
{
    Field *f = NewLookup(ALookDataSet, {AKeyField}, {ALookupKeyField}, ALookupResultField, FieldType::Bcd);
    // Precision, scale and the value range are copied from the result field as well.
    f->setDisplayFormat(ALookupResultField->displayFormat())
        .setPrecision(ALookupResultField->precision())
        .setScale(ALookupResultField->scale())
        .setMinValue(ALookupResultField->minValue())
        .setMaxValue(ALookupResultField->maxValue());
    return f;
}

TServerGenCDS::Field *TServerGenCDS::GenLookupField(Field *aKeyField, Field *aLookupKeyField, Field *aLookupResultField,
                                                    const QString &aNewName)
{
    // The field goes into the key field's table, not this one, and looks up in this set's table.
    DataSet &target = aKeyField->dataSet();
    const QString name = aNewName.isEmpty() ? aLookupResultField->fieldName() : aNewName;
    // Always a string field, named like the result unless aNewName is given, and placed right
    // after the key field.
    Field *f = target.addField(name, FieldType::String, aLookupResultField->size(), FieldKind::Lookup);
    f->setDisplayLabel(aLookupResultField->displayLabel()).setDisplayWidth(aLookupResultField->displayWidth());
    f->setLookup(m_cds.get(), aKeyField->fieldName(), aLookupKeyField->fieldName(), aLookupResultField->fieldName());
    target.moveFieldAfter(f, aKeyField);
    return f;
}
