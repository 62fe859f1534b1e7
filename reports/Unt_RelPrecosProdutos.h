#pragma once
// The price list by group: one chosen sale price of each product and colour stocked in the current
// store, by product group, under a header with the store's address.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TRadioGroup;

class TFrm_RelPrecosProdutos : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelPrecosProdutos(QWidget* parent = nullptr);
    ~TFrm_RelPrecosProdutos() override;

    QLineEdit* Edt_MercIni;
    QLineEdit* Edt_Grupo;
    QLineEdit* Edt_SGrupo;
    QLineEdit* Edt_FornecIni;
    QLabel* LblDsProduto;
    QLabel* LblDsGrupo1;
    QLabel* LblDescSubGrupo;
    QLabel* LblDsFornecedor;
    TRadioGroup* RgPreco;
    TRadioGroup* RgFornec;     // "Imprimir fornecedor": "Sim", "Não"
    TRadioGroup* RgOrdem;      // "Código do material", "Descrição", "Fornecedor/Descrição"
    TRadioGroup* RgProdutos;   // "Produtos venda ", "Uso e consumo "

    std::unique_ptr<Query> Qr_Relatorio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblEndereco = nullptr;
    report::Label* LblBairro = nullptr;
    report::Label* LblTelefone = nullptr;
    report::Label* LblFornecedor = nullptr;

    void TFrame11TbListarClick() override;
    std::optional<ConsultaRel> Monta();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    void CabecalhoDaLoja();
    std::vector<report::Item*> fornecedor_;
};

extern TFrm_RelPrecosProdutos* Frm_RelPrecosProdutos;
