/*
 * Builds the entry form of a payable title and turns what is typed in it into rows of
 * CONTASAPAGAR. The form starts blank for a new title or filled from an existing row, and the
 * situation label then carries the open or paid state that later steps read back. Saving has two
 * stages. The checks come first and return a message, or an empty string when the form is
 * accepted; the write converts the edits without repeating those checks. It inserts or updates the
 * title and then, by the user's answer, settles it, reopens it or leaves its state alone, stopping
 * by exception inside the transaction it was given.
 */
#include "finance/Unt_DetalhesContasAPagar.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "finance/CamposFinanceiros.h"
#include "partners/TelaForn.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

TFrm_DetalhesContasAPagar* Frm_DetalhesContasAPagar = nullptr;

namespace {

// These texts are state as well as caption: Pago() compares the label with kPagarPago, so the text
// shown and the text compared have to stay the same constant.
const QString kPagarAberto = QStringLiteral("Aberto");
const QString kPagarPago = QStringLiteral("Pago");

} // namespace

TFrm_DetalhesContasAPagar::TFrm_DetalhesContasAPagar(QWidget* parent) : TDetalheTitulo(parent)
{
    Tabela = QStringLiteral("CONTASAPAGAR");
    setObjectName(QStringLiteral("Frm_DetalhesContasAPagar"));
    GbContasAPagar = new QGroupBox(this);
    GbContasAPagar->setObjectName(QStringLiteral("GbContasAPagar"));
    GbContasAPagar->setGeometry(4, 2, 632, 460);
    PageControl1 = new QTabWidget(GbContasAPagar);
    PageControl1->setGeometry(4, 6, 624, 450);
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // and deletes them.
    auto* detalhes = new QWidget;
    auto* negociacao = new QWidget;
    PageControl1->addTab(detalhes, QStringLiteral("Detalhes "));
    PageControl1->addTab(negociacao, QStringLiteral("Negociação"));
    QWidget* p = detalhes;

    Edt_Credor = CriaCaixa(p, QStringLiteral("Credor"), "Edt_Credor", 12, 6, 70, 9);
    new TFiltroTeclasNumero(Edt_Credor, false);
    BtnCredor = BotaoDoTitulo(p, "BtnCredor", Edt_Credor);
    LblCredor = DescricaoDoTitulo(p, "LblCredor", BtnCredor, 330);
    CriaSituacao(p, kPagarAberto);

    CriaMeio(p, 220);
    Edt_Duplicata = CriaCaixa(p, QStringLiteral("Nº Doc do meio pgto"), "Edt_Duplicata", 380, 50, 110, 10);
    LblVezes = RotuloDoTitulo(p, QStringLiteral("Parcelas"), 510, 50);
    // Starts at 1 because Duplicidade refuses a blank or zero count.
    Edt_Vezes = new QLineEdit(QStringLiteral("1"), p);
    Edt_Vezes->setObjectName(QStringLiteral("Edt_Vezes"));
    Edt_Vezes->setMaxLength(3);
    Edt_Vezes->setGeometry(510, 66, 60, 21);
    new TFiltroTeclasNumero(Edt_Vezes, true);

    Dtp_Titulo = DataPickerDoTitulo(p, QStringLiteral("Data do título"), "Dtp_Titulo", 12, 94);
    Dtp_DataVencimento = DataPickerDoTitulo(p, QStringLiteral("Data do vencimento"), "Dtp_DataVencimento", 140, 94);
    RotuloDoTitulo(p, QStringLiteral("Data do pagamento"), 268, 94);
    Dt_pag = new QLineEdit(p);
    Dt_pag->setObjectName(QStringLiteral("Dt_pag"));
    // With this mask an untouched edit still returns its two slashes from text(), so isEmpty()
    // cannot tell that no date was typed. The date is therefore read through DataIncorreta and
    // DataDigitada.
    Dt_pag->setInputMask(QStringLiteral("99/99/9999;_"));
    Dt_pag->setGeometry(268, 110, 100, 21);

    Edt_VlrTit = MoedaDoTitulo(p, QStringLiteral("Valor do título"), "Edt_VlrTit", 12, 138);
    Edt_Desconto = MoedaDoTitulo(p, QStringLiteral("Desconto"), "Edt_Desconto", 126, 138);
    Edt_Juros = MoedaDoTitulo(p, QStringLiteral("Juros"), "Edt_Juros", 240, 138);
    Edt_Taxas = MoedaDoTitulo(p, QStringLiteral("Taxas bancárias"), "Edt_Taxas", 354, 138);
    RotuloDoTitulo(p, QStringLiteral("A Pagar"), 468, 138);
    LblTotal = new QLabel(p);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setGeometry(468, 154, 100, 21);
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Edt_ValPago = MoedaDoTitulo(p, QStringLiteral("Valor pago"), "Edt_ValPago", 12, 182);
    Edt_Nota = CriaCaixa(p, QStringLiteral("Nota fiscal"), "Edt_Nota", 126, 182, 100, 10);
    CriaChequeAteHistorico(p, QStringLiteral("Pagamento duvidoso"), false);

    MemoNegociacao = new QPlainTextEdit(negociacao);
    MemoNegociacao->setObjectName(QStringLiteral("MemoNegociacao"));
    MemoNegociacao->setGeometry(8, 8, 600, 400);

    OrdemDeTabulacaoDoTitulo({Edt_Credor, Edt_MeioPgto, Edt_Duplicata, Edt_Vezes, Dtp_Titulo, Dtp_DataVencimento, Dt_pag,
                              Edt_VlrTit, Edt_Desconto, Edt_Juros, Edt_Taxas, Edt_ValPago, Edt_Nota, Edt_Conta,
                              Edt_PlanoDeContas, Edt_Centro, Edt_Historico});

    CompletaMontagem();

    connect(BtnCredor, &QPushButton::clicked, this, &TFrm_DetalhesContasAPagar::BtnCredorClick);
    connect(BtnMeio, &QPushButton::clicked, this, &TFrm_DetalhesContasAPagar::BtnMeioClick);
    connect(BtnConta, &QPushButton::clicked, this, &TFrm_DetalhesContasAPagar::BtnContaClick);
    connect(BtnPlano, &QPushButton::clicked, this, &TFrm_DetalhesContasAPagar::BtnPlanoClick);
    connect(BtnCentro, &QPushButton::clicked, this, &TFrm_DetalhesContasAPagar::BtnCentroClick);

    Tabela = QStringLiteral("CONTASAPAGAR");
    // Without the data module the form is still built, but no list query is assigned here.
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_ContasAPagar;
}

