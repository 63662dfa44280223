#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/dataqt/datasource.h"

class TServerGenCDS;

// The nested detail wrappers of a wrapper, in order of creation. It never owns them: they
// are owned by their parent wrapper.
class TBaseGenCDSList
{
public:
    int Count() const { return int(m_items.size()); }
    TServerGenCDS *GetItem(int Index) const { return m_items.at(std::size_t(Index)); }
    void SetItem(int Index, TServerGenCDS *Value) { m_items.at(std::size_t(Index)) = Value; }
    void Add(TServerGenCDS *Value) { m_items.push_back(Value); }
    void Remove(TServerGenCDS *Value) { std::erase(m_items, Value); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<TServerGenCDS *> m_items;
};

// The client-side table of one server provider. A module's data set derives from it and
// describes its provider, parameters and fields in DefineDataSet.
//
// Set-up is two-phase: a constructor cannot reach the derived DefineDataSet, so wrappers are
// made through Create / CreateByDataSetField (or Construct), which run AfterConstruction once
// the most-derived constructor is done; AfterConstruction runs DefineDataSet exactly once.
// A wrapper is a QObject owned by its owner and freed with it.
class TServerGenCDS : public QObject
{
    Q_OBJECT
public:
    using Field = platform::data::Field;
    using FieldType = platform::data::FieldType;
    using DataSet = platform::data::DataSet;
    using DataSource = platform::dataqt::DataSource;

    explicit TServerGenCDS(QObject *aOwner = nullptr);
    ~TServerGenCDS() override;

    // Makes T with (aOwner, args...), runs `beforeSetUp` (binding to a connection, say),
    // then AfterConstruction.
    template <class T, class... Args>
    static T *Construct(QObject *aOwner, const std::function<void(T &)> &beforeSetUp, Args &&...args)
    {
        auto *p = new T(aOwner, std::forward<Args>(args)...);
        if (beforeSetUp)
            beforeSetUp(*p);
        p->AfterConstruction();
        return p;
    }
    template <class T, class... Args>
    static T *Create(QObject *aOwner, Args &&...args)
    {
        return Construct<T>(aOwner, {}, std::forward<Args>(args)...);
    }
    // A nested detail set over `aDataSetField`, a nested field of `aParent`; owned by aParent.
    template <class T, class... Args>
    static T *CreateByDataSetField(TServerGenCDS *aParent, Field *aDataSetField, Args &&...args)
    {
        return Construct<T>(
            aParent, [&](T &t) { t.BindToDataSetField(aParent, aDataSetField); }, std::forward<Args>(args)...);
    }

    virtual void AfterConstruction();
    bool Defined() const { return m_defined; }

    DataSet *ClientDataSet() const { return m_cds.get(); }
    DataSource *NewDataSource();
    bool Active() const { return m_cds->active(); }
    void SetActive(bool value);
    platform::data::Bookmark Bookmark() const { return m_cds->bookmark(); }
    void SetBookmark(const platform::data::Bookmark &value) { m_cds->gotoBookmark(value); }
    int PacketRecords() const { return m_cds->packetRecords(); }
    void SetPacketRecords(int value) { m_cds->setPacketRecords(value); }
    TBaseGenCDSList &Childs() { return FChilds; }
    platform::data::Params &Params() { return m_cds->params(); }
    Field &FieldByName(const QString &name) const { return m_cds->fieldByName(name); }
    Field *FindField(const QString &name) const { return m_cds->findField(name); }

    void Open();
    void Close() { m_cds->close(); }
    void First() { m_cds->first(); }
    void Next() { m_cds->next(); }
    void Prior() { m_cds->prior(); }
    void Last() { m_cds->last(); }
    bool Bof() const { return m_cds->bof(); }
    bool Eof() const { return m_cds->eof(); }
    bool IsEmpty() const { return m_cds->isEmpty(); }
    int RecordCount() const { return m_cds->recordCount(); }
    bool Locate(const QString &KeyFields, const QVariant &KeyValues, platform::data::LocateOptions Options = 0)
    {
        return m_cds->locate(KeyFields, KeyValues, Options);
    }
    bool Modified() const { return m_cds->modified(); }
    void Edit() { m_cds->edit(); }
    void Append() { m_cds->append(); }
    void Post();
    void Cancel();
    void Delete();
    int ChangeCount() const { return m_cds->changeCount(); }
    void CancelUpdates() { m_cds->cancelUpdates(); }
    bool PostCheck() const { return m_cds->inEditOrInsert(); }
    // True when this set or any set of its tree is editing, or the tree has changes.
    virtual bool CheckCanApply();
    virtual int ApplyUpdates(int MaxErrors);
    // Deletes the current row and applies the tree of `applySet` (this set's when nullptr).
    // When the server does not take the delete, or the apply fails, the row comes back as
    // stored and the change log holds nothing of the delete (other changes stay as the apply
    // left them); a failure passes on. True when the delete was stored.
    bool DeleteApplying(TServerGenCDS *applySet = nullptr);
    void DisableControls() { m_cds->disableControls(); }
    void EnableControls() { m_cds->enableControls(); }
    void PushBookmark() { FBookmark = m_cds->bookmark(); }
    void PopBookmark() { m_cds->gotoBookmark(FBookmark); }
    void CreateDataSet();
    void ForceDeleteChilds();
    void LinkToMaster(DataSource *aDataSource, std::initializer_list<Field *> aMasterFields,
                      std::initializer_list<Field *> aFields, int aPacketRecords);

