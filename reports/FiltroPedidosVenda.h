#pragma once
// What the sales-order reports share: the filter panel (client, product, representative restricted
// to the user's own, the period, the situation choice), the query of order items with their
// header, product and client, the parameter line, the heading after the situation, the column
// header of the pages, and the values of an item as each report counts it.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QString>

#include <initializer_list>
#include <memory>

class DataSet;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TRadioGroup;

// One order item's quantities and prices, as the report query reads them (an empty discount or
// served quantity counts as zero). The values are exact decimals, each rounded once to the cent.
struct ItemPedidoRel {
    double qtPedida = 0, qtAtend = 0;
    Decimal pedida, atendida, prUnit, desconto;

    static ItemPedidoRel DaLinha(const DataSet& linha);
    double Saldo() const { return qtPedida - qtAtend; }
    // What is still open, the discount taken per unit: (PRUNIT - DESCONTO) x (QTPEDIDA - QTATEND).
    Decimal ValorAtual() const;
    // The whole ordered quantity, the discount per unit: (PRUNIT - DESCONTO) x QTPEDIDA.
    Decimal ValorAntes() const;
    // The totals window's open value, the discount taken once: PRUNIT x (QTPEDIDA - QTATEND) - DESCONTO.
    Decimal ValorAbertoDescontoUnico() const;
    // The delivery report's value of the whole order, the discount once: QTPEDIDA x PRUNIT - DESCONTO.
    Decimal ValorPedidoDescontoUnico() const;
};

// The situations the reports choose from, in the choice's order of the four-item groups.
enum class SituacaoPedidoRel { Pendentes, Atendidos, Cancelados, Todos };

// An amount as the reports print it: thousands separators and two decimals.
QString ValorPedidoRel(const Decimal& valor);

// The current store's stock row of a product and colour (MERLOJ, read on the data module's
// IbqAux): the balance and the quantity on order from suppliers, each rounded to the whole number
// (halves to the even one); a product without a row there has 0 of both.
struct EstoquePedidoRel {
    double saldo = 0, pedidoCompra = 0;
};
EstoquePedidoRel EstoqueDaLojaRel(const QString& produto, const QString& cor);

class TFiltroPedidosVenda : public TFiltroRelatorio {
    Q_OBJECT
public:
    struct Opcoes {
        bool representante = true;   // the representative edit (the delivery report has none)
        bool cancelados = true;      // "Cancelados" among the situations
        bool legendasCurtas = false; // the delivery report's shorter captions (and a product code of 14 at most)
        // The supplier edit (under the dates, without the window's keys), checked together with the
        // representative, supplier first, when either is left; the client and the product then each
        // check themselves when left.
        bool fornecedor = false;
    };
    TFiltroPedidosVenda(const Opcoes& opcoes, QWidget* parent = nullptr);
    ~TFiltroPedidosVenda() override;

    QLineEdit* Edt_ClienteIni = nullptr;
    QLineEdit* Edt_MercIni = nullptr;
    QLineEdit* Edt_ComisIni = nullptr;
    QDateEdit* Data1 = nullptr;
    QDateEdit* Data2 = nullptr;
    TRadioGroup* RgPedidos = nullptr;   // "Pendentes", "Atendidos", ["Cancelados",] "Todos"
    QLabel* LblDsCliente = nullptr;
    QLabel* LblDsProduto = nullptr;
    QLabel* LblDsComissionado = nullptr;
    QPushButton* BtnClienteIni = nullptr;
    QPushButton* BtnMercIni = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLineEdit* Edt_FornecIni = nullptr;
    QLabel* LblFornecedor1 = nullptr;
    QPushButton* BtnfornecIni = nullptr;

    std::unique_ptr<Query> QrRelatorio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    report::Label* LblPedidos = nullptr;

    SituacaoPedidoRel Situacao() const;

protected:
    void FormShow() override;
    // The row of radio buttons of a choice, `colunas` to a row.
    static void EmColunas(TRadioGroup* grupo, int colunas, int largura);
    // The choice of situations at the place given.
    TRadioGroup* NovaSituacao(int x, int y, int largura);
    // "Ordem do relatório": "Pedido", "Cliente"[, "Data do pedido"], "Pedido" chosen.
    TRadioGroup* NovaOrdem(int x, int y, bool porData);
    // The order the choice of NovaOrdem sorts by.
    static QString OrdemPedidos(const TRadioGroup* ordem);

    // The items with their header, product and client, the period on `colunaData` (both days
    // included); the line begins "Filtro: . Data entre ... e ...".
    ConsultaRel ConsultaItens(const QString& colunaData) const;
    // The situation chosen: "Pendentes" is an order "P" (with `comSaldo` only its items still
    // open), "Atendidos" "A", "Cancelados" "C", "Todos" no condition.
    void CondicaoSituacao(ConsultaRel& c, bool comSaldo) const;
    // Only the items still open (ordered differs from served).
    static void SoComSaldo(ConsultaRel& c);
    // The client's and the product's conditions and their pieces (". cliente ", " e produto "),
    // with the supplier's ("Fornecedor ", right after the piece before it) between them.
    void CondicoesCodigos(ConsultaRel& c) const;
    // The representative's condition and ". Representante=" with the name its label shows.
    void CondicaoRepresentante(ConsultaRel& c) const;
    // The current store's items of the orders of the period, with the situation chosen (pending
    // ones only while open) and every filled filter.
    ConsultaRel ConsultaItensDaLoja() const;
    // "Pedidos pendentes", "Pedidos atendidos", "Pedidos cancelados" or "Todos pedidos".
    QString TituloSituacao() const;
    // The heading after the situation, then the shared end of a run (the company, the parameter
    // line, the query opened or the shared message, the preview).
    void ListaItens(const ConsultaRel& c);

    // A column title: one or two lines, at its left or (a width given) right-aligned in it.
    struct TituloColuna {
        double x;
        const char* linha1;
        const char* linha2 = nullptr;
        double largura = 0;
    };
    // The column header of every page: the company and the heading centred, the parameter line,
    // "Data ", "Hora" and "Página :" with their values, then the titles in a frame. Letter paper,
    // portrait or landscape.
    report::Band& CabecalhoPedidos(std::initializer_list<TituloColuna> titulos, bool paisagem = false);
    // The group of a client (on CDCLIE, named "GrupoCliente"), its header "Cliente: " with the code
    // and the trade name over a line; with `comEmpresa` the store ("Empresa : " and CDLOJA) first.
    report::Group& GrupoCliente(bool comEmpresa);
    // A total on a band: the caption in bold at `xRotulo`, and the label of the value, right-aligned
    // and named `nome`, `largura` wide at `xValor`.
    static report::Label& TotalNaFaixa(report::Band& faixa, const QString& rotulo, double xRotulo, double xValor,
                                       double y, double largura, const QString& nome);
    // A band of one running total: TotalNaFaixa's caption and value, the value written from `total`
    // before the band prints, `total` back to zero once it printed (the band's print handlers).
    static report::Label& TotalCorrenteNaFaixa(report::Band& faixa, const QString& rotulo, double xRotulo, double xValor,
                                               double y, double largura, const QString& nome, Decimal& total);
    // The client group's footer ("FooterClientes"): "TOTAL" and the client's running total in bold
    // ("LblTotalCliente").
    static report::Label& RodapeTotalCliente(report::Group& cliente, double xRotulo, double xValor, double y,
                                             double largura, Decimal& total);

    SituacaoPedidoRel SituacaoDoIndice(int indice) const;

private:
    Opcoes opcoes_;
};
