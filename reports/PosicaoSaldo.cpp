/*
 * Lists the stock of the current store by group, product and colour. The constructor lays out the
 * filter panel and builds the report layouts once; a click on list turns the panel into a query,
 * clears the running figures and prints one of the two layouts. The kind fixed at construction
 * decides the shape of the query, where the balance and the cost come from, and which layout
 * prints. Both layouts read the same balance, prices and totals through callbacks, so
 * LinhaDoProduto has to fill them for a line before that line's expressions are read.
 */
#include "reports/PosicaoSaldo.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/ReportText.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The layouts are built at the end because their columns depend on tipo_ and their callbacks on
// the query and the option groups. Those callbacks read at print time, so a changed filter or
// option reaches the next listing without building the layouts again.
TPosicaoSaldo::TPosicaoSaldo(PosicaoSaldoTipo tipo, QWidget* parent)
    : TFiltroEstoque(parent), IBQryPosicaoEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      tipo_(tipo)
{
    resize(1080, 500);
    Panel1->setGeometry(0, 69, 1080, 431);
    int linha = 0;
    // Each call hands out the next row of the panel (8, 36, 64 and so on), so the order of the
    // calls below is the order of the fields on screen. An extra call would leave an empty row.
    const auto y = [&linha] { return 8 + 28 * linha++; };
    const auto codigo = [&](TipoCodigoRel t, const char* nome, const char* legenda, const char* botao, const char* rotulo) {
        return CodigoEstoque(t, nome, QString::fromUtf8(legenda), 8, y(), botao, rotulo, ProdutosBuscaEstoque::VendaDaLojaPorCor);
    };
    const auto usual = [&](TipoCodigoRel t, const char* legenda) {
        CodigoDoPainel(t, QString::fromUtf8(legenda), y(), ProdutosBuscaEstoque::VendaDaLojaPorCor);
    };
    usual(TipoCodigoRel::Fornecedor, "Fornecedor ........................");
    usual(TipoCodigoRel::Produto, "Produto .............................");
    usual(TipoCodigoRel::Grupo, "Grupo inicial......................");
    usual(TipoCodigoRel::SubGrupo, "SubGrupo inicial................");
    // The day counts only where the balance is summed from the movements; elsewhere it only names
    // today in the filter line.
    if (tipo_ == PosicaoSaldoTipo::UltimoCusto) {
        DataDoPainel(QStringLiteral("Data até  ..........................."), y());
    } else {
        // The edit exists for these kinds too because Monta reads its date for the filter line
        // whatever the kind. It takes no row from y(), so hiding it leaves no gap.
        Dtp_Data = new QDateEdit(QDate::currentDate(), Panel1);
        Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
        Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        Dtp_Data->hide();
    }
    const auto texto = [&](const char* nome, const char* legenda, int largura, int tamanho) {
        QLineEdit* e = NovoEdit(nome, QString::fromUtf8(legenda), 8, y(), largura, tamanho);
        ForcaMaiusculas(e);
        return e;
    };
    Edt_Ref = texto("Edt_Ref", "Referência do fornecedor..", 200, 25);
    Edt_Grupofinal = codigo(TipoCodigoRel::Grupo, "Edt_Grupofinal", "Grupo  Final.......................", "BitBtn1", "LblDescGrupofinal");
    Edt_sgrupoFinal =
        codigo(TipoCodigoRel::SubGrupo, "Edt_sgrupoFinal", "SubGrupo final..................", "BitBtn2", "LblDescSGrupofinal");
    Edt_Marca = texto("Edt_Marca", "Marca.................................", 230, 30);
    Edt_Palet = texto("Edt_Palet", "Palet", 40, 2);
    Edt_Prat = texto("Edt_Prat", "Prateleira", 40, 2);
    Edt_Data1 = new QLineEdit(Panel1);
    Edt_Data1->setObjectName(QStringLiteral("Edt_Data1"));
    Edt_Data1->hide();
    BitBtn1 = BotaoDe(Edt_Grupofinal);
    BitBtn2 = BotaoDe(Edt_sgrupoFinal);
    LblDescGrupofinal = RotuloDe(Edt_Grupofinal);
    LblDescSGrupofinal = RotuloDe(Edt_sgrupoFinal);
    // By now `linha` holds the number of rows handed out, so the notice falls below the last
    // field: with the day shown there are 11 rows and it stands at 8 + 308 + 8 = 324, without it
    // 10 rows and 296.
    CriaAviso(8, 8 + 28 * linha + 8);

    // The first option counts as yes: the code below compares ItemIndex() of these groups with 0.
    const QStringList simNao = SimNaoEstoque();
    const bool controlados = tipo_ == PosicaoSaldoTipo::Controlados;
    RgOrdem = OpcaoNaColuna("RgOrdem", QStringLiteral("Ordem do relatório"),
                            {QStringLiteral("Referência"), QStringLiteral("Descrição"), QStringLiteral("Cód. Fabricante")}, 2);
    TipoProdutoNaColuna({QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                         QStringLiteral("Ativo Fixo"), QStringLiteral("Todos")},
                        0, !controlados);
    RgValores = OpcaoNaColuna("RgValores", QStringLiteral("TXT"), simNao, tipo_ == PosicaoSaldoTipo::UltimoCusto ? 0 : 1, true,
                              tipo_ == PosicaoSaldoTipo::SaldoAtual);
    RgEstoque = OpcaoNaColuna("RgEstoque", QStringLiteral("Imprimir somente produtos com estoque <> 0"), simNao, 0);
    // The layouts still read this group although the user cannot change it. While it stays on its
    // first option, lines with a zero balance are left out.
    RgEstoque->setEnabled(false);
    RgDesc = OpcaoNaColuna("RgDesc", QStringLiteral("Imprimir descrição e fornecedor"), simNao, 0, true, !controlados);
    RgCusto = OpcaoNaColuna("RgCusto", QStringLiteral("Imprimir preços de custo "), simNao, 0, true, !controlados);
    RgVenda = OpcaoNaColuna("RgVenda", QStringLiteral("Imprimir preços de venda"), simNao, 1, true, !controlados);
    RgConsig = OpcaoNaColuna("RgConsig", QStringLiteral("Somente material consignado"), simNao, 1);

    MontaPrevia();
    MontaTexto();
}

