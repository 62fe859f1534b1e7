/*
 * Runs the accounts-payable listing in four variants: a preview or a text layout, for the current
 * store or for all of them. The constructor places the filter fields and lays out the bands once;
 * each listing then turns the filters into SQL, adjusts captions and visibility, and hands query
 * and report to ListaRelatorio. MontaConsulta must come first in a run, because it also sets the
 * classification, the group column and the captions that the later steps and the band callbacks
 * read. While printing, each detail row works out its amount in cents and adds it to the group and
 * general totals, which the footer and the summary print and then clear.
 */
#include "reports/RelatorioContasAPagar.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "platform/ReportText.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

// Used for the printed dates and also for the text dates handed to DiasEntre, so changing it
// affects the day count too.
const QString kFormatoDataPagar = QStringLiteral("dd/MM/yyyy");

// The values are the item positions of RgClassificado and the row positions of kClassesPagar; all
// three must keep the same order.
enum ClassificacaoPagar { kPagarFornecedor, kPagarVencimento, kPagarPlano, kPagarCentro, kPagarCadastro };

// One classification: the order, the group column, the footer caption and the classification
// captions (the preview's, the all-stores text's, the current-store text's in "Analítico" and in
// "Sintético"); a paid listing by due date has its own row.
struct ClassePagar {
    const char* ordem;
    // Must be the first column of `ordem`: the group breaks when its value changes, so any other
    // sorting would split one group into several, each with its own total.
    const char* grupo;
    const char* rodape;
    const char* legenda;
    const char* legendaTxtTodas;
    const char* legendaTxtAnalitico;
    const char* legendaTxtSintetico;
};
const ClassePagar kClassesPagar[] = {
    {"FORNEC.FANTASIAFORNEC, CONTASAPAGAR.DTVENC", "FANTASIAFORNEC", "Total do fornecedor ", "Classificado por: Fornecedor",
     "Fornecedor", "Fornecedor", "Classificado : Fornecedor"},
    {"CONTASAPAGAR.DTVENC", "DTVENC", "Total do dia ", "Classificado por: Data de vencimento", "Data de vencimento", "Vencimento",
     "Classificado : vencimento"},
    {"CONTASAPAGAR.CDPLAN, CONTASAPAGAR.DTVENC", "CDPLAN", "Total do plano de contas ", "Classificado por: Plano de contas",
     "Plano de contas", "Plano de contas", "Classificado : P.contas"},
    {"CONTASAPAGAR.CDCUSTO, CONTASAPAGAR.DTVENC", "CDCUSTO", "Total do centro de custo ", "Classificado por: Centro de custo",
     "Centro de custo", "Centro de custo", "Classificado por: Centro de custo"},
    {"CONTASAPAGAR.DTITULO", "DTITULO", "Total do dia ", "Classificado por: Data do título", "Data do título", "Data do título",
     "Classificado : Data título"},
};
// Takes the place of the due-date row when paid titles are listed, so they are sorted, grouped and
// captioned by the day they were paid.
const ClassePagar kClassePagarPagamento = {"CONTASAPAGAR.DTPAG", "DTPAG", "Total do dia ", "Classificado por: Data de pagamento",
                                           "Data de pagamento", "Pagamento", "Classificado : pagamento"};

QString Corta30Pagar(const QString& texto)
{
    return texto.left(30);
}

} // namespace

QString DiasTituloPagarRel(bool pago, const QDate& vencimento, const QDate& pagamento, const QDate& hoje)
{
    // A paid title counts from its due date to its payment, an open one from its due date to
    // today.
    const QDate de = pago ? pagamento : hoje;
    // A missing due date, or a paid title without a payment date, prints 0 instead of passing an
    // empty text to DiasEntre.
    if (!vencimento.isValid() || !de.isValid())
        return QStringLiteral("0");
    return QString::number(DiasEntre(vencimento.toString(kFormatoDataPagar), de.toString(kFormatoDataPagar)));
}