TFrm_DetalhesContasAPagar::~TFrm_DetalhesContasAPagar()
{
    // The global may already point at another form when this one is destroyed; the test keeps that
    // pointer intact.
    if (Frm_DetalhesContasAPagar == this)
        Frm_DetalhesContasAPagar = nullptr;
}

// Takes the state from the label, not from the table, so it answers with the state the title had
// when the form was filled. GravaRegistro depends on this: it passes that state to the update as a
// condition.
bool TFrm_DetalhesContasAPagar::Pago() const
{
    return LblSituacao->text() == kPagarPago;
}

bool TFrm_DetalhesContasAPagar::Liquidado() const
{
    return Pago();
}

void TFrm_DetalhesContasAPagar::MostraSituacao(bool pago)
{
    MostraSituacaoDoTitulo(pago, kPagarPago, GbContasAPagar);
}

void TFrm_DetalhesContasAPagar::PreparaInclusao()
{
    if (Frm_principal)
        Frm_principal->ContextoMenu = QStringLiteral("CPManutencao");
    TituloComLoja(QStringLiteral("Inclusão no contas a pagar da empresa: "));
    // Stays zero until the insert in GravaRegistro returns the key of the new row.
    Sequencia = 0;
    for (QLineEdit* e : {Edt_Credor, Edt_Conta, Edt_Nota, Edt_MeioPgto, Edt_Centro, Edt_Duplicata, Edt_Historico})
        e->clear();
    Edt_Vezes->setText(QStringLiteral("1"));
    Dtp_Titulo->setDate(QDate::currentDate());
    Dtp_DataVencimento->setDate(QDate::currentDate());
    // Puts the label back to open, which makes Pago() false and lets the save treat the new title
    // as an open one.
    MostraSituacao(false);
}

