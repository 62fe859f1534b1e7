/*
 * Lists customer titles for one store or for all registered stores, either title by title or
 * summed per client or day. The constructor builds the filters and three report layouts once; each
 * listing then rewrites the SQL, the labels and the grouping before printing. Monta prepares the
 * query and the filter line for both formats, the analytic one opens that query, and the synthetic
 * one sums with a second query into ClientDataSet1. Band callbacks work out line values while
 * printing and keep the running totals in members, so these must be zero when a run starts.
 */
#include "reports/Unt_RelContasAReceber.h"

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
#include "db/BrLocale.h"
#include "platform/ReportText.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVariantMap>

TFrm_RelContasAReceber* Frm_RelContasAReceber = nullptr;

namespace {

// Pattern for QDate::toString, where MM is the month and mm would be the minutes, so the case
// matters.
const QString kFormatoDataReceber = QStringLiteral("dd/MM/yyyy");

// The values are the item positions of RgClassificado and are compared with its ItemIndex, so they
// must keep the order in which the constructor lists the captions.
enum ClassificacaoReceber { kReceberCliente = 0, kReceberVencimento = 1, kReceberCadastro = 2 };

} // namespace

// Joins the parts as they come, with the separators printed even around an empty part. For example
// "RUA", "A", "10", "AP 2", "CENTRO", "RECIFE", "PE" and "01234567" end in "RECIFE - PE CEP:
// 01234-567". The postal code must come as bare digits, since the hyphen is put in after the fifth
// character; an empty one leaves just "CEP: -".
QString EnderecoContasReceberRel(const QString& logradouro, const QString& endereco, const QString& numero,
                                 const QString& complemento, const QString& bairro, const QString& cidade,
                                 const QString& estado, const QString& cep)
{
    return logradouro + u' ' + endereco + u' ' + numero + u' ' + complemento + QStringLiteral("  ") + bairro.trimmed() +
           QStringLiteral(" - ") + QStringLiteral("  ") + cidade.trimmed() + QStringLiteral(" - ") + estado +
           QStringLiteral(" CEP: ") + cep.left(5) + u'-' + cep.mid(5, 3);
}

// Gives the day count between two dates as text for the "Dias" column. DiasEntre takes strings, so
// both dates are formatted first, with `ate` as its first argument.
QString DiasTituloRel(const QDate& ate, const QDate& de)
{
    // A title without one of the dates prints a blank instead of a number.
    if (!ate.isValid() || !de.isValid())
        return QString();
    return QString::number(DiasEntre(ate.toString(kFormatoDataReceber), de.toString(kFormatoDataReceber)));
}

// The plain form is the single-store one; the other constructor does the work for both modes.
TFrm_RelContasAReceber::TFrm_RelContasAReceber(QWidget* parent) : TFrm_RelContasAReceber(false, parent) {}

