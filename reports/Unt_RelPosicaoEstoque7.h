#pragma once
// The stock position with taxes by supplier: the stock of each product of the current store at a
// date (its colours together), valued at its cost less ICMS and plus IPI, supplier by supplier.
#include "reports/FiltroEstoque.h"
#include "platform/Report.h"

#include <memory>

class Query;
class TRadioGroup;

// The cost net of taxes: CUSTO - CUSTO x ICMS / 100 + CUSTO x IPI / 100.
double CustoComImpostos(double custo, double icms, double ipi);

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
        double quantidade = 0, valor = 0;
    };
    void MontaRelatorio();
    double estoque_ = 0, custo_ = 0, liquido_ = 0;
    Totais fornecedor_, geral_;
    QString parametros_;
};

extern TFrm_RelPosicaoEstoque7* Frm_RelPosicaoEstoque7;
