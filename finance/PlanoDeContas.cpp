/*
 * Lists the chart of accounts in code order, colours each row by its level, and prints the same
 * rows as a report. The constructor only fills in settings that the base list works from: the
 * queries, columns, captions, in-use checks and colour rule. Adding or changing an account goes
 * through a detail dialog that CriaDetalhe builds and PreencheDetalhe loads from the list's query.
 * The report reads that query too, turning the stored report number into its name.
 */
#include "finance/PlanoDeContas.h"

#include "core/DTMQUIROVAL.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/DetalhesPlan.h"

#include <QApplication>
#include <QColor>

TFrm_PlanoDeContas* Frm_PlanoDeContas = nullptr;

namespace {

// Adjacent literals are joined with nothing between them, so each piece must end in its own space
// or \r to keep words and paragraphs apart.
const QString kAjudaPlanoDeContas = QStringLiteral(
    "Esta tela é para o cadastro de planos de contas.\r"
    "Aqui você tem planos de contas que são cabeçalhos e que recebem totalização dos planos de contas que estão como "
    "filhos (estão dentro da mesma numeração do cabeçalho).\r"
    "Vários planos aqui cadastrados não podem ser excluídos por serem usados como resultados de fórmula aplicada. "
    "Este plano de contas faz o programa gerar o DGR onde emite a lucratividade, margem de contribuição, ponto de "
    "equilíbrio e retorno do prazo de investimento.\r"
    "Caso inclua um plano de contas, coloque-o dentro de um cabeçalho que melhor o defina, se criar um novo cabeçalho "
    "este pode ser usado no movimento financeiro e será impresso seguindo a ordem alfabética do código, portanto antes "
    "de incluir veja se já não tem um que o atenda.\r\r"
    "Os itens do grupo 07, são os custos fixos e que devem ser informados somente no contas a pagar quando for pagar "
    "uma conta de luz, água e etc.. Estes devem ser digitados obrigatóriamente todo o mês.\r\r"
    "Os itens do grupo 01, são os das receitas e devem ser informados no contas a receber ao quitar um titulo.");

} // namespace

TFrm_PlanoDeContas::TFrm_PlanoDeContas(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_PlanoDeContas, parent)
{
    setObjectName(QStringLiteral("Frm_PlanoDeContas"));
    Tabela = QStringLiteral("PlanoDeContas");
    SqlLista = QStringLiteral("Select * from PlanoDeContas order by CdPlan");
    // Incomplete on purpose: it ends in a blank after "order by", and a column name has to be
    // appended before it can run.
    SqlOrdenada = QStringLiteral("Select * from PlanoDeContas order by ");
    TituloBarra = QStringLiteral("Plano de contas gerencial ");
    // The code passes through PlanoComPontos here and again in the report, so screen and paper
    // show it in the same form.
    Colunas = {{QStringLiteral("CDPLAN"), QStringLiteral("Código"), 0,
                [](const QVariant& v) { return PlanoComPontos(v.toString()); }},
               {QStringLiteral("DESCRPLAN"), QStringLiteral("Descrição")},
               {QStringLiteral("PERCENTUAL"), QStringLiteral("Percentual")}};
    CampoChave = QStringLiteral("CDPLAN");
    CampoDescricao = QStringLiteral("DESCRPLAN");
    CaptionInclusao = QStringLiteral("Inclusão de plano de contas");
    CaptionAlteracao = QStringLiteral("Alteração de plano de contas");
    // Each entry holds a table, a condition on the :CDPLAN parameter and the message for the user.
    // A further table that refers to accounts needs its own entry to be covered by this list.
    VerificacoesUso = {
        {QStringLiteral("FORNEC"), QStringLiteral("CDPLAN = :CDPLAN"),
         QStringLiteral("Existem fornecedores com este plano de contas. A exclusão não será realizada.")},
        {QStringLiteral("CONTASAPAGAR"), QStringLiteral("CDPLAN = :CDPLAN"),
         QStringLiteral("Existem contas a pagar com este plano de contas. A exclusão não será realizada.")},
        {QStringLiteral("CONTASARECEBER"), QStringLiteral("CDPLAN = :CDPLAN"),
         QStringLiteral("Existem contas a receber com este plano de contas. A exclusão não será realizada.")},
        {QStringLiteral("MEIOPGTO"), QStringLiteral("CDPLAN = :CDPLAN"),
         QStringLiteral("Existem meios de pagamento com este plano de contas. A exclusão não será realizada.")},
        {QStringLiteral("PARCVENDAS"), QStringLiteral("CDPLAN = :CDPLAN"),
         QStringLiteral("Existem vendas com este plano de contas. A exclusão não será realizada.")},
    };
    TituloRelatorio = QStringLiteral("Relatório de Plano de Contas");
    TextoAjuda = kAjudaPlanoDeContas;
    Qr_Lista->setDisplayFormat(QStringLiteral("PERCENTUAL"), QStringLiteral(",0.00"));

    // Headers red, sub-headers blue, accounts black; sub-accounts in the grid's own colour.
    Modelo->setRoleRule([this](int linha, int papel) -> QVariant {
        // Only the text colour is decided here; an empty QVariant leaves the other roles without a
        // value from this rule.
        if (papel != Qt::ForegroundRole)
            return {};
        const Field* nivel = Qr_Lista->findField(QStringLiteral("CABECALHO"));
        if (!nivel)
            return {};
        // Reads the row being painted, not the query's current record. Trimming lets a padded "1 "
        // still match "1".
        const QString n = Qr_Lista->valueAt(linha, nivel->index()).toString().trimmed();
        if (n == QLatin1String("0"))
            return QColor(Qt::red);
        if (n == QLatin1String("1"))
            return QColor(Qt::blue);
        if (n == QLatin1String("2"))
            return QColor(Qt::black);
        return {};
    });
}