TRelatorioContasAPagar::TRelatorioContasAPagar(Variante v, QWidget* parent)
    : TFiltroRelatorio(parent),
      variante(v),
      IBQryRelatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    const bool todas = v == Variante::TodasEmpresas;
    // Only the text variants show the representative. The previews create the field as well, since
    // the query code reads it, but hide it further down.
    const bool comRepresentante = Texto();
    switch (v) {
    case Variante::Empresa:
        setObjectName(QStringLiteral("Frm_RelContasAPagar"));
        setWindowTitle(QStringLiteral("Relatório de contas a pagar"));
        break;
    case Variante::TodasEmpresas:
        setObjectName(QStringLiteral("Frm_RelContasAPagar1"));
        setWindowTitle(QStringLiteral("Relatório de contas a pagar de todas as empresas"));
        break;
    case Variante::TxtTodas:
        setObjectName(QStringLiteral("Frm_RelContasAPagar2"));
        setWindowTitle(QStringLiteral("Relatório de contas a pagar de todas as empresas (Grupado)"));
        break;
    case Variante::TxtEmpresa:
        setObjectName(QStringLiteral("Frm_RelContasAPagar3"));
        setWindowTitle(QStringLiteral("Relatório de contas a pagar de uma empresa TXT"));
        break;
    }
    resize(665, 560);
    TFrame11->Label1->setText(QStringLiteral("Relatório contas a pagar "));
    Panel1->setGeometry(0, 69, 665, 491);

    int linha = 0;
    // Each call uses up one row of 26 pixels (8, 34, 60 and so on), so the order of the calls
    // decides the order of the fields on the panel. An extra call leaves a gap.
    const auto y = [&linha] { return 8 + 26 * linha++; };
    Edt_Centro = NovoCodigo(TipoCodigoRel::CentroCusto, "Edt_Centro", QStringLiteral("Centro de custo ................"), 8, y(), 50, 3,
                            "BtnCentro", "LblCentro");
    Edt_fornIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_fornIni",
                             Texto() ? QStringLiteral("Fornecedor ........................")
                                     : QStringLiteral("Credor .............................."),
                             8, y(), 80, kDigitosCodigoFornecedor, "BtnfornecIni", "LblFornIni", [] {
                                 // Every row of FORNEC: suppliers, other creditors and carriers.
                                 BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Fornecedor);
                                 b.condicao.clear();
                                 b.sql = QStringLiteral("select * from Fornec ");
                                 b.titulo = QStringLiteral("Fornecedores");
                                 return b;
                             });
    // The check of a typed code drops its restriction as the search does, so a carrier or another
    // creditor picked in the search is also accepted when typed.
    FiltroCodigoRel* credor = Filtro(Edt_fornIni);
    credor->filtroCampo.clear();
    credor->filtroValor.clear();
    credor->mantemRotulo = true;
    // The row under the creditor is reserved now, although the field itself is created last, after
    // the means of payment.
    const int yRepresentante = comRepresentante ? y() : 0;
    Edt_PlanoDeContasIni = NovoCodigo(TipoCodigoRel::PlanoContas, "Edt_PlanoDeContasIni", QStringLiteral("Plano de contas ................"),
                                      8, y(), 100, 0, "BtnPlano", "LblPlano");
    // With this mask an empty field still displays its dots, so the query code strips the mask
    // before testing whether anything was typed. The character after the semicolon makes the
    // blanks spaces.
    Edt_PlanoDeContasIni->setInputMask(QStringLiteral("99.99.99.9999; "));
    Edt_ContaIni = NovoCodigo(TipoCodigoRel::ContaCorrente, "Edt_ContaIni", QStringLiteral("Conta corrente ................."), 8, y(),
                              80, kDigitosCodigoNumerado, "BtnConta", "LblConta", [todas] {
                                  BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::ContaCorrente);
                                  // The all-stores preview offers every account. The parameters go
                                  // together with the condition, because the shorter statement has
                                  // none. `todas` is captured by value, as the search runs long
                                  // after the constructor has ended.
                                  if (todas) {
                                      b.condicao.clear();
                                      b.sql = QStringLiteral("select * from Conta");
                                      b.parametros.clear();
                                  }
                                  return b;
                              });
    Filtro(Edt_ContaIni)->mensagem = QStringLiteral("o código da conta corrente não foi encontrado.");
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial ......................."), 8, y());
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final .........................."), 8, y());
    Edt_Meiopgto = NovoCodigo(TipoCodigoRel::MeioPagamento, "Edt_Meiopgto", QStringLiteral("Meio de pagamento..........."), 8, y(), 50, 3,
                              "BitBtn6", "LblMeio");
    const int largura = Texto() ? 835 : 818;
    // Takes the row reserved above in the text variants, and the next free row, the last one, in
    // the previews.
    Edt_ComisIni = NovoCodigo(TipoCodigoRel::Representante, "Edt_ComisIni",
                              Texto() ? QStringLiteral("Representante ..................") : QStringLiteral("Representante ...."), 8,
                              comRepresentante ? yRepresentante : y(), 50, 3, "BtnMercIni", "LblDsComissionado", [largura] {
                                  BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Representante);
                                  b.colunas = {{QStringLiteral("cdCom"), QStringLiteral("Código"), 64},
                                               {QStringLiteral("NomeComis"), QStringLiteral("Nome"), largura}};
                                  return b;
                              });
    if (!Texto())
        AceitaSoNumeros(Edt_ComisIni, true);
    // The financial reports tell an unknown representative in the information box, after a beep,
    // and keep the label's text.
    FiltroCodigoRel* representante = Filtro(Edt_ComisIni);
    representante->mensagem = QStringLiteral("O representante não foi cadastrado.");
    representante->bipa = representante->caixaSimples = representante->mantemRotulo = true;
    LblCentro = RotuloDe(Edt_Centro);
    LblFornIni = RotuloDe(Edt_fornIni);
    LblDsComissionado = RotuloDe(Edt_ComisIni);
    LblPlano = RotuloDe(Edt_PlanoDeContasIni);
    LblConta = RotuloDe(Edt_ContaIni);
    LblMeio = RotuloDe(Edt_Meiopgto);
    if (!comRepresentante) {
        // Hidden on its own last row with its caption, label and button: it stays empty, checks
        // nothing and the keys pass it by.
        for (QWidget* w : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qAbs(w->y() - Edt_ComisIni->y()) <= 2)
                w->hide();
        controles_.removeAll(Edt_ComisIni);
        conferidos_.removeAll(Edt_ComisIni);
    } else {
        // A user tied to a representative lists that representative's titles only.
        RestringeAoSair(Edt_ComisIni);
    }
    // The check runs in the order creditor, chart, account, means, representative, cost centre.
    OrdemDaConferencia({Edt_fornIni, Edt_PlanoDeContasIni, Edt_ContaIni, Edt_Meiopgto, Edt_ComisIni, Edt_Centro});

    const auto grupo = [this](const char* nome, const QString& titulo, const QStringList& itens, int item, int x, int top, int w, int h) {
        auto* g = new TRadioGroup(titulo, itens, Panel1);
        g->setObjectName(QString::fromLatin1(nome));
        g->setGeometry(x, top, w, h);
        g->setItemIndex(item);
        return g;
    };
    // Eight rows are used up in every variant, the hidden one included, so the groups start at the
    // same height: 8 + 26 x 8 + 4 = 220.
    const int yGrupos = y() + 4;
    // The query code works by position: 1 leaves the doubtful titles out, 2 keeps only those, and
    // 0 adds no condition.
    RgDuvidosos = grupo("RgDuvidosos", QStringLiteral("Imprimir"),
                        {v == Variante::Empresa ? QStringLiteral("Todos") : QStringLiteral("Todos com pagamentos duvidosos"),
                         QStringLiteral("Todos sem pagamentos duvidosos"), QStringLiteral("Somente pagamentos duvidosos")},
                        0, 8, yGrupos, 250, 92);
    // The item positions index the classification table directly, so a new item needs its row
    // there and its case in NomeGrupo. Due date is the starting choice.
    RgClassificado = grupo("RgClassificado", QStringLiteral("Relatório classificado por "),
                           {QStringLiteral("Fornecedor"), QStringLiteral("Data de vencimento"), QStringLiteral("Plano de contas"),
                            QStringLiteral("Centro de custo"), QStringLiteral("Data de Cadastro")},
                           1, 266, yGrupos, 180, 130);
    RgEscolha = grupo("RgEscolha", QStringLiteral("Relatório no formato"), {QStringLiteral("Sintético"), QStringLiteral("Analítico")}, 1, 454,
                      yGrupos, 200, 44);
    RgEscolha->EmLinha();
    // Hidden in the all-stores text, where the group keeps its starting item, "Analítico", so
    // Sintetico() stays false there.
    RgEscolha->setVisible(v != Variante::TxtTodas);
    RgRecebido = grupo("RgRecebido", QStringLiteral("Relatório com os dados "), {QStringLiteral("A Pagar"), QStringLiteral("Pago")}, 0, 454,
                       yGrupos + 48, 200, 44);
    RgRecebido->EmLinha();
    const QStringList credores = Texto() ? QStringList{QStringLiteral("Fornecedores"), QStringLiteral("Outros fornecedores"), QStringLiteral("Todos")}
                                         : QStringList{QStringLiteral("Fornecedores"), QStringLiteral("Outros fornecedores"),
                                                       QStringLiteral("Transportadores"), QStringLiteral("Todos")};
    RgCredor = grupo("RgCredor", QStringLiteral("Tipo de credor"), credores, static_cast<int>(credores.size()) - 1, 8, yGrupos + 100, 250,
                     110);
    if (Texto())
        MontaTexto();
    else
        MontaRelatorio();
}

