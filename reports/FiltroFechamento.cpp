/*
 * Lays out the filter panel shared by the closing reports and builds on it the daily closing: the
 * sales, then totals by representative, then totals by payment means. The filled edits become one
 * SQL fragment with bound values and a description line, and that fragment goes into all three
 * queries, so the sections cover the same filters. The bands are built once, at construction; a
 * listing then fills the header labels and opens the queries. Band events add to running sums kept
 * in the window, which go back to zero when the report starts and around each footer, so printing
 * again gives the same figures.
 */
#include "reports/FiltroFechamento.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroFaturamento.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "sales/RegrasVendas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

// Builds one of two variants: a single installer edit (9 rows with the dates) or a first and a
// last representative (10 rows). The edits of the other variant are not created here, so code
// reading them has to test for that, as Condicoes does with Edt_CdCom.
TFiltroFechamento::TFiltroFechamento(bool instalador, QWidget* parent)
    : TFiltroRelatorio(parent),
      Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval)),
      Qr_Vendedores(std::make_unique<Query>(DmQuiroval->DbQuiroval)),
      Qr_Meio(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    teclas_ = Teclas::ListaSemConferir;
    int linha = 0;
    // Each call hands out the next row and advances the counter: tops 8, 34, 60 and so on. The
    // edits must therefore be created in the order they appear, and the final count sizes the
    // panel below.
    const auto topo = [&linha] { return 8 + 26 * linha++; };
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial ........"), 8, topo());
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final .........."), 8, topo());
    const auto codigo = [&](TipoCodigoRel tipo, const char* nome, const char* legenda, int tamanho, const char* botao,
                            const char* rotulo) {
        return NovoCodigo(tipo, nome, QString::fromUtf8(legenda), 8, topo(), 90, tamanho, botao, rotulo);
    };
    // Both branches give their controls the names BtnCdCom1 and LblComis; only one branch runs, so
    // the names do not collide within a window.
    if (instalador) {
        Edt_CdInst = codigo(TipoCodigoRel::Instalador, "Edt_CdInst", "Instalador..........", 3, "BtnCdCom1", "LblComis");
        LblComis = RotuloDe(Edt_CdInst);
    } else {
        Edt_CdCom = codigo(TipoCodigoRel::RepresentantePorCodigo, "Edt_CdCom", "Repres. Inicial...", 3, "BtnCdCom1", "LblComis");
        Edt_CdCom1 = codigo(TipoCodigoRel::RepresentantePorCodigo, "Edt_CdCom1", "Repres. Final.....", 3, "BitBtn2", "LblComis1");
        LblComis = RotuloDe(Edt_CdCom);
        LblComis1 = RotuloDe(Edt_CdCom1);
        RestringeAoSair(Edt_CdCom);
        RestringeAoSair(Edt_CdCom1);
    }
    Edt_CdFrn = codigo(TipoCodigoRel::FornecedorTodos, "Edt_CdFrn", "Fornecedor.........", kDigitosCodigoFornecedor, "BitBtn1",
                       "LblFornecedor");
    Edt_clienteini = codigo(TipoCodigoRel::ClienteAtivo, "Edt_clienteini", "Cliente ...............", kDigitosCodigoNumerado,
                            "BtnfornecIni", "LblDsClienteIni");
    // The client is named by its fantasy name, active or not, after a beep.
    if (FiltroCodigoRel* f = Filtro(Edt_clienteini)) {
        f->campo = QStringLiteral("FANTASIA");
        f->filtroCampo.clear();
        f->filtroValor.clear();
    }
    Edt_EstEntr = codigo(TipoCodigoRel::Estado, "Edt_EstEntr", "Estado ...............", 2, "BtnEstOutro1", "LblUfOutros1");
    Edt_CidEntr = codigo(TipoCodigoRel::Cidade, "Edt_CidEntr", "Cidade ..............", kDigitosCodigoNumerado, "BtnCidOutro1",
                         "LblCidadeOutros1");
    Edt_BaiEntr = codigo(TipoCodigoRel::Bairro, "Edt_BaiEntr", "Bairro ...............", kDigitosCodigoNumerado, "BtnBaiOutro1",
                         "LblBaiOutros1");
    Edt_CdRat = codigo(TipoCodigoRel::Ramo, "Edt_CdRat", "Ramo de atividade", 3, "BtnRamo1", "LblRamo");
    // This order is not that of the rows: the district comes before the city, although it is
    // created after it. A filter added to the panel has to be placed in both lists.
    if (instalador)
        OrdemDaConferencia({Edt_CdInst, Edt_CdFrn, Edt_clienteini, Edt_EstEntr, Edt_BaiEntr, Edt_CidEntr, Edt_CdRat});
    else
        OrdemDaConferencia({Edt_CdCom, Edt_CdCom1, Edt_CdFrn, Edt_clienteini, Edt_EstEntr, Edt_BaiEntr, Edt_CidEntr, Edt_CdRat});
    // The height follows the rows used, with 8 pixels above and below: 10 rows give a panel of 276
    // and a window of 345, 9 rows give 250 and 319.
    Panel1->setGeometry(0, 69, 665, 8 + 26 * linha + 8);
    resize(665, 69 + Panel1->height());
}