// Fills the form from the current row of the data set, then locks the creditor edit and its
// button, so a title being changed stays with its creditor.
void TFrm_DetalhesContasAPagar::Preenche(const DataSet& t)
{
    if (Frm_principal)
        Frm_principal->ContextoMenu = QStringLiteral("CPManutencao");
    TituloComLoja(QStringLiteral("Alteração no contas a pagar da empresa: "));
    auto texto = [&](const char* c) { return t.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    PreencheComuns(t);
    // Duplicidade checks this count on a change too, although the edit is hidden, so it must hold
    // a valid number. GravaRegistro ignores it in that case and makes a single pass.
    Edt_Vezes->setText(QStringLiteral("1"));
    Edt_Vezes->hide();
    LblVezes->hide();
    Edt_Credor->setText(texto("CDFRN"));
    Dtp_Titulo->setDate(t.fieldByName(QStringLiteral("DTITULO")).asDate());
    Dtp_DataVencimento->setDate(t.fieldByName(QStringLiteral("DTVENC")).asDate());
    // A title without a payment date gives an invalid QDate, which is shown as an empty edit.
    const QDate pag = t.fieldByName(QStringLiteral("DTPAG")).asDate();
    Dt_pag->setText(pag.isValid() ? pag.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    Edt_ValPago->setValue(ValorDosCentavos(CentavosDe(t.fieldByName(QStringLiteral("VLRPAGO")).value())));
    Edt_Historico->setText(t.fieldByName(QStringLiteral("HISTORICO")).asString());
    // Every situation other than kTituloAberto is shown as paid.
    MostraSituacao(texto("SITUACAO") != kTituloAberto);
    Edt_Credor->setEnabled(false);
    BtnCredor->setEnabled(false);
    // Copies Sequencia as it stands, so it must already hold the key of the opened title at this
    // point.
    ChaveAlterada = {Sequencia};
}

void TFrm_DetalhesContasAPagar::showEvent(QShowEvent* event)
{
    PrimeiraExibicao(event, Edt_Credor, GbContasAPagar);
}

// Looks up each code typed and fills the description beside it. The first code that fails gets the
// focus and its message is returned; an empty string means that nothing was refused. A blank
// creditor or plan is skipped here, since Duplicidade is what demands them. DmQuiroval must exist
// when this runs.
QString TFrm_DetalhesContasAPagar::CodigoNaoEncontrado()
{
    Database& db = DmQuiroval->DbQuiroval;
    const QString credor = Edt_Credor->text().trimmed();
    // Cleared before the lookup so that a refused or blank code does not keep the name of the
    // previous creditor.
    LblCredor->clear();
    if (!credor.isEmpty()) {
        Query q(db);
        q.setSql(QStringLiteral("select FANTASIAFORNEC, CDPLAN from FORNEC where CDFRN = :CDFRN"));
        q.setParam(QStringLiteral("CDFRN"), credor.toInt());
        q.open();
        if (q.eof()) {
            Edt_Credor->setFocus();
            return QStringLiteral("O código do fornecedor / outro fornecedor não foi encontrado.");
        }
        LblCredor->setText(q.field(0).asString());
        // The creditor's own chart account fills an empty plan.
        const QString plano = q.field(1).asString().trimmed();
        // Runs before the plan is checked below, so a plan taken from the creditor is validated
        // and described in this same call. A plan already typed is not replaced. The test is on
        // the digits, not on the raw text.
        if (!plano.isEmpty() && DigitosDoPlano(Edt_PlanoDeContas->text()).isEmpty())
            Edt_PlanoDeContas->setText(FormataPlano(plano));
    }
    RgCheque->setVisible(EhCheque());
    if (const QString naoEncontrado = MeioEContaNaoEncontrados(); !naoEncontrado.isEmpty())
        return naoEncontrado;
    // The lookup uses the form given by ZerosNoPlano, the same one TituloDoForm stores, so what is
    // checked is what gets written.
    const QString plano = ZerosNoPlano(Edt_PlanoDeContas->text());
    LblPlano->clear();
    if (!DigitosDoPlano(Edt_PlanoDeContas->text()).isEmpty()) {
        const QString nome = DescricaoDoPlano(plano);
        LblPlano->setText(nome);
        // An empty description counts as an unknown account.
        if (nome.isEmpty()) {
            Edt_PlanoDeContas->setFocus();
            return QStringLiteral("O código do plano de contas não foi encontrado.");
        }
    }
    return CentroNaoEncontrado();
}

// Computes the amount due from the edits on each call, in Centavos, so it follows what is on the
// screen and not the stored row. Unlike the receivable form, the means of payment has no part in
// it.
Centavos TFrm_DetalhesContasAPagar::APagar() const
{
    return ValorAPagar(CentavosDoCampo(Edt_VlrTit), CentavosDoCampo(Edt_Desconto), CentavosDoCampo(Edt_Juros),
                       CentavosDoCampo(Edt_Taxas));
}

// Overwrites the paid value each time: a paid title gets the whole amount due and an open one gets
// zero. An amount typed by the user lasts only until the next call.
void TFrm_DetalhesContasAPagar::Totaliza()
{
    LblTotal->setText(FormataCentavos(APagar()));
    Edt_ValPago->setValue(Pago() ? ValorDosCentavos(APagar()) : 0.0);
}

void TFrm_DetalhesContasAPagar::BtnCredorClick()
{
    BuscaFornecedores(Edt_Credor, LblCredor, SelecaoFornec::Todos, QStringLiteral("Inclusão de outros fornecedores"), true);
    DescricoesF2();
}

void TFrm_DetalhesContasAPagar::BtnMeioClick()
{
    BuscaMeio();
}

void TFrm_DetalhesContasAPagar::BtnContaClick()
{
    BuscaConta(QStringLiteral("Conta Corrente"));
}

void TFrm_DetalhesContasAPagar::BtnPlanoClick()
{
    // The coalesce keeps accounts whose Cabecalho is null: null becomes '' and passes the test
    // against '0', whereas a bare comparison with null would drop the row. Revenue accounts and
    // summing accounts are left out.
    BuscaPlano(QStringLiteral("Plano de contas - Marcados para Fluxo de Caixa"),
               QStringLiteral("select * from PlanoDeContas where coalesce(Cabecalho, '') <> '0' and Receita = 'N' "
                              "and Somatorio = 'N'"));
}

bool TFrm_DetalhesContasAPagar::eventFilter(QObject* watched, QEvent* event)
{
    // F2 in the edits, but not in the fee and paid-value edits, opens the help.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2
        && qobject_cast<QLineEdit*>(watched) && watched != Edt_Taxas && watched != Edt_ValPago) {
        AbreAjudaDoTitulo(QStringLiteral("Tela de ajuda: Cadastro de contas a pagar"), {
            QStringLiteral("Quando o meio de pagamento for um cheque, informe o tipo do cheque: os dias de compensação de "
                           "cada tipo vêm da página \"Compensação de cheques\" dos parâmetros e levam o cheque, no fluxo de "
                           "caixa, para o dia em que ele compensa."),
            QStringLiteral(" "),
            QStringLiteral("A conta corrente e o plano de contas são obrigatórios: os saldos das contas, o relatório de "
                           "resultados e o fluxo de caixa dependem deles."),
            QStringLiteral(" "),
            QStringLiteral("Ao gravar um título em aberto, o sistema pergunta se ele deve ser liquidado; ao gravar um título "
                           "pago, pergunta se ele deve ser reaberto (estornado)."),
        });
        return true;
    }
    // Only a focus change made by the user counts. The avisando_ flag keeps out the focus changes
    // that happen while a warning is being shown, which would otherwise start another check.
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event)) {
        if (watched == Dt_pag) {
            // Queued so that the warning opens after the focus change has finished, not in the
            // middle of it. By then the form may be hidden, hence the visibility test; Qt drops
            // the call if the form has been destroyed.
            QMetaObject::invokeMethod(this, [this] {
                if (isVisible())
                    AvisaDataFutura(Dt_pag, QStringLiteral("A data do pagamento não pode ser maior do que a data do sistema."));
            }, Qt::QueuedConnection);
        } else if (watched == Edt_Credor || EhCodigoComum(watched)) {
            DescricoesDepois();
        }
    }
    return TDetalheCadastro::eventFilter(watched, event);
}