// Defined in this file because the unique_ptr needs the complete Query type to delete it, and the
// includes above provide it.
TRelatorioContasAPagar::~TRelatorioContasAPagar() = default;

bool TRelatorioContasAPagar::Sintetico() const
{
    return RgEscolha->ItemIndex() == 0;
}

bool TRelatorioContasAPagar::Pago() const
{
    return RgRecebido->ItemIndex() == 1;
}

void TRelatorioContasAPagar::FormShow()
{
    DescricoesF2();
    // Each showing puts the period back to today alone, whatever was chosen before.
    Dtp_Data1->setDate(QDate::currentDate());
    Dtp_Data2->setDate(QDate::currentDate());
    move(105, 113);
    Edt_Centro->setFocus();
}

void TRelatorioContasAPagar::closeEvent(QCloseEvent* event)
{
    // These queries belong to the data module and are shared, so they are closed but not deleted,
    // and one that does not exist is skipped.
    for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Func, DmQuiroval->Qr_PlanoDeContas, DmQuiroval->Qr_Conta, DmQuiroval->Qr_MeioPg})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Reads classificacao_, so it gives the right answer only after MontaConsulta has run for the
// current choice.
bool TRelatorioContasAPagar::ComDataPagamento() const
{
    // The one-store preview has the payment column in every "Analítico" listing, open titles
    // included. The other variants have it only where paid titles can occur: the paid listing, and
    // the one by registration date, which mixes open and paid.
    if (variante == Variante::Empresa)
        return !Sintetico();
    return Pago() || classificacao_ == kPagarCadastro;
}

