/*
 * Moves money between two accounts of one store by posting a credit and a debit, and drives the
 * window where the user enters the transfer. Codes are checked while the user moves between
 * fields, through checks queued by the event filter, and again in Salva before anything is posted.
 * Salva then fills a TransferenciaContas, and TransfereEntreContas validates it once more and
 * inserts both entries in the caller's transaction without committing. Commit or rollback belongs
 * to Salva, so a failure between the two inserts leaves neither behind. The member avisando_ keeps
 * the window's own messages from starting another check.
 */
#include "finance/TransfContaCorrente.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ConcluiEdicao.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/CamposTitulo.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

TFrm_TransfContaCorrente* Frm_TransfContaCorrente = nullptr;

namespace {

const QString kTransferenciaAberta = QStringLiteral("TRANSFERÊNCIA ENTRE CONTAS");
// What the window leaves for the next transfer, written so since the first installations.
const QString kTransferenciaSeguinte = QStringLiteral("TRANSFERENCIA ENTRE CONTAS");

// These texts serve both the window's field checks and the exceptions thrown while posting, so the
// user reads the same words whichever layer refuses the code.
const QString kTransfOrigemNaoEncontrada = QStringLiteral("o código da conta de origem não foi encontrada.");
const QString kTransfDestinoNaoEncontrado = QStringLiteral("O código da conta de destino não foi encontrada.");
const QString kTransfDestinoIgual = QStringLiteral("A conta de destino está igual á conta de origem.");
const QString kTransfPlanoNaoEncontrado = QStringLiteral("O código do plano de contas não foi encontrado.");

// Turns typed text into an account number, with 0 meaning "no usable code". Blank, non-numeric,
// zero, negative and overflowing text give 0, while leading zeros and outer spaces are ignored: "
// 007 " gives 7.
int TransfCodigoDaConta(const QString& codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

// The result has three meanings that callers rely on: empty for no such account in the store, a
// single blank for an account that has no name, otherwise the name. Test it with isEmpty() before
// any trimming, or an unnamed account would be taken for a missing one.
QString DescricaoContaDaLoja(Transaction& transacao, const QString& codigo, const QString& loja)
{
    const int conta = TransfCodigoDaConta(codigo);
    // An unusable code is answered as "not found" without touching the database.
    if (conta == 0)
        return QString();
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select DESCRCONTA from CONTA where CODCONTA = :CODCONTA and CDLOJA = :CDLOJA"));
    q.setParam(QStringLiteral("CODCONTA"), conta);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.open();
    // An account without a name still exists: it shows a blank, not "not found".
    const QString descricao = q.eof() ? QString() : q.field(0).asString().isEmpty() ? QStringLiteral(" ") : q.field(0).asString();
    q.close();
    return descricao;
}

// Throws ErroFinanceiro at the first rule broken, before any insert. It neither commits nor rolls
// back: the caller must do one or the other, also when an insert throws after the first entry has
// been written.
void TransfereEntreContas(Transaction& transacao, const TransferenciaContas& t, const AutorFinanceiro& autor)
{
    // The number goes back to text because the lookup takes typed codes. An origin left at its
    // default 0 becomes "0", which the lookup refuses, so it ends here as not found.
    if (DescricaoContaDaLoja(transacao, QString::number(t.origem), autor.loja).isEmpty())
        throw ErroFinanceiro(kTransfOrigemNaoEncontrada);
    if (DescricaoContaDaLoja(transacao, QString::number(t.destino), autor.loja).isEmpty())
        throw ErroFinanceiro(kTransfDestinoNaoEncontrado);
    if (t.origem == t.destino)
        throw ErroFinanceiro(kTransfDestinoIgual);
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select count(*) from PLANODECONTAS where CDPLAN = :CDPLAN"));
    q.setParam(QStringLiteral("CDPLAN"), t.plano);
    q.open();
    // A count query returns one row even when nothing matches, so field 0 can be read without
    // testing eof. An empty plan is refused whatever the count says.
    const bool planoExiste = !t.plano.isEmpty() && q.field(0).asInteger() > 0;
    q.close();
    if (!planoExiste)
        throw ErroFinanceiro(kTransfPlanoNaoEncontrado);
    if (t.valor <= 0)
        throw ErroFinanceiro(QStringLiteral("Informe o valor a ser transferido."));

    // One record serves both entries; only the account and the side change between the inserts, so
    // value, date, history and plan cannot differ. Moving 15000 centavos from account 1 to account
    // 2 inserts C 15000 on account 2, then D 15000 on account 1.
    LancamentoConta l;
    l.data = t.data;
    l.valor = t.valor;
    l.historico = t.historico.trimmed();
    l.documento = t.documento.trimmed();
    l.plano = t.plano;
    l.dre = QStringLiteral("N");
    l.conta = t.destino;
    l.dc = QStringLiteral("C");
    InsereLancamento(transacao, l, autor);
    l.conta = t.origem;
    l.dc = QStringLiteral("D");
    InsereLancamento(transacao, l, autor);
}

// ------------------------------------------------------------------ TFrm_TransfContaCorrente

TFrm_TransfContaCorrente::TFrm_TransfContaCorrente(QWidget* parent) : TDetalheCadastro(parent)
{
    setObjectName(QStringLiteral("Frm_TransfContaCorrente"));
    const QString dicaConta = QStringLiteral(
        "Este campo deverá ser preenchido com até 3 caracteres alfanumerico. Tecle <F2> para pesquisar a tabela de Locais.");
    // Describes one account row of the window. The first three members point to the window's own
    // pointers, so the loop below can create each widget and store it in the right member.
    struct ContaDaTela {
        QLineEdit** edit;
        QPushButton** botao;
        QLabel** rotulo;
        const char* titulo;
        const char* nome;
        const char* nomeBotao;
        const char* nomeRotulo;
        int y;
    };
    const ContaDaTela contas[] = {
        {&Edt_Conta, &BtnConta, &LblConta, "Conta corrente de origem", "Edt_Conta", "BtnConta", "LblConta", 8},
        {&Edt_Conta2, &BtnConta2, &LblConta2, "Conta corrente de destino", "Edt_Conta2", "BtnConta2", "LblConta2", 52},
    };
    // Builds the origin and destination rows alike. The button and label sit 16 pixels below the
    // row's top, under the caption: y 8 puts them at 24, y 52 at 68.
    for (const ContaDaTela& c : contas) {
        QLineEdit* edit = *c.edit = CriaCaixa(this, QString::fromUtf8(c.titulo), c.nome, 12, c.y, 60, kDigitosCodigoNumerado);
        edit->setToolTip(dicaConta);
        auto* botao = *c.botao = new QPushButton(QStringLiteral("..."), this);
        botao->setObjectName(QString::fromLatin1(c.nomeBotao));
        botao->setGeometry(76, c.y + 16, 24, 21);
        // A button that takes no focus leaves it in the edit when clicked, so opening the lookup
        // does not count as leaving the field and does not queue a check of a half-typed code.
        botao->setFocusPolicy(Qt::NoFocus);
        auto* rotulo = *c.rotulo = new QLabel(this);
        rotulo->setObjectName(QString::fromLatin1(c.nomeRotulo));
        rotulo->setGeometry(106, c.y + 16, 380, 21);
        auto* tabela = new QAction(QStringLiteral("Tabela de Locais F2"), edit);
        tabela->setShortcut(QKeySequence(Qt::Key_F2));
        // Both edits own an F2 action. Limiting the shortcut to the focused widget makes F2 search
        // for the account being edited and keeps the two from being ambiguous.
        tabela->setShortcutContext(Qt::WidgetShortcut);
        edit->addAction(tabela);
        edit->setContextMenuPolicy(Qt::ActionsContextMenu);
        // The edit and label are captured by value because they are locals of this loop pass; a
        // reference would dangle by the time the action fires.
        connect(tabela, &QAction::triggered, this, [this, edit, rotulo] { BuscaConta(edit, rotulo); });
        connect(botao, &QPushButton::clicked, this, [this, edit, rotulo] { BuscaConta(edit, rotulo); });
        // Lets eventFilter see the focus leaving this edit, which is what starts the check of its
        // code.
        edit->installEventFilter(this);
    }

    auto* rotuloData = new QLabel(QStringLiteral("Data da transferência"), this);
    rotuloData->setGeometry(12, 96, 160, 16);
    Dtp_data = new QDateEdit(QDate::currentDate(), this);
    Dtp_data->setObjectName(QStringLiteral("Dtp_data"));
    Dtp_data->setGeometry(12, 112, 110, 21);
    Dtp_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_data->setCalendarPopup(true);
    rotuloData->setBuddy(Dtp_data);
    auto* rotuloValor = new QLabel(QStringLiteral("Valor a transferir (R$)"), this);
    rotuloValor->setGeometry(180, 96, 160, 16);
    Edt_Valor = new TCurencyEdit(this);
    Edt_Valor->setObjectName(QStringLiteral("Edt_Valor"));
    Edt_Valor->setGeometry(180, 112, 130, 21);
    rotuloValor->setBuddy(Edt_Valor);

    Edt_Historico = CriaCaixa(this, QStringLiteral("Histórico"), "Edt_Historico", 12, 140, 440, 50);
    Edt_Documento = CriaCaixa(this, QStringLiteral("Nº documento"), "Edt_Documento", 12, 184, 160, 15);
    Edt_Cheque = CriaCaixa(this, QStringLiteral("Cheque emitido"), "Edt_Cheque", 180, 184, 160, 15);

    auto* rotuloPlano = new QLabel(QStringLiteral("Plano de Contas"), this);
    rotuloPlano->setGeometry(12, 228, 160, 16);
    Edt_PlanoDeContas = new QLineEdit(this);
    Edt_PlanoDeContas->setObjectName(QStringLiteral("Edt_PlanoDeContas"));
    Edt_PlanoDeContas->setGeometry(12, 244, 110, 21);
    Edt_PlanoDeContas->setInputMask(kMascaraPlano);
    new TFiltroTeclasNumero(Edt_PlanoDeContas, false);
    rotuloPlano->setBuddy(Edt_PlanoDeContas);
    Edt_PlanoDeContas->installEventFilter(this);
    BtnPlano = new QPushButton(QStringLiteral("..."), this);
    BtnPlano->setObjectName(QStringLiteral("BtnPlano"));
    BtnPlano->setGeometry(126, 244, 24, 21);
    BtnPlano->setFocusPolicy(Qt::NoFocus);
    LblPlano = new QLabel(this);
    LblPlano->setObjectName(QStringLiteral("LblPlano"));
    LblPlano->setGeometry(156, 244, 330, 21);
    connect(BtnPlano, &QPushButton::clicked, this, [this] {
        protegido([&] { AbreBuscaPlano(Edt_PlanoDeContas, LblPlano); });
    });

    TFrame21->setGeometry(0, 280, 500, 49);
    resize(500, 329);
    // The save is this window's own: it stays open for the next transfer.
    disconnect(TFrame21->Btn_Salvar, nullptr, this, nullptr);
    // This connection has to follow the disconnect, which drops the button's links to this window
    // whatever the signal; in the reverse order Salva would be cut off too.
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_TransfContaCorrente::Salva);
    PageDownSalva = false;
    Campos = {{Edt_Conta, QStringLiteral("ORIGEM")},          {Edt_Conta2, QStringLiteral("DESTINO")},
              {Dtp_data, QStringLiteral("DATA")},             {Edt_Valor, QStringLiteral("VALOR")},
              {Edt_Historico, QStringLiteral("HISTORICO")},   {Edt_Documento, QStringLiteral("NDOCUM")},
              {Edt_Cheque, QStringLiteral("CHEQUE")},         {Edt_PlanoDeContas, QStringLiteral("CDPLAN")}};
}

// The global is cleared only if it still points here, so destroying an older window does not lose
// a newer one.
TFrm_TransfContaCorrente::~TFrm_TransfContaCorrente()
{
    if (Frm_TransfContaCorrente == this)
        Frm_TransfContaCorrente = nullptr;
}

// The plan code reduced to its digits, taken from the masked text on display. The lookups, the
// emptiness tests and the posting go through here, so the mask's separators do not reach them.
QString TFrm_TransfContaCorrente::Plano() const
{
    return DigitosDoPlano(Edt_PlanoDeContas->displayText());
}

// The dynamic property "mostrada" is read before it is set, so the defaults are applied on the
// first show alone. Hiding and showing the window again keeps what was typed.
void TFrm_TransfContaCorrente::showEvent(QShowEvent* event)
{
    const bool primeira = !property("mostrada").toBool();
    setProperty("mostrada", true);
    TDetalheCadastro::showEvent(event);
    if (primeira) {
        Dtp_data->setDate(QDate::currentDate());
        Edt_Historico->setText(kTransferenciaAberta);
        Edt_Conta->setFocus();
        // Queued so that the labels are looked up, and a possible message shown, after the show
        // event has finished. The window may have been closed by then, hence the visibility test.
        QMetaObject::invokeMethod(this, [this] { if (isVisible()) DescricoesF2(); }, Qt::QueuedConnection);
    }
}

// Shows a message and then moves the focus. The flag is up while the message is open because the
// dialog takes the focus from the edit, and that FocusOut would otherwise queue the same check
// again. A null foco leaves the focus where it is.
void TFrm_TransfContaCorrente::Aviso(const QString& mensagem, QWidget* foco)
{
    avisando_ = true;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    avisando_ = false;
    if (foco)
        foco->setFocus();
}

// Checks origin, destination and plan in that order and stops at the first unknown one. Blank
// fields pass with their label cleared; demanding that they be filled is Salva's job.
bool TFrm_TransfContaCorrente::DescricoesF2()
{
    // With no data module or main window there is no store to look in, so nothing is refused.
    if (!DmQuiroval || !Frm_principal)
        return true;
    const QString loja = Frm_principal->CodigoEmpresa();
    QString mensagem;
    QWidget* foco = nullptr;
    protegido([&] {
        Transaction& t = DmQuiroval->IBTransactionQuiroval;
        const struct {
            QLineEdit* edit;
            QLabel* rotulo;
            const QString& naoEncontrado;
        } contas[] = {{Edt_Conta, LblConta, kTransfOrigemNaoEncontrada}, {Edt_Conta2, LblConta2, kTransfDestinoNaoEncontrado}};
        for (const auto& c : contas) {
            if (c.edit->text().trimmed().isEmpty()) {
                c.rotulo->clear();
                continue;
            }
            const QString descricao = DescricaoContaDaLoja(t, c.edit->text(), loja);
            c.rotulo->setText(descricao);
            if (descricao.isEmpty()) {
                mensagem = c.naoEncontrado;
                foco = c.edit;
                // Leaves only the lambda. The failure is kept in mensagem and foco and reported
                // after the database work is over; labels further down keep their previous text.
                return;
            }
        }
        if (Plano().isEmpty()) {
            LblPlano->clear();
            return;
        }
        LblPlano->setText(DescricaoDoPlano(Plano()));
        if (LblPlano->text().isEmpty()) {
            mensagem = kTransfPlanoNaoEncontrado;
            foco = Edt_PlanoDeContas;
        }
    });
    if (!foco)
        return true;
    Aviso(mensagem, foco);
    return false;
}

// Tells whether the destination may stay, clearing it if it repeats the origin. Texts are compared
// first, then numbers, so "7" and "007" are equal. Code 0 is left out of the numeric test,
// otherwise two different invalid texts such as "A" and "B" would count as the same account. A
// blank destination passes.
bool TFrm_TransfContaCorrente::DestinoDiferente()
{
    const QString origem = Edt_Conta->text().trimmed();
    const QString destino = Edt_Conta2->text().trimmed();
    const int codigo = TransfCodigoDaConta(destino);
    const bool igual = !destino.isEmpty() && (destino == origem || (codigo != 0 && codigo == TransfCodigoDaConta(origem)));
    if (!igual)
        return true;
    Edt_Conta2->clear();
    LblConta2->clear();
    Aviso(kTransfDestinoIgual, Edt_Conta2);
    return false;
}

// Starts the checks when the user leaves one of the three code fields. The event itself still goes
// on to the base class.
bool TFrm_TransfContaCorrente::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event)
        && (watched == Edt_Conta || watched == Edt_Conta2 || watched == Edt_PlanoDeContas)) {
        const bool destino = watched == Edt_Conta2;
        // Queued so that the focus change completes first; a message opened inside FocusOut would
        // interfere with the widget that is receiving the focus.
        QMetaObject::invokeMethod(this, [this, destino] {
            if (!isVisible())
                return;
            // Leaving the destination tests for equality first. If that already gave a message,
            // the lookup is skipped and the user sees one warning, not two.
            if (!destino || DestinoDiferente())
                DescricoesF2();
        }, Qt::QueuedConnection);
    }
    return TDetalheCadastro::eventFilter(watched, event);
}