// The check made before a save: returns the message of the first problem, or an empty string to
// let the save go on. The tests on the edits come first and the code lookups, which query the
// database, come last. The first page is brought to the front because the edits that may receive
// the focus are on it.
QString TFrm_DetalhesContasAPagar::Duplicidade()
{
    PageControl1->setCurrentIndex(0);
    // A number of instalments that is not a whole number above zero would write nothing, or fail.
    bool inteiro = false;
    const int parcelas = Edt_Vezes->text().trimmed().toInt(&inteiro);
    // A blank or fractional text makes toInt report failure through the flag, while "0" converts
    // and is stopped by the second test.
    if (!inteiro || parcelas < 1) {
        Edt_Vezes->setFocus();
        return QStringLiteral("Informe o número de parcelas: um número inteiro maior que zero.");
    }
    if (const QString recusado = ValoresRecusados(Edt_ValPago); !recusado.isEmpty())
        return recusado;
    // The entries are in order of priority, and each pairs a failed condition with the widget to
    // focus. Means of payment and account are not demanded here, because an open payable may lack
    // them; GravaRegistro asks for them when the title is settled. The cheque type is demanded
    // only if the clearing days are set up and no option is chosen.
    const QString falta = PrimeiroExigidoFaltando({
        {Edt_Credor->text().trimmed().isEmpty(), Edt_Credor, "O campo fornecedores / outros fornecedores não foi informado."},
        {DigitosDoPlano(Edt_PlanoDeContas->text()).isEmpty(), Edt_PlanoDeContas, "Informe o código do plano de contas. "},
        {CentavosDoCampo(Edt_VlrTit) == 0, Edt_VlrTit, "O valor do título não foi informado.,"},
        {EhCheque() && Frm_principal && Frm_principal->CadastrouDiasCheque() && RgCheque->ItemIndex() < 0, RgCheque,
         "O tipo do cheque não foi informado."},
    });
    if (!falta.isEmpty())
        return falta;
    if (const QString incorreta = DataIncorreta(Dt_pag, QStringLiteral("Data de pagamento incorreta.")); !incorreta.isEmpty())
        return incorreta;
    return CodigoNaoEncontrado();
}

