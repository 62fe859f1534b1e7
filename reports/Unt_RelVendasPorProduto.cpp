/*
 * Shows a filter window and prints the sales of each product in a period, in landscape, with an
 * optional cost column. The constructor creates the edits, puts their filters in checking order
 * and wires the report bands; listing asks MontaConsulta for the grouped query and stops if it
 * gets none. The supplier's name is not a column of that query: the detail callback looks it up
 * for each line and leaves it in a field for the band to print. Money totals grow as the lines
 * print, so they are complete only at the summary.
 */
#include "reports/Unt_RelVendasPorProduto.h"

#include "core/ConfereCodigos.h"
#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroVendasProduto.h"
#include "reports/JanelasRelatorios.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include <functional>

TFrm_RelVendasPorProduto* Frm_RelVendasPorProduto = nullptr;

namespace {

// Wraps the entity in a function that builds its search description on demand, captured by value
// because the function outlives this call.
std::function<BuscaTelaCampo()> VendasPorProdutoBusca(BuscaEntidadeRel entidade)
{
    return [entidade] { return BuscaEntidade(entidade); };
}

} // namespace

TFrm_RelVendasPorProduto::TFrm_RelVendasPorProduto(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorProduto"));
    setWindowTitle(QStringLiteral("Vendas por produto"));
    resize(665, 420);
    Panel1->resize(665, 350);
    // Enter only; every code edit takes digits and the comma.
    teclas_ = Teclas::SoEnter;
    using D = DescricaoEntidadeRel;
    using E = BuscaEntidadeRel;
    FiltroCodigoRel cliente = DescricaoEntidade(D::Cliente);
    cliente.mantemRotulo = true;
    const FiltroCodigoRel produto = DescricaoEntidade(D::Produto);
    const FiltroCodigoRel fornecedor = DescricaoEntidade(D::Fornecedor);
    const FiltroCodigoRel representante = DescricaoEntidade(D::Representante);
    const FiltroCodigoRel ramo = DescricaoEntidade(D::Ramo);
    // The supplier search has its own title and widths. Columns are addressed by position, so
    // BuscaEntidade must supply at least four of them.
    const auto buscaFornecedor = [] {
        BuscaTelaCampo b = BuscaEntidade(BuscaEntidadeRel::Fornecedor);
        b.titulo = QStringLiteral("Fornecedores");
        b.colunas[1].largura = 340;
        b.colunas[2].largura = 340;
        b.colunas[3].largura = 135;
        return b;
    };
    Edt_clienteini = NovoCodigoRel(cliente, VendasPorProdutoBusca(E::Cliente), "Edt_clienteini",
                                   QStringLiteral("Cliente ............................"), 8, 8, 70, 9, "BitBtn1",
                                   "LblDsClienteIni");
    Edt_FornecIni = NovoCodigoRel(fornecedor, buscaFornecedor, "Edt_FornecIni",
                                  QStringLiteral("Fornecedor ......................"), 8, 34, 110, 13, "BtnfornecIni",
                                  "LblDsFornecedor");
    Edt_MercIni = NovoCodigoRel(produto, VendasPorProdutoBusca(E::ProdutoVenda), "Edt_MercIni",
                                QStringLiteral("Produto .........................."), 8, 60, 120, 14, "BtnMercIni",
                                "LblDsProduto");
    Edt_CdCom1 = NovoCodigoRel(representante, VendasPorProdutoBusca(E::RepresentanteVendas), "Edt_CdCom1",
                               QStringLiteral("Representante ..............."), 8, 86, 40, 3, "BtnCdCom1", "LblDsVendedor1");
    data1 = NovaData("data1", QStringLiteral("Data inicial......................."), 8, 112);
    data2 = NovaData("data2", QStringLiteral("Data final........................."), 8, 138);
    Edt_CdRat = NovoCodigoRel(ramo, VendasPorProdutoBusca(E::Ramo), "Edt_CdRat", QStringLiteral("Ramo de atividade ........."),
                              8, 164, 40, 3, "BtnRamo1", "LblRamo");
    // Text codes, typed with digits and the comma only as the numeric ones.
    for (QLineEdit* e : {Edt_MercIni, Edt_CdCom1, Edt_CdRat})
        AceitaSoNumeros(e, true);
    RestringeAoSair(Edt_CdCom1);
    // The whole-form check in its order: supplier, product, representative, branch, client.
    const QList<QLineEdit*> ordem{Edt_FornecIni, Edt_MercIni, Edt_CdCom1, Edt_CdRat, Edt_clienteini};
    // The edits were created in screen order, with the client first, while the check wants it
    // last. The filters are copied into a new list before filtros_ is replaced, so nothing is read
    // from the list while it changes.
    QList<FiltroCodigoRel> reordenados;
    // Filtro is dereferenced without a test, which holds because every edit in ordem was created
    // by NovoCodigoRel above. The finished list replaces filtros_ whole, so a code edit added to
    // the window must be added to ordem too, or its filter is dropped.
    for (QLineEdit* e : ordem)
        reordenados << *Filtro(e);
    filtros_ = reordenados;
    // The product edit checks itself on leaving (below); the others run the whole check.
    conferidos_.removeAll(Edt_MercIni);
    LblDsClienteIni = RotuloDe(Edt_clienteini);
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsVendedor1 = RotuloDe(Edt_CdCom1);
    LblRamo = RotuloDe(Edt_CdRat);

    // The note tells the user that the discount given on the sale's total is not reflected. That
    // matches the query, which subtracts only the discount stored on each item. It takes no focus,
    // so the Tab key passes it by.
    auto* nota = new QPlainTextEdit(Panel1);
    nota->setObjectName(QStringLiteral("Memo1"));
    nota->setReadOnly(true);
    nota->setFocusPolicy(Qt::NoFocus);
    nota->setPlainText(QStringLiteral("Este relatório tem o intuíto de mostrar os produtos vendidos filtrados pelos \n"
                                      "campos acima e isto os disvincula do desconto efetuado no total da venda."));
    nota->setGeometry(8, 192, 560, 44);
    RgCusto = new TRadioGroup(QStringLiteral("Imprime Custo ?"), {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
    RgCusto->setObjectName(QStringLiteral("RgCusto"));
    RgCusto->setGeometry(8, 242, 150, 64);
    // Index 0 is "Sim", so the cost prints unless the user turns it off.
    RgCusto->setItemIndex(0);
    NovoAviso(180, 270, 380);

    // Must be created before MontaRelatorio, which dereferences it. The window is its parent and
    // deletes it.
    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    FechaAoSair({DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Func});
    MontaRelatorio();
    // Without a primary screen the window stays where it is. The resize above has to come first,
    // since the offset is half the window: with 1920 x 1080 available from the origin, (959, 539)
    // less (332, 209) puts the corner at (627, 330).
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TFrm_RelVendasPorProduto::~TFrm_RelVendasPorProduto()
{
    // The main window may not exist when this one is destroyed, so its pointer is tested before
    // the call.
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    if (Frm_RelVendasPorProduto == this)
        Frm_RelVendasPorProduto = nullptr;
}

// Adds the product's own check when its edit loses focus, then hands the event to the base class
// in every case, so the base still decides the result. The constructor took this edit out of
// conferidos_, which leaves its check to this method.
bool TFrm_RelVendasPorProduto::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the product edit looks up an active product; a refused code keeps its label.
    if (watched == Edt_MercIni && event->type() == QEvent::FocusOut) {
        const auto razao = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup menu also sends FocusOut although the
        // user has not left the edit, so those two reasons do not start a check.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && DmQuiroval) {
            const FiltroCodigoRel* f = Filtro(Edt_MercIni);
            // The values are matched to the fields of CodigoConferido by position, so their order
            // has to follow that type's declaration. Product codes are looked up as text.
            CodigoConferido c{f->edit,     f->rotulo,   f->campo, f->chave, f->tabela, BuscaCodigo::Texto,
                              f->mensagem, f->filtroCampo, f->filtroValor, {},    f->bipa,  f->caixaSimples,
                              f->tituloCaixa, true};
            ::ConfereCodigos({c}, DmQuiroval->DbQuiroval);
        }
    }
    return TFiltroRelatorio::eventFilter(watched, event);
}

// Builds the query from the window's present contents without running it. It returns nothing in
// one case, when ClientesVisiveis fails; blank edits are not an error.
std::optional<ConsultaRel> TFrm_RelVendasPorProduto::MontaConsulta() const
{
    ConsultaRel c;
    // The joins to sale, client and product are inner, so an item lacking one of them is left out;
    // the supplier join is a left join, so a product without a supplier still appears. The amount
    // is quantity times price less item discount: 2 at 5.00 with 0.25 off gives 9.50, and a null
    // discount counts as zero.
    c.sql = QStringLiteral(
                "select MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC, MERCAD.DESCRMERC,"
                " sum(%2) as TOTVENDA, sum(%3) as TOTCUSTO, sum(MERCVENDAS.QUANTIDADE) as QUANTIDADE"
                " from MERCVENDAS join CABVENDAS on %1"
                " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE"
                " join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                " left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN"
                " where CABVENDAS.TBOLETO = 'V'")
                .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS")),
                     // Each item's sale and cost in exact decimals, rounded once; a line the sum of its items.
                     SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"),
                                   QStringLiteral("MERCVENDAS.PRUNIT - coalesce(MERCVENDAS.DESCONTO, 0)")),
                     SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"), QStringLiteral("MERCVENDAS.PRCUSTO")));
    // The text so far ends inside its where clause, so this condition and those below can still
    // extend it.
    c.Datas(QStringLiteral("CABVENDAS.DTVND"), data1->date(), data2->date(), QStringLiteral("Vendas entre %1 e %2"),
            QStringLiteral("data1"), QStringLiteral("data2"));
    c.Loja(QStringLiteral("CABVENDAS.CDLOJA"));
    // Blank text gives an invalid QVariant rather than 0, so an empty edit is not confused with
    // code 0. The conversion itself does not report unreadable text, which is why listing checks
    // the numeric codes first.
    const auto numero = [](const QLineEdit* e) {
        const QString v = e->text().trimmed();
        return v.isEmpty() ? QVariant() : QVariant(v.toLongLong());
    };
    c.Igual(QStringLiteral("MERCAD.CDFRN"), QStringLiteral("CDFRN"), numero(Edt_FornecIni), QStringLiteral(". Fornecedor %1"));
    // Product, representative and branch are passed as typed text, which preserves leading zeros;
    // supplier and client go through numero.
    c.Igual(QStringLiteral("MERCVENDAS.CDMRC"), QStringLiteral("CDMRC"), Edt_MercIni->text(), QStringLiteral(" e produto %1"));
    c.Igual(QStringLiteral("CABVENDAS.CDCOM"), QStringLiteral("CDCOM"), Edt_CdCom1->text(),
            QStringLiteral(" e representante %1"), LblDsVendedor1->text());
    c.Igual(QStringLiteral("CABVENDAS.CDCLIE"), QStringLiteral("CDCLIE"), numero(Edt_clienteini), QStringLiteral(". Cliente %1"),
            LblDsClienteIni->text());
    c.Igual(QStringLiteral("CLIENTES.CDRAT"), QStringLiteral("CDRAT"), Edt_CdRat->text(), QStringLiteral(". Ramo %1"),
            LblRamo->text());
    if (!c.ClientesVisiveis())
        return std::nullopt;
    // Appended last, because no condition may follow the group by. The description is in the
    // grouping because it is selected without an aggregate.
    c.sql += QStringLiteral(" group by MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC, MERCAD.DESCRMERC"
                            " order by MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC");
    return c;
}

