#pragma once
// The price list by group and sub-group: one chosen sale price of each product stocked in the
// current store, one line per product.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class Query;
class TRadioGroup;

class TFrm_Rel2posicaoestoque : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_Rel2posicaoestoque(QWidget* parent = nullptr);
    ~TFrm_Rel2posicaoestoque() override;

    QLineEdit* Edt_MercIni;
    QLineEdit* Edt_Grupo;
    QLineEdit* Edt_sgrupo;
    QLineEdit* Edt_FornecIni;
    QLabel* LblDsProduto;
    QLabel* LblDescGrupo;
    QLabel* LblDescSGrupo;
    QLabel* LblDsFornecedor;
    QLabel* LblAviso;
    TRadioGroup* RgPreco;
    TRadioGroup* RgFornecedor;   // "Imprimir fornecedor": "Sim", "Não"
    TRadioGroup* rgordem1;       // "Código do material", "Descrição", "Fornecedor/Descrição"

    std::unique_ptr<Query> Qr_Relatorio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblTelefone = nullptr;

    void TFrame11TbListarClick() override;
    std::optional<ConsultaRel> Monta();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    std::vector<report::Item*> fornecedor_;
};

extern TFrm_Rel2posicaoestoque* Frm_Rel2posicaoestoque;
