#pragma once

// A fire-prevention receipt as the department fills it, for the tests of its cells and of
// its window: the items, and whether a manager and their training institution are shown.

#include "filings/cgm/cgmreceipt.h"
#include "support/utf8.h"

inline filings::cgm::ReceiptSnapshot cgmReceiptSample(qint64 kind, bool manager, bool office)
{
    filings::cgm::ReceiptSnapshot r;
    r.number = 1234;
    r.receivedAt = u("2024/05/06 14:00:00");
    r.squad = u("加禾分隊");
    r.officer = u("林小芬");
    r.kind = kind;
    r.name = u("松濤飯店");
    r.address = u("霽嶺市北湖區北湖路8號");
    r.owner = u("王小明");
    r.applyDate = u("2024/05/01 09:30");
    r.hasManager = manager;
    r.appointed = {u("任用日期"), u("2024/02/01")};
    r.managerName = {u("姓名"), u("陳雅婷")};
    r.jobs = {u("職稱"), u("總務主任")};
    r.certificateDate = {u("證書日期"), u("2023/05/01")};
    r.certificate = {u("證書字號"), u("霽消防字第1130001號")};
    if (office)
        r.office = filings::LabelledText{u("講習機構"), u("霽嶺市消防安全協會")};
    r.trainingDate = {u("組訓日期"), u("2024/03/15")};
    r.year = {u("年度"), u("2024")};
    r.term = {u("期別"), u("上半年")};
    return r;
}
