#pragma once
// The billing reports' filter panel on the report frame: the period, the representative (or
// manager), user, client, state, city, district, activity and CFOP edits with their lookups and
// checks, the representative restriction; and the pieces the billing windows vary rather than copy:
// the filter-description line, the sales queries' conditions and texts, the closing-mark
// normalisation and the running sums of their bands.
#include "core/FiltroRelatorio.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>

class QCloseEvent;
class Query;
namespace report {
class Band;
class Label;
class Report;
}
class QDateEdit;
class QLabel;
class QLineEdit;
class QRect;
class TRadioGroup;

// Which filters of the panel a billing window has.
struct PainelFaturamento {
    bool gerente = false;        // the representative edit takes managers ("Gerente..............")
    bool usuario = true;         // "Usuário.............."
    bool cidadeBairro = true;    // "Cidade .............." and "Bairro ..............."
};

// One piece of the filter-description line: the caption and the edit's text, then `separador`,
// only when the edit holds something.
struct PecaDescricao {
    const QLineEdit* edit = nullptr;
    const char* rotulo = nullptr;
    const char* separador = ".";
};
// The filled pieces joined without anything between them, then "Periodo " + the first date + " a "
// + the second (dd/MM/yyyy).
QString DescricaoFaturamento(std::initializer_list<PecaDescricao> pecas, const QDate& inicio, const QDate& fim);

// The page header of the billing reports (Letter landscape): date, time and page number, the
// company, the title and the filter description centred, then the column titles (text, left, top)
// between two rules.
struct CabecalhoFaturamento {
    report::Label* empresa = nullptr;
    report::Label* titulo = nullptr;
    report::Label* descricao = nullptr;
};
CabecalhoFaturamento MontaCabecalhoFaturamento(report::Report& relatorio,
                                               std::initializer_list<std::tuple<const char*, int, int>> titulos);

// A column of a report's sale lines: the field at `x`, `largura` wide, as text, right-aligned, or
// as an amount (",0.00", right-aligned).
struct ColunaVenda {
    enum Tipo { Texto, Direita, Valor };
    const char* campo;
    int x;
    int largura;
    Tipo tipo = Texto;
};
// The columns added to the band, in order.
void ColunasVenda(report::Band& banda, std::initializer_list<ColunaVenda> colunas);
// The sale lines of a report ("bandavendas") on `vendas`, `altura` high, with their first columns.
report::Band& LinhaVendas(report::Report& relatorio, Query& vendas, int altura, std::initializer_list<ColunaVenda> colunas);

// The shift-closing state of the sales listed ("Fechamento em aberto ?").
enum class FechamentoVendas { EmAberto, Fechadas, Todas };

// The conditions a billing query takes from the panel and the window's options.
struct CondicoesFaturamento {
    QString colunaRepresentante = QStringLiteral("CABVENDAS.CDCOM");   // what the representative edit filters
    bool tboleto = true;                 // sales only (TBOLETO 'V')
    bool representante = true;           // the representative edit (Q3 binds its own)
    bool cfop = false;                   // the CFOP edit (the representatives' queries only)
    const QLineEdit* terminal = nullptr; // the window's terminal edit, when it filters
    bool soComNfe = false;               // only sales with an NF-e number
    bool nfePeloCfop = false;            // ... told by a filled CFOP instead of the NF-e number
    FechamentoVendas fechamento = FechamentoVendas::Todas;
};

// The running sums of the sales and representatives' bands. Each footer reads its texts and then
// sets its sums back to zero, so a second printing from the preview gives the same figures.
struct SomasFaturamento {
    double vendas = 0;       // the sale lines counted
    qint64 total = 0;        // their TOTBOLETO, in cents
    double base = 0;         // the total the shares are taken of, kept by the sales footer
    qint64 valores = 0;      // the representatives' values, in cents
    qint64 comissoes = 0;    // the representatives' commissions, in cents (each line's to the cent)
    qint64 comissoesVendas = 0;   // the sale lines' commissions as printed, in cents (reset with the sales)
    qint64 meios = 0;        // the payment means' totals, in cents

    // A sale line (printed or not).
    void Venda(double totboleto);
    // The sales footer: the total (2 decimals), the count and the average; the base becomes the
    // total and the count and the total start again.
    struct Rodape {
        QString total, numero, media;
    };
    Rodape FechaVendas();
    // A representative's line: its value and commission summed; its share of the base ("0,00" for a
    // value that is not positive).
    QString Representante(double valor, double comissao);
    // The representatives' footer texts (value, commission), then ZeraRepresentantes after it prints.
    QString TextoValores() const;
    QString TextoComissoes() const;
    void ZeraRepresentantes();
    // A payment means' line: its total summed; its share of the base ("0,00" for a total that is not
    // positive). After the footer prints, ZeraMeios: the sum and the base start again.
    QString Meio(double total);
    void ZeraMeios();
    void Zera();
    // A figure as its line prints it, in cents.
    static qint64 Centavos(double valor);
};

