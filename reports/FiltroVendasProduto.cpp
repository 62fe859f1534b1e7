/*
 * Builds a panel of report filters and turns what the user enters into SQL conditions and the
 * parameter line printed on the report. The constructor creates the rows from top to bottom, and
 * the form argument decides which optional ones exist. AplicaFiltros and AplicaFiltrosDocumento
 * both pass the edits on to the free function AplicaFiltrosVendasProduto. Pieces are appended in
 * call order, so moving a call also reorders the printed line. Two layout helpers stand apart from
 * the panel, one for plain text columns and one for a shared page header.
 */
#include "reports/FiltroVendasProduto.h"

#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/TelaPar.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr const char* kFiltroVendasProdutoDica =
    "Este campo deverá ser preenchido com até 3 caracteres alfanumerico. Tecle <F2> para pesquisar a tabela de Grupo.";

// Defers the lookup: BuscaEntidade runs when the returned function is called, not while the panel
// is built. The entity is captured by value, so the function outlives this call.
std::function<BuscaTelaCampo()> FiltroVendasProdutoBusca(BuscaEntidadeRel entidade)
{
    return [entidade] { return BuscaEntidade(entidade); };
}

// A supplier, product or client code that names nothing keeps the label it had.
FiltroCodigoRel FiltroVendasProdutoMantem(DescricaoEntidadeRel entidade)
{
    FiltroCodigoRel f = DescricaoEntidade(entidade);
    f.mantemRotulo = true;
    return f;
}

} // namespace