TPosicaoSaldo::~TPosicaoSaldo() = default;

// Reads from the row the query stands on at that moment, so in the print callbacks the value
// follows the report from line to line.
QString TPosicaoSaldo::Texto(const char* campo) const
{
    return IBQryPosicaoEstoque->fieldByName(QString::fromLatin1(campo)).asString();
}

// Runs a query of its own for the given product and colour and takes the item of the purchase with
// the latest issue date. With PRUNIT 10, DESCONTO 1, IPI 5 and QUANTFAT 20 the query gives 10 - 1
// + 0.25 = 9.25, and a `prfrn` of 0.75 brings the cost to 10.00.
Decimal TPosicaoSaldo::UltimoCusto(const QString& produto, const QString& cor, const Decimal& prfrn, const Decimal& prunit)
{
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // The item belongs to its own purchase: supplier and note number together. The unit cost is
    // worked out in exact decimals (the IPI share to six places), rounded only where it prints;
    // without an invoiced quantity the IPI has nothing to be shared over.
    q.setSql(QStringLiteral("select first 1 coalesce(I.PRUNIT, 0) - coalesce(I.DESCONTO, 0)"
                            " + iif(I.QUANTFAT > 0, cast(coalesce(I.IPI, 0) / I.QUANTFAT as numeric(18,6)), 0)"
                            " as CUSTO from MERCCOMPRAS I"
                            " join CABCOMPRAS C on C.CDFRN = I.CDFRN and C.NDOCUM = I.NDOCUM"
                            " where I.CDMRC = :CDMRC and I.COR = :COR order by C.DTEMISSAO desc"));
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("COR"), cor);
    q.open();
    // The fallback is returned as it stands: `prfrn` is added only to a cost that came from a
    // purchase.
    if (q.isEmpty())
        return prunit;
    return MaisRel(ExatoRel(q.fieldByName(QStringLiteral("CUSTO"))), prfrn);
}

