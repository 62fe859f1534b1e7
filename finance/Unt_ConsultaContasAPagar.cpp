/*
 * Lists the accounts payable of a store, searches them by value, due date and cost centre, and
 * opens, settles, reverses or deletes them. Searches build a condition together with its named
 * parameters, and AbreConsulta joins them to the common select and hands the result to the base
 * list. Column list, joins and fixed condition are shared constants, so the list and the base
 * class's column search work on the same fields. Changes to titles are passed as functions to base
 * class helpers, which are given the marked or current rows to work on.
 */
#include "finance/Unt_ConsultaContasAPagar.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/Unt_DetalhesContasAPagar.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QLineEdit>

TFrm_ConsultaContasAPagar* Frm_ConsultaContasAPagar = nullptr;

namespace {

// Left joins, because a title may have no plan, payment means or account and must still be listed.
// The leading space lets the text be glued straight after the supplier join.
const QString kJuncoesPagar = QStringLiteral(
    " left join PLANODECONTAS on PLANODECONTAS.CDPLAN = CONTASAPAGAR.CDPLAN"
    " left join MEIOPGTO on MEIOPGTO.CDMPG = CONTASAPAGAR.CDMPG"
    " left join CONTA on CONTA.CODCONTA = CONTASAPAGAR.CODCONTA");
// TOTAL is computed by the query. Null parts count as zero, since one null would make the whole
// sum null: title 100, discount 10, interest 5 and no fees give 95.
const QString kCamposPagar = QStringLiteral(
    "CONTASAPAGAR.*, FORNEC.FANTASIAFORNEC, PLANODECONTAS.DESCRPLAN, MEIOPGTO.DESCRMEIO, CONTA.DESCRCONTA, "
    "(coalesce(CONTASAPAGAR.VLTIT, 0) - coalesce(CONTASAPAGAR.DESCONTO, 0) + coalesce(CONTASAPAGAR.JUROS, 0)"
    " + coalesce(CONTASAPAGAR.TAXAS, 0)) as TOTAL");
const QString kCondicaoPagar = QStringLiteral("CONTASAPAGAR.CDLOJA = :CDLOJA and CONTASAPAGAR.SITUACAO = :SITUACAO");
// Repeats the expression of TOTAL because a where clause cannot refer to a column alias of its own
// select. A change to one has to be made in the other, or searches would disagree with the column
// shown.
const QString kValorComTaxasPagar = QStringLiteral(
    "(coalesce(CONTASAPAGAR.VLTIT, 0) - coalesce(CONTASAPAGAR.DESCONTO, 0) + coalesce(CONTASAPAGAR.JUROS, 0)"
    " + coalesce(CONTASAPAGAR.TAXAS, 0))");
// The amount before bank fees: title 100, discount 10, interest 5 and fees 2 give 95 here and 97
// with fees.
const QString kValorSemTaxasPagar = QStringLiteral(
    "(coalesce(CONTASAPAGAR.VLTIT, 0) - coalesce(CONTASAPAGAR.DESCONTO, 0) + coalesce(CONTASAPAGAR.JUROS, 0))");

// The supplier join decides which titles appear. The plain join drops a title whose supplier code
// matches no supplier; the left join keeps it with an empty name.
QString TabelasPagar(bool todosCredores)
{
    return QStringLiteral("CONTASAPAGAR ") + (todosCredores ? QStringLiteral("left ") : QString())
           + QStringLiteral("join FORNEC on FORNEC.CDFRN = CONTASAPAGAR.CDFRN") + kJuncoesPagar;
}


// Supplies what sets this list apart from others built on TListaTitulos: captions, widget names,
// the closed situation, and the table and keys behind the code filter, which here is the cost
// centre.
FeitioListaTitulos FeitioContasAPagar()
{
    FeitioListaTitulos f;
    f.rotuloDatas = QStringLiteral("Pesquisar vencimentos entre as data  |  Centro de custo");
    f.nomeCodigo = QStringLiteral("Edt_Centro");
    f.nomeBotaoCodigo = QStringLiteral("BtnCentro");
    f.nomeRotuloCodigo = QStringLiteral("LblCentro");
    f.itemAberto = QStringLiteral("A pagar");
    f.itemFechado = QStringLiteral("pagos");
    f.situacaoFechada = kTituloPago;
    f.tabela = QStringLiteral("CONTASAPAGAR");
    f.campoVencimento = QStringLiteral("DTVENC");
    f.campoCodigo = QStringLiteral("DESCRCUSTO");
    f.chaveCodigo = QStringLiteral("CDCUSTO");
    f.tabelaCodigo = QStringLiteral("CENTROCUSTO");
    f.codigoNaoEncontrado = QStringLiteral("O código do centro de custo não foi encontrado.");
    f.buscaCodigo = BuscaDeCentros();
    return f;
}

} // namespace

