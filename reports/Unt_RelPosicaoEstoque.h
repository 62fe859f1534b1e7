#pragma once
// The stock position by period: the stock each product and colour of the current store held at a
// date, worked out from the store's movements up to it, valued at the store row's cost and sale
// price, by product group with group and grand totals; or the same run written to a text file
// with NCM, brand, shelf and pallet.
#include "reports/FiltroEstoque.h"
#include "platform/Report.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TRadioGroup;

class TFrm_RelPosicaoEstoque : public TFiltroEstoque {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoque(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoque() override;

    QLineEdit* Edt_Grupofinal;
    QLineEdit* Edt_sgrupoFinal;
    QLineEdit* Edt_Marca;
    QLineEdit* Edt_Palet;
    QLineEdit* Edt_Prat;
    QLineEdit* Edt_Ref;
    QPushButton* BitBtn1;       // the final group's lookup
    QPushButton* BitBtn2;       // the final sub-group's lookup
    QLabel* LblDescGrupofinal;
    QLabel* LblDescSGrupofinal;
    // RgTipo: "Produtos venda", "Matéria prima", "Uso e consumo", "Ativo Fixo", "Todos"
    TRadioGroup* RgConsig;    // "Sim", "Não"
    TRadioGroup* RgOrdem;     // "Referência", "Descrição", "Cód. Fabricante"
    TRadioGroup* RgEstoque;   // "Imprimir somente produtos com estoque <> 0"
    TRadioGroup* RgDesc;      // "Imprimir descrição e fornecedor"
    TRadioGroup* RgCusto;     // "Imprimir preços de custo "
    TRadioGroup* RgVenda;     // "Imprimir preços de venda"
    TRadioGroup* RgValores;   // "TXT": "Sim" writes the text file

    std::unique_ptr<Query> IBQryPosicaoEstoque;
    report::Report QckRelPosicao;   // printed, A4 landscape
    report::Report QuickRep1;       // the text file's layout
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    // Builds the query and the parameter line: none (after its message) when a code cannot be read.
    std::optional<ConsultaRel> Monta();
    QString Parametros() const { return parametros_; }

protected:
    void FormShow() override;

private:
    using Totais = TotaisEstoqueRel;
    void MontaRelatorio();
    void MontaTexto();
    // Every product line: its figures, and whether it prints.
    bool LinhaDoProduto();
    void AplicaColunas();
    double estoque_ = 0;
    Decimal custoTotal_, vendaTotal_;
    Totais grupo_, geral_;
    QString parametros_;
    ColunasOpcionaisRel colunas_, texto_;
};

extern TFrm_RelPosicaoEstoque* Frm_RelPosicaoEstoque;