TFrm_PlanoDeContas::~TFrm_PlanoDeContas()
{
    // Clears the global only while it points to this window, so destroying an older instance does
    // not drop the pointer to a newer one.
    if (Frm_PlanoDeContas == this)
        Frm_PlanoDeContas = nullptr;
}

TDetalheCadastro* TFrm_PlanoDeContas::CriaDetalhe()
{
    // The global and the returned pointer are the same dialog. No parent is passed, so no Qt
    // parent deletes it.
    return Frm_DetalhesPlan = new TFrm_DetalhesPlan;
}

void TFrm_PlanoDeContas::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    // The cast is unchecked and relies on CriaDetalhe creating a TFrm_DetalhesPlan; change both
    // together.
    static_cast<TFrm_DetalhesPlan&>(detalhe).Preenche(*Qr_Lista);
}

QString TFrm_PlanoDeContas::NomeDoRelatorio(const QString& relatorio)
{
    // The position in this list is the stored number, so new names belong at the end: "3" gives
    // "Investimentos", and inserting before it would rename existing accounts' reports.
    static const QStringList nomes = {QStringLiteral("DGR - Demonstrativo gerencial de resultados"),
                                      QStringLiteral("Fluxo de caixa"), QStringLiteral("DGR e fluxo de caixa"),
                                      QStringLiteral("Investimentos"),
                                      QStringLiteral("Investimentos e fluxo de caixa ")};
    bool ok = false;
    const int i = relatorio.trimmed().toInt(&ok);
    // Text that is not a number gives an empty name, and so does a number outside the list, such
    // as "5" or "-1", because value() returns an empty string there.
    return ok ? nomes.value(i) : QString();
}

void TFrm_PlanoDeContas::MontaRelatorio()
{
    report::Band& cab = CabecalhoRelatorio();
    cab.addLabel(QStringLiteral("Código"), 0, 76).bold();
    cab.addLabel(QStringLiteral("Nome da Conta"), 110, 76).bold();
    cab.addLabel(QStringLiteral("Relatório"), 420, 76).bold();

    report::Band& linha = QuickRep1.detail(*Qr_Lista, 18);
    linha.name = QStringLiteral("Detalhe");
    // The columns start at 0, 110 and 420 like their headings. Widths of 106 and 306 end at 106
    // and 416, leaving a gap of 4 before the next column.
    linha.addExpression([this] { return PlanoComPontos(Qr_Lista->fieldByName(QStringLiteral("CDPLAN")).asString()); },
                        0, 0, 106);
    linha.addField(QStringLiteral("DESCRPLAN"), 110, 0, 306);
    linha.addExpression([this] { return NomeDoRelatorio(Qr_Lista->fieldByName(QStringLiteral("RELATORIO")).asString()); },
                        420, 0, 300);

    SumarioRelatorio();
}

bool TFrm_PlanoDeContas::PodeExcluir()
{
    // The base class decides first; the beep sounds only when it has allowed the deletion.
    if (!TListaCadastro::PodeExcluir())
        return false;
    QApplication::beep();
    return true;
}
