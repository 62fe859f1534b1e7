#pragma once
// The purchase-quote list: the current store's quotes, the editor to include or alter one, the
// delete (refused while an order names the quote), the printed quote and the supply-authorisation
// sheet ("Excel"), written as a spreadsheet file in a private temporary folder and handed to the
// installation's spreadsheet command.
#include "core/ListaDaLoja.h"

class TBotaoPainel;

class TFrm_ConsCabOrcCompras : public TListaDaLoja {
    Q_OBJECT
public:
    explicit TFrm_ConsCabOrcCompras(QWidget* parent = nullptr);
    ~TFrm_ConsCabOrcCompras() override;

    Query* Qr_MercOrcCompras;
    Query* QryEmpresa;
    TBotaoPainel* TblistarExcel;      // "Excel"
    // The sheet's last file (a local path), for the tests.
    QString ArquivoPlanilha;

    report::Label* LblEndereco1 = nullptr;
    report::Label* LblEndereco2 = nullptr;
    report::Label* LblEndereco3 = nullptr;
    report::Label* LblTelefone = nullptr;
    report::Label* LblNumero = nullptr;
    report::Label* LblData = nullptr;
    report::Label* LblFornecedor = nullptr;
    report::Label* LblPrazos = nullptr;
    report::Label* LblObs = nullptr;

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TblistarClick();

protected:
    void MontaRelatorio() override;
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    // The current quote, with the store's address.
    bool PreparaImpressao() override;

private:
    void AbreEditor(bool inclusao);
};

extern TFrm_ConsCabOrcCompras* Frm_ConsCabOrcCompras;

// The menu entry "Orçamento de fornecedores".
void RegistraJanelasOrcamentosCompra();
