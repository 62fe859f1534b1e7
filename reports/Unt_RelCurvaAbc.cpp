/*
 * Ranks the products sold in a period by value or quantity and prints each one's share of the
 * total value. A run takes two passes: the first query groups the sales, Preenche copies its rows
 * into the TEMPCURVAABC work table while adding up the totals, and a second query reads the table
 * back in ranking order. The report layout is built once, in the constructor, and its expressions
 * read the totals from members at print time, so these must be complete before printing. The work
 * table is cleared before it is filled and again at the end of the run.
 */
#include "reports/Unt_RelCurvaAbc.h"

#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "reports/TabelasTrabalho.h"

#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <utility>

TFrm_RelCurvaAbc* Frm_RelCurvaAbc = nullptr;

namespace {

constexpr const char* kCurvaAbcDica =
    "Este campo deverá ser preenchido com até 3 caracteres alfanumerico. Tecle <F2> para pesquisar a tabela de Grupo.";

// Gives back a function rather than a finished search, so the settings are built afresh at each
// call. The entity is captured by value because the function outlives this call.
std::function<BuscaTelaCampo()> CurvaAbcBusca(BuscaEntidadeRel entidade)
{
    return [entidade] {
        BuscaTelaCampo b = BuscaEntidade(entidade);
        if (entidade == BuscaEntidadeRel::Cliente || entidade == BuscaEntidadeRel::Fornecedor)
            b.ordem.clear();
        // Columns are reached by position, so the supplier search must keep at least four of them
        // in the same order.
        if (entidade == BuscaEntidadeRel::Fornecedor) {
            b.colunas[2].largura = 340;
            b.colunas[3].largura = 135;
        }
        return b;
    };
}

// Used for the four group and subgroup fields; client and supplier take the plain description.
// Only the local result is changed before it is handed over.
FiltroCodigoRel CurvaAbcProprio(DescricaoEntidadeRel entidade)
{
    FiltroCodigoRel f = DescricaoEntidade(entidade);
    f.soAoSair = true;
    return f;
}

} // namespace

// Order matters here: the edits must exist before their labels are fetched, and both queries
// before MontaRelatorio, which dereferences Qr_Temporaria.
TFrm_RelCurvaAbc::TFrm_RelCurvaAbc(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelCurvaAbc"));
    setWindowTitle(QStringLiteral("Curva ABC"));
    resize(665, 400);
    move(105, 113);
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial ......."), 8, 8);
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final ........."), 8, 34);
    using D = DescricaoEntidadeRel;
    using E = BuscaEntidadeRel;
    Edt_cliente = NovoCodigoRel(DescricaoEntidade(D::ClienteCodigo), CurvaAbcBusca(E::Cliente), "Edt_cliente",
                                QStringLiteral("Cliente .............."), 8, 60, 70, 9, "BtnCliente", "LblCliente");
    // The TIPO condition has to be set before NovoCodigoRel receives the description.
    FiltroCodigoRel fornecedor = DescricaoEntidade(D::Fornecedor);
    fornecedor.filtroCampo = QStringLiteral("TIPO");
    fornecedor.filtroValor = QStringLiteral("F");
    Edt_FornecIni = NovoCodigoRel(fornecedor, CurvaAbcBusca(E::Fornecedor), "Edt_FornecIni",
                                  QStringLiteral("Fornecedor ......."), 8, 86, 70, 9, "BtnfornecIni", "LblDsFornecedor");
    Edt_Grupo = NovoCodigoRel(CurvaAbcProprio(D::Grupo), CurvaAbcBusca(E::Grupo), "Edt_Grupo",
                              QStringLiteral("Grupo  Inicial...."), 8, 112, 40, 3, "BtnGrupo", "LblDescGrupo");
    Edt_sgrupo = NovoCodigoRel(CurvaAbcProprio(D::SubGrupo), CurvaAbcBusca(E::SubGrupo), "Edt_sgrupo",
                               QStringLiteral("SubGrupo inicial"), 8, 138, 40, 3, "BtnSubgrupo", "LblDescSGrupo");
    Edt_Grupofinal = NovoCodigoRel(CurvaAbcProprio(D::Grupo), CurvaAbcBusca(E::Grupo), "Edt_Grupofinal",
                                   QStringLiteral("Grupo  Final......"), 8, 164, 40, 3, "BitBtn1", "LblDescGrupofinal");
    Edt_sgrupoFinal = NovoCodigoRel(CurvaAbcProprio(D::SubGrupo), CurvaAbcBusca(E::SubGrupo), "Edt_sgrupoFinal",
                                    QStringLiteral("SubGrupo final.."), 8, 190, 40, 3, "BitBtn2", "LblDescSGrupofinal");
    for (QLineEdit* e : {Edt_Grupo, Edt_sgrupo, Edt_Grupofinal, Edt_sgrupoFinal})
        e->setToolTip(QString::fromUtf8(kCurvaAbcDica));
    // The supplier first, then the client.
    std::swap(filtros_[0], filtros_[1]);
    // The keys belong to the two pickers and the client edit only.
    semTeclas_ = {Edt_FornecIni, Edt_Grupo, Edt_sgrupo, Edt_Grupofinal, Edt_sgrupoFinal};
    LblCliente = RotuloDe(Edt_cliente);
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    LblDescGrupo = RotuloDe(Edt_Grupo);
    LblDescSGrupo = RotuloDe(Edt_sgrupo);
    LblDescGrupofinal = RotuloDe(Edt_Grupofinal);
    LblDescSGrupofinal = RotuloDe(Edt_sgrupoFinal);

    RgOrdem = new TRadioGroup(QStringLiteral("Ordem do relatório"), {QStringLiteral("Quantidade"), QStringLiteral("Valor")}, Panel1);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(8, 220, 250, 44);
    // Starts on "Valor". The listing tests this same index 1 to rank by T.VALOR, so reordering the
    // captions means changing that test too.
    RgOrdem->setItemIndex(1);
    NovoAviso(8, 272, 500);

    Qr_Vendas = new Query(DmQuiroval->DbQuiroval, this);
    Qr_Vendas->setObjectName(QStringLiteral("Qr_Vendas"));
    Qr_Temporaria = new Query(DmQuiroval->DbQuiroval, this);
    Qr_Temporaria->setObjectName(QStringLiteral("Qr_Temporaria"));
    FechaAoSair({DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Clientes});
    MontaRelatorio();
}