// Defaulted here, where db/Query.h makes Query a complete type, which destroying the queries held
// by the window requires.
TFiltroFechamento::~TFiltroFechamento() = default;

// Appends clauses to `sql` and values to `parametros` without clearing either, while `linha`
// starts afresh. Each clause begins with " and", so the caller's text must already have an open
// where clause, and it must name both CABVENDAS and CLIENTES, since the place and activity filters
// test the client's columns.
void TFiltroFechamento::Condicoes(QString& sql, QVariantMap& parametros, QString& linha) const
{
    linha.clear();
    // The range only when both ends are given: one code alone covers every representative.
    if (Edt_CdCom && !Edt_CdCom->text().trimmed().isEmpty() && !Edt_CdCom1->text().trimmed().isEmpty()) {
        CondicaoFaixaRel(QStringLiteral("CABVENDAS.CDCOM"), QStringLiteral("COM"), Edt_CdCom->text(), Edt_CdCom1->text(), sql,
                         parametros);
        // Codes 001 and 005 open the line with ". Representantes entre  001 e 005"; the other
        // filters and the period follow it.
        linha += QStringLiteral(". Representantes entre  ") + Edt_CdCom->text().trimmed() + QStringLiteral(" e ")
                 + Edt_CdCom1->text().trimmed();
    }
    QString resto;
    AplicaCondicoesRel({{Edt_CdInst, " and CABVENDAS.CDINST = :INSTALADOR", "INSTALADOR", false, nullptr},
                        {Edt_CdFrn, " and CABVENDAS.CDFRN = :FORNECEDOR", "FORNECEDOR", true, nullptr},
                        {Edt_clienteini, " and CABVENDAS.CDCLIE = :CLIENTE", "CLIENTE", true, nullptr},
                        {Edt_EstEntr, " and CLIENTES.ESTRES = :ESTADO", "ESTADO", false, nullptr},
                        {Edt_CidEntr, " and CLIENTES.CIDRES = :CIDADE", "CIDADE", true, nullptr},
                        {Edt_BaiEntr, " and CLIENTES.BAIRES = :BAIRRO", "BAIRRO", true, nullptr},
                        {Edt_CdRat, " and CLIENTES.CDRAT = :RAMO", "RAMO", false, nullptr}},
                       sql, parametros);
    // Added whatever the edits hold, so an empty panel still limits the query to the current store
    // and the period. Both dates are included, and a first date after the last one matches no
    // sale.
    sql += QStringLiteral(" and CABVENDAS.CDLOJA = :LOJA and CABVENDAS.DTVND between :DATA1 and :DATA2");
    parametros.insert(QStringLiteral("LOJA"), LojaAtual());
    parametros.insert(QStringLiteral("DATA1"), Dtp_Data1->date());
    parametros.insert(QStringLiteral("DATA2"), Dtp_Data2->date());
    // These are the same edits as in the conditions above. A filter added to one list belongs in
    // the other too, or the printed line would not tell what the figures were limited to.
    linha += DescricaoFaturamento({{Edt_CdInst, "Instalador = "},
                                   {Edt_CdFrn, "Fornecedor = "},
                                   {Edt_clienteini, "Cliente = "},
                                   {Edt_EstEntr, "Estado = "},
                                   {Edt_CidEntr, "Cidade = "},
                                   {Edt_BaiEntr, "Bairro = "},
                                   {Edt_CdRat, "Ramo de atividade = "}},
                                  Dtp_Data1->date(), Dtp_Data2->date());
}

