#pragma once
// The OK and Cancel buttons of a dialog: OK runs the handler's OKBtnClick and
// ends a modal showing as accepted; Cancel ends it as rejected.
#include <QDialog>
#include <QObject>
#include <QPushButton>

template <class Handler>
void BindOkCancel(QDialog* form, QPushButton* ok, QPushButton* cancel, Handler* h)
{
    QObject::connect(ok, &QPushButton::clicked, form, [form, h] {
        h->OKBtnClick();
        form->done(QDialog::Accepted);
    });
    QObject::connect(cancel, &QPushButton::clicked, form, [form] { form->done(QDialog::Rejected); });
}