// `todasEmpresas` decides the object name, the starting classification, whether the text option
// exists and, through TodasEmpresas, the columns and the store condition. Both queries are created
// in the initializer list because the layouts built at the end of the body keep references to
// them.
TFrm_RelContasAReceber::TFrm_RelContasAReceber(bool todasEmpresas, QWidget* parent)
    : TFiltroRelatorio(parent),
      TodasEmpresas(todasEmpresas),
      IBQryRelatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      IbqAux(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(todasEmpresas ? QStringLiteral("Frm_RelContasAReceber1") : QStringLiteral("Frm_RelContasAReceber"));
    setWindowTitle(QStringLiteral("Relatório de contas a receber"));
    resize(665, 560);
    TFrame11->Label1->setText(QStringLiteral("Relatório contas a receber "));
    Panel1->setGeometry(0, 69, 665, 491);

    // Each call of y() takes the next row of the panel, 26 pixels further down: the client edit
    // lands at 8, the chart account at 34, the current account at 60 and so on. A field added in
    // between therefore moves all later ones by a row.
    int linha = 0;
    const auto y = [&linha] { return 8 + 26 * linha++; };
    // Created in the order of the check on leaving an edit.
    Edt_clienteini = NovoCodigo(TipoCodigoRel::ClienteAtivo, "Edt_clienteini", QStringLiteral("Cliente"), 8, y(), 80,
                                kDigitosCodigoNumerado, "BtnCliente", "LblCliente", [] {
                                    BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::ClienteAtivo);
                                    b.colunas = {{QStringLiteral("cdclie"), QStringLiteral("Código"), 60},
                                                 {QStringLiteral("Nome"), QStringLiteral("Nome/Razão Social"), 305},
                                                 {QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia "), 250},
                                                 {QStringLiteral("CGC"), QStringLiteral("CNPJ "), 140},
                                                 {QStringLiteral("CPF"), QStringLiteral("CPF "), 120}};
                                    b.ordem.clear();
                                    return b;
                                });
    Filtro(Edt_clienteini)->mantemRotulo = true;
    Edt_PlanoDeContasIni = NovoCodigo(TipoCodigoRel::PlanoContas, "Edt_PlanoDeContasIni", QStringLiteral("Plano de contas"), 8,
                                      y(), 100, 0, "BtnPlano", "LblPlano");
    // The blank after the semicolon is Qt's placeholder for positions not typed yet. The dots
    // belong to the displayed text, which is why the queries take the code through TiraMascara.
    Edt_PlanoDeContasIni->setInputMask(QStringLiteral("99.99.99.9999; "));
    Edt_ContaIni = NovoCodigo(TipoCodigoRel::ContaCorrente, "Edt_ContaIni", QStringLiteral("Conta corrente"), 8, y(), 80,
                              kDigitosCodigoNumerado, "BtnConta", "LblConta");
    Edt_Meiopgto = NovoCodigo(TipoCodigoRel::MeioPagamento, "Edt_Meiopgto", QStringLiteral("Meio de pagamento"), 8, y(), 50, 3,
                              "BtnMeio", "LblMeio", [] {
                                  BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::MeioPagamento);
                                  b.titulo = QStringLiteral("Meios de Pagamento");
                                  return b;
                              });
    Edt_ComisIni = NovoCodigo(TipoCodigoRel::Representante, "Edt_ComisIni", QStringLiteral("Representante"), 8, y(), 50, 3,
                              "BtnComis", "LblComis", [] {
                                  BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Representante);
                                  b.colunas = {{QStringLiteral("cdCom"), QStringLiteral("Código"), 64},
                                               {QStringLiteral("NomeComis"), QStringLiteral("Nome"), 835}};
                                  return b;
                              });
    Edt_Centro = NovoCodigo(TipoCodigoRel::CentroCusto, "Edt_Centro", QStringLiteral("Centro de custo"), 8, y(), 50, 3,
                            "BtnCentro", "LblCentro");
    // The financial reports tell an unknown representative in the information box, after a beep,
    // and keep the label's text.
    FiltroCodigoRel* representante = Filtro(Edt_ComisIni);
    representante->mensagem = QStringLiteral("O representante não foi cadastrado.");
    representante->bipa = representante->caixaSimples = representante->mantemRotulo = true;
    RestringeAoSair(Edt_ComisIni);
    // The labels were created together with their edits; the pointers are fetched here so that
    // FormShow can clear them.
    LblCliente = RotuloDe(Edt_clienteini);
    LblPlano = RotuloDe(Edt_PlanoDeContasIni);
    LblConta = RotuloDe(Edt_ContaIni);
    LblMeio = RotuloDe(Edt_Meiopgto);
    LblComis = RotuloDe(Edt_ComisIni);
    LblCentro = RotuloDe(Edt_Centro);
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial"), 8, y());
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final"), 8, y());

    // Builds a radio group on the panel with its starting item. The item positions matter more
    // than the captions, because the queries test ItemIndex.
    const auto grupo = [this](const char* nome, const QString& titulo, const QStringList& itens, int item, int x, int top,
                              int largura, int altura) {
        auto* g = new TRadioGroup(titulo, itens, Panel1);
        g->setObjectName(QString::fromLatin1(nome));
        g->setGeometry(x, top, largura, altura);
        g->setItemIndex(item);
        return g;
    };
    // Taken once and reused, since another y() would move down a row. After six codes and two
    // dates it is 8 + 26 * 8 = 216, and the second line of groups starts 52 lower, at 268.
    const int yGrupos = y();
    RgEscolha = grupo("RgEscolha", QStringLiteral("Relatório no formato"), {QStringLiteral("Sintético"), QStringLiteral("Analítico")},
                      1, 8, yGrupos, 200, 44);
    RgEscolha->EmLinha();
    RgRecebido = grupo("RgRecebido", QStringLiteral("Relatório com os dados "), {QStringLiteral("A Receber"), QStringLiteral("Recebido")},
                       0, 220, yGrupos, 200, 44);
    RgRecebido->EmLinha();
    RgHistorico = grupo("RgHistorico", QStringLiteral("Imprimir histórico"), {QStringLiteral("Sim"), QStringLiteral("Não")}, 0, 432,
                        yGrupos, 110, 44);
    RgHistorico->EmLinha();
    // The all-stores form starts by due date and the single-store form by registration date.
    RgClassificado = grupo("RgClassificado", QStringLiteral("Relatório classificado por"),
                           {QStringLiteral("Cliente"), QStringLiteral("Data de vencimento"), QStringLiteral("Data de cadastro")},
                           todasEmpresas ? kReceberVencimento : kReceberCadastro, 8, yGrupos + 52, 200, 92);
    RgDuvidosos = grupo("RgDuvidosos", QStringLiteral("Imprimir"),
                        {QStringLiteral("Todos com recebimentos duvidosos"), QStringLiteral("Todos sem recebimentos duvidosos"),
                         QStringLiteral("Somente recebimentos duvidosos")},
                        0, 220, yGrupos + 52, 260, 92);
    LblPeriodo = new QLabel(Panel1);
    LblPeriodo->setObjectName(QStringLiteral("LblPeriodo"));
    LblPeriodo->setGeometry(296, Dtp_Data1->y() + 2, 360, 17);
    // Tells which date the period applies to, with the same choice Monta makes for its column:
    // registration date first, whatever the second group says, otherwise the receipt or the due
    // date. If one of the two changes, the other has to follow.
    const auto periodo = [this] {
        LblPeriodo->setText(RgClassificado->ItemIndex() == kReceberCadastro ? QStringLiteral("Período da data de cadastro")
                            : Recebido()                                   ? QStringLiteral("Período da data de recebimento")
                                                                           : QStringLiteral("Período da data de vencimento"));
    };
    // Run once by hand so that the caption is filled before the user picks anything; the
    // connections below keep it current afterwards.
    periodo();
    connect(RgClassificado, &TRadioGroup::escolhido, this, periodo);
    connect(RgRecebido, &TRadioGroup::escolhido, this, periodo);
    // The all-stores form gets no text option, so code reading RgTxt has to test the pointer
    // first, as both listing methods do.
    if (!todasEmpresas) {
        RgTxt = grupo("RgTxt", QStringLiteral("Relatório em Txt ?"), {QStringLiteral("Não"), QStringLiteral("Sim")}, 0, 492,
                      yGrupos + 52, 120, 44);
        RgTxt->EmLinha();
    }

    // One table serves both kinds of synthetic list: a run fills either Cdclie or data as the key,
    // and Valor holds the sum.
    ClientDataSet1.addFieldDef(QStringLiteral("Valor"), FieldType::Decimal, 0, 2);
    ClientDataSet1.addFieldDef(QStringLiteral("Cdclie"), FieldType::Integer);
    ClientDataSet1.addFieldDef(QStringLiteral("data"), FieldType::Date);
    // The layouts come last because their callbacks refer to the queries and to ClientDataSet1,
    // and because they create the labels and bands that the listing methods write to later.
    MontaAnalitico();
    MontaSintetico();
    MontaTexto();
}

TFrm_RelContasAReceber::~TFrm_RelContasAReceber()
{
    // Another instance may have taken over the global in the meantime; its pointer must survive
    // this destructor.
    if (Frm_RelContasAReceber == this)
        Frm_RelContasAReceber = nullptr;
}

void TFrm_RelContasAReceber::FormShow()
{
    move(105, 113);
    // The table is created from the definitions added in the constructor, and only then is its
    // value field looked up and given a display format.
    ClientDataSet1.createDataSet();
    ClientDataSet1.fieldByName(QStringLiteral("Valor")).displayFormat = QStringLiteral(",0.00");
    for (QLabel* l : {LblCliente, LblPlano, LblConta, LblMeio, LblComis, LblCentro})
        l->clear();
    // The period starts as the current day alone, so without a change just one day is listed.
    Dtp_Data1->setDate(QDate::currentDate());
    Dtp_Data2->setDate(QDate::currentDate());
    Edt_clienteini->setFocus();
}