// Keeps the header's labels so that a listing can fill them later; it has to run before the first
// listing, which writes the title through LblTipoRel.
void TFiltroFechamento::MontaCabecalho(std::initializer_list<std::tuple<const char*, int, int>> titulos)
{
    const CabecalhoFaturamento cab = MontaCabecalhoFaturamento(QuickRep1, titulos);
    QrLblEmpresa = cab.empresa;
    LblTipoRel = cab.titulo;
    QrLblParametros = cab.descricao;
}

// Adds the representatives' section and, after it, the payment means. `nome` is the field of
// Qr_Vendedores printed as the line's name; that query must also return TOTALVENDA and COMISSAO,
// which the lines print and sum.
void TFiltroFechamento::MontaTotais(const QString& nome)
{
    report::Section& vendedores = QuickRep1.addSection(*Qr_Vendedores);
    report::Band& vendedor = vendedores.detail(18);
    vendedor.name = QStringLiteral("BandaVendedores");
    vendedor.addField(nome, 0, 0, 400);
    vendedor.addField(QStringLiteral("TOTALVENDA"), 420, 0, 120).format(QStringLiteral(",0.00")).alignRight();
    vendedor.addField(QStringLiteral("COMISSAO"), 560, 0, 120).format(QStringLiteral(",0.00")).alignRight();
    vendedor.beforePrint = [this](report::Band&, bool&) {
        SomaRel(somaValores_, ExatoRel(Qr_Vendedores->fieldByName(QStringLiteral("TOTALVENDA"))));
        SomaRel(somaComissoes_, ExatoRel(Qr_Vendedores->fieldByName(QStringLiteral("COMISSAO"))));
    };
    report::Band& rodape = vendedores.footer(56);
    rodape.name = QStringLiteral("FooterVendedores");
    rodape.addHLine(0, 2);
    rodape.addLabel(QStringLiteral("Totais R$"), 0, 8).bold();
    // The sums are wider than the columns above but share their right edges: 400 + 140 and 420 +
    // 120 both end at 540, and 540 + 140 and 560 + 120 at 680. Moving a column means moving its
    // sum.
    auto* valores = &rodape.addLabel(QString(), 400, 8, 140);
    auto* comissoes = &rodape.addLabel(QString(), 540, 8, 140);
    valores->alignRight().bold();
    comissoes->alignRight().bold();
    rodape.addHLine(0, 28);
    // The heading of the payment means sits in this footer because MontaMeios adds only their
    // lines and total.
    rodape.addLabel(QStringLiteral("Meios de Pagamento"), 0, 32).bold().fontSize(12);
    rodape.addHLine(0, 52);
    rodape.beforePrint = [=, this](report::Band&, bool&) {
        valores->setText(ValorRel(somaValores_));
        comissoes->setText(ValorRel(somaComissoes_));
    };
    // Cleared once the footer has printed, so that the sums are still there when beforePrint
    // copies them to the labels.
    rodape.afterPrint = [this](report::Band&, bool) { somaValores_ = somaComissoes_ = Decimal(0, 2); };
    MontaMeios();
}