ConsultaRel TRelatorioContasAPagar::MontaConsulta()
{
    // Kept in a member because NomeGrupo and the footers need it later, while the report prints.
    classificacao_ = RgClassificado->ItemIndex();
    const bool cadastro = classificacao_ == kPagarCadastro;
    // The creditor is an inner join, so a title without its FORNEC row is left out; account, chart
    // and cost centre are left joins, and a title lacking one of them still prints. "where 1 = 1"
    // lets each later condition start with "and".
    QString sql = QStringLiteral(
        "select CONTASAPAGAR.CDPLAN, CONTASAPAGAR.CDFRN, CONTASAPAGAR.CDLOJA, CONTASAPAGAR.NTITULO, CONTASAPAGAR.NDUPLIC,"
        " CONTASAPAGAR.VLTIT, CONTASAPAGAR.DTITULO, CONTASAPAGAR.DESCONTO, CONTASAPAGAR.JUROS, CONTASAPAGAR.TAXAS,"
        " CONTASAPAGAR.CDMPG, CONTASAPAGAR.DTVENC, CONTASAPAGAR.DTPAG, CONTASAPAGAR.CDCOM, CONTASAPAGAR.HISTORICO,"
        " CONTASAPAGAR.CDCUSTO, CONTASAPAGAR.NEGOCIACAO, FORNEC.FANTASIAFORNEC, FORNEC.TIPO,%1"
        " CONTA.DESCRCONTA, PLANODECONTAS.DESCRPLAN, CENTROCUSTO.DESCRCUSTO\n"
        "from CONTASAPAGAR join FORNEC on FORNEC.CDFRN = CONTASAPAGAR.CDFRN\n%2"
        "left join CONTA on CONTA.CODCONTA = CONTASAPAGAR.CODCONTA\n"
        "left join PLANODECONTAS on PLANODECONTAS.CDPLAN = CONTASAPAGAR.CDPLAN\n"
        "left join CENTROCUSTO on CENTROCUSTO.CDCUSTO = CONTASAPAGAR.CDCUSTO\n"
        "where 1 = 1");
    // The all-stores text reads no store register: a title of a store without its row is written too.
    const bool comLoja = variante != Variante::TxtTodas;
    // The store's column and its join come and go together: selecting LOJA.FANTASIA without the
    // join would make the statement invalid.
    sql = sql.arg(comLoja ? QStringLiteral(" LOJA.FANTASIA,") : QString(),
                  comLoja ? QStringLiteral("join LOJA on LOJA.CDLOJA = CONTASAPAGAR.CDLOJA\n") : QString());
    QVariantMap p;
    // The two all-stores variants get no store condition and so read the titles of every store.
    if (variante == Variante::Empresa || variante == Variante::TxtEmpresa) {
        sql += QStringLiteral(" and CONTASAPAGAR.CDLOJA = :CdLoja");
        p.insert(QStringLiteral("CdLoja"), LojaAtual());
    }
    // This text grows beside the statement, and its pieces bring their own separators, so the
    // order of the blocks below is also the order of the printed filter line.
    QString f = QStringLiteral("Filtro: ");
    if (RgDuvidosos->ItemIndex() == 1) {
        // In SQL a null compared with <> is unknown, not true, so without the "is null" part the
        // titles never marked either way would disappear from this listing.
        sql += QStringLiteral(" and (CONTASAPAGAR.DUVIDOSO <> 'S' or CONTASAPAGAR.DUVIDOSO is null)");
        f += QStringLiteral("Sem duvidosos");
    } else if (RgDuvidosos->ItemIndex() == 2) {
        sql += QStringLiteral(" and CONTASAPAGAR.DUVIDOSO = 'S'");
        f += QStringLiteral("duvidosos");
    }
    const int credor = RgCredor->ItemIndex();
    const QString tipos = Texto() ? QStringLiteral("FC") : QStringLiteral("FCT");
    if (credor >= 0 && credor < tipos.size()) {
        sql += QStringLiteral(" and FORNEC.TIPO = :Tipo");
        p.insert(QStringLiteral("Tipo"), QString(tipos.at(credor)));
    }
    AplicaCondicoesRel({{Edt_Centro, " and CONTASAPAGAR.CDCUSTO = :CdCusto", "CdCusto", false, "Centro de custo= "}}, sql, p, &f);
    // By registration date, open and paid titles are listed together, so this choice skips the
    // situation condition.
    if (!cadastro) {
        sql += QStringLiteral(" and CONTASAPAGAR.SITUACAO = :Situacao");
        p.insert(QStringLiteral("Situacao"), Pago() ? QStringLiteral("P") : QStringLiteral("A"));
        valorCaption_ = Pago() ? QStringLiteral("Pago") : QStringLiteral("A Pagar");
    }
    // The period applies to the date that fits the listing, not to the sort column: paid titles
    // grouped by creditor are still chosen by payment date. `between` includes both end days.
    const QString coluna = cadastro ? QStringLiteral("DTITULO") : Pago() ? QStringLiteral("DTPAG") : QStringLiteral("DTVENC");
    sql += QStringLiteral(" and CONTASAPAGAR.%1 between :Data1 and :Data2").arg(coluna);
    p.insert(QStringLiteral("Data1"), Dtp_Data1->date());
    p.insert(QStringLiteral("Data2"), Dtp_Data2->date());
    f += QStringLiteral(". Data entre  ") + Dtp_Data1->date().toString(kFormatoDataPagar) + QStringLiteral(" e ") +
         Dtp_Data2->date().toString(kFormatoDataPagar);
    AplicaCondicoesRel({{Edt_ComisIni, " and CONTASAPAGAR.CDCOM = :CdCom", "CdCom", false, ". Representante "},
                        {Edt_fornIni, " and CONTASAPAGAR.CDFRN = :CdFrn", "CdFrn", true, ". Fornecedor "}},
                       sql, p, &f);
    // The parameter takes the code without its mask, while the filter line shows it as typed, dots
    // included. An empty result means no chart filter.
    const QString plano = TiraMascara(Edt_PlanoDeContasIni->displayText(), QStringLiteral("Plano"));
    if (!plano.isEmpty()) {
        sql += QStringLiteral(" and CONTASAPAGAR.CDPLAN = :CdPlan");
        p.insert(QStringLiteral("CdPlan"), plano);
        f += QStringLiteral(" e Plano de contas ") + Edt_PlanoDeContasIni->displayText();
    }
    AplicaCondicoesRel({{Edt_ContaIni, " and CONTASAPAGAR.CODCONTA = :CodConta", "CodConta", true, " e Conta corrente "},
                        {Edt_Meiopgto, " and CONTASAPAGAR.CDMPG = :CdMpg", "CdMpg", false, " e Meio de pagamento  "}},
                       sql, p, &f);
    filtro_ = f;

    const ClassePagar& c = (classificacao_ == kPagarVencimento && Pago()) ? kClassePagarPagamento : kClassesPagar[classificacao_];
    sql += QStringLiteral("\norder by ") + QString::fromLatin1(c.ordem);
    // As the last key, the store only orders titles that tie on the keys before it, so the groups
    // are not disturbed.
    if (variante == Variante::TxtTodas || (variante == Variante::TxtEmpresa && !Sintetico()))
        sql += QStringLiteral(", CONTASAPAGAR.CDLOJA");
    // The layout was built with DTVENC as a placeholder. The group column has to follow the new
    // order on every run, or the breaks would come from a column that is not sorted.
    GrupoPrincipal->fields = QString::fromLatin1(c.grupo);
    rodape_ = QString::fromUtf8(c.rodape);
    switch (variante) {
    case Variante::Empresa:
    case Variante::TodasEmpresas:
        classificado_ = QString::fromUtf8(c.legenda);
        break;
    case Variante::TxtTodas:
        classificado_ = QString::fromUtf8(c.legendaTxtTodas);
        break;
    case Variante::TxtEmpresa:
        // Only the one-store text has separate captions for "Sintético" and "Analítico".
        classificado_ = QString::fromUtf8(Sintetico() ? c.legendaTxtSintetico : c.legendaTxtAnalitico);
        break;
    }
    return ConsultaRel{sql, p, filtro_};
}