// Builds the SQL text, its parameters and the filter line side by side, so that a condition and
// the value bound to it are added together. An unreadable numeric code gives no query, and the
// caller then prints nothing.
std::optional<ConsultaRel> TPosicaoSaldo::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    const bool movimentos = tipo_ == PosicaoSaldoTipo::UltimoCusto;
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}};
    // The kind summed from movements selects the movement's own columns and gets a stock row back
    // once per movement; the others take the ready balance SDATEST. NCM comes from a subselect
    // limited to one row, so a product with several tax rows does not multiply its lines, which a
    // join would do.
    QString sql = QStringLiteral(
                      "select MERLOJ.LOJA, MERLOJ.CDMRC, MERCAD.DESCRMERC, MERLOJ.PRBASE, MERCAD.CDMRCREDUZIDO, MERCAD.CDMRCFRN,"
                      " MERCAD.CDGRUPO, MERLOJ.COR, MERCAD.MARCA, MERCAD.MARCA as MARCAMERCAD, MERCAD.DATACAD, MERCAD.VALIDADE,"
                      " MERLOJ.PRUNIT, MERLOJ.PRFRN, ") +
                  (movimentos ? QStringLiteral("MOVIM.E_S, L.DTMVMRC, L.QUANTIDADE") : QStringLiteral("MERLOJ.SDATEST")) +
                  QStringLiteral(", MERCAD.CDSGRUP, MERCAD.CDFRN, GRUPO.DESCRGRUPO, MERCAD.PRAT, MERCAD.PALET, FORNEC.FANTASIAFORNEC,"
                                 " (select first 1 I.NCM from IMPOSTOMERC I where I.CDMRC = MERCAD.CDMRC) as NCM");
    if (tipo_ == PosicaoSaldoTipo::Controlados)
        sql += QStringLiteral(", MERCAD.NCM1, MERCAD.DENSIDADE, MERCAD.CONCENTRACAO");
    sql += QStringLiteral("\nfrom MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC\n");
    // These are inner joins, so a product and colour without any movement gives no row here. GRUPO
    // and FORNEC below are left joins: a product whose group or supplier code has no match still
    // comes through.
    if (movimentos)
        sql += QStringLiteral("join LANCAMOVIM L on L.LOJAORG = MERLOJ.LOJA and L.CDMRC = MERLOJ.CDMRC and L.COR = MERLOJ.COR\n"
                              "join MOVIM on MOVIM.CDMOVIM = L.CDMOVIM\n");
    // The supplier column shows any FORNEC row of the product's code, whatever its type.
    sql += QStringLiteral("left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
                          "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
                          "where MERCAD.STATUS = 'A' and MERLOJ.LOJA = :LOJA");
    // The controlled products are fixed to type P and the choice on the panel is not consulted. An
    // empty type adds neither condition nor parameter, so products of every type pass.
    const QString tipo = tipo_ == PosicaoSaldoTipo::Controlados ? QStringLiteral("P") : TipoEscolhido();
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPO");
        p.insert(QStringLiteral("TIPO"), tipo);
    }
    QString linha = QStringLiteral("Filtro: Data Igual a ") + Dtp_Data->date().toString(QStringLiteral("dd/MM/yyyy"));
    // The list is filled by position and most entries are edits of the same type, so two swapped
    // fields, such as the first and the final group, would still compile and filter wrongly.
    CondicoesPosicaoEstoque({Edt_FornecIni, LblDsFornecedor, Edt_MercIni, Edt_Marca, Edt_Palet, Edt_Prat, Edt_Grupo, Edt_Grupofinal,
                             Edt_sgrupo, Edt_sgrupoFinal, RgConsig->ItemIndex() == 0, Edt_Ref},
                            sql, p, linha);
    sql += QStringLiteral(" and MERLOJ.SDATEST <> 0");
    // LANCAMOVIM is joined as L only for this kind, so the condition on its date must stay inside
    // this test: in the other queries the alias does not exist.
    if (movimentos) {
        sql += QStringLiteral(" and L.DTMVMRC <= :DATA");
        p.insert(QStringLiteral("DATA"), Dtp_Data->date());
    }
    // The entries follow the options of RgOrdem: 0 reference, 1 description, 2 manufacturer's
    // code. qBound keeps the index inside the array, so a group with nothing chosen (-1) sorts by
    // reference. The group description leads the order because both layouts break on it.
    const char* ordens[] = {"MERLOJ.CDMRC", "MERCAD.DESCRMERC", "MERCAD.CDMRCFRN"};
    // Product and colour close the order, so that one line's rows always come together.
    sql += QStringLiteral("\norder by GRUPO.DESCRGRUPO, %1, MERLOJ.CDMRC, MERLOJ.COR")
               .arg(QString::fromLatin1(ordens[qBound(0, RgOrdem->ItemIndex(), 2)]));
    parametros_ = linha;
    return ConsultaRel{sql, p, linha};
}

