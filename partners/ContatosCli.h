#pragma once
// The contacts (service calls) of one client: included, altered and deleted here, and the current
// one printed as a one-page service order.
#include "core/ListaCadastro.h"

#include <QVariant>

class TFrm_ContatosCli : public TListaCadastro {
    Q_OBJECT
public:
    // Opens DmQuiroval->Qr_ContatosCli on the client's contacts.
    explicit TFrm_ContatosCli(const QVariant& cdclie, QWidget* parent = nullptr);
    ~TFrm_ContatosCli() override;

    void TFrameBase1TbIncluirClick() override;
    // The service order of the current contact, previewed ("Arquivo vazio." without one).
    void TFrameBase1Image7Click();
    // The service order laid out on its own (what the preview shows).
    report::Report& OrdemDeServico();

    const QVariant Cliente;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    QString PerguntaExclusao() override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

private:
    void MontaOrdemDeServico();
    report::Report Qr_OrdemServico;
    bool ordemMontada_ = false;
};

extern TFrm_ContatosCli* Frm_ContatosCli;
