#pragma once

#include "library/remotedata/basegencds.h"

// The data sets of the inspection and maintenance declarations: one class per provider of
// the remote data module "ICCMRM", the two nested sets of a declaration, and the page and
// attachment sets the editor and the filing step extend with the page name and the file
// size. Every window makes its own connection and its own sets; nothing is shared.
//
// Each class describes its provider in DefineDataSet: provider name, input parameters and
// persistent fields in the provider's column order, each field held in a member named like
// the field, each parameter in a member named Param + its name.

// Inspection and maintenance declarations: the connection to "ICCMRM" and the base of its sets.
class TCCMRMDataSnapConnection : public TRemoteModuleConnection<"ICCMRM">
{
public:
    using TRemoteModuleConnection::TRemoteModuleConnection;
};
using TBaseCCMRMCDS = TBaseModuleRMCDS<"ICCMRM">;

// The declaration with its form pages (qCCMPage) and attachments (qCCMATTS): "pCCM".
class TCCMCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    platform::data::Param *ParamCCMID = nullptr;
    Field *USERCCMID = nullptr, *CCMID = nullptr, *MID = nullptr, *MNAME = nullptr, *MBIRTHDAY = nullptr,
          *MBORN = nullptr, *MCADDR = nullptr, *MHADDR = nullptr, *MTEL = nullptr, *MEMAIL = nullptr,
          *MISMAIL = nullptr, *MMOBIL = nullptr, *SBMNAME = nullptr, *SBMADDR = nullptr, *BUFLOOR = nullptr,
          *BDFLOOR = nullptr, *CCMFLOOR = nullptr, *USELIC = nullptr, *AREA = nullptr, *USENAME = nullptr,
          *USEREAL = nullptr, *IDNO = nullptr, *SKIND = nullptr, *IYEAR = nullptr, *ISEQ = nullptr, *BDATE = nullptr,
          *EDATE = nullptr, *STATUS = nullptr, *FMETHOD = nullptr, *S103 = nullptr, *IBSTATUS = nullptr,
          *IBUSERID = nullptr, *IBRESULT = nullptr, *USERID = nullptr, *USERNAME = nullptr, *CDATE = nullptr,
          *ADATE = nullptr, *USERMAN = nullptr, *USERTEL = nullptr, *ISHISTORY = nullptr, *MCIDKIND = nullptr,
          *MSEX = nullptr, *USERMEMO = nullptr, *ISSIM3 = nullptr, *qCCMPage = nullptr, *qCCMATTS = nullptr;

protected:
    void DefineDataSet() override;
};

// A form page of a declaration: nested rows of qCCMPage.
class TCCMPageCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    Field *CCMID = nullptr, *CCMCODEID = nullptr, *CCMDATA = nullptr, *CCMPAGEGUID = nullptr, *CCMPAGENOTE = nullptr,
          *CCMDISP = nullptr, *CCMSUBDISP = nullptr;

protected:
    void DefineDataSet() override;
};

// An attachment of a declaration: nested rows of qCCMATTS. Its bytes are in the file set
// under the same key.
class TCCMATTSCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    Field *CCMATTSID = nullptr, *CCMID = nullptr, *CCMSEQ = nullptr, *CCMATTSKIND = nullptr, *FILENAME = nullptr,
          *EXT = nullptr, *XSIZE = nullptr, *YSIZE = nullptr;

protected:
    void DefineDataSet() override;
};

// The fire brigade stations a declaration is filed to: "pS103".
class TS103CDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    Field *S103 = nullptr, *S103NAME = nullptr, *TEL = nullptr, *ADDR = nullptr;

protected:
    void DefineDataSet() override;
};

