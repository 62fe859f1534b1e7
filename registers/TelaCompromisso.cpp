/*
 * Edits one appointment: date, time, status, place, notes and two codes whose names are shown
 * beside them. Descricoesf2 turns the codes into names when the form opens and serves as the check
 * behind the code boxes. Salvar tests the time and the required codes, then enters the inherited
 * save routine; GravaRegistro writes the row with its own SQL inside the transaction it is given.
 * An inclusion leaves its new number in sequencia_, which PosicionaLista needs afterwards to find
 * the row in the list.
 */
#include "registers/TelaCompromisso.h"

#include "db/BrLocale.h"

#include "core/Contadores.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "registers/DetalhesFun.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

TFrm_DetalhesCompromisso* Frm_DetalhesCompromisso = nullptr;

namespace {

const QString kMsgTipo = QStringLiteral("O código do tipo de compromisso não foi encontrado.");
const QString kMsgRepresentante =
    QStringLiteral("O código do representante não foi encontrado ou então pode estar como inativo.");

// The representative's name, among the active ones only when asked.
QString NomeDoRepresentante(const QString& codigo, bool soAtivos)
{
    Query q(DmQuiroval->DbQuiroval);
    q.setSql(soAtivos ? QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM and STATUS = 'A'")
                      : QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM"));
    q.setParam(QStringLiteral("CDCOM"), codigo);
    q.open();
    // No row gives an empty text, which Descricoesf2 takes as "not found". With soAtivos set, an
    // inactive representative gives the same result.
    const QString nome = q.eof() ? QString() : q.field(0).asString();
    q.close();
    return nome;
}

} // namespace

QString TFrm_DetalhesCompromisso::NomeDoTipo(const QString& codigo)
{
    if (!DmQuiroval)
        return {};
    // The result is empty when no row has the code, and Descricoesf2 relies on that to refuse it.
    return BuscaCampo(QStringLiteral("DESCRTP"), QStringLiteral("CDTP"), QStringLiteral("TIPOCOMPROMISSO"),
                      DmQuiroval->DbQuiroval, codigo);
}

BuscaTelaCampo TFrm_DetalhesCompromisso::BuscaTipos()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval ? DmQuiroval->Qr_TpCompromisso : nullptr;
    busca.sql = QStringLiteral("select * from TipoCompromisso");
    busca.tabela = QStringLiteral("TipoCompromisso");
    // The leading blank keeps the clause apart from the statement it is added to.
    busca.ordem = QStringLiteral(" order by cdtp");
    busca.colunas = {{QStringLiteral("cdtp"), QStringLiteral("Código")},
                     {QStringLiteral("DescrTp"), QStringLiteral("Tipo de compromisso"), 820}};
    busca.chave = QStringLiteral("cdTp");
    busca.descricao = QStringLiteral("DescrTp");
    busca.titulo = QStringLiteral("Tipo de compromisso");
    return busca;
}

