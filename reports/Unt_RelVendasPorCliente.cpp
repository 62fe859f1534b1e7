/*
 * Shows a filter window and prints what each client bought in a period, one block per client name
 * and one line per product. The constructor creates the edits, dates and option groups, then wires
 * the report bands once; listing turns the edits into one grouped query and passes it to the
 * report. The bands call back into the window as they print, and the running totals live in its
 * fields, so the order detail, client footer, summary matters. Each detail line also runs a second
 * query to obtain its printed quantity.
 */
#include "reports/Unt_RelVendasPorCliente.h"

#include "core/ClientesRepresentante.h"
#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroVendasProduto.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QVariantMap>

#include <functional>
#include <vector>

// Starts null; the destructor sets it back to null when the window it points at is destroyed.
TFrm_RelVendasPorCliente* Frm_RelVendasPorCliente = nullptr;

namespace {

// Returns a function that builds the search description when called, not the description itself.
// The entity is captured by value because the returned function outlives this call.
std::function<BuscaTelaCampo()> PorClienteBusca(BuscaEntidadeRel entidade)
{
    return [entidade] {
        BuscaTelaCampo b = BuscaEntidade(entidade);
        // The columns are adjusted by position, so this depends on the order BuscaEntidade gives
        // them and needs at least four for a supplier.
        if (entidade == BuscaEntidadeRel::Fornecedor) {
            b.ordem.clear();
            b.colunas[2].largura = 340;
            b.colunas[3].largura = 135;
        } else if (entidade == BuscaEntidadeRel::Ramo) {
            b.colunas[1].titulo = QStringLiteral("Ramo de atividade");
        }
        return b;
    };
}

// The conditions the row's quantity repeats: sales of the store in the period, the representative.
QString PorClienteCondicoes()
{
    // The text leaves three placeholders, and both callers must bind them: CdLoja, data1 and
    // data2. It already opens the where clause, so whatever follows has to start with "and". The
    // between test takes in both limits, so equal dates select a single day.
    return QStringLiteral(" where CABVENDAS.TBOLETO = 'V' and CABVENDAS.CDLOJA = :CdLoja"
                          " and CABVENDAS.DTVND between :data1 and :data2");
}

} // namespace