TFrm_RelCurvaAbc::~TFrm_RelCurvaAbc()
{
    // The main window may already be gone when this one is destroyed, hence the null test.
    if (Frm_principal)
        Frm_principal->GravaBanco();
    // The global is reset only if it still points here, so destroying one window cannot blank the
    // pointer to another.
    if (Frm_RelCurvaAbc == this)
        Frm_RelCurvaAbc = nullptr;
}

void TFrm_RelCurvaAbc::TFrame11TbListarClick()
{
    // The focused control's exit runs first.
    Dtp_Data2->setFocus();
    // Two moves are needed: had this date already held the focus, setting it here alone would
    // change nothing and its exit would not run.
    Dtp_Data1->setFocus();
    // Stops before the work table or totals are touched. The conversion to numbers further down
    // has no check of its own: toLongLong turns unreadable text into 0.
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    // Rows left from an earlier run would be listed with the new ones, since the second query
    // filters by user alone; if clearing fails the run ends.
    if (!LimpaTabelaTrabalho(TabelaTrabalho::CurvaAbc))
        return;
    // Preenche adds to these members and never resets them, so without this a second listing from
    // the same window would include the first one's totals.
    TotalValor = ZeroRel();
    TotalQtde = 0;

    ConsultaRel c;
    c.linha = QStringLiteral("Periodo de %1 a %2").arg(br::date(Dtp_Data1->date()), br::date(Dtp_Data2->date()));
    if (!Edt_cliente->text().trimmed().isEmpty())
        c.linha += QStringLiteral(". Cliente ") + LblCliente->text();
    // Each item's value in exact decimals, rounded once, the product's the sum of its items.
    c.sql = QStringLiteral("select CABVENDAS.CDLOJA, MERCVENDAS.CDMRC, sum(%2) as TOTAL,"
                           " sum(MERCVENDAS.QUANTIDADE) as QUANTIDADE"
                           " from CABVENDAS join MERCVENDAS on %1 join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                           " where CABVENDAS.TBOLETO = 'V'")
                .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS")),
                     SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"),
                                   QStringLiteral("MERCVENDAS.PRUNIT - coalesce(MERCVENDAS.DESCONTO, 0)")));
    // The conditions from here on extend a statement that already has its where clause, so they
    // must all come before the group by is appended.
    c.Loja(QStringLiteral("CABVENDAS.CDLOJA"));
    c.Datas(QStringLiteral("CABVENDAS.DTVND"), Dtp_Data1->date(), Dtp_Data2->date());
    // A blank field becomes an invalid QVariant instead of 0, which keeps "no filter" distinct
    // from a real code 0.
    const auto numero = [](const QLineEdit* e) {
        const QString v = e->text().trimmed();
        return v.isEmpty() ? QVariant() : QVariant(v.toLongLong());
    };
    c.Igual(QStringLiteral("MERCAD.CDFRN"), QStringLiteral("CDFRN"), numero(Edt_FornecIni), QStringLiteral(" Fornecedor %1"),
            LblDsFornecedor->text());
    c.Faixa(QStringLiteral("MERCAD.CDGRUPO"), QStringLiteral("CDGRUPO"), Edt_Grupo->text(), Edt_Grupofinal->text(),
            QStringLiteral(". Grupos entre  %1 e %2"), QStringLiteral(". Grupo %1"), QStringLiteral(", Grupo %1"));
    c.Faixa(QStringLiteral("MERCAD.CDSGRUP"), QStringLiteral("CDSGRUP"), Edt_sgrupo->text(), Edt_sgrupoFinal->text(),
            QStringLiteral(". Grupos entre  %1 e %2"), QStringLiteral(". SubGrupo %1"), QStringLiteral(", SubGrupo %1"));
    // No caption is passed because the client's name was already put in the filter line above.
    c.Igual(QStringLiteral("CABVENDAS.CDCLIE"), QStringLiteral("CDCLIE"), numero(Edt_cliente));
    // One row is one product in one store, so a product sold in two stores would give two rows,
    // ranked separately. This order is not the ranking, which the second query applies.
    c.sql += QStringLiteral(" group by CABVENDAS.CDLOJA, MERCVENDAS.CDMRC, MERCAD.CDFRN, MERCAD.CDGRUPO, MERCAD.CDSGRUP"
                            " order by CABVENDAS.CDLOJA, MERCVENDAS.CDMRC");

    // The sales found fill the work table; the report prints it in the order chosen.
    const QString ordem = RgOrdem->ItemIndex() == 1 ? QStringLiteral("T.VALOR") : QStringLiteral("T.QTDE");
    // Set only once the second query is open; it serves both as the callback's answer and as the
    // sign that there is something to close afterwards.
    bool aberta = false;
    ListaRelatorio(*Qr_Vendas, c, QuickRep1, QrLblEmpresa, QrLblParametros, false,
                   QStringLiteral("Não foram encontrados registros."), [&] {
                       // The ranking query is not opened unless every row was inserted and
                       // GravaBanco succeeded, so a partial table is not printed.
                       if (!Preenche())
                           return false;
                       protegido([&] {
                           Qr_Temporaria->close();
                           // A column name cannot be a bound parameter, so the order is placed in
                           // the text; it comes from the two literals above, while the user is
                           // bound. The left join keeps a row whose store is not found, with an
                           // empty name.
                           Qr_Temporaria->setSql(
                               QStringLiteral("select T.CDMRC, M.DESCRMERC, M.CDFRN, M.CDGRUPO, M.CDSGRUP, T.QTDE, T.VALOR,"
                                              " T.CDLOJA, L.FANTASIA from TEMPCURVAABC T join MERCAD M on M.CDMRC = T.CDMRC"
                                              " left join LOJA L on L.CDLOJA = T.CDLOJA where T.USUARIO = :USUARIO"
                                              " order by %1 desc")
                                   .arg(ordem));
                           Qr_Temporaria->setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
                           Qr_Temporaria->setDisplayFormat(QStringLiteral("QTDE"), QStringLiteral("0"));
                           Qr_Temporaria->setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral(",0.00"));
                           Qr_Temporaria->open();
                           aberta = true;
                       });
                       return aberta;
                   });
    // The reading query is closed before the rows under it are deleted.
    if (aberta)
        Qr_Temporaria->close();
    // Also reached when nothing was found or the filling failed, so partly inserted rows are
    // cleared too.
    LimpaTabelaTrabalho(TabelaTrabalho::CurvaAbc);
}