TFiltroVendasProduto::TFiltroVendasProduto(QWidget* parent, FormaFiltroVendas forma) : TFiltroRelatorio(parent)
{
    resize(665, 470);
    move(105, 113);
    Panel1->resize(665, 400);
    conferePorEdit_ = true;
    int y = 8;
    // Hands out the current top and moves on 26 pixels, so a skipped row leaves no gap. The seven
    // code rows take 8 to 164, the dates 190 and 216, and the group row 242; without dates the
    // group row moves up to 190. Call it once per row.
    const auto proxima = [&y] { const int atual = y; y += 26; return atual; };
    using E = BuscaEntidadeRel;
    using D = DescricaoEntidadeRel;
    // Supplier, product and client pass through here; the other codes use DescricaoEntidade
    // directly in every form.
    const auto mantem = [forma](DescricaoEntidadeRel entidade) {
        return forma != FormaFiltroVendas::Documentos ? FiltroVendasProdutoMantem(entidade) : DescricaoEntidade(entidade);
    };
    Edt_FornecIni = NovoCodigoRel(mantem(D::Fornecedor), FiltroVendasProdutoBusca(E::Fornecedor),
                                  "Edt_FornecIni", QStringLiteral("Fornecedor Inicial ."), 8, proxima(), 70, 9,
                                  "BtnfornecIni", "LblDsFornecedor");
    Edt_FornecFim = NovoCodigoRel(mantem(D::Fornecedor), FiltroVendasProdutoBusca(E::Fornecedor),
                                  "Edt_FornecFim", QStringLiteral("Fornecedor Final ..."), 8, proxima(), 70, 9,
                                  "BtnFornecFim", "LblDsFornecedor1");
    Edt_MercIni = NovoCodigoRel(mantem(D::Produto), FiltroVendasProdutoBusca(E::Produto), "Edt_MercIni",
                                QStringLiteral("Produto Inicial  ....."), 8, proxima(), 120, 14, "BtnMercIni", "LblDsProduto");
    Edt_mercfim = NovoCodigoRel(mantem(D::Produto), FiltroVendasProdutoBusca(E::Produto), "Edt_mercfim",
                                QStringLiteral("Produto Final ........."), 8, proxima(), 120, 14, "BtnMercFim",
                                "LblDsProduto1");
    Edt_clienteini = NovoCodigoRel(mantem(D::Cliente), FiltroVendasProdutoBusca(E::Cliente),
                                   "Edt_clienteini", QStringLiteral("Cliente ..................."), 8, proxima(), 70, 9,
                                   "BitBtn1", "LblDsClienteIni");
    Edt_CdCom1 = NovoCodigoRel(DescricaoEntidade(D::Representante), FiltroVendasProdutoBusca(E::RepresentanteVendas),
                               "Edt_CdCom1", QStringLiteral("Representante ......"), 8, proxima(), 40, 3, "BtnCdCom1",
                               "LblDsVendedor1");
    RestringeAoSair(Edt_CdCom1);
    Edt_CdRat = NovoCodigoRel(DescricaoEntidade(D::Ramo), FiltroVendasProdutoBusca(E::Ramo), "Edt_CdRat",
                              QStringLiteral("Ramo de atividade "), 8, proxima(), 40, 3, "BtnRamo1", "LblRamo");
    // The header gives these pointers no initial value, so without this line the Anual form would
    // leave them indeterminate instead of null.
    data1 = data2 = nullptr;
    if (forma != FormaFiltroVendas::Anual) {
        data1 = NovaData("data1", QStringLiteral("Data Inicial............"), 8, proxima());
        data2 = NovaData("data2", QStringLiteral("Data Final.............."), 8, proxima());
    }
    Edt_Grupo = NovoCodigoRel(DescricaoEntidade(D::Grupo), FiltroVendasProdutoBusca(E::Grupo), "Edt_Grupo",
                              QStringLiteral("Grupo  ...................."), 8, proxima(), 40, 3, "BtnGrupo", "LblDescGrupo");
    Edt_sgrupo = NovoCodigoRel(DescricaoEntidade(D::SubGrupo), FiltroVendasProdutoBusca(E::SubGrupo), "Edt_sgrupo",
                               QStringLiteral("SubGrupo  .............."), 8, proxima(), 40, 3, "BtnSubgrupo",
                               "LblDescSGrupo");
    for (QLineEdit* e : {Edt_FornecIni, Edt_FornecFim, Edt_MercIni, Edt_mercfim})
        LookupPorF2(e);
    Edt_Grupo->setToolTip(QString::fromUtf8(kFiltroVendasProdutoDica));
    Edt_sgrupo->setToolTip(QString::fromUtf8(kFiltroVendasProdutoDica));
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    LblDsFornecedor1 = RotuloDe(Edt_FornecFim);
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsProduto1 = RotuloDe(Edt_mercfim);
    LblDsClienteIni = RotuloDe(Edt_clienteini);
    LblDsVendedor1 = RotuloDe(Edt_CdCom1);
    LblRamo = RotuloDe(Edt_CdRat);
    LblDescGrupo = RotuloDe(Edt_Grupo);
    LblDescSGrupo = RotuloDe(Edt_sgrupo);

    if (forma == FormaFiltroVendas::Vendas) {
        RgCusto = new TRadioGroup(QStringLiteral("Imprime preço de custo ?"), {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
        RgCusto->setObjectName(QStringLiteral("RgCusto"));
        RgCusto->setGeometry(8, y + 4, 180, 64);
        RgCusto->setItemIndex(0);
    }
    NovoAviso(400, y + 30, 260);
    // y is now the first free top, 294 with dates and 242 without, which gives 298 or 246. In the
    // Vendas form RgCusto starts at this same top, so a control placed there must keep clear of
    // its 188 pixels on the left.
    fimDosFiltros_ = y + 4;
    FechaAoSair({DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Clientes, DmQuiroval->Qr_Func, DmQuiroval->Qr_Ramo,
                 DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos});
}

TFiltroVendasProduto::~TFiltroVendasProduto() = default;

bool TFiltroVendasProduto::CustoVisivel() const
{
    // RgCusto is null in the Documentos and Anual forms, which therefore count as cost hidden.
    // Item 0 is "Sim", the initial choice.
    return RgCusto && RgCusto->ItemIndex() == 0;
}

void TFiltroVendasProduto::OcultaRepresentante()
{
    // The row is found by position, not by name. Rows are 26 pixels apart, so a tolerance of 2
    // absorbs small offsets between edit, caption and button without reaching a neighbouring row.
    for (QWidget* w : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qAbs(w->y() - Edt_CdCom1->y()) <= 2)
            w->hide();
    // Hiding alone would leave the edit in these three lists. The edit itself must survive,
    // because AplicaFiltrosVendasProduto still reads its text.
    controles_.removeAll(Edt_CdCom1);
    conferidos_.removeAll(Edt_CdCom1);
    restritos_.removeAll(Edt_CdCom1);
}

void TFiltroVendasProduto::AplicaFiltros(ConsultaRel& c) const
{
    // Both date pickers are read without a null test, so this needs a form that has them: Vendas
    // or Documentos. The period is added first so that it leads the parameter line.
    c.Datas(QStringLiteral("CABVENDAS.DTVND"), data1->date(), data2->date(), QStringLiteral("Vendas entre %1 e %2"),
            QStringLiteral("data1"), QStringLiteral("data2"));
    c.Loja(QStringLiteral("MERCVENDAS.CDLOJA"));
    // Values match the members of EditsVendasProduto by position, and neighbours share a type, so
    // a swapped pair would still compile. The last two members are left to their defaults,
    // CABVENDAS and MERCVENDAS.
    AplicaFiltrosVendasProduto(c, {Edt_FornecIni, Edt_FornecFim, Edt_MercIni, Edt_mercfim, Edt_clienteini, Edt_CdCom1,
                                   Edt_CdRat, Edt_Grupo, Edt_sgrupo, LblDsClienteIni, LblDsVendedor1, LblRamo});
}

void TFiltroVendasProduto::AplicaFiltrosDocumento(ConsultaRel& c, const char* cabecalho, const char* itens) const
{
    AplicaFiltrosVendasProduto(c, {Edt_FornecIni, Edt_FornecFim, Edt_MercIni, Edt_mercfim, Edt_clienteini, Edt_CdCom1,
                                   Edt_CdRat, Edt_Grupo, Edt_sgrupo, LblDsClienteIni, LblDsVendedor1, LblRamo, cabecalho,
                                   itens});
}

void AplicaFiltrosVendasProduto(ConsultaRel& c, const EditsVendasProduto& e, const QString& condicaoRepresentante)
{
    const QString cabecalho = QString::fromLatin1(e.cabecalho);
    const QString itens = QString::fromLatin1(e.itens);
    c.Faixa(QStringLiteral("MERCAD.CDFRN"), QStringLiteral("FORNEC"), e.fornecedorInicial->text(), e.fornecedorFinal->text(),
            QStringLiteral(". Fornecedores entre  %1 e %2"), QStringLiteral(". Fornecedor %1"),
            QStringLiteral(", fornecedor %1"), true);
    if (e.grupo)
        c.Igual(QStringLiteral("MERCAD.CDGRUPO"), QStringLiteral("CDGRUPO"), e.grupo->text(), QStringLiteral(" e Grupo %1"));
    if (e.subGrupo)
        c.Igual(QStringLiteral("MERCAD.CDSGRUP"), QStringLiteral("CDSGRUP"), e.subGrupo->text(),
                QStringLiteral(" e SubGrupo %1"));
    c.Igual(QStringLiteral("CLIENTES.CDRAT"), QStringLiteral("CDRAT"), e.ramo->text(), QStringLiteral(". Ramo %1"),
            e.nomeRamo->text());
    const QString representante = e.representante->text().trimmed();
    // A condition given by the caller is appended verbatim, so it must bring its own leading space
    // and connective and use :CDCOM, which is bound here. With no code filled in, neither the
    // condition nor the parameter is added.
    if (condicaoRepresentante.isEmpty()) {
        c.Igual(cabecalho + QStringLiteral(".CDCOM"), QStringLiteral("CDCOM"), representante,
                QStringLiteral(". Representante %1"), e.nomeRepresentante->text());
    } else if (!representante.isEmpty()) {
        c.sql += condicaoRepresentante;
        c.parametros.insert(QStringLiteral("CDCOM"), representante);
        c.linha += QStringLiteral(". Representante ") + e.nomeRepresentante->text();
    }
    // An empty edit becomes an invalid QVariant, because converting it directly would give 0 and
    // look like a client code. Filled text is compared as a number: "00123" becomes 123.
    const QString cliente = e.cliente->text().trimmed();
    c.Igual(cabecalho + QStringLiteral(".CDCLIE"), QStringLiteral("CDCLIE"),
            cliente.isEmpty() ? QVariant() : QVariant(cliente.toLongLong()), QStringLiteral(". Cliente %1"),
            e.nomeCliente->text());
    c.Faixa(itens + QStringLiteral(".CDMRC"), QStringLiteral("CDMRC"), e.produtoInicial->text(), e.produtoFinal->text(),
            QStringLiteral(". Produtos entre  %1 e %2"), QStringLiteral(" e produto %1"), QStringLiteral(", produto %1"));
}

void MontaLayoutTexto(report::Report& r, DataSet& dados, const std::vector<ColunaTextoRel>& colunas,
                      std::function<void()> leLinha)
{
    report::Band& titulo = r.title(16);
    report::Band& linha = r.detail(dados, 16);
    linha.name = QStringLiteral("Detalhe");
    constexpr double celula = 6.3;
    double x = 0;
    for (const ColunaTextoRel& c : colunas) {
        titulo.addLabel(QString::fromLatin1(c.titulo), x, 0);
        linha.addExpression(c.valor, x, 0);
        // The width is the larger of the character count and the title length, plus one blank. Ten
        // characters under the title "Produto" (7) take 11 cells, so the next column starts 69.3
        // further right. Titles are read as Latin-1, one byte per character, which is why strlen
        // can count them.
        x += (std::max<int>(c.caracteres, static_cast<int>(std::strlen(c.titulo))) + 1) * celula;
    }
    // Moved into the callback because it runs at print time, after this function has returned. It
    // is called without a test, and an empty function would throw.
    linha.beforePrint = [leLinha = std::move(leLinha)](report::Band&, bool&) { leLinha(); };
}

report::Band& CabecalhoRelatorio(report::Report& r, const QString& titulo, double largura, report::Label*& empresa,
                                 report::Label*& parametros, double altura)
{
    report::Band& cab = r.pageHeader(altura);
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora: "), 0, 16);
    cab.addSystemData(report::SysKind::Time, 40, 16);
    cab.addLabel(QStringLiteral("Página :"), largura - 80, 2);
    cab.addSystemData(report::SysKind::PageNumber, largura - 30, 2);
    // Both out pointers refer to labels left blank here, for the caller to fill in before
    // printing.
    empresa = &cab.addLabel(QString(), 0, 2);
    empresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(titulo, 0, 24).fullWidth().alignCenter().bold().fontSize(11);
    parametros = &cab.addLabel(QString(), 0, 46, largura);
    cab.addHLine(0, 66);
    return cab;
}
