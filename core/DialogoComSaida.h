#pragma once
// A document window that closes only through its own "Sair": Esc, reject() and the title bar's
// close all ask "Sair" first, which may refuse (a question, unsaved items) before the window goes.
#include <QDialog>

class QCloseEvent;

class TDialogoComSaida : public QDialog {
public:
    using QDialog::QDialog;

    void reject() override;

protected:
    // The window's "Sair": decides, and lets the window go through Fecha() (or, once saindo_ is
    // set, through reject()).
    virtual void PedeSaida() = 0;
    // What closing must still do once "Sair" let the window go (undo, close the tables).
    virtual void AoFechar() {}

    void Fecha();
    void closeEvent(QCloseEvent* event) override;

    bool saindo_ = false;

private:
    bool perguntandoNoFechamento_ = false;
    bool fechaPedido_ = false;
};