// Opens the account search limited to the current store, then applies to the chosen code the same
// checks as leaving the field, since a code set by the search involves no typing.
void TFrm_TransfContaCorrente::BuscaConta(QLineEdit* edit, QLabel* rotulo)
{
    if (!DmQuiroval || !Frm_principal)
        return;
    BuscaTelaCampo b;
    b.consulta = DmQuiroval->IBQAux3;
    b.sql = QStringLiteral("select * from Conta where CDLOJA = :CDLOJA");
    b.tabela = QStringLiteral("Conta");
    b.condicao = QStringLiteral("where CDLOJA = :CDLOJA");
    b.colunas = {{QStringLiteral("codConta"), QStringLiteral("Código")},
                 {QStringLiteral("DescrConta"), QStringLiteral("Descrição"), 820}};
    b.chave = QStringLiteral("codConta");
    b.descricao = QStringLiteral("DescrConta");
    b.titulo = QStringLiteral("Contas");
    b.tituloPesquisa = QStringLiteral("Pesquisa em contas");
    protegido([&] {
        // The store stays bound when the lookup sets this same text and when its search adds to it.
        b.consulta->close();
        b.consulta->setSql(b.sql);
        b.consulta->setParam(QStringLiteral("CDLOJA"), Frm_principal->CodigoEmpresa());
        AbreBusca(b, edit, rotulo);
    });
    edit->setFocus();
    if (edit != Edt_Conta2 || DestinoDiferente())
        DescricoesF2();
}

