#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "frame/login/core/userid.h"
#include "frame/services/QorLibrary_Intf.h"
#include "library/ui/evdialog.h"
#include "library/ui/eveditors.h"

class TMainForm;

// A web address shown as a link: hand cursor, blue bold underlined, red while hot. A click
// opens it in the default browser.
class TLinkLabel : public TevLabel
{
    Q_OBJECT
public:
    TLinkLabel(const QString &url, QWidget *parent = nullptr);
    // Opens the address as a click does.
    void Click();
    QString Url() const { return m_url; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_url;
};

// "登錄方式選擇": the certificate card or the health-insurance card, and the tutorial link.
class TLoginChoDlg : public TEvDialog
{
    Q_OBJECT
public:
    explicit TLoginChoDlg(const QString &baseUrl, QWidget *owner = nullptr);
    void BuildDialog() override;

    void AcCDCExecute();
    void AcNHIExecute();

    TLoginKind LoginKind = LkCDC;
    TLinkLabel *lbTutorial = nullptr;

protected:
    // Enter on a choice takes it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_baseUrl;
};

// The certificate card's login: the holder's name, the PIN, and the authority's link.
class TCDCLoginDlg : public TAskConfirmDialog
{
    Q_OBJECT
public:
    explicit TCDCLoginDlg(QWidget *owner = nullptr);
    void BuildDialog() override;
    // The keyboard's way: the PIN, then "確認", then "取消".
    void AfterConstruction() override;
    // Reads the card, asks the PIN until the card takes it (unless the test access code was
    // given), and logs in. False when the user cancels; card and server failures raise.
    bool DoLogin();

    std::shared_ptr<IQorService> FQorService;
    TMainForm *FMainForm = nullptr;
    TevLabel *lbUserName = nullptr;
    TevTextEdit *edPassWord = nullptr;
    TLinkLabel *lbAuthority = nullptr;

protected:
    // Enter moves on from the PIN; on a button it presses the button.
    void keyPressEvent(QKeyEvent *event) override;
};

// The health-insurance card's login: the holder's name to confirm.
class TNHILoginDlg : public TAskConfirmDialog
{
    Q_OBJECT
public:
    explicit TNHILoginDlg(QWidget *owner = nullptr);
    void BuildDialog() override;
    // The keyboard's way: "確認", then "取消".
    void AfterConstruction() override;
    // Reads the card in the first reader (unless the test access code was given), has the
    // holder confirm, and logs in. False when the user cancels; failures raise.
    bool DoLogin();

    std::shared_ptr<IQorService> FQorService;
    TMainForm *FMainForm = nullptr;
    TevLabel *lbUserName = nullptr;

protected:
    // Enter on a button presses it.
    void keyPressEvent(QKeyEvent *event) override;
};

// "請插入自然人憑證" with "取消" and "確認"; asked while no card is found.
class TInsertCardDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TInsertCardDlg(QWidget *owner = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_confirm = nullptr;
};

// Shows TInsertCardDlg modally; true when "確認" closed it.
bool ShowInsertCardDlg();