// The instalments per payment means of the sale headers under `condicoes`, the instalments matched
// by the sale number alone.
QString SqlMeiosFaturamento(const QString& condicoes);

class TFiltroFaturamento : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFiltroFaturamento(const PainelFaturamento& painel = {}, QWidget* parent = nullptr);
    ~TFiltroFaturamento() override;

    QDateEdit* Dtp_Data1 = nullptr;        // "Data inicial ........"
    QDateEdit* Dtp_Data2 = nullptr;        // "Data final .........."
    QLineEdit* Edt_CdCom = nullptr;        // "Representante..." (or "Gerente..............")
    QLineEdit* Edt_Usuario = nullptr;      // "Usuário.............." (null where the window has none)
    QLineEdit* Edt_clienteini = nullptr;   // "Cliente ..............."
    QLineEdit* Edt_EstEntr = nullptr;      // "Estado ..............."
    QLineEdit* Edt_CidEntr = nullptr;      // "Cidade .............." (null where none)
    QLineEdit* Edt_BaiEntr = nullptr;      // "Bairro ..............." (null where none)
    QLineEdit* Edt_CdRat = nullptr;        // "Ramo de atividade"
    QLineEdit* Edt_CfOp1 = nullptr;        // "CFOP ................."
    QLabel* LblComis = nullptr;
    QLabel* LblDsClienteIni = nullptr;
    QLabel* LblUfOutros1 = nullptr;
    QLabel* LblCidadeOutros1 = nullptr;
    QLabel* LblBaiOutros1 = nullptr;
    QLabel* LblRamo = nullptr;
    QLabel* LblOperacao1 = nullptr;

    // The description line of the billing family's order: representative, user, terminal (when
    // given), client, state, city, district, activity, then the period.
    QString DescricaoPadrao(const QLineEdit* terminal = nullptr) const;
    // The fixed conditions (store, period, TBOLETO) and one bound parameter per filled filter, in the
    // sales query's order, appended to `sql` (" and ..." clauses) with their values.
    void CondicoesVendas(const CondicoesFaturamento& c, QString& sql, QVariantMap& parametros) const;
    // The representative restriction at the start of a listing: false (told, focus back) ends it.
    bool RestricaoNaListagem();
    // Every null CABVENDAS.FECHAMENTO, in every store, becomes the empty text, committed; false
    // when the write failed (reported, nothing kept).
    static bool NormalizaFechamento();
    // The number of sales of a representative under the conditions given (the terminal and the
    // NF-e option ignored, as the count is the representative's on every terminal).
    int VendasDoRepresentante(const QString& cdcom, const CondicoesFaturamento& c) const;

    // The sales query: the representative's name, every sale column, the client's name (CLIENTE)
    // and place, from COMIS, CLIENTES and CABVENDAS joined on the sale's codes; `condicoes` follow
    // the joins; ordered by date and sale number unless `ordem` says otherwise. `porGerente` joins
    // COMIS on the sale's manager instead, NOMECOMIS then the manager's name, with its rate
    // COMISSAOGERENTE.
    static QString SqlVendas(const QString& condicoes, const QString& ordem = QString(), bool porGerente = false);
    // The representatives' totals (TOTALVENDA, COMISSAO at each sale's own PERCCOMIS), one row a
    // representative and terminal (`porTerminal`) or a representative.
    static QString SqlRepresentantes(const QString& condicoes, bool porTerminal);