// Adds one line for each row of Qr_Meio and a footer with their sum, which follows the same cycle
// as the representatives' sums: added per line, shown by the footer, cleared after it.
void TFiltroFechamento::MontaMeios()
{
    report::Section& meios = QuickRep1.addSection(*Qr_Meio);
    report::Band& meio = meios.detail(18);
    meio.name = QStringLiteral("bandaMeiosPgto");
    meio.addField(QStringLiteral("DESCRMEIO"), 0, 0, 400);
    meio.addField(QStringLiteral("TOTAL"), 420, 0, 120).format(QStringLiteral(",0.00")).alignRight();
    meio.beforePrint = [this](report::Band&, bool&) { SomaRel(somaMeios_, ExatoRel(Qr_Meio->fieldByName(QStringLiteral("TOTAL")))); };
    report::Band& rodape = meios.footer(30);
    rodape.name = QStringLiteral("FooterMeios");
    rodape.addHLine(0, 2);
    rodape.addLabel(QStringLiteral("Total R$"), 0, 8).bold();
    auto* soma = &rodape.addLabel(QString(), 400, 8, 140);
    soma->alignRight().bold();
    rodape.addHLine(0, 26);
    rodape.beforePrint = [this, soma](report::Band&, bool&) { soma->setText(ValorRel(somaMeios_)); };
    rodape.afterPrint = [this](report::Band&, bool) { somaMeios_ = Decimal(0, 2); };
    QuickRep1.summary(0).name = QStringLiteral("QRBand2");
}

void TFiltroFechamento::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    // These two queries belong to the shared data module and outlive this window, so closing the
    // window does not close them by itself.
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Func})
            if (q)
                q->close();
    TFiltroRelatorio::closeEvent(event);
}

// ------------------------------------------------------------------ the daily closing

TFechamentoDiario::TFechamentoDiario(int taxa, const QString& titulo, QWidget* parent)
    : TFiltroFechamento(false, parent), Taxa(taxa), Titulo(titulo)
{
    setWindowTitle(QStringLiteral("Fechamento diário"));
    // The bands are built once here, but their events read Taxa and the queries through the window
    // each time a line prints.
    MontaRelatorio();
}

TFechamentoDiario::~TFechamentoDiario() = default;

// Sets the period to today on each showing, replacing dates typed earlier, then centres the
// window. On an available area of 1920 by 1040, a window of 665 by 345 has its corner moved to
// 627, 347.
void TFechamentoDiario::FormShow()
{
    Dtp_Data1->setDate(QDate::currentDate());
    Dtp_Data2->setDate(QDate::currentDate());
    TFiltroRelatorio::FormShow();
    // Centred on the screen.
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    Dtp_Data1->setFocus();
}