void TRelatorioContasAPagar::TFrame11TbListarClick()
{
    // The lines add to these members, so anything left from an earlier listing would go into the
    // first group.
    totalGrupo_ = totalGeral_ = 0;
    // A numeric code that cannot be read ends the run before any statement is built.
    if (!CodigosNumericosLegiveis())
        return;
    LblTitulo->setText(Pago() ? QStringLiteral("Contas Pagas") : QStringLiteral("Contas a Pagar"));
    protegido([&] {
        // Everything below uses what this call stores: the classification, its caption and the
        // value caption.
        const ConsultaRel c = MontaConsulta();
        LblClassificado->setText(classificado_);
        LblReceber->setText(valorCaption_);
        const bool sintetico = Sintetico();
        // "Sintético" keeps the value caption; the preview of the all-stores member keeps them all.
        const bool colunas = !sintetico || variante == Variante::TodasEmpresas;
        // The same report object serves every run, so visibility is set in both directions;
        // switching items off alone would leave them hidden in the next "Analítico" listing.
        for (report::Item* i : colunasAnaliticas_)
            i->visible = colunas;
        for (report::Item* i : regrasGrupo_)
            i->visible = !sintetico;
        // The text layout never creates this label, so the pointer is tested first.
        if (LblPrimeiraColuna && variante == Variante::Empresa)
            LblPrimeiraColuna->setText(sintetico ? QStringLiteral("Data") : QStringLiteral("Credor"));
        LblReceber->visible = !(variante == Variante::TxtEmpresa && sintetico);
        const bool dataPagamento = ComDataPagamento();
        // Must follow the loop over the analytic columns: in the text layout the payment-date
        // caption is in both lists, and the last assignment wins. An open "Analítico" listing
        // first switches it on there and then off here.
        for (report::Item* i : dataPagamento_)
            i->visible = dataPagamento && colunas;
        ListaRelatorio(*IBQryRelatorio, c, QuickRep1, QrLblEmpresa, QrLblParametros, Texto(),
                       Pago() ? QStringLiteral("Não foram encontrados lançamentos pagos.")
                              : QStringLiteral("Não foram encontrados lançamentos a pagar."));
    });
}

// Names the group of the query's current row, for the group header and, in "Sintético", for the
// footer. The cases have to follow the column the rows are grouped by.
QString TRelatorioContasAPagar::NomeGrupo() const
{
    Query& q = *IBQryRelatorio;
    const auto texto = [&q](const char* c) { return q.fieldByName(QString::fromLatin1(c)).asString(); };
    const auto data = [&q](const char* c) { return q.fieldByName(QString::fromLatin1(c)).asDate().toString(kFormatoDataPagar); };
    switch (classificacao_) {
    case kPagarFornecedor:
        return texto("FANTASIAFORNEC");
    case kPagarVencimento:
        // The paid listing groups by payment date under this same item, so the name comes from
        // that column as well.
        return Pago() ? data("DTPAG") : data("DTVENC");
    case kPagarPlano:
        return QStringLiteral("Plano de contas: ") + texto("DESCRPLAN");
    case kPagarCentro:
        return QStringLiteral("Centro de custo: ") + texto("DESCRCUSTO");
    default:
        return data("DTITULO");
    }
}

