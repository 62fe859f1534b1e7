#pragma once
// The stock replenishment of the current store: each active product and colour whose stock plus
// purchase orders less sales orders is below its minimum, with those figures and the quantity to
// replenish; previewed, or written as a PDF in the program's "pdf" folder.
#include "reports/FiltroEstoque.h"
#include "platform/Report.h"

#include <memory>

class QPushButton;
class Query;

// The figures of a replenishment line, each rounded to the nearest whole number (halves to the
// even one): the projected balance, the quantity to replenish, and whether the line shows.
struct ReposicaoEstoque {
    double estoque = 0, minimo = 0, pedidosCompra = 0, pedidosVenda = 0;
    double projetado = 0, repor = 0;
    bool visivel = true;
};
ReposicaoEstoque CalculaReposicao(double estoque, double minimo, double pedidosCompra, double pedidosVenda);

class TFrm_RelPosicaoEstoque5 : public TFiltroEstoque {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoque5(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoque5() override;

    QPushButton* BtnPdf;
    TRadioGroup* RgOrdem;   // "Código material", "Descrição"

    std::unique_ptr<Query> IBQryPosicaoEstoque;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    QString Parametros() const { return parametros_; }

private:
    // Builds and opens the query: false (after its message) when nothing was found.
    bool Monta();
    void Lista(bool pdf);
    void MontaRelatorio();
    ReposicaoEstoque linha_;
    QString parametros_;
};

extern TFrm_RelPosicaoEstoque5* Frm_RelPosicaoEstoque5;
