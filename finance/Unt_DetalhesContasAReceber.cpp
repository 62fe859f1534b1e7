/*
 * Builds the entry form of a receivable title and carries what is typed in it to CONTASARECEBER.
 * The form is either cleared for a new title or filled from a row, and from then on the text of
 * the situation label is the open or received state that the other steps consult. Before a save
 * the edits are checked, and an empty message lets the write go on. The write asks whether to
 * settle or reopen, stores the title, and only then changes its state. A settlement that leaves a
 * difference may add a second title in the same transaction.
 */
#include "finance/Unt_DetalhesContasAReceber.h"

#include "core/ClientesRepresentante.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "finance/CamposFinanceiros.h"
#include "partners/TelaClientes.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

TFrm_DetalhesContasAReceber* Frm_DetalhesContasAReceber = nullptr;

namespace {

// The label text doubles as state: Recebido() compares it with kReceberRecebido, so a change of
// wording has to go through these constants.
const QString kReceberAberto = QStringLiteral("Aberto");
const QString kReceberRecebido = QStringLiteral("Recebido");

} // namespace

TFrm_DetalhesContasAReceber::TFrm_DetalhesContasAReceber(QWidget* parent) : TDetalheTitulo(parent)
{
    Tabela = QStringLiteral("CONTASARECEBER");
    setObjectName(QStringLiteral("Frm_DetalhesContasAReceber"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(6, 6, 628, 452);
    // Created without a parent; addTab below passes ownership of both pages to the tab widget.
    TabDetalhes = new QWidget;
    TabDetalhes->setObjectName(QStringLiteral("TabDetalhes"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabDetalhes, QStringLiteral(" Detalhes"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Negociação"));
    QWidget* p = TabDetalhes;

    Edt_cliente = CriaCaixa(p, QStringLiteral("Cliente"), "Edt_cliente", 12, 6, 70, 9);
    new TFiltroTeclasNumero(Edt_cliente, false);
    BtnCliente = BotaoDoTitulo(p, "BtnCliente", Edt_cliente);
    LblCliente = DescricaoDoTitulo(p, "LblCliente", BtnCliente, 330);
    CriaSituacao(p, kReceberAberto);

    CriaMeio(p, 300);
    RotuloDoTitulo(p, QStringLiteral("Nº da venda"), 500, 50);
    LblBoleto = new QLabel(p);
    LblBoleto->setObjectName(QStringLiteral("LblBoleto"));
    LblBoleto->setGeometry(500, 66, 110, 21);

    Edt_Duplicata = CriaCaixa(p, QStringLiteral("Espelho nº"), "Edt_Duplicata", 12, 94, 100, 10);
    Edt_Banco = CriaCaixa(p, QStringLiteral("Banco"), "Edt_Banco", 126, 94, 130, 15);
    RotuloDoTitulo(p, QStringLiteral("Data do vencimento"), 270, 94);
    Dtp_DataVencimento = new QDateEdit(p);
    Dtp_DataVencimento->setObjectName(QStringLiteral("Dtp_DataVencimento"));
    Dtp_DataVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_DataVencimento->setCalendarPopup(true);
    Dtp_DataVencimento->setGeometry(270, 110, 120, 21);
    RotuloDoTitulo(p, QStringLiteral("Data do recebimento"), 410, 94);
    Dt_Rec = new QLineEdit(p);
    Dt_Rec->setObjectName(QStringLiteral("Dt_Rec"));
    // The mask leaves its slashes in text() when nothing is typed, so emptiness has to be judged
    // through the date helpers and not with isEmpty().
    Dt_Rec->setInputMask(QStringLiteral("99/99/9999;_"));
    Dt_Rec->setGeometry(410, 110, 100, 21);

    Edt_Nota = CriaCaixa(p, QStringLiteral("Doc / Nota fiscal"), "Edt_Nota", 12, 138, 100, 10);
    Edt_VlrTit = MoedaDoTitulo(p, QStringLiteral("Valor do título"), "Edt_VlrTit", 126, 138);
    Edt_Desconto = MoedaDoTitulo(p, QStringLiteral("Desconto"), "Edt_Desconto", 240, 138);
    Edt_Juros = MoedaDoTitulo(p, QStringLiteral("Juros"), "Edt_Juros", 354, 138);
    Edt_Taxas = MoedaDoTitulo(p, QStringLiteral("Taxas R$"), "Edt_Taxas", 468, 138);

    RotuloDoTitulo(p, QStringLiteral("A Receber"), 12, 182);
    LblReceber = new QLabel(p);
    LblReceber->setObjectName(QStringLiteral("LblReceber"));
    LblReceber->setGeometry(12, 198, 100, 21);
    LblReceber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edt_ValRecebido = MoedaDoTitulo(p, QStringLiteral("Valor recebido"), "Edt_ValRecebido", 126, 182);
    Edt_Dupl = CriaCaixa(p, QStringLiteral("NFS-e"), "Edt_Dupl", 240, 182, 100, 10);
    CriaChequeAteHistorico(p, QStringLiteral("Recebimento duvidoso"), true);
    RotuloDoTitulo(p, QStringLiteral("Data do título"), 450, 364);
    LblDataTitulo = new QLabel(p);
    LblDataTitulo->setObjectName(QStringLiteral("LblDataTitulo"));
    LblDataTitulo->setGeometry(450, 380, 120, 21);

    MemoNegociacao = new QPlainTextEdit(TabSheet2);
    MemoNegociacao->setObjectName(QStringLiteral("MemoNegociacao"));
    MemoNegociacao->setGeometry(8, 8, 604, 404);

    OrdemDeTabulacaoDoTitulo({Edt_cliente, Edt_MeioPgto, Edt_Duplicata, Edt_Banco, Dtp_DataVencimento, Dt_Rec, Edt_Nota,
                              Edt_VlrTit, Edt_Desconto, Edt_Juros, Edt_Taxas, Edt_ValRecebido, Edt_Dupl, Edt_Conta,
                              Edt_PlanoDeContas, Edt_Centro, Edt_Historico});

    CompletaMontagem();

    connect(BtnCliente, &QPushButton::clicked, this, &TFrm_DetalhesContasAReceber::BtnClienteClick);
    connect(BtnMeio, &QPushButton::clicked, this, &TFrm_DetalhesContasAReceber::BtnMeioClick);
    connect(BtnConta, &QPushButton::clicked, this, &TFrm_DetalhesContasAReceber::BtnContaClick);
    connect(BtnPlano, &QPushButton::clicked, this, &TFrm_DetalhesContasAReceber::BtnPlanoClick);
    connect(BtnCentro, &QPushButton::clicked, this, &TFrm_DetalhesContasAReceber::BtnCentroClick);
    // Returning to the first page puts the focus on the client, except for a received title. The
    // connection comes after the pages are added because adding the first tab already emits
    // currentChanged, and at that moment the label read by Recebido() has not been set up by this
    // constructor.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 0 && !Recebido())
            FocoNoPrimeiro(Edt_cliente);
    });

    Tabela = QStringLiteral("CONTASARECEBER");
    SetaAcimaVolta = true;
    // The form can be built without the data module; it then gets no list query here.
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_ContasAReceber;
}

TFrm_DetalhesContasAReceber::~TFrm_DetalhesContasAReceber()
{
    // Clears the global only if it refers to this form, so destroying an old form does not wipe
    // the pointer to a newer one.
    if (Frm_DetalhesContasAReceber == this)
        Frm_DetalhesContasAReceber = nullptr;
}

// The answer comes from the label, so it is the state at the time the form was filled. If the
// title is settled elsewhere in the meantime, this does not notice; the condition in
// AtualizaTitulo covers that case.
bool TFrm_DetalhesContasAReceber::Recebido() const
{
    return LblSituacao->text() == kReceberRecebido;
}

bool TFrm_DetalhesContasAReceber::Liquidado() const
{
    return Recebido();
}

void TFrm_DetalhesContasAReceber::MostraSituacao(bool recebido)
{
    MostraSituacaoDoTitulo(recebido, kReceberRecebido, PageControl1);
}

// Brings the form to the state of a new title: no key, blank edits, due today and open. The client
// is enabled again because Preenche disables it.
void TFrm_DetalhesContasAReceber::PreparaInclusao()
{
    TituloComLoja(QStringLiteral("Inclusão no contas a receber da empresa: "));
    Sequencia = 0;
    for (QLineEdit* e : {Edt_cliente, Edt_Conta, Edt_Nota, Edt_MeioPgto, Edt_Dupl, Edt_Duplicata, Edt_Historico})
        e->clear();
    Edt_PlanoDeContas->setText(QString());
    LblBoleto->clear();
    // The title date is only displayed, not typed: a new title takes the current date in
    // GravaRegistro and an update leaves the stored one as it is.
    LblDataTitulo->clear();
    Dtp_DataVencimento->setDate(QDate::currentDate());
    MostraSituacao(false);
    Edt_cliente->setEnabled(true);
    BtnCliente->setEnabled(true);
}

// Loads the current row of the data set and locks the client, so a title being changed stays with
// the same one.
void TFrm_DetalhesContasAReceber::Preenche(const DataSet& t)
{
    TituloComLoja(QStringLiteral("Alteração no contas a receber da empresa: "));
    auto texto = [&](const char* c) { return t.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    // Amounts go through whole cents on their way to the edit, the unit in which the form does its
    // sums.
    auto valor = [&](const char* c) { return ValorDosCentavos(CentavosDe(t.fieldByName(QString::fromLatin1(c)).value())); };
    PreencheComuns(t);
    Edt_cliente->setText(texto("CDCLIE"));
    LblBoleto->setText(texto("NBOLETO"));
    Edt_Banco->setText(texto("BANCO"));
    Dtp_DataVencimento->setDate(t.fieldByName(QStringLiteral("DTVNC")).asDate());
    // A title not yet received has no valid date here and shows an empty edit.
    const QDate rec = t.fieldByName(QStringLiteral("DTREC")).asDate();
    Dt_Rec->setText(rec.isValid() ? rec.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    Edt_ValRecebido->setValue(valor("VLRECEBIDO"));
    // Two edits have names that are easy to swap: Edt_Dupl holds the column DUPLICATA, while
    // Edt_Duplicata holds NDUPLIC, as the update below shows. Exchanging them would store each
    // number in the other's column.
    Edt_Dupl->setText(texto("DUPLICATA"));
    Edt_Historico->setText(t.fieldByName(QStringLiteral("HISTCR")).asString());
    const QDate dtitulo = t.fieldByName(QStringLiteral("DTITULO")).asDate();
    LblDataTitulo->setText(dtitulo.isValid() ? dtitulo.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // Every situation other than kTituloAberto is shown as received.
    MostraSituacao(texto("SITUACAO") != kTituloAberto);
    Edt_cliente->setEnabled(false);
    BtnCliente->setEnabled(false);
    // Takes the key from Sequencia, which must therefore belong to the opened title by now.
    ChaveAlterada = {Sequencia};
}

void TFrm_DetalhesContasAReceber::showEvent(QShowEvent* event)
{
    // The date picker is not a QLineEdit, so it needs its own filter for F2 to reach eventFilter,
    // which names it explicitly. This is done only when PrimeiraExibicao returns true, not at
    // every show.
    if (PrimeiraExibicao(event, Edt_cliente, TabDetalhes))
        Dtp_DataVencimento->installEventFilter(this);
}

// Checks client, means and account, plan and cost centre in that order, refreshing the
// descriptions on the way. It stops at the first code not found, with the focus on it for the
// client and the plan, and returns its message; an empty string means that none was refused. Blank
// client and plan codes are skipped. DmQuiroval must exist.
QString TFrm_DetalhesContasAReceber::CodigoNaoEncontrado()
{
    RgCheque->setVisible(EhCheque());
    Database& db = DmQuiroval->DbQuiroval;
    const QString cliente = Edt_cliente->text().trimmed();
    // Emptied first, so a refused code is not left beside the name of the client shown before.
    LblCliente->clear();
    if (!cliente.isEmpty()) {
        // Only a client the user may see is found.
        if (NomeClienteVisivel(cliente, false).isEmpty()) {
            Edt_cliente->setFocus();
            return QStringLiteral("O código do cliente não foi encontrado.");
        }
        LblCliente->setText(BuscaCampoNumerico(QStringLiteral("FANTASIA"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"),
                                               db, cliente));
    }
    if (const QString naoEncontrado = MeioEContaNaoEncontrados(); !naoEncontrado.isEmpty())
        return naoEncontrado;
    // The digits only tell whether a plan was typed; the query uses the form from ZerosNoPlano,
    // which is also the one saved.
    const QString plano = DigitosDoPlano(Edt_PlanoDeContas->text());
    LblPlano->clear();
    if (!plano.isEmpty()) {
        Query q(db);
        // A summing account is treated as not found, in line with the list opened by
        // BtnPlanoClick, which leaves such accounts out.
        q.setSql(QStringLiteral("select DESCRPLAN from PLANODECONTAS where CDPLAN = :CDPLAN and SOMATORIO = 'N'"));
        q.setParam(QStringLiteral("CDPLAN"), ZerosNoPlano(Edt_PlanoDeContas->text()));
        q.open();
        if (q.eof()) {
            Edt_PlanoDeContas->setFocus();
            return QStringLiteral("O código do plano de contas não foi encontrado.");
        }
        LblPlano->setText(q.field(0).asString());
    }
    return CentroNaoEncontrado();
}

// Works out the amount due in Centavos from the edits and from the DEBCREDITO of the means of
// payment. With no means typed, or no data module, debCredito stays empty and ValorAReceber gets
// it that way. Each call with a means typed queries the database.
Centavos TFrm_DetalhesContasAReceber::AReceber() const
{
    QString debCredito;
    const QString meio = Edt_MeioPgto->text().trimmed();
    if (DmQuiroval && !meio.isEmpty())
        protegido([&] {
            debCredito = BuscaCampo(QStringLiteral("DEBCREDITO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                                    DmQuiroval->DbQuiroval, meio);
        });
    return ValorAReceber(CentavosDoCampo(Edt_VlrTit), CentavosDoCampo(Edt_Desconto), CentavosDoCampo(Edt_Juros),
                         CentavosDoCampo(Edt_Taxas), debCredito);
}

// The amount is computed once and used twice, which spares a second query and keeps the label and
// the edit in agreement. A received title shows the whole amount as received, an open one shows
// zero, and a value typed earlier is replaced.
void TFrm_DetalhesContasAReceber::Totaliza()
{
    const Centavos devido = AReceber();
    LblReceber->setText(FormataCentavos(devido));
    Edt_ValRecebido->setValue(Recebido() ? ValorDosCentavos(devido) : 0.0);
}

void TFrm_DetalhesContasAReceber::Dt_RecExit()
{
    AvisaDataFutura(Dt_Rec, QStringLiteral("A data do recebimento não pode ser maior do que a data do sistema."));
}

void TFrm_DetalhesContasAReceber::BtnClienteClick()
{
    BuscaClientes(Edt_cliente, LblCliente, true);
    DescricoesF2();
}

void TFrm_DetalhesContasAReceber::BtnMeioClick()
{
    // The means decides the DEBCREDITO used by AReceber, so the totals have to be worked out again
    // after a new choice.
    BuscaMeio();
    Totaliza();
}

void TFrm_DetalhesContasAReceber::BtnContaClick()
{
    BuscaConta(QStringLiteral("Conta corrente"));
}

void TFrm_DetalhesContasAReceber::BtnPlanoClick()
{
    BuscaPlano(QStringLiteral("Plano de contas"), QStringLiteral("select * from PlanoDeContas where Somatorio = 'N'"));
}

void TFrm_DetalhesContasAReceber::AbreAjuda()
{
    AbreAjudaDoTitulo(QStringLiteral("Tela de ajuda: Cadastro de contas a receber"), {
        QStringLiteral("Quando o meio de pagamento for um cheque, informe o tipo do cheque: os dias de compensação de cada "
                       "tipo vêm da página \"Compensação de cheques\" dos parâmetros e levam o cheque, no relatório de fluxo "
                       "de caixa, para o dia em que ele compensa."),
        QStringLiteral(" "),
        QStringLiteral("A conta corrente e o plano de contas são obrigatórios: os saldos das contas, o relatório de "
                       "resultados e o fluxo de caixa dependem deles."),
        QStringLiteral(" "),
        QStringLiteral("A página \"Negociação\" guarda anotações sobre a negociação com o cliente, que o relatório de contas "
                       "a receber imprime."),
        QStringLiteral(" "),
        QStringLiteral("Ao gravar um título em aberto, o sistema pergunta se ele deve ser liquidado (a data do recebimento "
                       "é então obrigatória); ao gravar um título liquidado, pergunta se ele deve ser reaberto. Respondendo "
                       "Não, o título é gravado sem liquidar nem reabrir."),
    });
}

bool TFrm_DetalhesContasAReceber::eventFilter(QObject* watched, QEvent* event)
{
    // F2 opens the help from any line edit and from the due date. Returning true ends the event
    // here, so the edit does not see the key.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2
        && (qobject_cast<QLineEdit*>(watched) || watched == Dtp_DataVencimento)) {
        AbreAjuda();
        return true;
    }
    // Leaving the receipt date checks it and leaving a code refreshes the descriptions, but only
    // when the user moved the focus and no warning is open. The date check is queued so that its
    // message appears once the focus change is over, and it is skipped if the form has been hidden
    // by then.
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event)) {
        if (watched == Dt_Rec)
            QMetaObject::invokeMethod(this, [this] { if (isVisible()) Dt_RecExit(); }, Qt::QueuedConnection);
        else if (watched == Edt_cliente || EhCodigoComum(watched))
            DescricoesDepois();
    }
    return TDetalheCadastro::eventFilter(watched, event);
}

// Decides whether the form may be saved: the first problem found gives the message, and an empty
// string accepts it. The lookups let a blank client or plan pass, so the list of required fields
// at the end is what catches them.
QString TFrm_DetalhesContasAReceber::Duplicidade()
{
    if (const QString incorreta = DataIncorreta(Dt_Rec, QStringLiteral("Data de recebimento incorreta.")); !incorreta.isEmpty())
        return incorreta;
    // The edits that may receive the focus below are on the first page, so it is shown before
    // those checks.
    PageControl1->setCurrentIndex(0);
    if (const QString naoEncontrado = CodigoNaoEncontrado(); !naoEncontrado.isEmpty())
        return naoEncontrado;
    if (const QString recusado = ValoresRecusados(Edt_ValRecebido); !recusado.isEmpty())
        return recusado;
    // Means and account are always required here, also for a title that stays open. That is why
    // GravaRegistro can settle without asking for them again, unlike the payable form. An option
    // index below zero means that no cheque type was chosen.
    return PrimeiroExigidoFaltando({
        {Edt_cliente->text().trimmed().isEmpty(), Edt_cliente, "Informe o código do cliente. "},
        {DigitosDoPlano(Edt_PlanoDeContas->text()).isEmpty(), Edt_PlanoDeContas, "Informe o código do plano de contas. "},
        {CentavosDoCampo(Edt_VlrTit) == 0, Edt_VlrTit, "O valor do titulo não foi informado.,"},
        {Edt_MeioPgto->text().trimmed().isEmpty(), Edt_MeioPgto, "O campo meio de pagamento não pode ficar vazio."},
        {Edt_Conta->text().trimmed().isEmpty(), Edt_Conta, "O campo conta corrente não pode ficar vazio."},
        {EhCheque() && Frm_principal && Frm_principal->CadastrouDiasCheque() && RgCheque->ItemIndex() < 0, RgCheque,
         "O tipo do cheque não foi informado."},
    });
}

void TFrm_DetalhesContasAReceber::AtualizaTitulo(Transaction& transacao, const QString& situacaoLida,
                                                 const AutorFinanceiro& autor)
{
    // Only over the state the form was opened on: a title settled or reopened meanwhile at another
    // workstation is not silently turned back.
    Query q(transacao.database(), transacao);
    // DTITULO and SITUACAO are not among the columns set, so the title date and the state survive
    // the update. USUARIOALT, DATAALT, SEQUENCIA and SITUACAO appear as parameters but get no
    // value in this method; ExecutaAtualizacao must supply them.
    q.setSql(QStringLiteral(
        "update CONTASARECEBER set CDCLIE = :CDCLIE, CDCUSTO = :CDCUSTO, DUPLICATA = :DUPLICATA, CODCONTA = :CODCONTA, "
        "CDLOJA = :CDLOJA, NTITULO = :NTITULO, NEGOCIACAO = :NEGOCIACAO, BANCO = :BANCO, CDMPG = :CDMPG, DTVNC = :DTVNC, "
        "VLTIT = :VLTIT, DUVIDOSO = :DUVIDOSO, DESCONTO = :DESCONTO, JUROS = :JUROS, TAXAS = :TAXAS, CDPLAN = :CDPLAN, "
        "NDUPLIC = :NDUPLIC, HISTCR = :HISTCR, TIPOCHEQUE = :TIPOCHEQUE, DTREC = :DTREC, USUARIOALT = :USUARIOALT, "
        "DATAALT = :DATAALT where SEQUENCIA = :SEQUENCIA and SITUACAO = :SITUACAO"));
    // Gives every short text the same treatment before storage: trimmed, upper-cased and passed
    // through ValorTextoOuNulo. The negotiation notes bypass it and keep their case.
    auto texto = [](const QLineEdit* e) { return ValorTextoOuNulo(br::maiusculas(e->text().trimmed())); };
    q.setParam(QStringLiteral("CDCLIE"), Edt_cliente->text().trimmed().toInt());
    q.setParam(QStringLiteral("CDCUSTO"), texto(Edt_Centro));
    q.setParam(QStringLiteral("DUPLICATA"), texto(Edt_Dupl));
    // Converted without a null variant because Duplicidade has already refused a blank account; a
    // blank edit would give 0 here.
    q.setParam(QStringLiteral("CODCONTA"), Edt_Conta->text().trimmed().toInt());
    q.setParam(QStringLiteral("CDLOJA"), ValorTextoOuNulo(autor.loja));
    q.setParam(QStringLiteral("NTITULO"), texto(Edt_Nota));
    q.setParam(QStringLiteral("NEGOCIACAO"), ValorTextoOuNulo(MemoNegociacao->toPlainText()));
    q.setParam(QStringLiteral("BANCO"), texto(Edt_Banco));
    q.setParam(QStringLiteral("CDMPG"), texto(Edt_MeioPgto));
    q.setParam(QStringLiteral("DTVNC"), Dtp_DataVencimento->date());
    q.setParam(QStringLiteral("VLTIT"), ValorMonetario(CentavosDoCampo(Edt_VlrTit)));
    // Only the first option stores S; no choice counts as N.
    q.setParam(QStringLiteral("DUVIDOSO"), RgDuvidoso->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N"));
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(CentavosDoCampo(Edt_Desconto)));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(CentavosDoCampo(Edt_Juros)));
    q.setParam(QStringLiteral("TAXAS"), ValorMonetario(CentavosDoCampo(Edt_Taxas)));
    q.setParam(QStringLiteral("CDPLAN"), ValorTextoOuNulo(ZerosNoPlano(Edt_PlanoDeContas->text())));
    q.setParam(QStringLiteral("NDUPLIC"), texto(Edt_Duplicata));
    q.setParam(QStringLiteral("HISTCR"), texto(Edt_Historico));
    q.setParam(QStringLiteral("TIPOCHEQUE"), RgCheque->ItemIndex());
    // An open title has no receipt date; a received one kept received takes the date shown.
    q.setParam(QStringLiteral("DTREC"), situacaoLida == kTituloRecebido ? ValorDataOuNulo(DataDigitada(Dt_Rec)) : QVariant());
    ExecutaAtualizacao(q, transacao, situacaoLida, autor);
}

// Writes a new title for what a settlement left over, with the client, account, means, plan and
// document numbers still on the form. It is dated today and keeps the due date shown. The returned
// key is not put in Sequencia, which goes on naming the settled title.
qint64 TFrm_DetalhesContasAReceber::InsereDiferenca(Transaction& transacao, Centavos diferenca, const AutorFinanceiro& autor)
{
    TituloReceber t;
    t.cliente = Edt_cliente->text().trimmed().toInt();
    t.conta = Edt_Conta->text().trimmed().toInt();
    t.meio = br::maiusculas(Edt_MeioPgto->text().trimmed());
    t.ntitulo = br::maiusculas(Edt_Nota->text().trimmed());
    t.nduplic = br::maiusculas(Edt_Duplicata->text().trimmed());
    t.duplicata = br::maiusculas(Edt_Dupl->text().trimmed());
    t.historico = br::maiusculas(Edt_Historico->text().trimmed());
    t.tipoCheque = RgCheque->ItemIndex();
    t.negociacao = MemoNegociacao->toPlainText();
    t.plano = ZerosNoPlano(Edt_PlanoDeContas->text());
    t.parcela = 1;
    t.dtitulo = QDate::currentDate();
    t.vencimento = Dtp_DataVencimento->date();
    // The sign only tells which way the amounts differ; the title takes the size, so -1250 and
    // 1250 cents both give 1250.
    t.valor = diferenca < 0 ? -diferenca : diferenca;
    t.vlRecebido = ValorMonetario(0);
    return InsereTituloReceber(transacao, t, autor);
}

// Asks first, then stores the title, then applies the answer. Storing comes before any change of
// state because the update requires the title to be still in the state the form was opened on; a
// settlement or reversal made earlier would break that condition. Anything thrown on the way
// leaves the method before its remaining steps.
void TFrm_DetalhesContasAReceber::GravaRegistro(Transaction& transacao)
{
    // The amount due is given as a function, evaluated from the edits when the question needs it.
    // Besides Liquida and Reabre the answer may be neither, and then the title is saved with its
    // state unchanged.
    const Resposta resposta = PerguntaDoTitulo(Dt_Rec, Edt_ValRecebido, [this] { return AReceber(); },
                                               {QStringLiteral("A data do recebimento não foi informada. "),
                                                QStringLiteral("Deseja reabrir este título  ?"),
                                                QStringLiteral("Informe a data do recebimento.")});
    const bool liquida = resposta == Resposta::Liquida;
    const bool reabre = resposta == Resposta::Reabre;

    const AutorFinanceiro autor = AutorAtual();
    if (Inclusao()) {
        TituloReceber t;
        t.cliente = Edt_cliente->text().trimmed().toInt();
        t.centroCusto = br::maiusculas(Edt_Centro->text().trimmed());
        t.duplicata = br::maiusculas(Edt_Dupl->text().trimmed());
        t.conta = Edt_Conta->text().trimmed().toInt();
        t.ntitulo = br::maiusculas(Edt_Nota->text().trimmed());
        t.negociacao = MemoNegociacao->toPlainText();
        t.banco = br::maiusculas(Edt_Banco->text().trimmed());
        t.meio = br::maiusculas(Edt_MeioPgto->text().trimmed());
        t.vencimento = Dtp_DataVencimento->date();
        t.valor = CentavosDoCampo(Edt_VlrTit);
        t.duvidoso = RgDuvidoso->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
        t.desconto = CentavosDoCampo(Edt_Desconto);
        t.juros = CentavosDoCampo(Edt_Juros);
        t.taxas = CentavosDoCampo(Edt_Taxas);
        t.plano = ZerosNoPlano(Edt_PlanoDeContas->text());
        t.nduplic = br::maiusculas(Edt_Duplicata->text().trimmed());
        t.historico = br::maiusculas(Edt_Historico->text().trimmed());
        t.tipoCheque = RgCheque->ItemIndex();
        t.parcela = 1;
        // The form has no edit for the title date, so a new title is dated on the day it is
        // entered.
        t.dtitulo = QDate::currentDate();
        // Keeps the new key, which the reversal, clean-up or settlement below uses to find the
        // row.
        Sequencia = InsereTituloReceber(transacao, t, autor);
    } else {
        AtualizaTitulo(transacao, Recebido() ? kTituloRecebido : kTituloAberto, autor);
    }

    // Reopening ends the save here: there is no settlement and so no difference to offer.
    if (reabre) {
        EstornaTituloReceber(transacao, Sequencia, true, autor);
        return;
    }
    if (!liquida) {
        // An open title has no settlement entry.
        if (!Recebido())
            RemoveLancamentosTitulo(transacao, Sequencia, kVeioReceber);
        return;
    }
    // Only this settlement moves the difference into discount or interest: a title saved open keeps its amounts.
    BaixaReceber baixa;
    baixa.data = DataDigitada(Dt_Rec);
    baixa.recebido = CentavosDoCampo(Edt_ValRecebido);
    baixa.conta = Edt_Conta->text().trimmed().toInt();
    baixa.historico = br::maiusculas(Edt_Historico->text().trimmed());
    // The document of the settlement is the invoice edit, whereas the payable form uses the number
    // of the means of payment.
    baixa.documento = br::maiusculas(Edt_Nota->text().trimmed());
    ResultadoBaixa r;
    try {
        r = LiquidaTituloReceber(transacao, Sequencia, baixa, autor);
    } catch (const ErroFinanceiro& e) {
        // Turned into an input error with the same message, so a refused settlement leaves this
        // method as the same kind of exception as bad input.
        throw ErroDeEntrada(e.mensagem());
    }
    MostraDiferenca(r.diferenca);
    // The question is asked only when there is a difference, since && stops at the first false
    // test. Declining it keeps the settlement and adds no title.
    if (r.diferenca != 0
        && AvisoUsuario(QStringLiteral("O valor recebido é diferente do valor do titulo, deseja inserir um novo titulo com a diferença ?"),
                        QStringLiteral("SN"), QStringLiteral("P")))
        InsereDiferenca(transacao, r.diferenca, autor);
}