// Validates, posts, commits and resets the window. Each refusal returns with the typed data
// intact, so the user can correct it and save again.
void TFrm_TransfContaCorrente::Salva()
{
    // The field being typed is left as Tab would leave it before anything is read.
    if (!ConcluiEdicao(this))
        return;
    if (!TextosGravaveis(this))
        return;
    // Returns void, which lets each check below refuse and leave Salva in a single return
    // statement.
    auto recusa = [this](const QString& mensagem, QWidget* foco, bool bipe) {
        if (bipe)
            QApplication::beep();
        Aviso(mensagem, foco);
    };
    if (Edt_Conta->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe a conta de origem."), Edt_Conta, true);
    if (Edt_Conta2->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe a conta de destino."), Edt_Conta2, true);
    if (Plano().isEmpty())
        return recusa(QStringLiteral("Informe o código do plano de contas. "), Edt_PlanoDeContas, false);
    // Read as the edit shows it ("1.5" is 1,50, not 15); not a number or negative: told.
    try {
        Edt_Valor->LeValor(QString(), 2, true);
    } catch (const ErroDeEntrada& e) {
        return recusa(e.mensagem(), Edt_Valor, true);
    }
    const Centavos centavos = CentavosDoCampo(Edt_Valor);
    if (centavos == 0)
        return recusa(QStringLiteral("Informe o valor a ser transferido."), Edt_Valor, true);
    // Codes typed and never left are checked here as on leaving them.
    if (!DescricoesF2() || !DestinoDiferente())
        return;
    if (centavos < 0)
        return recusa(QStringLiteral("Informe o valor a ser transferido."), Edt_Valor, true);

    // Filled only after the window's checks, from the same conversions they used, so what is
    // posted is what was checked.
    TransferenciaContas tr;
    tr.origem = TransfCodigoDaConta(Edt_Conta->text());
    tr.destino = TransfCodigoDaConta(Edt_Conta2->text());
    tr.data = Dtp_data->date();
    tr.valor = centavos;
    tr.historico = Edt_Historico->text();
    tr.documento = Edt_Documento->text();
    tr.plano = Plano();
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        TransfereEntreContas(t, tr, AutorAtual());
    } catch (const ErroFinanceiro& e) {
        // The credit may already be inserted when the debit fails, so the transaction is undone as
        // a whole. The main window does it when there is one; otherwise the transaction is rolled
        // back directly and stays usable.
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        else
            t.rollbackRetaining();
        // No field is given the focus, as the exception does not say which one caused it.
        return recusa(e.mensagem(), nullptr, true);
    } catch (const std::exception& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        else
            t.rollbackRetaining();
        TrataErro(e);
        return;
    }
    // A failed commit leaves the fields filled. Clearing them is reserved for a transfer that was
    // stored.
    if (Frm_principal && !Frm_principal->GravaBanco())
        return;
    if (!Frm_principal)
        t.commitRetaining();
    // An open list of movements is closed and reopened so that it reads the two new entries; one
    // that is not open is left alone.
    if (Query* entradas = DmQuiroval->Qr_MovContaCorrente; entradas && entradas->active())
        protegido([&] {
            entradas->close();
            entradas->open();
        });

    // Ready for the next transfer.
    for (QLineEdit* e : {Edt_Conta, Edt_Conta2, Edt_Cheque, Edt_Documento})
        e->clear();
    // The date and the plan code are not reset, so a run of similar transfers need not retype
    // them.
    Edt_Valor->setValue(0);
    Edt_Historico->setText(kTransferenciaSeguinte);
    // With the account edits now blank, this clears their labels and refreshes the one of the plan
    // that was kept.
    DescricoesF2();
    Edt_Conta->setFocus();
}
