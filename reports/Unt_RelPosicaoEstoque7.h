#pragma once
// The stock position with taxes by supplier: the stock of each product of the current store at a
// date (its colours together), valued at its cost less ICMS and plus IPI, supplier by supplier.
#include "db/Decimal.h"
#include "reports/FiltroEstoque.h"
#include "platform/Report.h"

#include <memory>

class Query;
class TRadioGroup;

// The cost net of taxes, exactly: CUSTO - CUSTO x ICMS / 100 + CUSTO x IPI / 100.
Decimal CustoComImpostos(const Decimal& custo, const Decimal& icms, const Decimal& ipi);

class TFrm_RelPosicaoEstoque7 : public TFiltroEstoque {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoque7(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoque7() override;

    // RgTipo: "Produtos venda", "Matéria prima", "Uso e consumo", "Ativo fixo", "Todos"
    TRadioGroup* RgOrdem;   // "Código material", "Descrição"
    TRadioGroup* RgTipo1;   // "Analítico", "Sintético"

    std::unique_ptr<Query> IBQryPosicaoEstoque;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    std::optional<ConsultaRel> Monta();
    QString Parametros() const { return parametros_; }

private:
    struct Totais {
        double quantidade = 0;
        Decimal valor{0, 2};
    };
    void MontaRelatorio();
    double estoque_ = 0;
    Decimal custo_, liquido_, total_;
    Totais fornecedor_, geral_;
    QString parametros_;
};

extern TFrm_RelPosicaoEstoque7* Frm_RelPosicaoEstoque7;
