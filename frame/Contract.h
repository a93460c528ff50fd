#pragma once
// TOKBottomDlgContract: the member agreement, shown until it is accepted once.
#include "forms/ContractForm.h"

#include "frame/RegistryKeys.h"

#include <QDialog>

class TOKBottomDlgContract : public QDialog {
    Q_OBJECT
public:
    explicit TOKBottomDlgContract(QWidget* owner = nullptr);

    void OKBtnClick();

    // The agreement of a market, with '\n' line breaks.
    static QString AgreementText(bool chinaMarket);

    ContractForm ui;
};