// Unreadable numeric codes or a missing query end the click before the report is touched. The
// totals need no reset here, since the report clears them itself when printing begins.
void TFrm_RelVendasPorProduto::TFrame11TbListarClick()
{
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    const std::optional<ConsultaRel> c = MontaConsulta();
    if (!c)
        return;
    Qr_relatorio->setDisplayFormat(QStringLiteral("TOTVENDA"), QStringLiteral(",0.00"));
    Qr_relatorio->setDisplayFormat(QStringLiteral("TOTCUSTO"), QStringLiteral(",0.00"));
    // The quantity follows the decimal format held by the main window; without that window the
    // field keeps its present format.
    if (Frm_principal)
        Qr_relatorio->setDisplayFormat(QStringLiteral("QUANTIDADE"), Frm_principal->FormatoDecimais);
    ListaRelatorio(*Qr_relatorio, *c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
}

// Called once by the constructor. The callbacks hold references to elements of QckRelPosicao and
// read the window's state at each print, so the cost option can change between runs without
// rebuilding the bands.
void TFrm_RelVendasPorProduto::MontaRelatorio()
{
    Query& q = *Qr_relatorio;
    report::Report& r = QckRelPosicao;
    r.documentTitle = QStringLiteral("Relatório Vendas por produto");
    r.orientation = report::Orientation::Landscape;
    r.font = QFont(QStringLiteral("Arial"), 8);
    // Clearing at the start of each print discards whatever an interrupted run had added.
    r.beforePrint = [this](report::Report&, bool&) { TotalCusto = TotalVenda = ZeroRel(); };
    report::Band& cab = CabecalhoRelatorio(r, QStringLiteral("Relatório Vendas por produto"), 1040, QrLblEmpresa, QrLblParametros);
    // The titles are narrow strings with accents, hence the fromUtf8 conversion. The cost title is
    // added apart from the loop because its reference is needed to hide it.
    const std::pair<const char*, double> titulos[] = {
        {"Código", 0}, {"Descrição", 110}, {"Fornecedor", 520}, {"Qtde", 730}, {"Pr Venda", 900}};
    for (const auto& [t, x] : titulos)
        cab.addLabel(QString::fromUtf8(t), x, 80).bold();
    auto& titCusto = cab.addLabel(QStringLiteral("Pr Custo"), 800, 80).bold();
    cab.addHLine(0, 98);
    cab.beforePrint = [this, &titCusto](report::Band&, bool&) { titCusto.visible = RgCusto->ItemIndex() == 0; };

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("Detalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 105);
    linha.addField(QStringLiteral("DESCRMERC"), 110, 0, 400);
    // Prints the name the band's beforePrint stored for this line, so that callback has to run
    // before the expression is evaluated.
    linha.addExpression([this] { return fornecedor_; }, 520, 0, 180);
    linha.addField(QStringLiteral("QUANTIDADE"), 780, 0, 0).alignRight();
    auto& custo = linha.addField(QStringLiteral("TOTCUSTO"), 870, 0, 0).alignRight();
    linha.addField(QStringLiteral("TOTVENDA"), 970, 0, 0).alignRight();
    // Finds the supplier in two steps, product code to CDFRN in MERCAD and then CDFRN to
    // FANTASIAFORNEC in FORNEC, which means two lookups for each printed line. Both money totals
    // are added here, the cost even when its column is hidden.
    linha.beforePrint = [this, &q, &custo](report::Band&, bool&) {
        Database& db = DmQuiroval->DbQuiroval;
        const QString cdfrn = BuscaCampoSemTrim(QStringLiteral("CDFRN"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"), db,
                                                q.fieldByName(QStringLiteral("CDMRC")).asString());
        fornecedor_ = BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"), db, cdfrn);
        SomaRel(TotalCusto, ExatoRel(q.fieldByName(QStringLiteral("TOTCUSTO"))));
        SomaRel(TotalVenda, ExatoRel(q.fieldByName(QStringLiteral("TOTVENDA"))));
        custo.visible = RgCusto->ItemIndex() == 0;
    };

    report::Band& soma = r.summary(30);
    soma.name = QStringLiteral("Sumario");
    soma.addHLine(0, 2);
    soma.addLabel(QStringLiteral("TOTAL GERAL"), 0, 8).bold();
    auto& totalCusto = soma.addExpression([this] { return ValorRel(TotalCusto); }, 870, 8, 0).alignRight();
    soma.addExpression([this] { return ValorRel(TotalVenda); }, 970, 8, 0).alignRight();
    // The total follows the same option as the title and the detail column; all three must test
    // the same index, or a total would appear without its column.
    soma.beforePrint = [this, &totalCusto](report::Band&, bool&) { totalCusto.visible = RgCusto->ItemIndex() == 0; };
    soma.afterPrint = [this](report::Band&, bool) { TotalCusto = TotalVenda = ZeroRel(); };
}

void VendasporProdutos1Click(TFrm_principal& principal)
{
    // Works through the global pointer, which the destructor clears, so a destroyed window is not
    // reached through an old address.
    AbreRelatorioMenu(Frm_RelVendasPorProduto, principal, QStringLiteral("Vendas por produtos da empresa: "),
                      QStringLiteral("Vendas por produtos "));
}