// Copies the grouped sales into the work table and accumulates both totals on the way. Returns
// true only when the whole loop ran and GravaBanco confirmed it.
bool TFrm_RelCurvaAbc::Preenche()
{
    bool ok = false;
    protegido([&] {
        // The statement is set once and only its parameters change from row to row.
        Query insere(DmQuiroval->DbQuiroval);
        insere.setSql(QStringLiteral("insert into TEMPCURVAABC (USUARIO, CDLOJA, CDMRC, QTDE, VALOR)"
                                     " values (:USUARIO, :CDLOJA, :CDMRC, :QTDE, :VALOR)"));
        for (Qr_Vendas->first(); !Qr_Vendas->eof(); Qr_Vendas->next()) {
            const Decimal total = ExatoRel(Qr_Vendas->fieldByName(QStringLiteral("TOTAL")));
            // The value's total adds the lines as they print; the quantity's the unrounded ones.
            const double quantidade = Qr_Vendas->fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
            SomaRel(TotalValor, total);
            // Added before rounding, so the printed total can differ from the sum of the printed
            // column: two rows of 1.4 are stored as 1 and 1, yet the total is 2.8 and prints as 3.
            TotalQtde += quantidade;
            insere.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
            insere.setParam(QStringLiteral("CDLOJA"), Qr_Vendas->fieldByName(QStringLiteral("CDLOJA")).asString());
            insere.setParam(QStringLiteral("CDMRC"), Qr_Vendas->fieldByName(QStringLiteral("CDMRC")).asString());
            insere.setParam(QStringLiteral("QTDE"), br::wholeEven(quantidade));
            // If the value cannot be brought to two decimals, the unscaled total is stored instead
            // of failing the row.
            insere.setParam(QStringLiteral("VALOR"), QVariant::fromValue(total.rescaled(2).value_or(total)));
            insere.execSql();
        }
        Qr_Vendas->close();
        ok = true;
    });
    // The tests run left to right: after a failed loop, or with no main window, GravaBanco is not
    // called and the caller gets false.
    return ok && Frm_principal && Frm_principal->GravaBanco();
}