// The extra condition is given without a leading "and", which is added here, and an empty one adds
// nothing. It is not put in parentheses, so a condition containing "or" must bring its own.
QString SqlContasAPagar(bool todosCredores, const QString& condicao)
{
    return QStringLiteral("select ") + kCamposPagar + QStringLiteral(" from ") + TabelasPagar(todosCredores)
           + QStringLiteral(" where ") + kCondicaoPagar + (condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao);
}

// The data module must exist before this window is created, as its query is dereferenced while the
// base class is being constructed.
TFrm_ConsultaContasAPagar::TFrm_ConsultaContasAPagar(QWidget* parent)
    : TListaTitulos(*DmQuiroval->Qr_ContasAPagar, FeitioContasAPagar(), parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaContasAPagar"));
    // The same tables as the default list, so the qualified names in CamposDaPesquisa and
    // CondicaoDaPesquisa resolve in the base class's search.
    Tabela = TabelasPagar(false);
    TituloBarra = QStringLiteral("Contas a pagar ");
    GridTop = 158;
    GridAltura = 430;
    CampoChave = QStringLiteral("SEQUENCIA");
    // Formats the plan code for display in its column; the stored value keeps its plain form.
    auto plano = [](const QVariant& v) { return FormataPlano(v.toString().trimmed()); };
    Colunas = {{QStringLiteral("SEQUENCIA"), QStringLiteral("Seq")},
               {QStringLiteral("NTITULO"), QStringLiteral("Doc.")},
               {QStringLiteral("DTITULO"), QStringLiteral("Data do Título")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Credor")},
               {QStringLiteral("DTVENC"), QStringLiteral("Dt.Vencimento")},
               {QStringLiteral("VLTIT"), QStringLiteral("Valor do Título (R$)")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto (R$)")},
               {QStringLiteral("JUROS"), QStringLiteral("Juros (R$)")},
               {QStringLiteral("TAXAS"), QStringLiteral("Txs Banc. (R$)")},
               {QStringLiteral("NDUPLIC"), QStringLiteral("Nº Doc Meio Pgto")},
               {QStringLiteral("TOTAL"), QStringLiteral("Vlr Total (R$)")},
               {QStringLiteral("DTPAG"), QStringLiteral("Dt.Pagamento")},
               {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
               {QStringLiteral("DESCRMEIO"), QStringLiteral("Meio de Pagamento")},
               {QStringLiteral("CDPLAN"), QStringLiteral("Plano de Contas"), 0, plano},
               {QStringLiteral("DESCRPLAN"), QStringLiteral("Descrição do plano de contas")},
               {QStringLiteral("CDCUSTO"), QStringLiteral("Centro de custo")},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Cadastrado por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Em")},
               {QStringLiteral("USUARIOALT"), QStringLiteral("Alterado por")},
               {QStringLiteral("DATAALT"), QStringLiteral("Em")},
               {QStringLiteral("DUVIDOSO"), QStringLiteral("Duvidoso ?")}};
    for (const char* c : {"VLTIT", "DESCONTO", "JUROS", "TAXAS", "TOTAL"})
        Qr_Lista->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));

    // Second names for widgets the base class created, not new ones.
    Edt_Centro = EdtCodigo;
    BtnCentro = BtnCodigo;
    LblCentro = LblCodigoTitulos;
}

TFrm_ConsultaContasAPagar::~TFrm_ConsultaContasAPagar()
{
    if (Frm_ConsultaContasAPagar == this)
        Frm_ConsultaContasAPagar = nullptr;
}

bool TFrm_ConsultaContasAPagar::Pagos() const
{
    return Fechados();
}

void TFrm_ConsultaContasAPagar::AbreConsulta(bool todosCredores, const QString& condicao, const QVariantMap& parametros,
                                             const QString& ordem)
{
    AbreTitulos(parametros, SqlContasAPagar(todosCredores, condicao) + ordem, SqlContasAPagar(false));
}

// The default list, by due date. The sequence number settles ties, so titles due on the same day
// keep a steady order.
void TFrm_ConsultaContasAPagar::BaseQuery()
{
    AbreConsulta(false, QString(), {}, QStringLiteral(" order by CONTASAPAGAR.DTVENC, CONTASAPAGAR.SEQUENCIA"));
}

bool TFrm_ConsultaContasAPagar::VerificaData()
{
    return VerificaDatas(QStringLiteral("A data inicial está incorreta."), QStringLiteral("A data final está incorreta."));
}

// Searches by total value, including titles without a matching supplier. Two values make an
// inclusive range and one makes an exact match; due dates are then added to the condition.
void TFrm_ConsultaContasAPagar::BtnPesquisaClick()
{
    const bool temInicial = !Edt_inicial->text().trimmed().isEmpty();
    const bool temFinal = !Edt_final->text().trimmed().isEmpty();
    if (!temInicial && !temFinal) {
        AvisoUsuario(QStringLiteral("Informe os valores."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_inicial->setFocus();
        return;
    }
    // An empty optional stands both for a blank edit and for text that is not a number. The two
    // flags tell them apart in the test below.
    const std::optional<Decimal> a = temInicial ? ValorDigitado(Edt_inicial) : std::nullopt;
    const std::optional<Decimal> b = temFinal ? ValorDigitado(Edt_final) : std::nullopt;
    if ((temInicial && !a) || (temFinal && !b)) {
        AvisoUsuario(QStringLiteral("O valor informado não é um número."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    QString condicao;
    QVariantMap parametros;
    if (a && b) {
        condicao = kValorComTaxasPagar + QStringLiteral(" between :VALOR1 and :VALOR2");
        parametros = {{QStringLiteral("VALOR1"), QVariant::fromValue(*a)}, {QStringLiteral("VALOR2"), QVariant::fromValue(*b)}};
    } else if (a) {
        // The first value alone is compared without the fees.
        condicao = kValorSemTaxasPagar + QStringLiteral(" = :VALOR1");
        parametros = {{QStringLiteral("VALOR1"), QVariant::fromValue(*a)}};
    } else {
        // The final value alone is still bound as VALOR1, the name its condition uses, and is
        // compared with the fees included.
        condicao = kValorComTaxasPagar + QStringLiteral(" = :VALOR1");
        parametros = {{QStringLiteral("VALOR1"), QVariant::fromValue(*b)}};
    }
    AcrescentaVencimentos(&condicao, &parametros);
    AbreConsulta(true, condicao, parametros, QStringLiteral(" order by CONTASAPAGAR.SEQUENCIA"));
}

// Combines due dates, value and cost centre. The due dates have to come first, because the parts
// after them are appended with a leading "and".
void TFrm_ConsultaContasAPagar::BtnPesquisa2Click()
{
    if (!VerificaData())
        return;
    QString condicao;
    QVariantMap parametros;
    CondicaoDosVencimentos(&condicao, &parametros);
    QString valor;
    // False stops the search, while true with an empty text means that no value filter was asked
    // for.
    if (!CondicaoDeValor(kValorSemTaxasPagar, &valor, &parametros))
        return;
    if (!valor.isEmpty())
        condicao += QStringLiteral(" and ") + valor;
    const QString centro = Edt_Centro->text().trimmed();
    if (!centro.isEmpty()) {
        condicao += QStringLiteral(" and CONTASAPAGAR.CDCUSTO = :CDCUSTO");
        // The typed code is put in capitals before the comparison. The parameter is inserted only
        // along with its clause, so the two stay matched.
        parametros.insert(QStringLiteral("CDCUSTO"), br::maiusculas(centro));
    }
    AbreConsulta(false, condicao, parametros, QStringLiteral(" order by CONTASAPAGAR.SEQUENCIA"));
}

// TOTAL is refused because it is an expression and not a stored column. An index outside the list
// yields a default column with an empty name and goes on to the base class.
void TFrm_ConsultaContasAPagar::Dbg_GridTitleClick(int coluna)
{
    if (Colunas.value(coluna).campo == QLatin1String("TOTAL")) {
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    TListaCadastro::Dbg_GridTitleClick(coluna);
}

// Unlike the constant it uses, this text carries its own "where".
QString TFrm_ConsultaContasAPagar::CondicaoDaPesquisa() const
{
    return QStringLiteral("where ") + kCondicaoPagar;
}

QString TFrm_ConsultaContasAPagar::CamposDaPesquisa() const
{
    return kCamposPagar;
}

// The supplier's name comes from the joined table, so its column needs that table's qualified
// name.
QString TFrm_ConsultaContasAPagar::ColunaPesquisa(int coluna) const
{
    return ColunaDoTitulo(coluna, QStringLiteral("FANTASIAFORNEC"), QStringLiteral("FORNEC.FANTASIAFORNEC"));
}

// The base class prepares first, then the order is cleared and the list reopened, so an order left
// by that first step does not survive.
void TFrm_ConsultaContasAPagar::PreparaPesquisa(const QString& campo)
{
    TListaCadastro::PreparaPesquisa(campo);
    // The list stays in due-date order; the search keeps no order of its own.
    if (Frm_principal)
        Frm_principal->OrdemPesquisa.clear();
    BaseQuery();
}

// Each call creates a new detail window and points the global at it. The callers' static casts
// depend on this returning a TFrm_DetalhesContasAPagar.
TDetalheCadastro* TFrm_ConsultaContasAPagar::CriaDetalhe()
{
    return Frm_DetalhesContasAPagar = new TFrm_DetalhesContasAPagar;
}

// The detail window is given the list's query before it is prepared for a new title, then shown
// modally.
void TFrm_ConsultaContasAPagar::TFrameBase1TbIncluirClick()
{
    auto* d = static_cast<TFrm_DetalhesContasAPagar*>(CriaDetalhe());
    d->QueryLista = Qr_Lista;
    d->PreparaInclusao();
    ui::modal(d);
}

// Marked titles take precedence: when AlteraVariosMarcados reports that it handled them, no detail
// window opens. Otherwise the current row is edited, provided the list has one.
void TFrm_ConsultaContasAPagar::TFrameBase1TbAlterarClick()
{
    if (AlteraVariosMarcados(
            [this](const QDate& data, const QString& meio, const QString& documento, int conta) {
                LiquidaContasAPagar(data, meio, documento, conta);
            },
            [this] { VoltaContasAPagar(); }))
        return;
    if (ListaVazia())
        return;
    auto* d = static_cast<TFrm_DetalhesContasAPagar*>(CriaDetalhe());
    d->QueryLista = Qr_Lista;
    d->Preenche(*Qr_Lista);
    ui::modal(d);
}

void TFrm_ConsultaContasAPagar::LiquidaContasAPagar(const QDate& data, const QString& meio, const QString& documento, int conta)
{
    LiquidaMarcados(&LiquidaTitulosPagar, data, meio, documento, conta);
}

// The message ends in a carriage return because it introduces the list of titles that could not be
// reversed.
void TFrm_ConsultaContasAPagar::VoltaContasAPagar()
{
    EstornaMarcados(&EstornaTituloPagar, QStringLiteral("Os títulos abaixo não estavam mais pagos e não foram estornados:\r"));
}

// The audit text is passed as a function, so it is built from the list's current row when the
// helper calls for it, not when the button is clicked.
void TFrm_ConsultaContasAPagar::TFrameBase1TbExcluirClick()
{
    ExcluiTituloAberto(
        QStringLiteral("Deseja excluir o contas a pagar com o código "),
        [this] {
            return AuditoriaExclusaoContaPagar(Qr_Lista->fieldByName(QStringLiteral("NTITULO")).asString(),
                                               Qr_Lista->fieldByName(QStringLiteral("FANTASIAFORNEC")).asString(),
                                               Qr_Lista->fieldByName(QStringLiteral("TOTAL")).asFloat());
        },
        &ExcluiTituloPagar);
}

bool TFrm_ConsultaContasAPagar::Edt_CentroExit()
{
    return ConfereCodigo();
}

void TFrm_ConsultaContasAPagar::BtnCentroClick()
{
    AbreBuscaDoCodigo();
}