// Runs the listing: both representative edits are checked before any query is built, then one call
// to Condicoes supplies the fragment for all three queries. The representatives' commission is
// Taxa percent of FRETE, counted as 0 when not positive, the same test the sale lines apply; a
// Taxa of 10 enters the text as "10.00". Grouping is by name, so codes sharing a name form one
// line.
void TFechamentoDiario::TFrame11TbListarClick()
{
    for (QLineEdit* e : {Edt_CdCom, Edt_CdCom1})
        if (!RepresentanteAutorizado(e))
            return;
    QString condicoes;
    ConsultaRel c;
    Condicoes(condicoes, c.parametros, c.linha);
    // COMIS and CLIENTES are inner joins, so a sale without a matching representative or client is
    // left out, hence the wording of the message below; a sale without a supplier stays through
    // the left join. CABVENDAS stands last in the list because that join's condition can refer
    // only to the table directly before it. The TBOLETO test is added here and not in the shared
    // fragment, so the payment means query receives the fragment without it.
    c.sql =
        QStringLiteral("select COMIS.NOMECOMIS, CABVENDAS.*, FORNEC.FANTASIAFORNEC, CLIENTES.NOME as CLIENTE, CLIENTES.BAIRES, "
                       "CLIENTES.CIDRES, CLIENTES.ESTRES, CLIENTES.CDRAT from COMIS, CLIENTES, CABVENDAS "
                       "left join FORNEC on FORNEC.CDFRN = CABVENDAS.CDFRN "
                       "where CABVENDAS.CDCOM = COMIS.CDCOM and CABVENDAS.CDCLIE = CLIENTES.CDCLIE")
        + condicoes + QStringLiteral(" and CABVENDAS.TBOLETO = 'V' order by CABVENDAS.DTVND, CABVENDAS.NBOLETO");
    // The rate is a fixed part of the text, as the window's own constant.
    const QString representantes =
        QStringLiteral("select COMIS.NOMECOMIS, sum(CABVENDAS.TOTBOLETO) as TOTALVENDA, ")
        + SqlSomaPercentualPorLinhaVenda(QStringLiteral("case when CABVENDAS.FRETE > 0 then CABVENDAS.FRETE else 0 end"),
                                         QStringLiteral("%1.00").arg(Taxa))
        + QStringLiteral(" as COMISSAO from CABVENDAS, COMIS, CLIENTES "
                         "where CABVENDAS.CDCOM = COMIS.CDCOM and CABVENDAS.CDCLIE = CLIENTES.CDCLIE")
        + condicoes + QStringLiteral(" and CABVENDAS.TBOLETO = 'V' group by COMIS.NOMECOMIS order by COMIS.NOMECOMIS");
    LblTipoRel->setText(Titulo);
    ListaRelatorio(*Qr_Boleto, c, QuickRep1, QrLblEmpresa, QrLblParametros, false,
                   QStringLiteral("Não foram encontrados registros. Para este relatório é necessário que as vendas "
                                  "tenham um representante associado. Verifique."),
                   [&] {
                       // Both queries take the sales query's parameter values, since they contain
                       // the same named conditions. If the first fails to open, the second is not
                       // attempted.
                       return AbreSecaoRelatorio(*Qr_Vendedores, representantes, c.parametros)
                              && AbreSecaoRelatorio(*Qr_Meio, SqlMeiosFaturamento(condicoes), c.parametros);
                   });
}