void TRelatorioContasAPagar::BandaDetalhesBeforePrint()
{
    Query& q = *IBQryRelatorio;
    const auto centavos = [&q](const char* c) { return CentavosDe(q.fieldByName(QString::fromLatin1(c)).value()); };
    // The amount is the title plus interest and fees less the discount, in whole cents so that the
    // sums stay exact. 100,00 with 2,50 interest, 1,00 fees and 3,00 discount gives 10000 + 250 +
    // 100 - 300 = 10050, printed as 100,50.
    valorLinha_ = centavos("VLTIT") + centavos("JUROS") + centavos("TAXAS") - centavos("DESCONTO");
    totalGrupo_ += valorLinha_;
    totalGeral_ += valorLinha_;
    dias_ = DiasTituloPagarRel(Pago(), q.fieldByName(QStringLiteral("DTVENC")).asDate(), q.fieldByName(QStringLiteral("DTPAG")).asDate(),
                               QDate::currentDate());
    // Cleared for every row, so a creditor that is not found does not show the numbers of the row
    // before.
    cnpj_.clear();
    cpf_.clear();
    // Only the one-store preview prints these two numbers, so the other variants are spared a
    // lookup per title.
    if (variante == Variante::Empresa) {
        const QVariantMap credor = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select CGC, CPF from FORNEC where CDFRN = :CdFrn"),
                                              {{QStringLiteral("CdFrn"), q.fieldByName(QStringLiteral("CDFRN")).asInteger()}});
        cnpj_ = credor.value(QStringLiteral("CGC")).toString();
        cpf_ = credor.value(QStringLiteral("CPF")).toString();
    }
}