TFrm_DetalhesCompromisso::TFrm_DetalhesCompromisso(QWidget* parent) : TDetalheComCodigos(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesCompromisso"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab bar takes no focus, so moving through the form with the keyboard goes from box to
    // box.
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    PageControl1->setGeometry(0, 0, 560, 300);
    TabDados = new QWidget;
    TabObs = new QWidget;
    PageControl1->addTab(TabDados, QStringLiteral("Dados Cadastrais"));
    PageControl1->addTab(TabObs, QStringLiteral("Observações"));

    Panel1 = new QGroupBox(QStringLiteral("Dados do compromisso"), TabDados);
    Panel1->setGeometry(4, 4, 546, 262);
    QWidget* p = Panel1;
    auto* legenda = new QLabel(QStringLiteral("Data "), p);
    legenda->setGeometry(12, 22, 100, 16);
    Dtp_Compromisso = new QDateEdit(p);
    Dtp_Compromisso->setObjectName(QStringLiteral("Dtp_Compromisso"));
    Dtp_Compromisso->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Compromisso->setCalendarPopup(true);
    Dtp_Compromisso->setGeometry(12, 38, 100, 21);
    legenda->setBuddy(Dtp_Compromisso);
    Edt_Hora = CriaCaixa(p, QStringLiteral("Hora"), "Edt_Hora", 124, 22, 60, 0, false);
    // In a Qt mask, 0 is a digit that may be left out, and the character after the semicolon
    // stands for an empty place. The box therefore accepts an incomplete time, and Salvar has to
    // test for one.
    Edt_Hora->setInputMask(QStringLiteral(" 00:00; "));
    legenda = new QLabel(QStringLiteral("Status"), p);
    legenda->setGeometry(196, 22, 120, 16);
    edt_Status = new QComboBox(p);
    edt_Status->setObjectName(QStringLiteral("edt_Status"));
    edt_Status->setEditable(true);
    // Without this, Enter on a typed status would add it to the list of choices.
    edt_Status->setInsertPolicy(QComboBox::NoInsert);
    edt_Status->addItems({QStringLiteral("PENDENTE"), QStringLiteral("CUMPRIDO"), QStringLiteral("CANCELADO")});
    // Room for the longest choice, "CANCELADO", with its 9 letters.
    edt_Status->lineEdit()->setMaxLength(10);
    ForcaMaiusculas(edt_Status->lineEdit());
    edt_Status->setGeometry(196, 38, 120, 21);
    legenda->setBuddy(edt_Status);
    Edt_Compromisso = CriaCaixa(p, QStringLiteral("Compromisso"), "Edt_Compromisso", 12, 66, 520, 60);
    Edt_Local = CriaCaixa(p, QStringLiteral("Local"), "Edt_Local", 12, 110, 360, 40);
    Edt_Duracao = CriaCaixa(p, QStringLiteral("Duração"), "Edt_Duracao", 384, 110, 148, 20);
    Edt_CdCom = CriaCaixa(p, QStringLiteral("Representante"), "Edt_CdCom", 12, 154, 50, 3);
    BtnComis = BotaoAoLado(p, "BtnComis", Edt_CdCom);
    LblComis = RotuloAoLado(p, BtnComis, 300);
    LblComis->setObjectName(QStringLiteral("LblComis"));
    Edt_CdTp = CriaCaixa(p, QStringLiteral("Tipo de compromisso"), "Edt_CdTp", 12, 198, 50, 3);
    btn1 = BotaoAoLado(p, "btn1", Edt_CdTp);
    LblTp = RotuloAoLado(p, btn1, 300);
    LblTp->setObjectName(QStringLiteral("LblTp"));

    Memo1 = new QPlainTextEdit(TabObs);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 540, 256);

    TFrame21->setGeometry(0, 300, 560, 49);
    resize(560, 349);

    Tabela = QStringLiteral("COMPROMISSO");
    CampoChave = QStringLiteral("SEQUENCIA");
    // Two columns are easy to confuse below: TIPO holds the status text, while the code of the
    // appointment type goes to CDTP.
    const int maiusculas = CampoDetalhe::Maiusculas;
    // The time box first: an inclusion starts there.
    Campos = {{Edt_Hora, QStringLiteral("HORA")},
              {Dtp_Compromisso, QStringLiteral("DATA")},
              {edt_Status, QStringLiteral("TIPO"), maiusculas},
              {Edt_Compromisso, QStringLiteral("COMPROMISSO"), maiusculas},
              {Edt_Local, QStringLiteral("LOCAL"), maiusculas},
              {Edt_Duracao, QStringLiteral("DURACAO"), maiusculas},
              {Edt_CdCom, QStringLiteral("CDCOM"), maiusculas},
              {Edt_CdTp, QStringLiteral("CDTP"), maiusculas},
              {Memo1, QStringLiteral("OBS")}};
    SetaAcimaVolta = true;
    PageDownSalva = false;   // PageDown saves only after the code check (keyPressEvent)

    // The inherited connection must go first. With both in place, one click would also start the
    // base save directly, without the time and code tests made in Salvar.
    disconnect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, nullptr);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesCompromisso::Salvar);
    connect(BtnComis, &QToolButton::clicked, this, &TFrm_DetalhesCompromisso::BtnComisClick);
    connect(btn1, &QToolButton::clicked, this, &TFrm_DetalhesCompromisso::btn1Click);
}

TFrm_DetalhesCompromisso::~TFrm_DetalhesCompromisso()
{
    if (Frm_DetalhesCompromisso == this)
        Frm_DetalhesCompromisso = nullptr;
}

void TFrm_DetalhesCompromisso::Limpa()
{
    // Boxes of several kinds are emptied through the same call with a null value. The date and the
    // status are in Campos too, so their starting values have to be set after this loop.
    for (const CampoDetalhe& c : Campos)
        DefineTexto(c.edit, QVariant());
    Dtp_Compromisso->setDate(QDate::currentDate());
    edt_Status->setEditText(QStringLiteral("PENDENTE"));
}