// Collects the edits into one title, used for inserts, for the update and as the base of a
// difference title. The due date is a parameter because it differs from one instalment to the
// next. Codes and short texts are trimmed and upper-cased, while the negotiation notes keep the
// user's own text.
TituloPagar TFrm_DetalhesContasAPagar::TituloDoForm(const QDate& vencimento) const
{
    TituloPagar t;
    t.fornecedor = Edt_Credor->text().trimmed().toInt();
    t.ntitulo = br::maiusculas(Edt_Nota->text().trimmed());
    t.nduplic = br::maiusculas(Edt_Duplicata->text().trimmed());
    t.parcela = 1;
    t.dtitulo = Dtp_Titulo->date();
    t.vencimento = vencimento;
    t.valor = CentavosDoCampo(Edt_VlrTit);
    t.desconto = CentavosDoCampo(Edt_Desconto);
    t.juros = CentavosDoCampo(Edt_Juros);
    t.taxas = CentavosDoCampo(Edt_Taxas);
    t.meio = br::maiusculas(Edt_MeioPgto->text().trimmed());
    t.conta = Edt_Conta->text().trimmed().toInt();
    t.plano = ZerosNoPlano(Edt_PlanoDeContas->text());
    t.centroCusto = br::maiusculas(Edt_Centro->text().trimmed());
    t.tipoCheque = RgCheque->ItemIndex();
    // Only the first option gives S; the other option and no choice at all both give N.
    t.duvidoso = RgDuvidoso->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
    t.historico = br::maiusculas(Edt_Historico->text().trimmed());
    t.negociacao = MemoNegociacao->toPlainText();
    return t;
}

