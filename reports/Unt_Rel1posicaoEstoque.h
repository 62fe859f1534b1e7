#pragma once
// The stock position by group and sub-group: the stock of each product of the current store at a
// date in whole units (entries and exits each summed and rounded), valued at the register's cost
// and first sale price, with sub-group, group and report totals.
#include "reports/FiltroEstoque.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <memory>

class Query;
class TRadioGroup;

class TFrm_Rel1posicaoestoque : public TFiltroEstoque {
    Q_OBJECT
public:
    explicit TFrm_Rel1posicaoestoque(QWidget* parent = nullptr);
    ~TFrm_Rel1posicaoestoque() override;

    TRadioGroup* RgOrdem;     // "Código material", "Descrição"
    // RgTipo: "Produtos venda", "Matéria prima", "Uso e consumo", "Todos"
    TRadioGroup* RgValores;   // "Imprimir preços  de custo e de venda": "Sim", "Não"

    std::unique_ptr<Query> Qr_Relat;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;

    void TFrame11TbListarClick() override;
    std::optional<ConsultaRel> Monta();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The sums of the lines as printed.
    struct Totais {
        Decimal custo = Decimal(0, 2), venda = Decimal(0, 2);
    };
    void MontaRelatorio();
    double estoque_ = 0;
    Totais subgrupo_, grupo_, geral_;
    std::vector<report::Item*> precos_;
};

extern TFrm_Rel1posicaoestoque* Frm_Rel1posicaoestoque;