void TFrm_RelContasAReceber::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    // These queries belong to the shared data module, not to this form. They are closed, not
    // deleted, and a null one is skipped.
    for (Query* q : {DmQuiroval->Qr_Func, DmQuiroval->Qr_PlanoDeContas, DmQuiroval->Qr_Clientes, DmQuiroval->Qr_ClientesConsultas,
                     DmQuiroval->Qr_Conta, DmQuiroval->Qr_MeioPg})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Item 1 is "Recebido". Anything else, including no selection, counts as still to be received.
bool TFrm_RelContasAReceber::Recebido() const
{
    return RgRecebido->ItemIndex() == 1;
}

// Checks the input, resets the totals, writes the headings shared by both formats and then runs
// the chosen one. The layouts are reused from run to run, so whatever may differ has to be set
// again here or in Monta.
void TFrm_RelContasAReceber::TFrame11TbListarClick()
{
    // Both checks come before any total or label is touched, so a refused listing leaves the form
    // as it was.
    if (!RepresentanteAutorizado(Edt_ComisIni) || !CodigosNumericosLegiveis())
        return;
    // The bands also zero these after printing their totals, but a run that stops before its
    // footers never gets there, and its sums would be added to the next one.
    totalGeral_ = totalGrupo_ = 0;
    totalGeralSint_ = totalGrupoSint_ = ZeroRel();
    lblEmpresaA_->setText(EmpresaAtual());
    lblEmpresaS_->setText(EmpresaAtual());
    lblTituloA_->setText(Recebido() ? QStringLiteral("Contas Recebidas") : QStringLiteral("Contas a Receber"));
    protegido([&] {
        // Item 1 is "Analítico"; any other position gives the synthetic list.
        if (RgEscolha->ItemIndex() == 1)
            Analitico();
        else
            Sintetico();
    });
    // Nothing of this run is left for the next one.
    if (ClientDataSet1.active())
        ClientDataSet1.emptyTable();
}