// Rewrites the title only while it is still in the state read when the form was opened: SITUACAO
// is a condition here and is not set. USUARIOALT, DATAALT, SEQUENCIA and SITUACAO get no value in
// this method, so ExecutaAtualizacao has to supply them before the statement runs.
void TFrm_DetalhesContasAPagar::AtualizaTitulo(Transaction& transacao, const QString& situacaoLida, const AutorFinanceiro& autor)
{
    const TituloPagar t = TituloDoForm(Dtp_DataVencimento->date());
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update CONTASAPAGAR set CDFRN = :CDFRN, CODCONTA = :CODCONTA, CDCUSTO = :CDCUSTO, NEGOCIACAO = :NEGOCIACAO, "
        "CDLOJA = :CDLOJA, NTITULO = :NTITULO, DTITULO = :DTITULO, CDMPG = :CDMPG, DTVENC = :DTVENC, VLTIT = :VLTIT, "
        "DESCONTO = :DESCONTO, JUROS = :JUROS, TAXAS = :TAXAS, TIPOCHEQUE = :TIPOCHEQUE, DUVIDOSO = :DUVIDOSO, "
        "CDPLAN = :CDPLAN, NDUPLIC = :NDUPLIC, HISTORICO = :HISTORICO, CDCOM = null, LIBPAG = null, VLRPAGO = 0, DTPAG = :DTPAG, "
        "USUARIOALT = :USUARIOALT, DATAALT = :DATAALT where SEQUENCIA = :SEQUENCIA and SITUACAO = :SITUACAO"));
    q.setParam(QStringLiteral("CDFRN"), ValorNumeroOuNulo(t.fornecedor));
    q.setParam(QStringLiteral("CODCONTA"), ValorNumeroOuNulo(t.conta));
    q.setParam(QStringLiteral("CDCUSTO"), ValorTextoOuNulo(t.centroCusto));
    q.setParam(QStringLiteral("NEGOCIACAO"), ValorTextoOuNulo(t.negociacao));
    q.setParam(QStringLiteral("CDLOJA"), ValorTextoOuNulo(autor.loja));
    q.setParam(QStringLiteral("NTITULO"), ValorTextoOuNulo(t.ntitulo));
    q.setParam(QStringLiteral("DTITULO"), ValorDataOuNulo(t.dtitulo));
    q.setParam(QStringLiteral("CDMPG"), ValorTextoOuNulo(t.meio));
    q.setParam(QStringLiteral("DTVENC"), ValorDataOuNulo(t.vencimento));
    q.setParam(QStringLiteral("VLTIT"), ValorMonetario(t.valor));
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(t.desconto));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(t.juros));
    q.setParam(QStringLiteral("TAXAS"), ValorMonetario(t.taxas));
    q.setParam(QStringLiteral("TIPOCHEQUE"), t.tipoCheque);
    q.setParam(QStringLiteral("DUVIDOSO"), t.duvidoso);
    q.setParam(QStringLiteral("CDPLAN"), ValorTextoOuNulo(t.plano));
    q.setParam(QStringLiteral("NDUPLIC"), ValorTextoOuNulo(t.nduplic));
    q.setParam(QStringLiteral("HISTORICO"), ValorTextoOuNulo(t.historico));
    // A title read as open gets a null date even if one was typed, because a settlement carries
    // its own date in BaixaPagar. A title kept paid takes the date on the form.
    q.setParam(QStringLiteral("DTPAG"), situacaoLida == kTituloPago ? ValorDataOuNulo(DataDigitada(Dt_pag)) : QVariant());
    ExecutaAtualizacao(q, transacao, situacaoLida, autor);
}

