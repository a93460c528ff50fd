/*
 * Fills the agreement dialog with the market's text and, on OK, stores the acceptance that
 * StartLogin looks up before deciding whether to open the dialog again.
 */
#include "frame/Contract.h"

#include "forms/FormFont.h"
#include "frame/FrameResources.h"
#include "store/Register.h"

TOKBottomDlgContract::TOKBottomDlgContract(QWidget* owner) : QDialog(owner)
{
    ui.setupUi(this);
    ui.Bind(this, this);
    ApplyFormFont(this, ModeFlags);
    if (UsesGb(TextRule::G)) {
        setWindowTitle(QString::fromUtf8(ContractForm::Caption.cn));
        ui.OKBtn->setText(QString::fromUtf8(ContractForm::OkText.cn));
        ui.CancelBtn->setText(QString::fromUtf8(ContractForm::CancelText.cn));
    }
    ui.Memo1->clear();
    ui.Memo1->setPlainText(AgreementText(UsesGb(TextRule::M)));
}

QString TOKBottomDlgContract::AgreementText(bool chinaMarket)
{
    return FrameTextResource(chinaMarket ? QStringLiteral(":/frame/contract_cn.txt")
                                         : QStringLiteral(":/frame/contract_tw.txt"));
}

void TOKBottomDlgContract::OKBtnClick()
{
    // StartLogin takes exactly "1" as accepted; with a missing or different value it asks again at
    // the next login.
    C_REGISTER key(MAKER_KEY);
    key.WriteString(CONTRACT_VALUE, "1");
}
