#pragma once
// The 40-column quote: a short quote for walk-in customers, of the store's generic client, with a
// representative, twelve terms and its lines kept in an in-memory table until the save, which
// writes header and lines in one commit (TOrcamentosVenda::Grava40Colunas). The mode comes from the
// caption the 40-column list sets ("Inclu..." / "Alter..."). An altered quote keeps its client
// (and everything this form does not show); the generic client is written on inclusion only.
#include "orders/CabOrcamento.h"

#include <QVariant>

class QString;

class TFrm_CabOrcVendas1 : public TCabOrcamento {
    Q_OBJECT
public:
    explicit TFrm_CabOrcVendas1(QWidget* parent = nullptr);
    ~TFrm_CabOrcVendas1() override;

    // The stored quote's client (the price rule of the items); null for a new quote.
    QVariant ClienteDoOrcamento;

    bool TemProduto(const QString& produto) const;
    // A new line numbered after the highest, whatever the table's order.
    void AdicionaLinha(const LinhaOrcamento& linha) override;
    void AlteraLinhaAtual(const LinhaOrcamento& linha) override;

    // ------------------------------------------------------------ handlers
    void totaliza() override;
    void MenuItem1Click();
    void TFrameBotoesDeBaixo1Btn_IncluirClick() override;
    void TFrameBotoesDeBaixo1Btn_AlterarClick() override;
    void TFrameBotoesDeBaixo1Btn_SalvarClick() override;
    void Dbg_GridTitleClick(int coluna);

protected:
    // The lines above the removed one move down one, in whatever order the grid shows.
    void RemoveLinhaAtual() override;
    QWidget* CampoInicial() const override;
};

extern TFrm_CabOrcVendas1* Frm_CabOrcVendas1;

// The opening contract, as the 40-column list fills the header before showing it: `numero` 0 is a
// new quote of today with the first term "0"; otherwise the stored quote (number, date,
// representative, terms, client) with Salvar enabled.
void PreparaOrcamento40(TFrm_CabOrcVendas1& f, int numero, const QString& textoEmpresa);