// Builds the sales band, its footer and the header, then leaves the remaining sections to
// MontaTotais. The labels for calculated figures start empty and are filled by beforePrint just
// before each band prints.
void TFechamentoDiario::MontaRelatorio()
{
    QuickRep1.documentTitle = QStringLiteral("Fechamento diário");
    // Covers a run that stopped before its footers, whose partial sums would otherwise be carried
    // into the next one.
    QuickRep1.beforePrint = [this](report::Report&, bool&) {
        somaVendas_ = somaTotal1_ = somaTotal2_ = somaValores_ = somaComissoes_ = somaMeios_ = Decimal(0, 2);
    };
    // The columns end at the right margin (980), the two shares last.
    MontaCabecalho({{"Data", 0, 70}, {"Nº Venda", 76, 70}, {"Nº ", 140, 70}, {"Talão", 140, 86}, {"N.F", 196, 70},
                    {"Cliente", 250, 70}, {"Representante", 424, 70}, {"Sub", 578, 70}, {"Total", 578, 86},
                    {"Gorjeta", 666, 70}, {"Total", 744, 70}, {"Total 1", 832, 70}, {" R$", 832, 86}, {"Total 2", 906, 70},
                    {" R$", 906, 86}});

    report::Band& venda = QuickRep1.detail(*Qr_Boleto, 18);
    venda.name = QStringLiteral("bandavendas");
    venda.addField(QStringLiteral("DTVND"), 0, 0, 72);
    venda.addField(QStringLiteral("NBOLETO"), 76, 0, 56).alignRight();
    venda.addField(QStringLiteral("NPEDTALAO"), 140, 0, 52);
    venda.addField(QStringLiteral("NF"), 196, 0, 50).alignCenter();
    venda.addField(QStringLiteral("CLIENTE"), 250, 0, 170);
    venda.addField(QStringLiteral("NOMECOMIS"), 424, 0, 150);
    auto* lblsub = &venda.addLabel(QString(), 578, 0, 84);
    lblsub->alignRight().named(QStringLiteral("lblsub"));
    venda.addField(QStringLiteral("FRETE"), 666, 0, 74).format(QStringLiteral(",0.00")).alignRight();
    venda.addField(QStringLiteral("TOTBOLETO"), 744, 0, 84).format(QStringLiteral(",0.00")).alignRight();
    auto* LblComissao = &venda.addLabel(QString(), 832, 0, 74);
    LblComissao->alignRight().named(QStringLiteral("LblComissao"));
    auto* LblComissao2 = &venda.addLabel(QString(), 906, 0, 74);
    LblComissao2->alignRight().named(QStringLiteral("LblComissao2"));
    // Fills the three calculated columns and adds to the footer's sums. With TOTBOLETO 110.00,
    // FRETE 10.00 and a Taxa of 30, the subtotal is 100.00 and the shares are 3.00 and 7.00.
    venda.beforePrint = [=, this](report::Band&, bool&) {
        const Decimal total = ExatoRel(Qr_Boleto->fieldByName(QStringLiteral("TOTBOLETO")));
        const Decimal gorjeta = ExatoRel(Qr_Boleto->fieldByName(QStringLiteral("FRETE")));
        SomaRel(somaVendas_, total);
        // Both amounts are brought to two decimals before their units are subtracted, because
        // units of different scales do not measure the same thing: 11000 - 1000 = 10000 cents, or
        // 100.00.
        lblsub->setText(ValorRel(CentavosVenda(total.rescaled(2)->units() - gorjeta.rescaled(2)->units())));
        const bool comGorjeta = gorjeta.units() > 0;
        // Each share is worked out from the gratuity by itself, the second at 100 - Taxa and not
        // as what the first leaves. A gratuity of zero or less gives both a rate of 0.
        const Decimal parte1 = PercentualDaVenda(comGorjeta ? Taxa : 0, gorjeta.toDouble());
        const Decimal parte2 = PercentualDaVenda(comGorjeta ? 100 - Taxa : 0, gorjeta.toDouble());
        LblComissao->setText(FormataValorVenda(parte1));
        LblComissao2->setText(FormataValorVenda(parte2));
        // The sums add the shares as the lines print them.
        SomaRel(somaTotal1_, parte1);
        SomaRel(somaTotal2_, parte2);
    };

    // The share totals a row apart from their neighbours: a total too wide for its narrow column
    // prints whole over the empty place beside it, never over another figure.
    report::Band& rodape = QuickRep1.main().footer(106);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addHLine(0, 2);
    auto* rotulo = &rodape.addLabel(QStringLiteral("Total "), 0, 8);
    rotulo->bold();
    auto* soma = &rodape.addLabel(QString(), 744, 8, 84);
    auto* soma1 = &rodape.addLabel(QString(), 832, 24, 74);
    auto* soma2 = &rodape.addLabel(QString(), 906, 8, 74);
    for (report::Label* l : {soma, soma1, soma2})
        l->alignRight().bold();
    // From here on the footer prints the representatives' heading, whose columns at 0, 420 and 560
    // match the fields placed by MontaTotais.
    rodape.addHLine(0, 44);
    rodape.addLabel(QStringLiteral("Representantes"), 0, 50).bold().fontSize(12);
    rodape.addHLine(0, 70);
    for (auto [texto, x] : {std::pair{"Nome", 0}, {"Valor (R$)", 420}, {"Comissão (R$)", 560}})
        rodape.addLabel(QString::fromUtf8(texto), x, 78).bold();
    rodape.addHLine(0, 100);
    rodape.beforePrint = [=, this](report::Band&, bool&) {
        soma->setText(ValorRel(somaVendas_));
        soma1->setText(ValorRel(somaTotal1_));
        soma2->setText(ValorRel(somaTotal2_));
        // The labels already hold their texts, so these sums can be cleared before the band
        // prints.
        somaVendas_ = somaTotal1_ = somaTotal2_ = Decimal(0, 2);
        rotulo->setText(QStringLiteral("Total "));
    };

    // Comes last so that the representatives' lines follow the heading printed by the sales
    // footer.
    MontaTotais(QStringLiteral("NOMECOMIS"));
}