// The notice is hidden after the protected block and not inside it, so the early return for
// unreadable codes also passes through the hide.
void TPosicaoSaldo::TFrame11TbListarClick()
{
    MostraAviso(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    protegido([&] {
        const std::optional<ConsultaRel> c = Monta();
        if (!c)
            return;
        // The text layout clears its totals only after its footer and summary have printed. A run
        // that ended before them would leave sums behind, and this one would add to them.
        grupo_ = geral_ = Totais{};
        saldo_ = 0;
        AplicaOpcoes();
        // The text layout has no parameter line.
        const bool texto = tipo_ == PosicaoSaldoTipo::UltimoCusto || (tipo_ == PosicaoSaldoTipo::SaldoAtual && RgValores->ItemIndex() == 0);
        // QuickRep1 must not be chosen for the controlled products, since MontaTexto returns
        // before giving it any band for that kind.
        ListaRelatorio(*IBQryPosicaoEstoque, *c, texto ? QuickRep1 : QckRelPosicao, QrLblEmpresa,
                       texto ? nullptr : QrLblParametros, texto);
    });
    LblAviso->hide();
}

// Works out the figures of one product and colour and must run once per line, because it also adds
// them to the group and grand totals: a second call would count the line twice. For the kind
// summed from movements saldo_ already holds the sum when this runs; for the others it is read
// here. A balance of 4 at cost 2.50 and price 5.00 gives 10.00 and 20.00.
void TPosicaoSaldo::LinhaDoProduto()
{
    const Query& q = *IBQryPosicaoEstoque;
    if (tipo_ != PosicaoSaldoTipo::UltimoCusto)
        saldo_ = const_cast<Query&>(q).fieldByName(QStringLiteral("SDATEST")).asFloat();
    const auto exato = [&q](const char* campo) { return ExatoRel(const_cast<Query&>(q).fieldByName(QString::fromLatin1(campo))); };
    // The purchase cost needs a further query for each line; the other kinds already have PRUNIT
    // in their row.
    custoUnitario_ = tipo_ == PosicaoSaldoTipo::UltimoCusto
                         ? UltimoCusto(Texto("CDMRC"), Texto("COR"), exato("PRFRN"), exato("PRUNIT"))
                         : exato("PRUNIT");
    precoVenda_ = exato("PRBASE");
    custoTotal_ = ProdutoRel(ExatoRel(saldo_), custoUnitario_);
    vendaTotal_ = ProdutoRel(ExatoRel(saldo_), precoVenda_);
    // The totals grow before the caller decides whether the line prints. A line dropped for its
    // zero balance has added zero, so the totals still agree with the printed lines.
    for (Totais* t : {&grupo_, &geral_})
        t->Soma(saldo_, custoTotal_, vendaTotal_);
}

// opcionais_ collects items from both layouts, so one call sets the columns of whichever prints.
// It has to come before the listing, as the layouts themselves are not rebuilt. The controlled
// products ignore the three option groups: description on, cost and sale off.
void TPosicaoSaldo::AplicaOpcoes()
{
    const bool controlados = tipo_ == PosicaoSaldoTipo::Controlados;
    opcionais_.Mostra(controlados || RgDesc->ItemIndex() == 0, !controlados && RgCusto->ItemIndex() == 0,
                      !controlados && RgVenda->ItemIndex() == 0);
}

// One table of columns drives both the headings and the product line, so a heading and its values
// share position, width and option. A new column is one more entry in the table, provided it fits
// beside its neighbours.
void TPosicaoSaldo::MontaPrevia()
{
    report::Report& r = QckRelPosicao;
    const bool controlados = tipo_ == PosicaoSaldoTipo::Controlados;
    report::Band& cab = CabecalhoPosicaoEstoque(r, 100, QrLblEmpresa, QrLblParametros);
    cab.name = QStringLiteral("PageHeaderBand1");
    // `cima` and `baixo` are the two lines of the heading, `opcao` is the list of items that a
    // print option switches (null for a column that stays), and `valor` is called when the line
    // prints.
    struct Coluna {
        const char* cima;
        const char* baixo;
        double x, largura;
        bool direita;
        std::vector<report::Item*>* opcao;
        std::function<QString()> valor;
    };
    // The reference is to the object owned by IBQryPosicaoEstoque, so the lambdas that capture it
    // outlive this method. They would dangle if the member were given another query after the
    // layouts are built.
    const Query& q = *IBQryPosicaoEstoque;
    const auto campo = [this](const char* nome) { return [this, nome] { return Texto(nome); }; };
    const auto validade = [&q] { return const_cast<Query&>(q).fieldByName(QStringLiteral("VALIDADE")).asDate().toString(QStringLiteral("dd/MM/yyyy")); };
    const auto fornecedor = [this] { return Texto("FANTASIAFORNEC").left(15); };
    const auto quantidade = [this] { return QuantidadeRel(saldo_); };
    std::vector<Coluna> colunas{{"Código", "", 0, 90, false, nullptr, campo("CDMRCFRN")},
                                {"Referência", "", 94, 95, false, nullptr, campo("CDMRC")},
                                {"Embalagem", "", 193, 65, false, nullptr, campo("COR")}};
    if (controlados) {
        colunas.insert(colunas.end(), {{"Descrição", "", 262, 230, false, nullptr, campo("DESCRMERC")},
                                       {"Ncm", "", 496, 60, false, nullptr, campo("NCM1")},
                                       {"Concentração", "", 560, 75, false, nullptr, campo("CONCENTRACAO")},
                                       {"Densidade", "", 640, 60, false, nullptr,
                                        [&q] {
                                            // A density that was not filled in prints blank, so it
                                            // cannot be taken for a density of zero.
                                            const Field& d = const_cast<Query&>(q).fieldByName(QStringLiteral("DENSIDADE"));
                                            return d.isNull() ? QString() : br::general(d.asFloat());
                                        }},
                                       {"Fornecedor", "", 705, 105, false, nullptr, fornecedor},
                                       {"Dt.Validade", "", 815, 65, true, nullptr, validade},
                                       {"Qtde", "", 885, 70, true, nullptr, quantidade}});
    } else {
        // Description and supplier hang on the same list and so appear or disappear together; the
        // two cost columns and the two sale columns do likewise.
        colunas.insert(colunas.end(), {{"Descrição", "", 262, 250, false, &opcionais_.descricao, campo("DESCRMERC")},
                                       {"Fornecedor", "", 516, 105, false, &opcionais_.descricao, fornecedor},
                                       {"Dt.Validade", "", 625, 65, true, nullptr, validade},
                                       {"Qtde", "", 694, 70, true, nullptr, quantidade},
                                       {"Pr Custo", "Unitário", 768, 65, true, &opcionais_.custo, [this] { return ValorRel(custoUnitario_); }},
                                       {"Pr Custo", "Total", 837, 70, true, &opcionais_.custo, [this] { return ValorRel(custoTotal_); }},
                                       {"Pr Venda", "Unitário", 911, 60, true, &opcionais_.venda, [this] { return ValorRel(precoVenda_); }},
                                       {"Pr Venda", "Total", 975, 70, true, &opcionais_.venda, [this] { return ValorRel(vendaTotal_); }}});
    }
    for (const Coluna& c : colunas)
        TituloColunaRel(cab, c.cima, c.baixo, c.x, c.largura, c.direita, c.opcao);
    cab.addHLine(0, 94);

    // The break relies on Monta ordering by DESCRGRUPO first. Without that order a group would
    // come back in several blocks, each with its own total.
    auto& porGrupo = r.addGroup(QStringLiteral("DESCRGRUPO"));
    porGrupo.name = QStringLiteral("GrupoGrupo");
    report::Band& cabGrupo = porGrupo.header(18);
    cabGrupo.name = QStringLiteral("GrupoGrupo");
    cabGrupo.addLabel(QStringLiteral("Grupo :"), 0, 2).bold();
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 50, 2, 500).bold();

    // The key names the fields that make up one line, and the query's order keeps rows of equal
    // key together. saldo_ is handed over as the balance that the rows of one key build up.
    report::Band& linha = LinhaDoSaldoRel(r, *IBQryPosicaoEstoque, saldo_, QStringLiteral("DESCRGRUPO;CDMRC;COR"), 15);
    // The current balance is the row's own: no movement to sum.
    if (tipo_ != PosicaoSaldoTipo::UltimoCusto)
        r.main().detailBand()->beforePrint = nullptr;
    for (const Coluna& c : colunas) {
        auto& e = linha.addExpression(c.valor, c.x, 0, c.largura);
        if (c.direita)
            e.alignRight();
        if (c.opcao)
            c.opcao->push_back(&e);
    }
    // LinhaDoProduto comes first because the test and the column expressions read what it sets.
    // Movements that sum to 0 make a line that is skipped while RgEstoque is on its first option.
    linha.beforePrint = [this](report::Band&, bool& imprime) {
        LinhaDoProduto();
        imprime = !(RgEstoque->ItemIndex() == 0 && saldo_ == 0);
    };

    // These numbers repeat the position and width of the "Qtde", "Pr Custo Total" and "Pr Venda
    // Total" columns above, and must move with them. The controlled layout has its quantity at 885
    // and no value columns, hence the change below.
    ColunasTotaisRel totais{0, 694, 70, 837, 70, 975, 70};
    if (controlados) {
        totais.quantidade = 885;
        totais.comValores = false;
    }
    TotaisPosicaoRel(r, porGrupo, "TOTAL GRUPO", grupo_, geral_, totais, opcionais_);
}