void TFrm_DetalhesCompromisso::showEvent(QShowEvent* event)
{
    const bool primeira = !mostrado_;
    // Raised before FormShow, which may open a message: a show event arriving meanwhile must not
    // run the first-time steps again.
    mostrado_ = true;
    if (primeira)
        FormShow();
    // This names TDetalheCadastro, so a show handler in the direct base TDetalheComCodigos would
    // be passed over.
    TDetalheCadastro::showEvent(event);
    // Done after the base handler, so that this choice of focus is the last one made. An
    // alteration starts at the status, an inclusion at the time.
    if (primeira && Alteracao())
        edt_Status->setFocus();
}

void TFrm_DetalhesCompromisso::FormShow()
{
    // The result is ignored on purpose of opening: a code that is no longer found is reported, but
    // the form still appears and can be corrected.
    Descricoesf2();
    move(105, 113);
}

bool TFrm_DetalhesCompromisso::Descricoesf2()
{
    // Without the data module there is nothing to look up, and the check does not hold the user
    // back.
    if (!DmQuiroval)
        return true;
    QString tipo, representante;
    const QString cdtp = Edt_CdTp->text().trimmed();
    const QString cdcom = Edt_CdCom->text().trimmed();
    try {
        // A blank code is no error here; it just gets a blank label. Salvar is the one that
        // demands both codes.
        if (!cdtp.isEmpty())
            tipo = NomeDoTipo(cdtp);
        if (!cdtp.isEmpty() && tipo.isEmpty()) {
            AvisoUsuario(kMsgTipo, QStringLiteral("OK"), QStringLiteral("I"));
            Edt_CdTp->setFocus();
            return false;
        }
        LblTp->setText(tipo);
        // The type has passed by now, so with no representative typed the whole check succeeds.
        if (cdcom.isEmpty()) {
            LblComis->clear();
            return true;
        }
        // A new commitment goes to an active representative; an old one keeps whoever it had.
        representante = NomeDoRepresentante(cdcom, !Alteracao());
    }
    catch (const std::exception& e) {
        // A failed query is reported and counts as a failed check, so the caller does not go on
        // with unconfirmed codes.
        TrataErro(e);
        return false;
    }
    // Take an inactive representative: an inclusion ends here with the message, while an
    // alteration found the name and goes on to the label.
    if (representante.isEmpty()) {
        AvisoUsuario(kMsgRepresentante, QStringLiteral("OK"), QStringLiteral("I"));
        // A disabled box cannot take the focus, so it is tried only when enabled.
        if (Edt_CdCom->isEnabled())
            Edt_CdCom->setFocus();
        return false;
    }
    LblComis->setText(representante);
    return true;
}

void TFrm_DetalhesCompromisso::BtnComisClick()
{
    if (!DmQuiroval)
        return;
    // The description is held in a local variable and adjusted for this form before the search
    // opens.
    BuscaTelaCampo busca = BuscaRepresentantes();
    busca.ordem.clear();   // as the representatives are stored
    busca.titulo = QStringLiteral("Representante");
    busca.tituloPesquisa.clear();
    // The lambda refers to the local busca, so it has to run before this method returns.
    protegido([&] { AbreBusca(busca, Edt_CdCom, LblComis); });
}

void TFrm_DetalhesCompromisso::btn1Click()
{
    // The box and label handed over are the same pair that Descricoesf2 checks and fills.
    protegido([&] { AbreBusca(BuscaTipos(), Edt_CdTp, LblTp); });
}

QString TFrm_DetalhesCompromisso::Hora() const
{
    // Drops the colon and blanks of the mask: " 14:30" becomes "1430", and an untouched box
    // becomes empty. The time is tested and stored in this form.
    return SoDigitos(Edt_Hora->text());
}

void TFrm_DetalhesCompromisso::Salvar()
{
    // Comes before the other tests, so a refused text stops the save before anything else is
    // asked.
    if (!TextosGravaveis(this))
        return;
    const QString hora = Hora();
    if (hora.isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O campo hora não pode ser deixado em branco."));
        Edt_Hora->setFocus();
        return;
    }
    // Half a time, or 25:70, would be kept as a time nobody can meet.
    if (hora.size() != 4 || hora.left(2).toInt() > 23 || hora.mid(2).toInt() > 59) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("A hora digitada não é válida."));
        Edt_Hora->setFocus();
        return;
    }
    // A true result means the box is blank, and the save stops at the first one found.
    if (CampoEmBranco(Edt_CdTp, QStringLiteral("O campo tipo de compromisso não pode ser deixado em branco.")))
        return;
    if (CampoEmBranco(Edt_CdCom, QStringLiteral("O campo representante não pode ser deixado em branco.")))
        return;
    TFrame21Btn_SalvarClick();
}