void TRelatorioContasAPagar::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    const bool todas = variante == Variante::TodasEmpresas;
    r.documentTitle = QStringLiteral("Contas a Pagar");
    r.paper = report::Paper::A4;
    r.font = QFont(QStringLiteral("Arial"), 7);
    // Totals of an earlier run closed before its summary do not carry over.
    r.beforePrint = [this](report::Report&, bool&) { totalGrupo_ = totalGeral_ = 0; };
    Query& q = *IBQryRelatorio;
    // Makes room for the store column of the all-stores preview. The name starts 24 further right
    // and is 24 narrower, so it still ends at 120 and the following columns stay where they are.
    const double d = todas ? 24 : 0;

    report::Band& cab = r.columnHeader(92);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Página :"), 630, 2);
    cab.addSystemData(report::SysKind::PageNumber, 680, 2);
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 16);
    cab.addSystemData(report::SysKind::Time, 36, 16);
    LblTitulo = &cab.addLabel(QStringLiteral("Contas a Pagar"), 0, 20);
    LblTitulo->fullWidth().alignCenter().bold().fontSize(10);
    QrLblParametros = &cab.addLabel(QString(), 0, 38);
    LblClassificado = &cab.addLabel(QString(), 0, 52);
    LblClassificado->bold();
    cab.addHLine(0, 66);
    if (todas)
        cab.addLabel(QStringLiteral("Local"), 0, 70, 22).bold();
    LblPrimeiraColuna = &cab.addLabel(QStringLiteral("Credor"), d, 70, 120 - d);
    LblPrimeiraColuna->bold();
    const struct {
        const char* titulo;
        double x, largura;
        int papel;   // 0 switched off in "Sintético", 1 the payment date, 2 always
    } titulos[] = {{"Doc", 122, 44, 0},        {"Conta", 168, 80, 0},     {"Plano de Contas", 250, 110, 0}, {"MPG", 362, 26, 0},
                   {"Data Doc", 390, 50, 0},   {"Data Venc", 442, 50, 0}, {"Data Pgto", 494, 50, 1},        {"Dias", 660, 40, 0}};
    for (const auto& t : titulos) {
        report::Label& l = cab.addLabel(QString::fromUtf8(t.titulo), t.x, 70, t.largura);
        l.bold();
        // Mostly captions need switching here: "Sintético" does not print the detail band, and the
        // cells go with it.
        if (t.papel == 0)
            colunasAnaliticas_ << &l;
        else
            dataPagamento_ << &l;
    }
    LblReceber = &cab.addLabel(QStringLiteral("A Pagar"), 546, 70, 70);
    LblReceber->bold().alignRight();
    cab.addHLine(0, 86);

    GrupoPrincipal = &r.addGroup(QStringLiteral("DTVENC"));
    GrupoPrincipal->name = QStringLiteral("GrupoPrincipal");
    report::Band& cabGrupo = GrupoPrincipal->header(16);
    cabGrupo.name = QStringLiteral("GrupoPrincipal");
    cabGrupo.addExpression([this] { return NomeGrupo(); }, 0, 1, 500).bold();
    regrasGrupo_ << &cabGrupo.addHLine(0, 14);
    // "Sintético" prints one line per group, the footer, which then carries the group's name
    // itself.
    cabGrupo.beforePrint = [this](report::Band&, bool& print) { print = !Sintetico(); };

    report::Band& det = r.detail(q, 26);
    det.name = QStringLiteral("BandaDetalhes");
    // The returned lambda keeps the column name as a bare pointer, so pass literals only; a
    // temporary text would be gone by the time the band prints.
    const auto data = [&q](const char* c) { return [&q, c] { return q.fieldByName(QString::fromLatin1(c)).asDate().toString(kFormatoDataPagar); }; };
    if (todas)
        det.addField(QStringLiteral("CDLOJA"), 0, 0, 22);
    det.addField(QStringLiteral("FANTASIAFORNEC"), d, 0, 120 - d);
    det.addField(QStringLiteral("NTITULO"), 122, 0, 44);
    det.addField(QStringLiteral("DESCRCONTA"), 168, 0, 80);
    det.addExpression([&q] { return Corta30Pagar(q.fieldByName(QStringLiteral("DESCRPLAN")).asString()); }, 250, 0, 110);
    det.addField(QStringLiteral("CDMPG"), 362, 0, 26);
    det.addExpression(data("DTITULO"), 390, 0, 50);
    det.addExpression(data("DTVENC"), 442, 0, 50);
    // The cell is switched as well as its caption, since an "Analítico" listing may print its
    // lines without the payment date.
    dataPagamento_ << &det.addExpression(data("DTPAG"), 494, 0, 50);
    // Shows the member filled in just before the band prints, so the line and the totals use the
    // same amount.
    det.addExpression([this] { return FormataCentavos(valorLinha_); }, 546, 0, 70).alignRight().named(QStringLiteral("Valor"));
    det.addExpression([this] { return dias_; }, 660, 0, 40).alignRight().named(QStringLiteral("Dias"));
    const auto centro = [&q] { return Corta30Pagar(q.fieldByName(QStringLiteral("DESCRCUSTO")).asString()); };
    det.addLabel(QStringLiteral("Histórico :"), d, 13);
    det.addField(QStringLiteral("HISTORICO"), d + 46, 13, 200);
    if (todas) {
        det.addLabel(QStringLiteral("Centro de custo :"), 300, 13);
        det.addExpression(centro, 374, 13, 196);
    } else {
        // Each value starts a few pixels after its caption ends at the report's font.
        det.addLabel(QStringLiteral("Documento :"), 250, 13);
        det.addField(QStringLiteral("NDUPLIC"), 306, 13, 54);
        det.addLabel(QStringLiteral("CNPJ:"), 362, 13);
        det.addExpression([this] { return cnpj_; }, 392, 13, 76);
        det.addLabel(QStringLiteral("CPF:"), 470, 13);
        det.addExpression([this] { return cpf_; }, 494, 13, 60);
        det.addLabel(QStringLiteral("Centro de custo :"), 556, 13);
        // Cut at the right margin (718), where the rules end.
        det.addExpression(centro, 630, 13, 88);
    }
    // The amounts are added before the band is told whether to print. "Sintético" hides every
    // line, yet its footers need the sums, so leaving early here would bring the totals to zero.
    det.beforePrint = [this](report::Band&, bool& print) {
        BandaDetalhesBeforePrint();
        print = !Sintetico();
    };
    report::Band& negociacao = det.child(14);
    negociacao.name = QStringLiteral("ChildBand1");
    negociacao.addLabel(QStringLiteral("Negociação"), d, 0).bold();
    negociacao.addExpression([&q] { return q.fieldByName(QStringLiteral("NEGOCIACAO")).asString(); }, d + 60, 0, 600).wrap();
    // Takes paper only when the title has negotiation text other than spaces. The all-stores
    // preview prints it even in "Sintético", where the title's own line is hidden.
    negociacao.beforePrint = [this, &q, todas](report::Band&, bool& print) {
        print = (todas || !Sintetico()) && !q.fieldByName(QStringLiteral("NEGOCIACAO")).asString().trimmed().isEmpty();
    };

    report::Band& rodape = GrupoPrincipal->footer(20);
    rodape.name = QStringLiteral("Footergrupo");
    regrasGrupo_ << &rodape.addHLine(0, 1);
    LblTotalGrupo1 = &rodape.addLabel(QString(), 300, 4);
    LblTotalGrupo1->bold();
    rodape.addExpression([this] { return FormataCentavos(totalGrupo_); }, 546, 4, 70).alignRight().bold();
    regrasGrupo_ << &rodape.addHLine(0, 18);
    // With the header hidden in "Sintético", the footer names the group in place of its fixed
    // caption; the listing by registration date keeps the caption in both formats.
    rodape.beforePrint = [this](report::Band&, bool&) {
        LblTotalGrupo1->setText(Sintetico() && classificacao_ != kPagarCadastro ? NomeGrupo() : rodape_);
    };
    // Cleared after the footer has printed and before the next group's rows add to it. Without
    // this each group would show a running total.
    rodape.afterPrint = [this](report::Band&, bool) { totalGrupo_ = 0; };

    report::Band& sumario = r.summary(20);
    sumario.name = QStringLiteral("BandaSumario");
    sumario.addLabel(QStringLiteral("Total Geral"), 300, 4).bold();
    sumario.addExpression([this] { return FormataCentavos(totalGeral_); }, 546, 4, 70).alignRight().bold();
    // Cleared only after the summary, as it has to gather every group of the listing.
    sumario.afterPrint = [this](report::Band&, bool) { totalGeral_ = 0; };
}