// Runs once, before any data exists. Fields are bound by name to Qr_Temporaria, so the names must
// match the columns of the select set in TFrame11TbListarClick.
void TFrm_RelCurvaAbc::MontaRelatorio()
{
    Query& q = *Qr_Temporaria;
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Estatística de Vendas Curva ABC");
    r.font = QFont(QStringLiteral("Arial"), 8);
    report::Band& cab = r.columnHeader(110);
    // Left empty and kept as a pointer, like QrLblParametros below, because both are handed to
    // ListaRelatorio at each run.
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Estatística de Vendas Curva ABC"), 0, 24).fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Página :"), 620, 2);
    cab.addSystemData(report::SysKind::PageNumber, 680, 2);
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 16);
    cab.addSystemData(report::SysKind::Time, 40, 16);
    QrLblParametros = &cab.addLabel(QString(), 0, 46, 710);
    cab.addHLine(0, 66);
    // The numeric titles start left of the positions of their right-aligned values: 470 against
    // 500, 560 against 620 and 670 against 700. Move both together.
    const std::pair<const char*, double> titulos[] = {
        {"Referência", 0}, {"Descrição", 110}, {"Qtde", 470}, {"Faturado", 560}, {"% ", 670}};
    for (const auto& [t, x] : titulos)
        cab.addLabel(QString::fromUtf8(t), x, 80).bold();
    cab.addHLine(0, 98);

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("BandaDetalhes");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 105);
    linha.addField(QStringLiteral("DESCRMERC"), 110, 0, 340);
    linha.addField(QStringLiteral("QTDE"), 500, 0, 0).alignRight();
    linha.addField(QStringLiteral("VALOR"), 620, 0, 0).alignRight();
    // The share of value, whatever the order; a period of no value shows none.
    linha.addExpression([this, &q] {
        // Evaluated for each printed line, after Preenche has completed TotalValor. A product
        // worth 250 in a total of 2000 gives 250 * 100 / 2000 = 12.5; a zero total gives 0 instead
        // of a division by zero. The captured q is the window's own query, so it stays valid after
        // this method returns.
        const double valor = q.fieldByName(QStringLiteral("VALOR")).asFloat();
        const double total = TotalValor.toDouble();
        return br::numberPrecision(total != 0 ? valor * 100 / total : 0, 5, 2);
    }, 700, 0, 0).alignRight().named(QStringLiteral("lblperc"));

    report::Band& soma = r.summary(30);
    soma.name = QStringLiteral("BandaSumario");
    soma.addHLine(0, 2);
    soma.addLabel(QStringLiteral("Total dos produtos"), 0, 8).bold();
    // Reads the member at print time, so the one layout shows the current run's total; it shares
    // position 500 with the QTDE column, as the value total shares 620 with VALOR.
    soma.addExpression([this] { return br::numberPrecision(TotalQtde, 14, 0); }, 500, 8, 0).alignRight().named(QStringLiteral("lblqtde"));
    soma.addExpression([this] { return ValorRel(TotalValor); }, 620, 8, 0).alignRight().named(QStringLiteral("LblTotal"));
}