protected:
    // The run of a listing: the restriction, the closing marks normalised (when `normaliza`), the
    // sales query (no row: "Não foram encontrados registros. Verifique."), the representatives'
    // query, the title and the description; then the text file of `texto` (when given) or the
    // preview of `previa`. The sums start from zero.
    struct ListagemFaturamento {
        Query* vendas = nullptr;
        QString sqlVendas;
        QVariantMap parametrosVendas;
        Query* representantes = nullptr;
        QString sqlRepresentantes;
        QVariantMap parametrosRepresentantes;
        Query* meios = nullptr;          // the payment means, where the report has them
        QString sqlMeios;
        QVariantMap parametrosMeios;
        report::Label* empresa = nullptr;
        report::Label* titulo = nullptr;
        report::Label* descricao = nullptr;
        QString textoTitulo, textoDescricao;
        report::Report* previa = nullptr;
        report::Report* texto = nullptr;
        bool normaliza = true;
    };
    void Lista(const ListagemFaturamento& l);
    // A listing titled `titulo` into the header's labels, described by the family's line (with the
    // terminal where given), previewed on `previa`; its queries are added by the three below.
    ListagemFaturamento NovaListagem(const CabecalhoFaturamento& cabecalho, const QString& titulo, report::Report& previa,
                                     const QLineEdit* terminal = nullptr) const;
    // The sales on `q` under `c` (in `ordem`, by their manager where `porGerente`).
    void ConsultaVendas(ListagemFaturamento& l, Query& q, const CondicoesFaturamento& c, const QString& ordem = QString(),
                        bool porGerente = false) const;
    // The representatives' totals on `q` under `c`, a row a representative (and terminal).
    void ConsultaRepresentantes(ListagemFaturamento& l, Query& q, const CondicoesFaturamento& c, bool porTerminal) const;
    // The payment means on `q` under `c`, every kind of document of the store in the period.
    void ConsultaMeios(ListagemFaturamento& l, Query& q, const CondicoesFaturamento& c) const;
    // A window's query on the main connection.
    static std::unique_ptr<Query> NovaConsulta(const char* nome);
    // A report of the window: its title, Letter landscape, the sums from zero at every printing.
    void PreparaRelatorio(report::Report& relatorio, const QString& titulo);
    // The preview's sales footer: "Total ", the count, the average and the total at `xTotal` (and
    // the sale lines' commission total after it, where `comissao`), then the representatives'
    // heading, "Terminal" first where `terminal`.
    void RodapeVendasPrevia(report::Report& relatorio, int xTotal, int larguraTotal, bool terminal, bool comissao);
    // The band events of the family, bound to the matching bands of both reports: a sale line
    // (C1), the sales footer (C2), a representative's line with its share and its number of sales
    // under `c` (C3), the representatives' footer (C4, ZeraRepresentantes after it prints).
    void VendaImpressa(Query& vendas);
    void RodapeVendasImpresso(report::Label* total, report::Label* numero, report::Label* media);
    void RepresentanteImpresso(Query& representantes, report::Label* participacao, report::Label* vendas,
                               const CondicoesFaturamento& c);
    void RodapeRepresentantesImpresso(report::Label* valores, report::Label* comissoes);
    SomasFaturamento somas_;
    // The representatives' section of a report: its lines (the terminal first when `terminal`;
    // name, value, commission, share, number of sales under the conditions `condicoes` gives) and
    // its footer ("Totais R$" and the two sums, bold on the preview), which the caller may extend.
    // `texto`: the text file's plain layout. The footer is returned with its two sum labels.
    struct RodapeRepresentantes {
        report::Band* banda = nullptr;
        report::Label* valores = nullptr;
        report::Label* comissoes = nullptr;
    };
    RodapeRepresentantes SecaoRepresentantes(report::Report& relatorio, Query& representantes, bool terminal, bool texto,
                                             std::function<CondicoesFaturamento()> condicoes);
    // The payment means after the representatives: their heading at the end of the representatives'
    // footer, one line a row of `meios` (DESCRMEIO, TOTAL, its share of the sales total) and the
    // footer "Total R$" with their sum; the sum and the base start again after it prints.
    void SecaoMeios(report::Report& relatorio, Query& meios, const RodapeRepresentantes& representantes, bool texto);

    // The preview of the windows whose sale lines carry a commission: the page header with
    // `tituloNome` over the names, the sale lines (date, number, pad, note, NF-e, CFOP, client, the
    // name, value, the rate field `campoTaxa` and the commission), the sales footer with the
    // commission total, then the representatives' heading without terminal. The name column is the
    // label `nome` returned, or the field NOMECOMIS when `campoNome` is set.
    struct PreviaComissao {
        CabecalhoFaturamento cabecalho;
        report::Band* venda = nullptr;
        report::Label* nome = nullptr;
        report::Label* comissao = nullptr;
    };
    PreviaComissao MontaPreviaComissao(report::Report& relatorio, Query& vendas, const char* tituloNome,
                                       const char* campoTaxa, bool campoNome);
    // A sale line with its commission at `taxa` percent ("0,00" unless the rate is above 0): counted
    // and summed (C1), and the commission as printed added to the sales' commission total.
    void VendaComComissaoImpressa(Query& vendas, double taxa, report::Label* comissao);

    // A radio group at the panel's next row, in the tab order.
    TRadioGroup* NovasOpcoes(const char* nome, const QString& titulo, const QStringList& opcoes, int escolhida);
    // A "Sim" / "Não" group there.
    TRadioGroup* NovoSimNao(const char* nome, const QString& titulo, int escolhida);
    // A plain edit (no check, no lookup) at the panel's next row.
    QLineEdit* NovoEditLinha(const char* nome, const QString& legenda, int tamanho, bool numerico);
    int ProximaLinha() { return linha_++; }
    // The next cell of the options' grid below the edits, the panel grown to hold it.
    QRect ProximaCelula(int altura);
    int TopoDaLinha(int linha) const { return 8 + 24 * linha; }
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    int linha_ = 0;
    int celulas_ = 0;
};