// Builds SQL, parameters and filter line side by side and leaves the query closed; Analitico opens
// it, while Sintetico needs only the texts. Conditions are appended in the order in which the
// filter line should read, so moving one also moves its words on the printed page.
void TFrm_RelContasAReceber::Monta()
{
    // The analytic query and the filter line, which both layouts print.
    const int ordem = RgClassificado->ItemIndex();
    // The inner joins drop a title whose client or store has no register row, while the left joins
    // keep one without a current account or chart account. CLIENTE is the fantasy name, or the
    // plain name when the fantasy name is null or blank. The closing "1 = 1" lets each later
    // condition start with "and".
    QString sql = QStringLiteral(
        "select CONTASARECEBER.CDCLIE, CONTASARECEBER.CDLOJA, CONTASARECEBER.NTITULO, CONTASARECEBER.NEGOCIACAO,"
        " CONTASARECEBER.NBOLETO, CONTASARECEBER.VLTIT, CONTASARECEBER.DESCONTO, CONTASARECEBER.JUROS,"
        " CONTASARECEBER.TAXAS, CONTASARECEBER.DTVNC, CONTASARECEBER.HISTCR, CONTASARECEBER.DTREC, CONTASARECEBER.CDCOM,"
        " CONTASARECEBER.CDMPG, CONTASARECEBER.DTITULO, CONTASARECEBER.DUPLICATA, CONTASARECEBER.NDUPLIC,"
        " CONTASARECEBER.SITUACAO, CONTASARECEBER.DUVIDOSO, CONTASARECEBER.CDCUSTO, CONTASARECEBER.CODCONTA,"
        " CONTASARECEBER.CDPLAN, coalesce(nullif(trim(CLIENTES.FANTASIA), ''), CLIENTES.NOME) as CLIENTE, CLIENTES.NOME, CONTA.DESCRCONTA\n"
        "from CONTASARECEBER join CLIENTES on CLIENTES.CDCLIE = CONTASARECEBER.CDCLIE\n"
        "join LOJA on LOJA.CDLOJA = CONTASARECEBER.CDLOJA\n"
        "left join CONTA on CONTA.CODCONTA = CONTASARECEBER.CODCONTA\n"
        "left join PLANODECONTAS on PLANODECONTAS.CDPLAN = CONTASARECEBER.CDPLAN\n"
        "where 1 = 1");
    // Collects the values by parameter name; they are bound at the end, once the SQL text is
    // complete.
    QVariantMap p;
    if (!TodasEmpresas) {
        sql += QStringLiteral(" and CONTASARECEBER.CDLOJA = :CdLoja");
        p.insert(QStringLiteral("CdLoja"), LojaAtual());
    }
    QString f = QStringLiteral("Filtro: ");
    // A null DUVIDOSO counts as not doubtful. It has to be asked for explicitly, because in SQL
    // null <> 'S' is not true and those titles would vanish from the list. Item 0 adds no
    // condition.
    if (RgDuvidosos->ItemIndex() == 1) {
        sql += QStringLiteral(" and (CONTASARECEBER.DUVIDOSO <> 'S' or CONTASARECEBER.DUVIDOSO is null)");
        f += QStringLiteral("Sem duvidosos");
    } else if (RgDuvidosos->ItemIndex() == 2) {
        sql += QStringLiteral(" and CONTASARECEBER.DUVIDOSO = 'S'");
        f += QStringLiteral("duvidosos");
    }
    AplicaCondicoesRel({{Edt_Centro, " and CONTASARECEBER.CDCUSTO = :CdCusto", "CdCusto", false, "Centro de custo= "}}, sql, p, &f);
    // Only the all-stores list by registration date skips the situation, so that one shows open
    // and received titles together. In the other cases 'R' or 'A' is required and named in the
    // filter line.
    if (!(TodasEmpresas && ordem == kReceberCadastro)) {
        sql += QStringLiteral(" and CONTASARECEBER.SITUACAO = :Situacao");
        p.insert(QStringLiteral("Situacao"), Recebido() ? QStringLiteral("R") : QStringLiteral("A"));
        f += Recebido() ? QStringLiteral(". Recebido") : QStringLiteral(". A Receber");
        lblValorA_->setText(Recebido() ? QStringLiteral("Recebido") : QStringLiteral("A Receber"));
    }
    AplicaCondicoesRel({{Edt_ContaIni, " and CONTASARECEBER.CODCONTA = :CodConta", "CodConta", true, ". Conta corrente= "}}, sql, p,
                       &f);
    // The same column filters, sorts and groups the date lists. It is one of three fixed names, so
    // it can be put into the SQL text, whereas the dates go in as parameters. "between" includes
    // both end days, and a first date later than the second finds nothing.
    const QString coluna = ordem == kReceberCadastro ? QStringLiteral("DTITULO") : Recebido() ? QStringLiteral("DTREC") : QStringLiteral("DTVNC");
    sql += QStringLiteral(" and CONTASARECEBER.%1 between :Data1 and :Data2").arg(coluna);
    p.insert(QStringLiteral("Data1"), Dtp_Data1->date());
    p.insert(QStringLiteral("Data2"), Dtp_Data2->date());
    f += QStringLiteral(". Data entre  ") + Dtp_Data1->date().toString(kFormatoDataReceber) + QStringLiteral(" e ") +
         Dtp_Data2->date().toString(kFormatoDataReceber);
    AplicaCondicoesRel({{Edt_ComisIni, " and CONTASARECEBER.CDCOM = :CdCom", "CdCom", false, ". Representante="},
                        {Edt_clienteini, " and CONTASARECEBER.CDCLIE = :CdClie", "CdClie", true, ". Cliente= "}},
                       sql, p, &f);
    // The displayed text contains the dots of the mask, so the code is stripped before it is
    // compared with CDPLAN. The filter line keeps the masked form, which is easier to read.
    const QString plano = TiraMascara(Edt_PlanoDeContasIni->displayText(), QStringLiteral("Plano"));
    if (!plano.isEmpty()) {
        sql += QStringLiteral(" and CONTASARECEBER.CDPLAN = :CdPlan");
        p.insert(QStringLiteral("CdPlan"), plano);
        f += QStringLiteral(". Plano de conta= ") + Edt_PlanoDeContasIni->displayText();
    }
    AplicaCondicoesRel({{Edt_Meiopgto, " and CONTASARECEBER.CDMPG = :CdMpg", "CdMpg", false, " e Meio de pagamento  "}}, sql, p, &f);
    filtro_ = LinhaFiltro(f);
    lblParamA_->setText(filtro_);
    lblParamS_->setText(filtro_);

    // Order and grouping by the classification.
    bool dtRec = true;
    // This caption serves both date classifications; the client branch replaces it.
    QString rodape = QStringLiteral("Total do dia ");
    // The group band breaks when its field changes, so the sort must begin with that field, or a
    // client would be split over several groups with partial totals. Within a client the titles
    // run by due date.
    if (ordem == kReceberCliente) {
        grupoCampo_ = QStringLiteral("CDCLIE");
        sql += QStringLiteral("\norder by CONTASARECEBER.CDCLIE, CONTASARECEBER.DTVNC");
        rodape = QStringLiteral("Total do cliente");
        classificado_ = QStringLiteral("Classificado por: Cliente");
        lblDtRecA_->visible = Recebido();
        campoDtRec_->visible = true;
    } else {
        if (ordem == kReceberVencimento) {
            classificado_ = Recebido() ? QStringLiteral("Classificado por: Data de recebimento")
                                       : QStringLiteral("Classificado por: Data de vencimento");
            dtRec = Recebido();
        } else {
            classificado_ = QStringLiteral("Classificado por: Data de cadastro");
        }
        // Grouping by the filtered date column gives one group a day, in date order. When open
        // titles are listed by due date, the receipt column is hidden together with its caption.
        grupoCampo_ = coluna;
        sql += QStringLiteral("\norder by CONTASARECEBER.%1").arg(coluna);
        lblDtRecA_->visible = campoDtRec_->visible = dtRec;
    }
    // The group's break field and grupoCampo_, which the group header reads to print its text,
    // must name the same column.
    grupoA_->fields = grupoCampo_;
    lblRodapeA_->setText(rodape);
    lblClassA_->setText(classificado_);
    // The old result is closed before the text changes, and the parameters are set after it
    // because they belong to the new SQL.
    IBQryRelatorio->close();
    IBQryRelatorio->setSql(sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        IBQryRelatorio->setParam(it.key(), it.value());
}

// Returns false when nothing matches, after telling the user, and true once the preview or the
// export has been called.
bool TFrm_RelContasAReceber::Analitico()
{
    Monta();
    const bool historico = RgHistorico->ItemIndex() == 0;
    // The detail band holds two lines of 13 each. Without the history it shrinks to the first
    // line, and the items of the second, placed at 13 and so beyond the limit of 10, are hidden.
    // Both are set on each run because the band remembers the previous choice.
    detalheA_->height = historico ? 26 : 13;
    for (const auto& item : detalheA_->items())
        if (item->top > 10)
            item->visible = historico;
    IBQryRelatorio->open();
    if (IBQryRelatorio->isEmpty()) {
        AvisoUsuario(Recebido() ? QStringLiteral("Não foram encontrados lançamentos recebidos.")
                                : QStringLiteral("Não foram encontrados lançamentos a receber."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // The text export has its own layout, with one line a title and the client's address; the
    // preview uses the analytic one.
    if (RgTxt && RgTxt->ItemIndex() == 1)
        report::exportTextAs(QckRelTexto, this);
    else
        QckRelAnalitico.preview(this);
    return true;
}

// Adds the code filters to the summing query. The column names stand without a table because that
// query selects from CONTASARECEBER alone, and no filter text is passed since Monta has already
// written the line. The cost centre is added by the caller.
void TFrm_RelContasAReceber::FiltrosSintetico(QString& sql, QVariantMap& parametros) const
{
    AplicaCondicoesRel({{Edt_ComisIni, " and CDCOM = :CdCom", "CdCom", false},
                        {Edt_clienteini, " and CDCLIE = :CdClie", "CdClie", true},
                        {Edt_ContaIni, " and CODCONTA = :CodConta", "CodConta", true},
                        {Edt_Meiopgto, " and CDMPG = :CdMpg", "CdMpg", false}},
                       sql, parametros);
    const QString plano = TiraMascara(Edt_PlanoDeContasIni->displayText(), QStringLiteral("Plano"));
    if (!plano.isEmpty()) {
        sql += QStringLiteral(" and CDPLAN = :CdPlan");
        parametros.insert(QStringLiteral("CdPlan"), plano);
    }
}

// Lets the database sum the titles per key, copies the sums into ClientDataSet1 and prints from
// there. A title of 100.00 with 2.00 of fees, 5.00 of discount and no interest adds 97.00 to its
// key. Returns false when the query does not deliver a result.
bool TFrm_RelContasAReceber::Sintetico()
{
    // The filter line of the analytic query heads the synthetic page too.
    Monta();
    // The key is the client or the date column of the chosen classification. It is selected,
    // grouped and sorted by, and later decides which field of the in-memory table is filled.
    const int ordem = RgClassificado->ItemIndex();
    QString chave;
    if (ordem == kReceberCliente)
        chave = QStringLiteral("CDCLIE");
    else if (ordem == kReceberVencimento)
        chave = Recebido() ? QStringLiteral("DTREC") : QStringLiteral("DTVNC");
    else
        chave = QStringLiteral("DTITULO");
    // An empty interest, fee or discount counts as zero rather than dropping the title from the sum.
    QString sql = QStringLiteral(
                      "select %1 as CHAVE, sum(coalesce(VLTIT, 0) + coalesce(JUROS, 0) + coalesce(TAXAS, 0) - coalesce(DESCONTO, 0))"
                      " as VALORTOTAL from CONTASARECEBER where 1 = 1")
                      .arg(chave);
    QVariantMap p;
    // The stores of the analytic list: the current one, or every registered store.
    if (TodasEmpresas) {
        // A subquery instead of a join keeps the bare column names clear: LOJA has a CDLOJA too,
        // and a join would make that name ambiguous.
        sql += QStringLiteral(" and exists (select 1 from LOJA where LOJA.CDLOJA = CONTASARECEBER.CDLOJA)");
    } else {
        sql += QStringLiteral(" and CDLOJA = :CdLoja");
        p.insert(QStringLiteral("CdLoja"), LojaAtual());
    }
    if (RgDuvidosos->ItemIndex() == 1)
        sql += QStringLiteral(" and (DUVIDOSO <> 'S' or DUVIDOSO is null)");
    else if (RgDuvidosos->ItemIndex() == 2)
        sql += QStringLiteral(" and DUVIDOSO = 'S'");
    AplicaCondicoesRel({{Edt_Centro, " and CDCUSTO = :CdCusto", "CdCusto", false}}, sql, p);
    if (ordem != kReceberCadastro) {
        sql += QStringLiteral(" and SITUACAO = :Situacao");
        p.insert(QStringLiteral("Situacao"), Recebido() ? QStringLiteral("R") : QStringLiteral("A"));
        sql += QStringLiteral(" and %1 between :Data1 and :Data2").arg(Recebido() ? QStringLiteral("DTREC") : QStringLiteral("DTVNC"));
    } else {
        sql += QStringLiteral(" and DTITULO between :Data1 and :Data2");
    }
    // Both branches above use the same two parameter names, so the dates are bound once for
    // either.
    p.insert(QStringLiteral("Data1"), Dtp_Data1->date());
    p.insert(QStringLiteral("Data2"), Dtp_Data2->date());
    FiltrosSintetico(sql, p);
    // arg() replaces both occurrences of %1, so grouping and sorting use the same column.
    sql += QStringLiteral(" group by %1 order by %1").arg(chave);
    const QString vazio = ordem == kReceberCadastro ? QStringLiteral("Não foram encontrados lançamentos.")
                          : Recebido()              ? QStringLiteral("Não foram encontrados lançamentos recebidos.")
                                                    : QStringLiteral("Não foram encontrados lançamentos a receber.");
    // `vazio` is the message for an empty result. On false the run ends here, before the headings
    // and the in-memory table are touched.
    if (!AbreConsultaRelatorio(*IbqAux, sql, p, vazio))
        return false;

    // The second column names the client, so its caption stays empty when the lines are days.
    if (ordem == kReceberCliente) {
        lblClassS_->setText(QStringLiteral("Classificado por: Cliente   "));
        lblColuna1S_->setText(QStringLiteral("Código"));
        lblColuna2S_->setText(QStringLiteral("Cliente"));
    } else {
        lblClassS_->setText(ordem == kReceberCadastro ? QStringLiteral("Classificado por: Data do título ")
                            : Recebido()              ? QStringLiteral("Classificado por: Data de recebimento")
                                                      : QStringLiteral("Classificado por: Data Vencimento "));
        lblColuna1S_->setText(QStringLiteral("Dia"));
        lblColuna2S_->setText(QString());
    }
    // One row a key in the in-memory table, its value summed.
    const QString campo = ordem == kReceberCliente ? QStringLiteral("Cdclie") : QStringLiteral("data");
    // The sort is taken off while rows are added and edited, and set on the key field once the
    // table is complete.
    ClientDataSet1.setIndexFieldNames(QString());
    for (IbqAux->first(); !IbqAux->eof(); IbqAux->next()) {
        // The key is converted to the type of the field it will be looked up in, an integer for
        // Cdclie or a date for data.
        const QVariant valorChave = ordem == kReceberCliente ? QVariant(IbqAux->fieldByName(QStringLiteral("CHAVE")).asInteger())
                                                             : QVariant(IbqAux->fieldByName(QStringLiteral("CHAVE")).asDate());
        const Decimal total = ExatoRel(IbqAux->fieldByName(QStringLiteral("VALORTOTAL")));
        // Rows whose keys become equal after the conversion are merged into one: 100.00 and 50.00
        // for the same day give a single row of 150.00. A new key gets its own row, and both cases
        // go through the same addition below.
        if (ClientDataSet1.locate(campo, valorChave)) {
            ClientDataSet1.edit();
        } else {
            ClientDataSet1.append();
            ClientDataSet1.fieldByName(campo).setValue(valorChave);
        }
        AcumulaRel(ClientDataSet1.fieldByName(QStringLiteral("Valor")), total);
        ClientDataSet1.post();
    }
    // Sorted by the key, equal keys lie together as the group band needs, and the cursor goes back
    // to the first row for printing.
    ClientDataSet1.setIndexFieldNames(campo);
    ClientDataSet1.first();
    // The footer callbacks compare this text with "Cdclie", and the comparison is case-sensitive.
    // The spelling of `campo` must therefore stay exactly as it is, or clients would be printed as
    // dates.
    grupoS_->fields = campo;
    // Unlike the analytic list, the synthetic one exports the same layout that it previews.
    if (RgTxt && RgTxt->ItemIndex() == 1)
        report::exportTextAs(QckRelSintetico, this);
    else
        QckRelSintetico.preview(this);
    return true;
}

// Works out the current title's value and adds it to both totals before the line prints. The
// analytic and the text layout both call it, once for each detail line; a second call for the same
// title would count it twice.
void TFrm_RelContasAReceber::BandaDetalhesBeforePrint()
{
    Query& q = *IBQryRelatorio;
    // Reads an amount of the current row through CentavosDe, the form in which ValorAReceber and
    // the analytic totals work.
    const auto centavos = [&q](const char* campo) { return CentavosDe(q.fieldByName(QString::fromLatin1(campo)).value()); };
    // The means' sign is read for every line; an unknown means adds the fees.
    const QString debCredito = BuscaCampo(QStringLiteral("DEBCREDITO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                                          DmQuiroval->DbQuiroval, q.fieldByName(QStringLiteral("CDMPG")).asString());
    valorLinha_ = ValorAReceber(centavos("VLTIT"), centavos("DESCONTO"), centavos("JUROS"), centavos("TAXAS"), debCredito);
    // The two sums grow together but are reset at different points: the group's after each group
    // footer, the general one after the summary.
    totalGrupo_ += valorLinha_;
    totalGeral_ += valorLinha_;
    // Only the all-stores layout has a "Dias" column. A received title is measured between its due
    // date and its receipt, an open one between its due date and today.
    if (TodasEmpresas) {
        const QDate vencimento = q.fieldByName(QStringLiteral("DTVNC")).asDate();
        dias_ = DiasTituloRel(vencimento, Recebido() ? q.fieldByName(QStringLiteral("DTREC")).asDate() : QDate::currentDate());
    }
}

// Lays out the title-by-title report. Labels that change from run to run are kept in members, and
// the values come from callbacks evaluated while printing, so the layout itself never has to be
// rebuilt.
void TFrm_RelContasAReceber::MontaAnalitico()
{
    report::Report& r = QckRelAnalitico;
    r.documentTitle = TodasEmpresas ? QStringLiteral("Contas a Receber de todas as empresas") : QStringLiteral("Contas a Receber");
    r.paper = report::Paper::A4;
    r.font.setPointSizeF(7);
    // The callbacks below hold this reference for the life of the form, so the Query object must
    // not be replaced; only its SQL may change.
    Query& q = *IBQryRelatorio;
    // Room for the store column. With all stores the client column starts at 28 and is 112 wide,
    // otherwise it starts at 0 and is 140 wide; both end at 140, so the columns after it need no
    // change.
    const double d = TodasEmpresas ? 28 : 0;

    report::Band& cab = r.columnHeader(92);
    cab.name = QStringLiteral("CabecalhoAnalitico");
    lblEmpresaA_ = &cab.addLabel(QString(), 0, 2);
    lblEmpresaA_->fullWidth().alignCenter().bold().fontSize(11);
    lblTituloA_ = &cab.addLabel(r.documentTitle, 0, 20);
    lblTituloA_->fullWidth().alignCenter().bold().fontSize(10);
    cab.addLabel(QStringLiteral("Página :"), 620, 2);
    cab.addSystemData(report::SysKind::PageNumber, 670, 2);
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 16);
    cab.addSystemData(report::SysKind::Time, 36, 16);
    lblParamA_ = &cab.addLabel(QString(), 0, 38);
    lblClassA_ = &cab.addLabel(QString(), 0, 52);
    lblClassA_->bold();
    cab.addHLine(0, 66);
    if (TodasEmpresas)
        cab.addLabel(QStringLiteral("Local"), 0, 70, 26).bold();
    // Captions and detail fields are positioned separately, so a column moved here has to be moved
    // in the detail band too.
    const struct {
        const char* titulo;
        double x, largura;
    } titulos[] = {{"Cliente", d, 140 - d}, {"Nº venda", 142, 48}, {" N.F.", 192, 48}, {"Conta", 242, 90}, {"Duplicata", 334, 56},
                   {"MPG", 392, 30},        {"Dt Doc", 424, 56},   {"Dt Venc", 482, 56}};
    for (const auto& t : titulos)
        cab.addLabel(QString::fromUtf8(t.titulo), t.x, 70, t.largura).bold();
    lblDtRecA_ = &cab.addLabel(QStringLiteral("Dt Rec"), 540, 70, 56);
    lblDtRecA_->bold();
    lblValorA_ = &cab.addLabel(QStringLiteral("A Receber"), 598, 70, 70);
    lblValorA_->bold().alignRight();
    if (TodasEmpresas)
        cab.addLabel(QStringLiteral("Dias"), 672, 70, 30).bold().alignRight();
    cab.addHLine(0, 86);

    // The client is only the initial break field; Monta sets the one for the current
    // classification before each run.
    grupoA_ = &r.addGroup(QStringLiteral("CDCLIE"));
    grupoA_->name = QStringLiteral("GrupoAnalitico");
    report::Band& cabGrupo = grupoA_->header(16);
    cabGrupo.name = QStringLiteral("CabecalhoGrupo");
    // Prints the client's name although the group breaks on the code, and in the date
    // classifications the day. The choice is made while printing because the classification is not
    // known when the layout is built.
    cabGrupo.addExpression([this, &q] {
        if (grupoCampo_ == QLatin1String("CDCLIE"))
            return q.fieldByName(QStringLiteral("CLIENTE")).asString();
        return q.fieldByName(grupoCampo_).asDate().toString(kFormatoDataReceber);
    }, 0, 2, 400).bold();

    report::Band& det = r.detail(q, 26);
    det.name = QStringLiteral("BandaDetalhes");
    detalheA_ = &det;
    if (TodasEmpresas)
        det.addField(QStringLiteral("CDLOJA"), 0, 0, 26);
    det.addField(QStringLiteral("CLIENTE"), d, 0, 140 - d);
    det.addField(QStringLiteral("NBOLETO"), 142, 0, 48);
    det.addField(QStringLiteral("NTITULO"), 192, 0, 48);
    det.addField(QStringLiteral("DESCRCONTA"), 242, 0, 90);
    det.addField(QStringLiteral("DUPLICATA"), 334, 0, 56);
    det.addField(QStringLiteral("CDMPG"), 392, 0, 30);
    det.addField(QStringLiteral("DTITULO"), 424, 0, 52).format(QStringLiteral("dd/mm/yyyy"));
    det.addField(QStringLiteral("DTVNC"), 482, 0, 52).format(QStringLiteral("dd/mm/yyyy"));
    campoDtRec_ = &det.addField(QStringLiteral("DTREC"), 540, 0, 52).format(QStringLiteral("dd/mm/yyyy"));
    // Shows what beforePrint has just calculated for this title; the query has no column with the
    // final value.
    det.addExpression([this] { return FormataCentavos(valorLinha_); }, 598, 0, 70).alignRight().named(QStringLiteral("Valor"));
    if (TodasEmpresas)
        det.addExpression([this] { return dias_; }, 672, 0, 30).alignRight().named(QStringLiteral("Dias"));
    // The second line, printed with "Imprimir histórico" "Sim".
    det.addLabel(QStringLiteral("Histórico :"), d, 13);
    det.addField(QStringLiteral("HISTCR"), d + 50, 13, 280);
    if (!TodasEmpresas) {
        det.addLabel(QStringLiteral("Documento :"), 392, 13);
        det.addField(QStringLiteral("NDUPLIC"), 450, 13, 100);
    }
    // Has to run before the items print, since "Valor" and "Dias" read the members it fills.
    det.beforePrint = [this](report::Band&, bool&) { BandaDetalhesBeforePrint(); };

    report::Band& negociacao = det.child(14);
    negociacao.name = QStringLiteral("Negociacao");
    negociacao.addLabel(QStringLiteral("Negociação"), d, 0).bold();
    negociacao.addExpression([&q] { return q.fieldByName(QStringLiteral("NEGOCIACAO")).asString(); }, d + 60, 0, 600).wrap();
    // The negotiation text gets a band of its own below the title, which is left out when the text
    // is empty or only blanks, so no gap remains.
    negociacao.beforePrint = [&q](report::Band&, bool& print) {
        print = !q.fieldByName(QStringLiteral("NEGOCIACAO")).asString().trimmed().isEmpty();
    };

    report::Band& rodape = grupoA_->footer(18);
    rodape.name = QStringLiteral("RodapeGrupo");
    lblRodapeA_ = &rodape.addLabel(QStringLiteral("Total do cliente"), 440, 2);
    lblRodapeA_->bold();
    rodape.addExpression([this] { return FormataCentavos(totalGrupo_); }, 598, 2, 70).alignRight().bold();
    // Zeroed after the footer has printed the sum and before the next group adds to it; doing it
    // in beforePrint would print zero.
    rodape.afterPrint = [this](report::Band&, bool) { totalGrupo_ = 0; };

    report::Band& sumario = r.summary(20);
    sumario.name = QStringLiteral("SumarioAnalitico");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Total Geral"), 440, 4).bold();
    sumario.addExpression([this] { return FormataCentavos(totalGeral_); }, 598, 4, 70).alignRight().bold();
    // Clears the general total once it is on the page. The in-memory table may not be open, hence
    // the check before emptying it.
    sumario.afterPrint = [this](report::Band&, bool) {
        totalGeral_ = 0;
        if (ClientDataSet1.active())
            ClientDataSet1.emptyTable();
    };
}

// Lays out the summed report, in which the visible line of each key is the group's footer. The
// detail band prints nothing and serves only to add up the rows.
void TFrm_RelContasAReceber::MontaSintetico()
{
    report::Report& r = QckRelSintetico;
    r.documentTitle = QStringLiteral("Contas a Receber Sintético");
    r.paper = report::Paper::A4;
    r.font.setPointSizeF(8);
    MemTable& t = ClientDataSet1;

    report::Band& cab = r.pageHeader(84);
    cab.name = QStringLiteral("CabecalhoSintetico");
    lblEmpresaS_ = &cab.addLabel(QString(), 0, 2);
    lblEmpresaS_->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Contas a Receber"), 0, 18).fullWidth().alignCenter().bold().fontSize(10);
    cab.addLabel(QStringLiteral("Sintético"), 0, 32).fullWidth().alignCenter();
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 16);
    cab.addSystemData(report::SysKind::Time, 36, 16);
    cab.addLabel(QStringLiteral("Pág:"), 630, 2);
    cab.addSystemData(report::SysKind::PageNumber, 670, 2);
    lblParamS_ = &cab.addLabel(QString(), 0, 46);
    lblClassS_ = &cab.addLabel(QString(), 0, 58);
    lblClassS_->bold();
    lblColuna1S_ = &cab.addLabel(QString(), 0, 70);
    lblColuna1S_->bold();
    lblColuna2S_ = &cab.addLabel(QString(), 70, 70);
    lblColuna2S_->bold();
    cab.addLabel(QStringLiteral("Valor"), 598, 70, 70).alignRight().bold();

    grupoS_ = &r.addGroup(QStringLiteral("Cdclie"));
    grupoS_->name = QStringLiteral("GrupoSintetico");
    report::Band& cabGrupo = grupoS_->header(0);
    cabGrupo.visible = false;
    report::Band& det = r.detail(t, 0);
    det.name = QStringLiteral("DetalheSintetico");
    det.visible = false;
    // The band is invisible with height 0, yet both totals depend on this callback being called
    // for each row. Taking the band out as useless would leave all sums at zero.
    det.beforePrint = [this, &t](report::Band&, bool&) {
        const Decimal v = ExatoRel(t.fieldByName(QStringLiteral("Valor")));
        SomaRel(totalGrupoSint_, v);
        SomaRel(totalGeralSint_, v);
    };
    report::Band& rodape = grupoS_->footer(14);
    rodape.name = QStringLiteral("RodapeSintetico");
    // The first column is the client code or the day, depending on the field the group was given
    // for this run.
    rodape.addExpression([this, &t] {
        if (grupoS_->fields == QLatin1String("Cdclie"))
            return t.fieldByName(QStringLiteral("Cdclie")).asString();
        return t.fieldByName(QStringLiteral("data")).asDate().toString(kFormatoDataReceber);
    }, 0, 0, 66);
    // Looks the name up while printing, because the in-memory table holds only the code. That
    // costs one query a line, or two when the fantasy name is blank; for day lines it returns at
    // once without any.
    rodape.addExpression([this, &t] {
        if (grupoS_->fields != QLatin1String("Cdclie"))
            return QString();
        // The fantasy name, or the name where the register has none, as the analytic list names it.
        const QString codigo = t.fieldByName(QStringLiteral("Cdclie")).asString();
        const QString fantasia =
            BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), DmQuiroval->DbQuiroval, codigo);
        return fantasia.trimmed().isEmpty()
                   ? BuscaCampo(QStringLiteral("NOME"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), DmQuiroval->DbQuiroval, codigo)
                   : fantasia;
    }, 70, 0, 400);
    rodape.addExpression([this] { return ValorRel(totalGrupoSint_); }, 598, 0, 70).alignRight();
    // The next key must start from zero, but only after this footer has shown its sum.
    rodape.afterPrint = [this](report::Band&, bool) { totalGrupoSint_ = ZeroRel(); };

    report::Band& sumario = r.summary(20);
    sumario.name = QStringLiteral("SumarioSintetico");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("TOTAL GERAL"), 440, 4).bold();
    sumario.addExpression([this] { return ValorRel(totalGeralSint_); }, 598, 4, 70).alignRight().bold();
    sumario.afterPrint = [this](report::Band&, bool) { totalGeralSint_ = ZeroRel(); };
}

// Fills the layout used for the text export of the analytic list. It reads the same query as the
// analytic report but has no groups, footers or summary.
void TFrm_RelContasAReceber::MontaTexto()
{
    // The plain layout: captions once, one line a title with the client's document and address.
    report::Report& r = QckRelTexto;
    r.documentTitle = QStringLiteral("Contas a Receber");
    r.paper = report::Paper::A4;
    // The positions and widths in this layout are millimetres, unlike those of the other two.
    r.units = report::Units::Millimetres;
    r.margins = {0, 0, 0, 0};
    Query& q = *IBQryRelatorio;
    const struct {
        const char* titulo;
        double x, largura;
    } colunas[] = {{"Cliente", 0, 50},     {"NF", 50, 14},       {"MPG", 64, 8},       {"Dt Doc", 72, 16},  {"Dt Venc", 88, 16},
                   {"Dt Rec", 104, 16},    {"A Receber", 120, 18}, {"CNPJ CPF", 140, 30}, {"ENDERECO", 172, 0}};
    // Gives an item the fixed-pitch font and returns it, so that further settings can be chained.
    const auto courier = [](report::TextItem& t) -> report::TextItem& { return t.fontFamily(QStringLiteral("Courier New")).fontSize(8); };
    report::Band& titulo = r.title(10);
    titulo.name = QStringLiteral("TituloTexto");
    courier(titulo.addLabel(QStringLiteral("Contas a Receber"), 0, 0));
    for (const auto& c : colunas)
        courier(titulo.addLabel(QString::fromUtf8(c.titulo), c.x, 5, c.largura));

    report::Band& det = r.detail(q, 4);
    det.name = QStringLiteral("DetalheTexto");
    // These helpers return callbacks that read the current row at print time. They keep only the
    // pointer to the column name, which stays valid because the names are string literals.
    const auto data = [&q](const char* campo) {
        return [&q, campo] { return q.fieldByName(QString::fromLatin1(campo)).asDate().toString(kFormatoDataReceber); };
    };
    const auto campo = [&q](const char* nome) { return [&q, nome] { return q.fieldByName(QString::fromLatin1(nome)).asString(); }; };
    // Runs parallel to `colunas`: nine entries in the same order, paired by position in the loop
    // below. A column added to one list must be added at the same place in the other, or the
    // captions no longer fit and the loop may read past the end.
    const std::function<QString()> valores[] = {
        campo("NOME"),   campo("NTITULO"), campo("CDMPG"), data("DTITULO"), data("DTVNC"), data("DTREC"),
        [this] { return FormataCentavos(valorLinha_); }, [this] { return documento_; }, [this] { return endereco_; }};
    for (size_t i = 0; i < std::size(colunas); ++i)
        courier(det.addExpression(valores[i], colunas[i].x, 0, colunas[i].largura)).named(QString::fromUtf8(colunas[i].titulo));
    // Prepares what the row does not contain, namely the value, the client's document and the
    // address, before the expressions above read them. The client is looked up again for each
    // title.
    det.beforePrint = [this, &q](report::Band&, bool&) {
        BandaDetalhesBeforePrint();
        // The text prints no totals: nothing of this run stays for the next one.
        totalGrupo_ = totalGeral_ = 0;
        Database& db = DmQuiroval->DbQuiroval;
        const QVariantMap cliente =
            BuscaLinha(db,
                       QStringLiteral("select CGC, CPF, LOGRADOURO, ENDRES, NUMERO, COMPLEMENTO, BAIRES, CIDRES, ESTRES, CEPRES"
                                      " from CLIENTES where CDCLIE = :CdClie"),
                       {{QStringLiteral("CdClie"), q.fieldByName(QStringLiteral("CDCLIE")).asInteger()}});
        const auto texto = [&cliente](const char* c) { return cliente.value(QString::fromLatin1(c)).toString(); };
        // The company number is preferred, and the personal one is used when it is missing or
        // blank.
        documento_ = texto("CGC").trimmed().isEmpty() ? texto("CPF") : texto("CGC");
        // Turns a district or city code into its name. Without a code no query is run, and an
        // unknown code gives an empty text. The SQL selects a single column, so the first value of
        // the row is the name.
        const auto nome = [&db](const char* sql, const QVariant& codigo) {
            if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
                return QString();
            const QVariantMap l = BuscaLinha(db, QString::fromLatin1(sql), {{QStringLiteral("Codigo"), codigo}});
            return l.isEmpty() ? QString() : l.first().toString();
        };
        // BAIRES and CIDRES hold codes and are resolved to names first; the other parts are passed
        // on as they stand in the register.
        endereco_ = EnderecoContasReceberRel(texto("LOGRADOURO"), texto("ENDRES"), texto("NUMERO"), texto("COMPLEMENTO"),
                                             nome("select BAIRRO from BAIRRO where CODBAI = :Codigo", cliente.value(QStringLiteral("BAIRES"))),
                                             nome("select CIDADE from CIDADE where CODCID = :Codigo", cliente.value(QStringLiteral("CIDRES"))),
                                             texto("ESTRES"), texto("CEPRES"));
    };
}