TFrm_RelVendasPorCliente::TFrm_RelVendasPorCliente(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorCliente"));
    setWindowTitle(QStringLiteral("Produtos comprados por clientes"));
    TFrame11->Label1->setText(QStringLiteral("Produtos comprados por cliente  "));
    resize(665, 420);
    move(105, 113);
    Panel1->resize(665, 350);
    using D = DescricaoEntidadeRel;
    using E = BuscaEntidadeRel;
    // The descriptions are local copies, so the conditions set on them here (STATUS equal to A for
    // clients, TIPO equal to F for suppliers) affect this window only.
    FiltroCodigoRel cliente = DescricaoEntidade(D::Cliente);
    cliente.campo = QStringLiteral("NOME");
    cliente.filtroCampo = QStringLiteral("STATUS");
    cliente.filtroValor = QStringLiteral("A");
    FiltroCodigoRel fornecedor = DescricaoEntidade(D::Fornecedor);
    fornecedor.filtroCampo = QStringLiteral("TIPO");
    fornecedor.filtroValor = QStringLiteral("F");
    fornecedor.soAoSair = true;
    int y = 8;
    // Gives the current row position and then moves down 26 pixels, so the order of the calls is
    // the order on screen: 8, 34, 60 and so on. Inserting a row pushes down everything created
    // after it, including the option groups, which are placed from the final y.
    const auto proxima = [&y] { const int atual = y; y += 26; return atual; };
    Edt_Cliente = NovoCodigoRel(cliente, PorClienteBusca(E::Cliente), "Edt_Cliente",
                                QStringLiteral("Cliente ............................."), 8, proxima(), 90, 13, "Btncliente",
                                "LblCliente");
    Edt_MercIni = NovoCodigoRel(DescricaoEntidade(D::Produto), PorClienteBusca(E::ProdutoVenda), "Edt_MercIni",
                                QStringLiteral("Produto ..........................."), 8, proxima(), 120, 14, "BtnMercIni",
                                "LblDsProduto");
    Edt_FornecIni = NovoCodigoRel(fornecedor, PorClienteBusca(E::Fornecedor), "Edt_FornecIni",
                                  QStringLiteral("Fornecedor ......................"), 8, proxima(), 70, 9, "BtnfornecIni",
                                  "LblDsFornecedor");
    FiltroCodigoRel representante = DescricaoEntidade(D::Representante);
    Edt_CdCom1 = NovoCodigoRel(representante, PorClienteBusca(E::RepresentanteVendas), "Edt_CdCom1",
                               QStringLiteral("Representante ................"), 8, proxima(), 40, 3, "BtnCdCom1",
                               "LblDsVendedor1");
    AceitaSoNumeros(Edt_CdCom1, true);
    RestringeAoSair(Edt_CdCom1);
    data1 = NovaData("data1", QStringLiteral("Data inicial......................"), 8, proxima());
    data2 = NovaData("data2", QStringLiteral("Data final........................."), 8, proxima());
    Edt_CdRat = NovoCodigoRel(DescricaoEntidade(D::Ramo), PorClienteBusca(E::Ramo), "Edt_CdRat",
                              QStringLiteral("Ramo Atividade .............."), 8, proxima(), 40, 3, "BtnRamo1", "LblRamo");
    Edt_Estado = NovoCodigoRel(DescricaoEntidade(D::Estado), PorClienteBusca(E::Estado), "Edt_Estado",
                               QStringLiteral("Estado ............................."), 8, proxima(), 40, 2, "BtnEstOutro1",
                               "LblUf");
    Edt_Cidade = NovoCodigoRel(DescricaoEntidade(D::Cidade), PorClienteBusca(E::Cidade), "Edt_Cidade",
                               QStringLiteral("Cidade.............................."), 8, proxima(), 70, 9, "BtnCidOutro1",
                               "LblCidade");
    Edt_bairro = NovoCodigoRel(DescricaoEntidade(D::Bairro), PorClienteBusca(E::Bairro), "Edt_bairro",
                               QStringLiteral("Bairro .............................."), 8, proxima(), 70, 9, "BtnBaiOutro1",
                               "LblBairro");
    // The product checks itself when left, and comes in the whole check after the client.
    confereSozinhos_ = {Edt_MercIni};
    // The labels belong to the edits just created, so these lines must follow the NovoCodigoRel
    // calls. Listing later reads several of their texts for the captions of the filters.
    LblCliente = RotuloDe(Edt_Cliente);
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    LblDsVendedor1 = RotuloDe(Edt_CdCom1);
    LblRamo = RotuloDe(Edt_CdRat);
    LblUf = RotuloDe(Edt_Estado);
    LblCidade = RotuloDe(Edt_Cidade);
    LblBairro = RotuloDe(Edt_bairro);

    RgCusto = new TRadioGroup(QStringLiteral("Imprimir preço de Custo ?"), {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
    RgCusto->setObjectName(QStringLiteral("RgCusto"));
    // Ten rows were laid out, so y is now 8 + 10 * 26 = 268 and the groups start at 272.
    RgCusto->setGeometry(8, y + 4, 180, 64);
    // Index 1 is the second option, "Não", so cost and value stay off the report until the user
    // asks for them.
    RgCusto->setItemIndex(1);
    RgVenda = new TRadioGroup(QStringLiteral("Imprimir preço de venda ?"), {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
    RgVenda->setObjectName(QStringLiteral("RgVenda"));
    RgVenda->setGeometry(200, y + 4, 180, 64);
    RgVenda->setItemIndex(1);
    NovoAviso(400, y + 30, 260);

    // The window is the query's parent and deletes it. It must exist before MontaRelatorio, which
    // dereferences it and binds the detail band to it.
    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    FechaAoSair({DmQuiroval->Qr_Clientes, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Func, DmQuiroval->Qr_Ramo});
    MontaRelatorio();
}

TFrm_RelVendasPorCliente::~TFrm_RelVendasPorCliente()
{
    // The comparison keeps the destruction of one instance from clearing a pointer that refers to
    // another.
    if (Frm_RelVendasPorCliente == this)
        Frm_RelVendasPorCliente = nullptr;
}

// Checks the numeric codes, clears the totals, builds the grouped query with the filled filters
// and lists it. The check comes first because the conversion below does not test for failure:
// toLongLong gives 0 for text it cannot read, which would filter by code 0.
void TFrm_RelVendasPorCliente::TFrame11TbListarClick()
{
    if (!CodigosNumericosLegiveis())
        return;
    // The footers clear these totals only after they print, so a run that stopped halfway would
    // leave a remainder behind. Starting from zero keeps it out of the next listing.
    QtdeCliente = QtdeGeral = 0;
    CustoCliente = VendaCliente = CustoGeral = VendaGeral = ZeroRel();
    Aguarde aguarde(LblAviso);
    // In the query text, %1 is the join between items and sale, %2 the sale amount and %3 the
    // cost. The three are replaced in a single arg call, so a percent mark inside one fragment is
    // not taken for a placeholder. The discount is taken off the unit price: quantity 3 at 10.00
    // with 0.50 off gives 3 * 9.50 = 28.50. A null discount counts as zero; without coalesce the
    // amount would be null and the sum would skip the item.
    ConsultaRel c;
    // Each item's sale and cost in exact decimals, rounded once; a line the sum of its items.
    c.sql = QStringLiteral("select CLIENTES.NOME, MERCVENDAS.CDMRC, MERCAD.DESCRMERC, MERCAD.CDFRN,"
                           " sum(%2) as TOTVENDA, sum(%3) as TOTCUSTO, sum(MERCVENDAS.QUANTIDADE) as QUANTIDADE"
                           " from MERCVENDAS join CABVENDAS on %1"
                           " join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                           " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE")
                .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS")),
                     SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"),
                                   QStringLiteral("MERCVENDAS.PRUNIT - coalesce(MERCVENDAS.DESCONTO, 0)")),
                     SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"), QStringLiteral("MERCVENDAS.PRCUSTO")))
            + PorClienteCondicoes();
    // This assigns the whole parameter list, so it must stay ahead of the filter calls below;
    // moved after them, it would discard anything they had added.
    c.parametros = {{QStringLiteral("CdLoja"), LojaAtual()}, {QStringLiteral("data1"), data1->date()},
                    {QStringLiteral("data2"), data2->date()}};
    c.linha = QStringLiteral("Vendas entre %1 e %2").arg(br::date(data1->date()), br::date(data2->date()));
    // A blank edit gives an invalid QVariant, which keeps "no filter" distinct from code 0: " 42 "
    // becomes 42, and an edit with only spaces becomes no value.
    const auto numero = [](const QLineEdit* e) {
        const QString v = e->text().trimmed();
        return v.isEmpty() ? QVariant() : QVariant(v.toLongLong());
    };
    c.Igual(QStringLiteral("CABVENDAS.CDCLIE"), QStringLiteral("CDCLIE"), numero(Edt_Cliente));
    c.Igual(QStringLiteral("MERCVENDAS.CDMRC"), QStringLiteral("CDMRC"), Edt_MercIni->text());
    // This code goes as text, like the product, branch and state, so leading zeros survive: "007"
    // stays "007", where numero would make it 7.
    c.Igual(QStringLiteral("CABVENDAS.CDCOM"), QStringLiteral("CDCOM"), Edt_CdCom1->text(),
            QStringLiteral(". Representante  %1"), LblDsVendedor1->text());
    c.Igual(QStringLiteral("MERCAD.CDFRN"), QStringLiteral("CDFRN"), numero(Edt_FornecIni), QStringLiteral(". Fornecedor %1"),
            LblDsFornecedor->text());
    c.Igual(QStringLiteral("CLIENTES.CDRAT"), QStringLiteral("CDRAT"), Edt_CdRat->text(), QStringLiteral(". Ramo %1"),
            LblRamo->text());
    c.Igual(QStringLiteral("CLIENTES.ESTRES"), QStringLiteral("ESTRES"), Edt_Estado->text(), QStringLiteral(". Estado= %1"),
            LblUf->text());
    c.Igual(QStringLiteral("CLIENTES.CIDRES"), QStringLiteral("CIDRES"), numero(Edt_Cidade), QStringLiteral(". Cidade= %1"),
            LblCidade->text());
    c.Igual(QStringLiteral("CLIENTES.BAIRES"), QStringLiteral("BAIRES"), numero(Edt_bairro), QStringLiteral(". Bairro= %1"),
            LblBairro->text());
    // Has to run before the grouping is appended, since a condition on clients is valid only
    // inside the where clause. On false nothing is listed.
    if (!c.ClientesVisiveis())
        return;
    // The order by NOME is what keeps a client in one block: the report group breaks when the name
    // changes, so unsorted rows would split a client into several blocks with partial totals.
    // Grouping is by name and not by code, so clients with equal names share a block.
    c.sql += QStringLiteral(" group by CLIENTES.NOME, MERCVENDAS.CDMRC, MERCAD.DESCRMERC, MERCAD.CDFRN"
                            " order by CLIENTES.NOME, MERCVENDAS.CDMRC");
    Qr_relatorio->setDisplayFormat(QStringLiteral("TOTVENDA"), QStringLiteral(",0.00"));
    Qr_relatorio->setDisplayFormat(QStringLiteral("TOTCUSTO"), QStringLiteral(",0.00"));
    ListaRelatorio(*Qr_relatorio, c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
}

// Reads the items behind the current row of Qr_relatorio one by one, rounds each and adds the
// results: 0.4, 1.5 and 2.5 become 0 + 2 + 2 = 4. It must be called while that row is current, as
// the detail callback does. It costs one query per printed line.
qint64 TFrm_RelVendasPorCliente::QuantidadeArredondada() const
{
    QString sql = QStringLiteral("select MERCVENDAS.QUANTIDADE from MERCVENDAS join CABVENDAS on %1"
                                 " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE")
                      .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"),
                                                  QStringLiteral("CABVENDAS")))
                  + PorClienteCondicoes() + QStringLiteral(" and MERCVENDAS.CDMRC = :CDMRC and CLIENTES.NOME = :NOME");
    // Product and name come from the row, but the dates are read from the window at print time, as
    // is the representative below, so they must still hold what was listed.
    QVariantMap p{{QStringLiteral("CdLoja"), LojaAtual()},
                  {QStringLiteral("data1"), data1->date()},
                  {QStringLiteral("data2"), data2->date()},
                  {QStringLiteral("CDMRC"), Qr_relatorio->fieldByName(QStringLiteral("CDMRC")).asString()},
                  {QStringLiteral("NOME"), Qr_relatorio->fieldByName(QStringLiteral("NOME")).asString()}};
    const QString representante = Edt_CdCom1->text().trimmed();
    if (!representante.isEmpty()) {
        sql += QStringLiteral(" and CABVENDAS.CDCOM = :CDCOM");
        p.insert(QStringLiteral("CDCOM"), representante);
    }
    // The same clients as the listed rows.
    const RestricaoClientes clientes = RestricaoClientes::DoUsuario();
    // Its key "cdcom" does not overwrite "CDCOM" above, because QVariantMap keys are compared by
    // case; both may be present.
    if (clientes.Ativa()) {
        sql += QStringLiteral(" and ") + clientes.Condicao();
        p.insert(QStringLiteral("cdcom"), clientes.cdcom);
    }
    // Rounding inside the loop is the point: rounding the finished sum would give another number.
    // With no items the result is 0.
    qint64 soma = 0;
    for (const QVariantMap& l : BuscaLinhas(DmQuiroval->DbQuiroval, sql, p))
        soma += br::wholeEven(dbvalue::toDouble(l.value(QStringLiteral("QUANTIDADE"))));
    return soma;
}

// Runs once, from the constructor, and only describes the report; the lambdas do their work at
// each print. They keep references to labels and fields of QckRelPosicao, a member of this window,
// so those elements must stay in place for as long as the report can print.
void TFrm_RelVendasPorCliente::MontaRelatorio()
{
    Query& q = *Qr_relatorio;
    report::Report& r = QckRelPosicao;
    r.documentTitle = QStringLiteral("Relatório de produtos comprados por cliente");
    r.font = QFont(QStringLiteral("Arial"), 8);
    // Index 0 is "Sim". The choice is read during printing, so changing it takes effect on the
    // next run without rebuilding the bands.
    const auto custo = [this] { return RgCusto->ItemIndex() == 0; };
    const auto venda = [this] { return RgVenda->ItemIndex() == 0; };
    report::Band& cab = CabecalhoRelatorio(r, QStringLiteral("Relatório de produtos comprados por cliente"), 710, QrLblEmpresa, QrLblParametros);
    cab.addLabel(QStringLiteral("Código"), 0, 80).bold();
    cab.addLabel(QStringLiteral("Descrição"), 110, 80).bold();
    cab.addLabel(QStringLiteral("Qtde"), 450, 80).bold();
    auto& titCusto = cab.addLabel(QStringLiteral("Pr Custo"), 540, 80).bold();
    auto& titVenda = cab.addLabel(QStringLiteral("Pr Venda"), 640, 80).bold();
    cab.addHLine(0, 98);
    cab.beforePrint = [custo, venda, &titCusto, &titVenda](report::Band&, bool&) {
        titCusto.visible = custo();
        titVenda.visible = venda();
    };

    report::Group& grupo = r.addGroup(QStringLiteral("NOME"));
    grupo.name = QStringLiteral("QRGroup1");
    report::Band& cabCliente = grupo.header(20);
    cabCliente.name = QStringLiteral("QRGroup1");
    cabCliente.addLabel(QStringLiteral("Cliente"), 0, 2).bold();
    cabCliente.addField(QStringLiteral("NOME"), 60, 2, 500);

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("BandaDetalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 105);
    linha.addField(QStringLiteral("DESCRMERC"), 110, 0, 330);
    // The expression only reads qtdeLinha_, so the band's beforePrint has to fill it first; this
    // keeps the extra query to one per line.
    linha.addExpression([this] { return QString::number(qtdeLinha_); }, 480, 0, 0).alignRight().named(QStringLiteral("lblqtde"));
    auto& dbCusto = linha.addField(QStringLiteral("TOTCUSTO"), 590, 0, 0).alignRight();
    auto& dbVenda = linha.addField(QStringLiteral("TOTVENDA"), 690, 0, 0).alignRight();
    // Does the per-line work: fetches the rounded quantity, feeds both levels of totals and sets
    // visibility. Amounts are added even when their column is hidden. The quantities can differ
    // from the printed ones: a line with items of 2.5 and 2.5 prints 4 and adds 5 to the totals.
    linha.beforePrint = [this, &q, &dbCusto, &dbVenda, custo, venda](report::Band&, bool&) {
        qtdeLinha_ = QuantidadeArredondada();
        // The money totals add the lines as they print; the quantities add the unrounded ones.
        const double quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        // Money is kept in Decimal so that adding many lines does not gather binary rounding
        // errors; quantities are added as double.
        const Decimal c = ExatoRel(q.fieldByName(QStringLiteral("TOTCUSTO")));
        const Decimal v = ExatoRel(q.fieldByName(QStringLiteral("TOTVENDA")));
        QtdeCliente += quantidade;
        QtdeGeral += quantidade;
        SomaRel(CustoCliente, c);
        SomaRel(CustoGeral, c);
        SomaRel(VendaCliente, v);
        SomaRel(VendaGeral, v);
        dbCusto.visible = custo();
        dbVenda.visible = venda();
    };

    report::Band& rodCliente = grupo.footer(20);
    rodCliente.name = QStringLiteral("FooterClientes");
    rodCliente.addLabel(QStringLiteral("Total do cliente"), 110, 2).bold();
    rodCliente.addExpression([this] { return br::numberPrecision(QtdeCliente, 14, 0); }, 480, 2, 0).alignRight()
        .named(QStringLiteral("lblqtdecli"));
    auto& custoCliente = rodCliente.addExpression([this] { return ValorRel(CustoCliente); }, 590, 2, 0)
                             .alignRight();
    auto& vendaCliente = rodCliente.addExpression([this] { return ValorRel(VendaCliente); }, 690, 2, 0)
                             .alignRight();
    rodCliente.beforePrint = [custo, venda, &custoCliente, &vendaCliente](report::Band&, bool&) {
        custoCliente.visible = custo();
        vendaCliente.visible = venda();
    };
    // The reset waits until the footer has printed, because its expressions read these totals.
    // With lines of 10.00 and 5.00 the footer shows 15.00; the next client starts at zero, and its
    // single line of 7.00 gives 7.00, while the grand total reaches 22.00.
    rodCliente.afterPrint = [this](report::Band&, bool) {
        QtdeCliente = 0;
        CustoCliente = VendaCliente = ZeroRel();
    };

    report::Band& soma = r.summary(30);
    soma.name = QStringLiteral("Sumario");
    soma.addHLine(0, 2);
    soma.addLabel(QStringLiteral("TOTAL GERAL"), 110, 8).bold();
    soma.addExpression([this] { return br::numberPrecision(QtdeGeral, 14, 0); }, 480, 8, 0).alignRight()
        .named(QStringLiteral("LblTotqtdecli"));
    auto& custoGeral = soma.addExpression([this] { return ValorRel(CustoGeral); }, 590, 8, 0).alignRight();
    auto& vendaGeral = soma.addExpression([this] { return ValorRel(VendaGeral); }, 690, 8, 0).alignRight();
    soma.beforePrint = [custo, venda, &custoGeral, &vendaGeral](report::Band&, bool&) {
        custoGeral.visible = custo();
        vendaGeral.visible = venda();
    };
    // Clears the grand totals once shown, so printing the same report again, without a new
    // listing, does not add to the previous run.
    soma.afterPrint = [this](report::Band&, bool) {
        QtdeGeral = 0;
        CustoGeral = VendaGeral = ZeroRel();
    };
}