void TFrm_DetalhesCompromisso::GravaRegistro(Transaction& transacao)
{
    // With no main window the user is recorded as an empty text.
    const QString usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
    // The keys are parameter names shared by both statements below, so a name added here must
    // appear in each of them. USUARIO and AGORA fill USUARIOCAD and DATACAD in an insert, but
    // USUARIOALT and DATAALT in an update, which leaves the creation data as it was.
    const QVariantMap valores{
        {QStringLiteral("DATA"), Dtp_Compromisso->date()},
        {QStringLiteral("HORA"), Hora()},
        {QStringLiteral("COMPROMISSO"), br::maiusculas(Edt_Compromisso->text())},
        {QStringLiteral("LOCAL"), br::maiusculas(Edt_Local->text())},
        {QStringLiteral("DURACAO"), br::maiusculas(Edt_Duracao->text())},
        {QStringLiteral("CDCOM"), br::maiusculas(Edt_CdCom->text().trimmed())},
        {QStringLiteral("TIPO"), br::maiusculas(edt_Status->currentText())},
        {QStringLiteral("OBS"), Memo1->toPlainText().trimmed()},
        {QStringLiteral("CDTP"), br::maiusculas(Edt_CdTp->text().trimmed())},
        {QStringLiteral("USUARIO"), usuario},
        {QStringLiteral("AGORA"), QDateTime::currentDateTime()},
    };
    Query q(transacao.database(), transacao);
    if (Inclusao()) {
        // The number is taken in this transaction: a save that fails gives it back.
        sequencia_ = AvancaContador(transacao, QStringLiteral("SEQAGENDA"));
        q.setSql(QStringLiteral(
            "insert into COMPROMISSO (DATA, HORA, COMPROMISSO, SEQUENCIA, LOCAL, DURACAO, CDCOM, TIPO, OBS, "
            "USUARIOCAD, DATACAD, CDTP) values (:DATA, :HORA, :COMPROMISSO, :SEQUENCIA, :LOCAL, :DURACAO, :CDCOM, "
            ":TIPO, :OBS, :USUARIO, :AGORA, :CDTP)"));
        // SEQUENCIA is set apart from the shared map because its source differs: the counter here,
        // the key of the edited record in the other branch.
        q.setParam(QStringLiteral("SEQUENCIA"), sequencia_);
    } else {
        q.setSql(QStringLiteral(
            "update COMPROMISSO set DATA = :DATA, HORA = :HORA, COMPROMISSO = :COMPROMISSO, LOCAL = :LOCAL, "
            "DURACAO = :DURACAO, CDCOM = :CDCOM, TIPO = :TIPO, USUARIOALT = :USUARIO, DATAALT = :AGORA, OBS = :OBS, "
            "CDTP = :CDTP where SEQUENCIA = :SEQUENCIA"));
        q.setParam(QStringLiteral("SEQUENCIA"), ChaveAlterada.value(0));
    }
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
    // The comparison with the record as it was loaded has to come before execSql, while the update
    // has not yet touched the row.
    if (Alteracao())
        RegistroAlterado().Confere(transacao, q);
    q.execSql();
    // No row changed means that the record no longer exists under this key. Throwing keeps the
    // caller from going on as if the save had worked.
    if (Alteracao() && q.rowsAffected() == 0)
        throw ErroDeEntrada(MensagemRegistroDesatualizado(transacao));
}

void TFrm_DetalhesCompromisso::PosicionaLista(Query& lista)
{
    // A new row is found by the number GravaRegistro took, an altered one by the key it was opened
    // with, which the update does not change.
    const QVariant chave = Inclusao() ? QVariant(sequencia_) : ChaveAlterada.value(0);
    lista.locate(QStringLiteral("SEQUENCIA"), chave);
}

bool TFrm_DetalhesCompromisso::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    const bool foco = tipo == QEvent::FocusIn || tipo == QEvent::FocusOut;
    // The status box and the notes keep their colour.
    if (foco && (watched == Memo1 || watched == edt_Status || watched == edt_Status->lineEdit()))
        return QDialog::eventFilter(watched, event);
    const bool caixaDeCodigo = watched == Edt_CdCom || watched == Edt_CdTp;
    // Leaving a code box starts the check only if SaidaDoUsuario accepts the event. Either way the
    // event then goes straight to QDialog, so the filters of the classes between do not see it.
    if (tipo == QEvent::FocusOut && caixaDeCodigo) {
        if (SaidaDoUsuario(event))
            ConfereAoSairDoCodigo(static_cast<QWidget*>(watched));
        return QDialog::eventFilter(watched, event);
    }
    // Everything else goes to TDetalheCadastro, including the moment a code box gains the focus.
    return TDetalheCadastro::eventFilter(watched, event);
}