// Each pass asks the user what to do, checks what a settlement needs, writes the title and then
// settles, reopens or cleans up. A new title makes one pass per instalment, a changed one just a
// single pass. An exception in any pass leaves the method before the later ones run.
void TFrm_DetalhesContasAPagar::GravaRegistro(Transaction& transacao)
{
    const int parcelas = Inclusao() ? Edt_Vezes->text().trimmed().toInt() : 1;
    const QDate primeiro = Dtp_DataVencimento->date();
    const AutorFinanceiro autor = AutorAtual();
    Centavos diferenca = 0;
    for (int k = 0; k < parcelas; ++k) {
        // The amount due is passed as a function so that it is computed from the edits when it is
        // needed. An answer that is neither Liquida nor Reabre saves the title without changing
        // its state.
        const Resposta resposta = PerguntaDoTitulo(Dt_pag, Edt_ValPago, [this] { return APagar(); },
                                                   {QStringLiteral("A data do pagamento não foi informada. "),
                                                    QStringLiteral("Deseja reabrir este titulo  ?"),
                                                    QStringLiteral("Informe a data do pagamento.")});
        const bool liquida = resposta == Resposta::Liquida;
        const bool reabre = resposta == Resposta::Reabre;
        // Checked before the write of this pass. The first missing item wins, and a document
        // number is required only for a cheque, where it serves as the cheque number.
        if (liquida) {
            const char* falta = nullptr;
            QWidget* foco = nullptr;
            if (Edt_MeioPgto->text().trimmed().isEmpty()) {
                falta = "Para liquidar este título, o meio de pagamento deverá ser informado.";
                foco = Edt_MeioPgto;
            } else if (Edt_Conta->text().trimmed().isEmpty()) {
                falta = "Para liquidar este título, a conta corrente deverá ser informada.";
                foco = Edt_Conta;
            } else if (EhCheque() && Edt_Duplicata->text().trimmed().isEmpty()) {
                falta = "O númesro do cheque é obrigatório.";
                foco = Edt_Duplicata;
            }
            if (falta) {
                foco->setFocus();
                throw ErroDeEntrada(QString::fromUtf8(falta));
            }
        }

        // Every instalment a month after the first, from the first date (the 31st gives the month's last day).
        const QDate vencimento = primeiro.addMonths(k);
        // The insert sets Sequencia to the new key, and the steps below act on that row. The
        // update compares the stored state with the one read at opening, so settling and reopening
        // have to come after it.
        if (Inclusao())
            Sequencia = InsereTituloPagar(transacao, TituloDoForm(vencimento), autor);
        else
            AtualizaTitulo(transacao, Pago() ? kTituloPago : kTituloAberto, autor);

        if (reabre) {
            EstornaTituloPagar(transacao, Sequencia, true, autor);
            continue;
        }
        if (!liquida) {
            // A title that stays open loses its settlement entries; one that stays paid keeps
            // them.
            if (!Pago())
                RemoveLancamentosTitulo(transacao, Sequencia, kVeioPagar);
            continue;
        }
        BaixaPagar baixa;
        baixa.data = DataDigitada(Dt_pag);
        baixa.pago = CentavosDoCampo(Edt_ValPago);
        baixa.conta = Edt_Conta->text().trimmed().toInt();
        baixa.historico = br::maiusculas(Edt_Historico->text().trimmed());
        baixa.documento = br::maiusculas(Edt_Duplicata->text().trimmed());
        baixa.cheque = EhCheque();
        try {
            diferenca = LiquidaTituloPagar(transacao, Sequencia, baixa, autor).diferenca;
        } catch (const ErroFinanceiro& e) {
            // With a cheque the focus goes to its number. The error is rethrown as an input error
            // carrying the same message.
            if (baixa.cheque)
                Edt_Duplicata->setFocus();
            throw ErroDeEntrada(e.mensagem());
        }
    }
    // Each instalment carried the same adjustment; the form shows it once.
    MostraDiferenca(diferenca);
    if (diferenca != 0
        && AvisoUsuario(QStringLiteral("O valor pago é diferente do valor do titulo, deseja inserir um novo titulo com a diferença ?"),
                        QStringLiteral("SN"), QStringLiteral("P"))) {
        // The difference becomes a title of its own, due on the first date. Its sign is dropped: a
        // difference of -2500 cents gives a title of 2500. Discount, interest and fees are zeroed
        // so that the adjustments of the original are not applied again.
        TituloPagar t = TituloDoForm(primeiro);
        t.valor = diferenca < 0 ? -diferenca : diferenca;
        t.desconto = t.juros = t.taxas = 0;
        t.duvidoso = QStringLiteral("N");
        InsereTituloPagar(transacao, t, autor);
    }
}
