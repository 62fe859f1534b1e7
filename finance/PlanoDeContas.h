#pragma once
// The management chart of accounts ("Plano de contas gerencial"): its codes shown through the
// mask, each row coloured by its level, and its print with the report each account belongs to.
#include "core/ListaCadastro.h"

class TFrm_PlanoDeContas : public TListaCadastro {
public:
    explicit TFrm_PlanoDeContas(QWidget* parent = nullptr);
    ~TFrm_PlanoDeContas() override;

    // The report's name of a RELATORIO value as the print shows it; empty outside "0" to "4".
    static QString NomeDoRelatorio(const QString& relatorio);

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    void MontaRelatorio() override;
    bool PodeExcluir() override;
};

extern TFrm_PlanoDeContas* Frm_PlanoDeContas;
