#pragma once
// The stock position with quantity above zero: the current balance of each product and colour of
// the current store that holds more than nothing, valued at the store row's cost and sale price,
// by product group with group and grand totals.
#include "reports/FiltroEstoque.h"
#include "platform/Report.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <memory>
#include <vector>

class Query;
class TRadioGroup;

class TFrm_RelPosicaoEstoque9 : public TFiltroEstoque {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoque9(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoque9() override;

    // RgTipo: "Produtos venda", "Matéria prima", "Uso e consumo", "Ativo fixo", "Todos"
    TRadioGroup* RgOrdem;        // "Código material", "Descrição"
    TRadioGroup* RgFornecedor;   // "Imprimir fornecedor": "Sim", "Não"

    std::unique_ptr<Query> IBQryPosicaoEstoque;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    std::optional<ConsultaRel> Monta();
    QString Parametros() const { return parametros_; }

private:
    using Totais = TotaisEstoqueRel;
    void MontaRelatorio();
    Totais grupo_, geral_;
    QString parametros_;
    std::vector<report::Item*> fornecedor_;
};

extern TFrm_RelPosicaoEstoque9* Frm_RelPosicaoEstoque9;