void TRelatorioContasAPagar::MontaTexto()
{
    // The text file's layout: captions on the first page only, no company, date, page or filter line.
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Contas a Pagar");
    r.paper = report::Paper::A4;
    // Positions and widths in this layout are millimetres from the sheet's edge, unlike those of
    // the preview, so figures cannot be copied from one to the other.
    r.units = report::Units::Millimetres;
    r.margins = {0, 0, 0, 0};
    r.beforePrint = [this](report::Report&, bool&) { totalGrupo_ = totalGeral_ = 0; };
    Query& q = *IBQryRelatorio;
    // A fixed-width font for the text items. It returns the item it was given, so the call can
    // wrap a newly added one and be chained.
    const auto courier = [](report::TextItem& t) -> report::TextItem& { return t.fontFamily(QStringLiteral("Courier New")).fontSize(8); };

    report::Band& titulo = r.title(18);
    titulo.name = QStringLiteral("Titulo");
    LblTitulo = &titulo.addLabel(QStringLiteral("Contas a Pagar"), 0, 0);
    courier(*LblTitulo);
    LblClassificado = &titulo.addLabel(QString(), 0, 5);
    courier(*LblClassificado);
    // The captions and the cells below take their position and width from this one table, so
    // moving a column here moves both.
    const struct {
        const char* titulo;
        double x, largura;
    } colunas[] = {{"LJ", 0, 8},       {"Fornecedor", 10, 40}, {"Doc", 52, 16},        {"Conta", 70, 30},   {"Plano de Contas", 102, 44},
                   {"MPG", 148, 10},   {"Data Doc", 160, 20},  {"Data Venc", 182, 20}, {"Data Pgto", 204, 20}};
    for (const auto& c : colunas) {
        report::Label& l = titulo.addLabel(QString::fromUtf8(c.titulo), c.x, 11, c.largura);
        courier(l);
        // The payment date goes into both lists: it disappears with the other columns in
        // "Sintético", and by itself where a listing has no payments.
        if (QLatin1String(c.titulo) == QLatin1String("Data Pgto"))
            dataPagamento_ << &l;
        colunasAnaliticas_ << &l;
    }
    LblReceber = &titulo.addLabel(QStringLiteral("A Pagar"), 226, 11, 20);
    courier(*LblReceber);
    for (const auto& [texto, x, w] : {std::tuple{"Dias", 250.0, 10.0}, std::tuple{"Centro de custo ", 262.0, 40.0}})
        colunasAnaliticas_ << &courier(titulo.addLabel(QString::fromUtf8(texto), x, 11, w));

    GrupoPrincipal = &r.addGroup(QStringLiteral("DTVENC"));
    GrupoPrincipal->name = QStringLiteral("GrupoPrincipal");
    report::Band& cabGrupo = GrupoPrincipal->header(5);
    cabGrupo.name = QStringLiteral("GrupoPrincipal");
    courier(cabGrupo.addExpression([this] { return NomeGrupo(); }, 0, 0, 120));
    cabGrupo.beforePrint = [this](report::Band&, bool& print) { print = !Sintetico(); };

    report::Band& det = r.detail(q, 4);
    det.name = QStringLiteral("BandaDetalhes");
    const auto data = [&q](const char* c) { return [&q, c] { return q.fieldByName(QString::fromLatin1(c)).asDate().toString(kFormatoDataPagar); }; };
    const auto campo = [&q](const char* c) { return [&q, c] { return q.fieldByName(QString::fromLatin1(c)).asString(); }; };
    const auto corta = [&q](const char* c) { return [&q, c] { return Corta30Pagar(q.fieldByName(QString::fromLatin1(c)).asString()); }; };
    // Paired with `colunas` by index, nine entries each. A column added to one must be added at
    // the same place in the other, since the loop runs over the length of `colunas`.
    const std::function<QString()> valores[] = {campo("CDLOJA"), campo("FANTASIAFORNEC"), campo("NTITULO"), campo("DESCRCONTA"),
                                                corta("DESCRPLAN"), campo("CDMPG"), data("DTITULO"), data("DTVENC"), data("DTPAG")};
    for (size_t i = 0; i < std::size(colunas); ++i) {
        report::TextItem& t = courier(det.addExpression(valores[i], colunas[i].x, 0, colunas[i].largura));
        // Finds the payment date by its being the last column of the table; another column placed
        // after it would be switched in its stead.
        if (i + 1 == std::size(colunas))
            dataPagamento_ << &t;
    }
    courier(det.addExpression([this] { return FormataCentavos(valorLinha_); }, 226, 0, 20)).named(QStringLiteral("Valor"));
    courier(det.addExpression([this] { return dias_; }, 250, 0, 10)).named(QStringLiteral("Dias"));
    courier(det.addExpression(corta("DESCRCUSTO"), 262, 0, 40));
    // As in the preview, the amounts are added even when the line is not written, because the
    // footers depend on them.
    det.beforePrint = [this](report::Band&, bool& print) {
        BandaDetalhesBeforePrint();
        print = !Sintetico();
    };

    report::Band& rodape = GrupoPrincipal->footer(5);
    rodape.name = QStringLiteral("Footergrupo");
    LblTotalGrupo1 = &rodape.addLabel(QString(), 100, 0);
    courier(*LblTotalGrupo1);
    courier(rodape.addExpression([this] { return FormataCentavos(totalGrupo_); }, 226, 0, 20));
    // The group's name replaces the caption under the same rule as in the preview, so the two
    // footers should be changed together.
    rodape.beforePrint = [this](report::Band&, bool&) {
        LblTotalGrupo1->setText(Sintetico() && classificacao_ != kPagarCadastro ? NomeGrupo() : rodape_);
    };
    // Starts the next group from zero once this one's total is written.
    rodape.afterPrint = [this](report::Band&, bool) { totalGrupo_ = 0; };

    report::Band& sumario = r.summary(5);
    sumario.name = QStringLiteral("BandaSumario");
    courier(sumario.addLabel(QStringLiteral("Total Geral"), 100, 0));
    courier(sumario.addExpression([this] { return FormataCentavos(totalGeral_); }, 226, 0, 20));
    sumario.afterPrint = [this](report::Band&, bool) { totalGeral_ = 0; };
}