// Builds the second layout from a column table in the same way as MontaPrevia, with plain labels
// and short bands. The controlled products have no text listing, so nothing is built for them.
void TPosicaoSaldo::MontaTexto()
{
    if (tipo_ == PosicaoSaldoTipo::Controlados)
        return;
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Relatório Posição de Estoque");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Portrait;
    r.font.setPointSizeF(6);
    const Query& q = *IBQryPosicaoEstoque;
    // With `tituloSegue` false an optional column keeps its heading while its values are hidden,
    // as "Descricao" does; "Fornecedor" and the cost columns lose both.
    struct Coluna {
        const char* titulo;
        double x, largura;
        bool direita;
        std::vector<report::Item*>* opcao;
        bool tituloSegue;   // the heading follows the option too
        std::function<QString()> valor;
    };
    const auto campo = [this](const char* nome) { return [this, nome] { return Texto(nome); }; };
    // Every column at its place; those from "Marca" on lie beyond the page and live in the file only.
    const Coluna colunas[] = {
        {"Ref.", 1, 52, false, nullptr, false, campo("CDMRC")},
        {"Codigo", 56, 103, false, nullptr, false, campo("CDMRCFRN")},
        {"Embal.", 169, 58, false, nullptr, false, campo("COR")},
        {"Descricao", 237, 300, false, &opcionais_.descricao, false, [this] { return Texto("DESCRMERC").left(40); }},
        {"Fornecedor", 545, 81, false, &opcionais_.descricao, true, [this] { return Texto("FANTASIAFORNEC").left(15); }},
        {"Qtde", 655, 33, false, nullptr, false, [this] { return QuantidadeRel(saldo_); }},
        {"Validade", 718, 101, false, nullptr, false,
         [&q] { return const_cast<Query&>(q).fieldByName(QStringLiteral("VALIDADE")).asDate().toString(QStringLiteral("dd/MM/yyyy")); }},
        {"Cst Unitario", 846, 101, true, &opcionais_.custo, true, [this] { return ValorRel(custoUnitario_); }},
        {"Cst total", 965, 101, true, &opcionais_.custo, true, [this] { return ValorRel(custoTotal_); }},
        {"NCM", 1085, 101, false, nullptr, false, campo("NCM")},
        {"Marca", 1205, 300, false, nullptr, false, campo("MARCA")},
        {"Prateleira", 1509, 116, false, nullptr, false, campo("PRAT")},
        {"Pallet", 1639, 116, false, nullptr, false, campo("PALET")}};
    report::Band& titulo = r.title(12);
    titulo.name = QStringLiteral("QRBand1");
    for (const Coluna& c : colunas) {
        auto& l = titulo.addLabel(QString::fromLatin1(c.titulo), c.x, 0);
        if (c.opcao && c.tituloSegue)
            c.opcao->push_back(&l);
    }
    auto& porGrupo = r.addGroup(QStringLiteral("DESCRGRUPO"));
    porGrupo.name = QStringLiteral("QRGroup1");
    report::Band& cabGrupo = porGrupo.header(12);
    cabGrupo.name = QStringLiteral("QRGroup1");
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 237, 0);

    report::Band& linha = LinhaDoSaldoRel(r, *IBQryPosicaoEstoque, saldo_, QStringLiteral("DESCRGRUPO;CDMRC;COR"), 12);
    linha.name = QStringLiteral("FooterProduto2");
    // The other kinds select neither E_S nor QUANTIDADE, so there is nothing to sum row by row;
    // LinhaDoProduto takes their balance from SDATEST.
    if (tipo_ != PosicaoSaldoTipo::UltimoCusto)
        r.main().detailBand()->beforePrint = nullptr;
    for (const Coluna& c : colunas) {
        // Right-aligned values are placed by their right edge: "Cst total" starts at 965, is 101
        // wide and ends at 1066.
        auto& e = linha.addExpression(c.valor, c.direita ? c.x + c.largura : c.x, 0);
        if (c.direita)
            e.alignRight();
        if (c.opcao)
            c.opcao->push_back(&e);
    }
    // The same rule as in the preview. The two must stay alike, or the file and the preview would
    // list different products for the same filter.
    linha.beforePrint = [this](report::Band&, bool& imprime) {
        LinhaDoProduto();
        imprime = !(RgEstoque->ItemIndex() == 0 && saldo_ == 0);
    };
    // The quantities under "Qtde" and the cost values under "Cst total": the file has no sale column.
    const auto totais = [&](report::Band& b, const char* texto, const Totais& t) {
        // `t` is one of the member totals, held by reference, so the expressions show the sum as
        // it stands when the band prints, not the zero it had when the layout was built.
        b.addLabel(QString::fromLatin1(texto), 237, 0);
        b.addExpression([&t] { return QuantidadeRel(t.quantidade); }, 655, 0);
        // The right edge of 1066 matches the "Cst total" column, and the entry in the cost list
        // hides the total together with that column.
        opcionais_.custo.push_back(&b.addExpression([&t] { return ValorRel(t.custo); }, 965 + 101, 0).alignRight());
    };
    report::Band& rodGrupo = porGrupo.footer(12);
    rodGrupo.name = QStringLiteral("Footer2Produtos");
    totais(rodGrupo, "TOTAL GRUPO", grupo_);
    // Cleared after the footer, since its expressions still read the sum while it prints; the next
    // group then starts from zero and geral_ runs on.
    rodGrupo.afterPrint = [this](report::Band&, bool) { grupo_ = Totais{}; };
    report::Band& sumario = r.summary(12);
    sumario.name = QStringLiteral("QRBand4");
    totais(sumario, "TOTAL GERAL", geral_);
    // The grand total follows the same order: printed by the summary first, then cleared.
    sumario.afterPrint = [this](report::Band&, bool) { geral_ = Totais{}; };
}