// The case list, selected by the window's condition text: "pCCMList".
class TCCMListCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    Field *USERCCMID = nullptr, *CCMID = nullptr, *IBSTATUS = nullptr, *IYEAR = nullptr, *ISEQ = nullptr,
          *MNAME = nullptr, *SBMNAME = nullptr, *SBMADDR = nullptr, *S103NAME = nullptr, *STATUS = nullptr,
          *FMETHOD = nullptr, *BUFLOOR = nullptr, *BDFLOOR = nullptr, *CCMFLOOR = nullptr, *CDATE = nullptr,
          *ADATE = nullptr, *IBRESULT = nullptr, *IBSUBUSERID = nullptr, *IBSUBUSERNAME = nullptr, *IBUSERID = nullptr,
          *IBUSERNAME = nullptr, *IBCOMPID = nullptr, *IBCOMPNAME = nullptr, *USERNAME = nullptr, *USERID = nullptr;

protected:
    void DefineDataSet() override;
};

// The bytes of one attachment: "pCCMFiles" (CCMGUID = the attachment's CCMATTSID).
class TCCMFilesCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    platform::data::Param *ParamCCMGUID = nullptr;
    Field *CCMGUID = nullptr, *CCMFILE = nullptr, *CCMM1SIG = nullptr, *CCMM2SIG = nullptr, *CCMM3SIG = nullptr;

protected:
    void DefineDataSet() override;
    // The provider; the archive's set reads another one with the same fields.
    virtual QString ProviderName() const;
};

// The archived bytes of an attachment, for cases whose files are archived: "p_CCMFiles".
class T_CCMFilesCDS : public TCCMFilesCDS
{
    Q_OBJECT
public:
    using TCCMFilesCDS::TCCMFilesCDS;

protected:
    QString ProviderName() const override;
};

// The short form catalogue that names a page: "pCCMCodeEx".
class TCCMCodeExCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    Field *CCMCODEID = nullptr, *CCMNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The attachment kinds, "00" (the filed declaration) first: "pCCMAttsKind".
class TCCMAttsKindCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    Field *CCMATTSKIND = nullptr, *CCMATTSKINDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The return history of one case: "pCCMHistory".
class TCCMHistoryCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    platform::data::Param *ParamCCMID = nullptr;
    Field *CCMID = nullptr, *BACKDATE = nullptr, *SENDDATE = nullptr, *BACKUSER = nullptr, *BACKMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// The full form catalogue of the selection dialog: "pCCMCode".
class TCCMCodeCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    Field *CCMCODEID = nullptr, *CCMNAME = nullptr, *CCMDISP = nullptr, *CCMSUBDISP = nullptr, *CCMVER = nullptr,
          *CCMDATE = nullptr, *CCMMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// Page templates: "pCCMCodePage".
class TCCMCodePageCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    platform::data::Param *ParamPAGEGUID = nullptr;
    Field *PAGEGUID = nullptr, *PAGEDATA = nullptr;

protected:
    void DefineDataSet() override;
};

// The case notices waiting for the user: "pCCMRN".
class TCCMRNCDS : public TBaseCCMRMCDS
{
    Q_OBJECT
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;

    Field *CCMID = nullptr, *ADATE = nullptr, *IBSTATUS = nullptr, *RNDATE = nullptr, *SBMNAME = nullptr,
          *SBMADDR = nullptr;

protected:
    void DefineDataSet() override;
};

// The page set of the editor and the filing step: each page named from the catalogue
// ("CCMNAME", empty for a form number the catalogue lacks).
class TCCMPageCDSEx : public TCCMPageCDS
{
    Q_OBJECT
public:
    using TCCMPageCDS::TCCMPageCDS;

    TCCMCodeExCDS *cdCCMCode = nullptr;
    Field *CCMPAGENAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The attachment set of the editor: the file's size "DSIZE", the larger of the uploaded
// and the archived size.
class TCCMAttsCDSEx : public TCCMATTSCDS
{
    Q_OBJECT
public:
    using TCCMATTSCDS::TCCMATTSCDS;

    Field *DSize = nullptr;

protected:
    void DefineDataSet() override;
};