    void DisableChilds();
    void EnableChilds();
    void DeleteChilds();

    platform::data::Param *CreateStringParam(const QString &aName, const QString &aValue = {});
    platform::data::Param *CreateIntegerParam(const QString &aName, qint64 aValue = 0);
    platform::data::Param *CreateDateParam(const QString &aName, const QDateTime &aValue = {});
    void AddSqlParam(const QString &aWhere);
    void SetParamCondition(const QString &cCond);
    void AddSQLWhereLike(const QString &cFld, const QString &cVal);
    void AddSQLInLike(const QString &aFieldName, const QString &aValue);
    void QueryBetweenDate(const QString &aFieldName, const QDateTime &bDate, const QDateTime &eDate);

    // The unapplied changes of the current row, one "label:old->new" line per changed field.
    QString UpdateLog() const;

    // Calculated field factories (aColumn: place right after that field; nullptr: at the end).
    Field *NewStringField(const QString &aFieldName, const QString &aDisplayLabel, int aDisplayWidth,
                          Field *aColumn = nullptr, int aSize = 0);
    Field *NewWideStringField(const QString &aFieldName, const QString &aDisplayLabel, int aDisplayWidth,
                              Field *aColumn = nullptr, int aSize = 0);
    Field *NewIntegerField(const QString &aFieldName, const QString &aDisplayLabel, const QString &aDisplayFormat,
                           int aDisplayWidth, Field *aColumn = nullptr);
    Field *NewFloatField(const QString &aFieldName, const QString &aDisplayLabel, const QString &aDisplayFormat,
                         int aDisplayWidth, Field *aColumn = nullptr);
    Field *NewDateField(const QString &aFieldName, const QString &aDisplayLabel, Field *aColumn = nullptr);
    Field *NewDateHHNNField(const QString &aFieldName, const QString &aDisplayLabel, Field *aColumn = nullptr);
    Field *NewBooleanField(const QString &aFieldName, const QString &aDisplayLabel, Field *aColumn = nullptr);
    Field *NewCalcSField(const QString &FName, const QString &FDisp, int n, Field *aColumn = nullptr);
    Field *NewCalcIField(const QString &FName, const QString &FDisp, int nWid, const QString &aDispFormat,
                         Field *aColumn = nullptr);
    Field *NewCalcFField(const QString &FName, const QString &FDisp, int nWid, const QString &aDispFormat,
                         Field *aColumn = nullptr);
    Field *NewCalcDField(const QString &FName, const QString &FDisp, Field *aColumn = nullptr);
    Field *NewCalcBField(const QString &FName, const QString &FDisp, Field *aColumn = nullptr);

    // Lookup field factories: read-only fields named like the result field.
    Field *NewLookupField(TServerGenCDS *ALookDataSet, Field *AKeyField, Field *ALookupKeyField,
                          Field *ALookupResultField);
    Field *NewLookup2Field(TServerGenCDS *ALookDataSet, Field *AKeyField1, Field *aKeyField2, Field *ALookupKeyField1,
                           Field *ALookupKeyField2, Field *ALookupResultField);
    Field *NewLookup3Field(TServerGenCDS *ALookDataSet, Field *AKeyField1, Field *aKeyField2, Field *aKeyField3,
                           Field *ALookupKeyField1, Field *ALookupKeyField2, Field *ALookupKeyField3,
                           Field *ALookupResultField);
    Field *NewLookupIntegerField(TServerGenCDS *ALookDataSet, Field *AKeyField, Field *ALookupKeyField,
                                 Field *ALookupResultField);
    Field *NewLookupFloatField(TServerGenCDS *ALookDataSet, Field *AKeyField, Field *ALookupKeyField,
                               Field *ALookupResultField);
    Field *NewLookupFmtBCDField(TServerGenCDS *ALookDataSet, Field *AKeyField, Field *ALookupKeyField,
                                Field *ALookupResultField);
    // The reverse direction: a lookup field in the set of aKeyField that looks up in this set.
    Field *GenLookupField(Field *aKeyField, Field *aLookupKeyField, Field *aLookupResultField,
                          const QString &aNewName = {});

protected:
    virtual void DefineDataSet() = 0;

    // Persistent data fields for DefineDataSet, in the provider's column order.
    Field *AddField(const QString &name, FieldType type, int size = 0);
    Field *AddBCDField(const QString &name, int precision, int scale = 0);
    Field *AddDataSetField(const QString &name);
    // Binds to a nested field of aParent's rows and joins aParent's children.
    void BindToDataSetField(TServerGenCDS *aParent, Field *aDataSetField);

private:
    Field *NewCalculated(const QString &name, FieldType type, Field *aColumn);
    Field *NewLookup(TServerGenCDS *lookSet, const QList<Field *> &keys, const QList<Field *> &lookupKeys,
                     Field *result, FieldType type);

    platform::data::Bookmark FBookmark;
    DataSource *FDataSource = nullptr;
    std::unique_ptr<DataSet> m_cds;
    TBaseGenCDSList FChilds;
    QPointer<TServerGenCDS> m_parent;
    bool m_defined = false;
};
