#pragma once

#include <QObject>
#include <QString>

#include "platform/data/dataset.h"
#include "platform/dataqt/datasource.h"

// A local table held in memory, with no server behind it: typed field factories that follow
// the remote data set's display rules, and a parameter list so it can stand in for a
// provider-backed table. Its first field is the record number "RecId" (integer, calculated,
// hidden, labelled "資料序號").
class TMemDataSet : public QObject, public platform::data::DataSet
{
    Q_OBJECT
public:
    using Field = platform::data::Field;

    explicit TMemDataSet(QObject *AOwner = nullptr);
    ~TMemDataSet() override;

    // The table is defined while closed, then opened empty.
    void Open();
    void Close() { close(); }
    bool Active() const { return active(); }

    Field *AddSField(const QString &FName, const QString &FDisp, int n);
    Field *AddWField(const QString &FName, const QString &FDisp, int nSize, int nDisp);
    Field *AddIField(const QString &FName, const QString &FDisp, int nWid, const QString &aDispFormat);
    Field *AddFField(const QString &FName, const QString &FDisp, int nWid, const QString &aDispFormat);
    Field *AddDField(const QString &FName, const QString &FDisp);
    Field *AddQField(const QString &FName, const QString &FDisp);
    Field *AddBField(const QString &FName, const QString &FDisp);
    Field *AddMField(const QString &FName, const QString &FDisp, int n);
    Field *AddGField(const QString &FName, const QString &FDisp);
    Field *AddLField(const QString &FName, const QString &FDisp);
    Field *CalIField(const QString &FName, const QString &FDisp, int nWid, const QString &aDispFormat);
    // Frees every field but the record number.
    void ClearColumns();
    // A new data source on the table, owned by the table; every call makes another one.
    platform::dataqt::DataSource *NewDataSource();

    platform::data::Params &Params() { return *FParams; }
    // Makes the set use `aParams`' contents (the set keeps its own list).
    void SetParams(const platform::data::Params &aParams) { FParams->assign(aParams); }
    platform::data::Param *FindParam(const QString &AName) const { return FParams->find(AName); }
    platform::data::Param &ParamByName(const QString &AName) const { return FParams->byName(AName); }
    qint64 ParamInt(const QString &AName) const;
    QString ParamValue(const QString &AName) const;

    // Provider support.
    platform::data::Params *PSGetParams() { return FParams.get(); }
    void PSReset();
    void PSSetParams(const platform::data::Params &AParams);

private:
    Field *AddTyped(const QString &FName, const QString &FDisp, platform::data::FieldType type, int size = 0);

    std::unique_ptr<platform::data::Params> FParams;
};
