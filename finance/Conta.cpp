/*
 * Lets the user browse, add, change and delete rows of the CONTA table, or open an account's
 * entries or cheques. The list fixes its context when it is constructed, and that context decides
 * the SQL condition, the buttons offered and what the alter command does. On include, the kind
 * picked in the chooser goes to the detail dialog's constructor; on alter, it comes from the
 * current row, and the dialog is filled before it is shown. The dialog builds two pages but shows
 * and binds just the one for its kind. Its codes are looked up on first show, when the focus
 * leaves them and before the values are accepted.
 */
#include "finance/Conta.h"

#include "core/BuscaCampo.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/ConsultaCheques.h"
#include "finance/MovCCorrente.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"
#include "registers/DetalhesFun.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// The list and the detail dialog clear their own pointers in their destructors. The chooser has no
// destructor here, so TFrameBase1TbIncluirClick clears frm_OpcaoConta after freeing it.
TFrm_Conta* Frm_Conta = nullptr;
TFrm_DetalhesCnt* Frm_DetalhesCnt = nullptr;
Tfrm_OpcaoConta* frm_OpcaoConta = nullptr;

namespace {

// The position ties several lists together: the index of a radio button picks the kind, and the
// index of a kind picks its two captions. A kind inserted or moved here must therefore move in
// both caption lists as well. The texts are also the values saved in TIPO, and "Banco" and
// "Representante" are compared literally elsewhere.
const QStringList kTiposDeConta = {QStringLiteral("Banco"), QStringLiteral("Caixa"), QStringLiteral("Cliente"),
                                   QStringLiteral("Fornecedor"), QStringLiteral("Representante")};

// Include and alter captions, in the order of the kinds.
const QStringList kInclusaoConta = {QStringLiteral("Inclusão de conta corrente"), QStringLiteral("Inclusão de conta de caixa"),
                                    QStringLiteral("Inclusão de conta de cliente"),
                                    QStringLiteral("Inclusão de conta de fornecedor"),
                                    QStringLiteral("Inclusão de conta de representante")};
// Same order and same length as kTiposDeConta: "Fornecedor" is at index 3 there, so its caption
// must be the fourth one here.
const QStringList kAlteracaoConta = {QStringLiteral("Alteração na conta corrente"), QStringLiteral("Alteração na conta caixa"),
                                     QStringLiteral("Alteração na conta de cliente"),
                                     QStringLiteral("Alteração na conta de fornecedor"),
                                     QStringLiteral("Alteração na conta do representante")};

// A field that is blank or holds only spaces gives a null variant, so Valores hands over "no
// value" instead of an empty text.
QVariant TextoDaContaOuNulo(const QLineEdit* edit)
{
    const QString t = edit->text().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// A code edit with its lookup button and the label of the name found.
QLineEdit* CampoDeCodigoDaConta(QWidget* pagina, const QString& rotulo, const char* nome, int topo, int limite,
                                QPushButton** botao, const char* nomeBotao, QLabel** rotuloNome)
{
    // The edit is 60 wide from x = 12 and so ends at 72, 4 pixels before the button. Button and
    // name label sit 16 below topo, which leaves that strip for the caption. The button takes no
    // focus, so a click on it does not make the edit lose its own and start a code check through
    // eventFilter.
    QLineEdit* edit = CriaCaixa(pagina, rotulo, nome, 12, topo, 60, limite);
    *botao = new QPushButton(QStringLiteral("..."), pagina);
    (*botao)->setObjectName(QString::fromLatin1(nomeBotao));
    (*botao)->setGeometry(76, topo + 16, 24, 21);
    (*botao)->setFocusPolicy(Qt::NoFocus);
    *rotuloNome = new QLabel(pagina);
    (*rotuloNome)->setGeometry(106, topo + 16, 420, 21);
    return edit;
}

} // namespace

// ------------------------------------------------------------------ Tfrm_OpcaoConta

Tfrm_OpcaoConta::Tfrm_OpcaoConta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_OpcaoConta"));
    setWindowTitle(QStringLiteral("Tipos de conta"));
    rgOpcao_Conta = new TRadioGroup(QString(), kTiposDeConta, this);
    rgOpcao_Conta->setObjectName(QStringLiteral("rgOpcao_Conta"));
    rgOpcao_Conta->setGeometry(8, 8, 620, 48);
    // Each button is 118 wide and they start 122 apart, so the fifth runs from 10 + 4 * 122 = 498
    // to 616, just inside the group's width of 620. A sixth kind would need a wider group and
    // window.
    for (int i = 0; i < kTiposDeConta.size(); ++i) {   // five columns
        QRadioButton* b = rgOpcao_Conta->Item(i);
        b->setGeometry(10 + i * 122, 18, 118, 18);
        // The index is captured by value because the loop variable is gone when the click comes.
        // TipoEscolhido stays empty if the dialog is closed without a click on a kind, and the
        // caller takes that as a cancel.
        connect(b, &QRadioButton::clicked, this, [this, i] {
            TipoEscolhido = kTiposDeConta[i];
            accept();
        });
    }
    resize(636, 64);
}

// ------------------------------------------------------------------ TFrm_DetalhesCnt

TFrm_DetalhesCnt::TFrm_DetalhesCnt(const QString& tipo, QWidget* parent) : TDetalheChaveGerada(parent), tipo_(tipo)
{
    // Both pages are built whatever the kind is, because the code look-up and Valores read the
    // edits of both. The page that is not wanted is only hidden.
    setObjectName(QStringLiteral("Frm_DetalhesCnt"));
    Paginas = new QTabWidget(this);
    Paginas->setGeometry(8, 8, 595, 260);

    // Created without a parent: addTab below hands the page to the tab widget, which then owns it
    // and what is on it.
    auto* bancos = new QWidget;
    bancos->setObjectName(QStringLiteral("TabBancos"));
    LblConta = new QLabel(bancos);
    LblConta->setGeometry(12, 8, 200, 16);
    edt_Conta = CriaCaixa(bancos, QStringLiteral("Conta"), "edt_Conta", 12, 28, 110, 20);
    Edt_Agencia = CriaCaixa(bancos, QStringLiteral("Agência"), "Edt_Agencia", 140, 28, 110, 20);
    edt_Banco = CampoDeCodigoDaConta(bancos, QStringLiteral("Banco"), "edt_Banco", 72, 5, &btn_Bancos, "btn_Bancos",
                                     &lblBanco);
    edt_Banco->setToolTip(QStringLiteral("Tabela de Plano de Contas  (F2)"));
    Edt_Descricao = CriaCaixa(bancos, QStringLiteral("Descrição da conta"), "Edt_Descricao", 12, 116, 300, 40);
    Edt_CdLoja = CampoDeCodigoDaConta(bancos, QStringLiteral("Empresa"), "Edt_CdLoja", 160, 3, &BitBtn2, "BitBtn2",
                                      &LblLocal);
    Paginas->addTab(bancos, QStringLiteral("Bancos"));

    auto* outras = new QWidget;
    outras->setObjectName(QStringLiteral("TabOutras"));
    lblConta2 = new QLabel(outras);
    lblConta2->setGeometry(12, 8, 200, 16);
    edt_Descricao2 = CriaCaixa(outras, QStringLiteral("Descrição da conta"), "edt_Descricao2", 12, 28, 400, 35);
    Edt_CdCom = CampoDeCodigoDaConta(outras, QStringLiteral("Representante"), "Edt_CdCom", 72, 3, &BtnComis, "BtnComis",
                                     &LblComis);
    Edt_Cdloja1 = CampoDeCodigoDaConta(outras, QStringLiteral("Empresa"), "Edt_Cdloja1", 116, 3, &BitBtn1, "BitBtn1",
                                       &lbllocal1);
    Paginas->addTab(outras, QStringLiteral("Outras contas"));

    // Page 0 is the bank page and page 1 the other one. For "Banco" page 1 is hidden and page 0
    // made current; for the other kinds it is the reverse. The order of the two addTab calls must
    // stay as it is for these numbers to hold.
    Paginas->setTabVisible(PaginaBancos() ? 1 : 0, false);
    Paginas->setCurrentIndex(PaginaBancos() ? 0 : 1);
    // The representative's code, with its button and name, belongs to that one kind. For the other
    // kinds on this page it stays blank, and the look-up skips blank codes.
    const bool representante = tipo_ == QLatin1String("Representante");
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_CdCom, BtnComis, LblComis})
        w->setVisible(representante);
    // CriaCaixa's caption for this edit is not kept in a member, so it is found by its buddy, the
    // edit it belongs to. Without this the word "Representante" would stay on the page with no
    // field under it.
    for (QLabel* w : outras->findChildren<QLabel*>())
        if (w->buddy() == Edt_CdCom)
            w->setVisible(representante);

    TFrame21->setGeometry(0, 276, 611, 49);
    resize(611, 325);

    const BuscaFinanceira bancosBusca{QStringLiteral("Bancos"), QStringLiteral("Bancos"), QStringLiteral("select * from Bancos"),
                                      QString(),
                                      {{QStringLiteral("cdBanco"), QStringLiteral("Banco"), 85},
                                       {QStringLiteral("descricao_banco"), QStringLiteral("Descrição"), 900}},
                                      QStringLiteral("Cdbanco"), QStringLiteral("descricao_banco"), false,
                                      QStringLiteral("Pesquisa bancos")};
    // The representatives as they are stored, on the lookup's own query, as the account's other lookups.
    BuscaTelaCampo comisBusca = BuscaRepresentantes(RepresentantesBusca::Todos);
    comisBusca.consulta = nullptr;
    comisBusca.ordem.clear();
    comisBusca.titulo = QStringLiteral("representantes");
    const BuscaFinanceira lojaBusca{QStringLiteral("Empresas"), QStringLiteral("Loja"), QStringLiteral("select * from Loja"),
                                    QStringLiteral(" order by CdLoja"),
                                    {{QStringLiteral("cdLoja"), QStringLiteral("Código"), 64},
                                     {QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia"), 900}},
                                    QStringLiteral("cdLoja"), QStringLiteral("Fantasia"), false,
                                    QStringLiteral("Pesquisa em empresas")};
    // The look-up description is captured by copy, since the local ends with the constructor while
    // the click comes later. This is the one look-up here that then moves the focus on, to the
    // agency.
    connect(btn_Bancos, &QPushButton::clicked, this, [this, bancosBusca] {
        protegido([&] { AbreBuscaFinanceira(bancosBusca, edt_Banco, lblBanco); });
        Edt_Agencia->setFocus();
    });
    connect(BtnComis, &QPushButton::clicked, this,
            [this, comisBusca] { protegido([&] { AbreBusca(comisBusca, Edt_CdCom, LblComis); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this, lojaBusca] { protegido([&] { AbreBuscaFinanceira(lojaBusca, Edt_CdLoja, LblLocal); }); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this, lojaBusca] { protegido([&] { AbreBuscaFinanceira(lojaBusca, Edt_Cdloja1, lbllocal1); }); });

    Tabela = QStringLiteral("CONTA");
    CampoChave = QStringLiteral("CODCONTA");
    // Only the edits of the visible page are bound to columns. DESCRCONTA and CDLOJA have an edit
    // on each page, so binding both pages would give one column two edits, one of them hidden.
    if (PaginaBancos())
        Campos = {{edt_Conta, QStringLiteral("CONTA")}, {Edt_Agencia, QStringLiteral("AGENCIA")},
                  {edt_Banco, QStringLiteral("CDBANCO")}, {Edt_Descricao, QStringLiteral("DESCRCONTA")},
                  {Edt_CdLoja, QStringLiteral("CDLOJA")}};
    else
        Campos = {{edt_Descricao2, QStringLiteral("DESCRCONTA")}, {Edt_CdCom, QStringLiteral("CDCOM")},
                  {Edt_Cdloja1, QStringLiteral("CDLOJA")}};
    SetaAcimaVolta = true;
    // A default only: the list replaces it with its own query after construction, on include and
    // on alter.
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Conta;
}

// The global is cleared only while it still points at this dialog. If a newer one has been stored
// there, the end of the older one must not wipe it.
TFrm_DetalhesCnt::~TFrm_DetalhesCnt()
{
    if (Frm_DetalhesCnt == this)
        Frm_DetalhesCnt = nullptr;
}

// An unknown kind gives index -1, for which value() returns an empty text instead of failing. "
// Caixa " is trimmed, found at index 1 and gives "Inclusão de conta de caixa"; "caixa" in lower
// case is not found, as the comparison is case-sensitive.
QString TFrm_DetalhesCnt::CaptionInclusao(const QString& tipo)
{
    return kInclusaoConta.value(kTiposDeConta.indexOf(tipo.trimmed()));
}

// The alter command relies on the empty result for an unknown kind: it opens no dialog then.
QString TFrm_DetalhesCnt::CaptionAlteracao(const QString& tipo)
{
    return kAlteracaoConta.value(kTiposDeConta.indexOf(tipo.trimmed()));
}

// Copies the row into the edits of the visible page; the hidden page's edits stay blank, which
// Valores depends on. The names beside the codes are not set here: the check queued by the first
// showEvent looks them up, so this must run before the dialog is shown.
void TFrm_DetalhesCnt::Preenche(const DataSet& conta)
{
    auto texto = [&](const char* campo) { return conta.fieldByName(QString::fromLatin1(campo)).asString(); };
    const QString codigo = texto("CODCONTA");
    LblConta->setText(codigo);
    lblConta2->setText(codigo);
    if (PaginaBancos()) {
        edt_Conta->setText(texto("CONTA"));
        Edt_Descricao->setText(texto("DESCRCONTA"));
        Edt_Agencia->setText(texto("AGENCIA"));
        edt_Banco->setText(texto("CDBANCO"));
        Edt_CdLoja->setText(texto("CDLOJA"));
    } else {
        edt_Descricao2->setText(texto("DESCRCONTA"));
        Edt_CdCom->setText(texto("CDCOM"));
        Edt_Cdloja1->setText(texto("CDLOJA"));
    }
}

void TFrm_DetalhesCnt::showEvent(QShowEvent* event)
{
    // The other page's tab names the kind on alter, and only a representative's on include.
    if (!PaginaBancos()) {
        const bool representante = tipo_ == QLatin1String("Representante");
        Paginas->setTabText(1, Alteracao() ? tipo_ : representante ? tipo_ : QStringLiteral("Outras contas"));
    }
    // A window can get several show events, so a dynamic property remembers the first. The hints
    // and the opening code check run on that one only, while the tab text above is set on each.
    const bool primeira = !property("mostrada").toBool();
    setProperty("mostrada", true);
    TDetalheChaveGerada::showEvent(event);
    if (primeira) {
        if (MostraHint() != QLatin1String("N")) {
            CriaJanelaDicas(this);
            for (QLineEdit* e : {edt_Conta, Edt_Descricao})
                AdicionaDica(e, 1, QStringLiteral("Este campo deverá ser preenchido \rcom até 20 caracteres alfanuméricos"),
                             QStringLiteral("Informação"));
        }
        // Queued so that the check, which may open a message, runs after the show event has been
        // handled. The dialog may have been closed by then, hence the visibility test; with the
        // dialog as context, the call is dropped if it has been destroyed.
        QMetaObject::invokeMethod(this, [this] { if (isVisible()) ConfereCodigos(); }, Qt::QueuedConnection);
    }
}

// Walks the codes and stops at the first one without a name, so the labels after it keep what they
// showed before. It does more than look: it rewrites the labels, may rewrite a store code and
// moves the focus. An exception from the database passes through to the caller.
QString TFrm_DetalhesCnt::CodigoNaoEncontrado()
{
    struct Codigo {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* campo;
        const char* chave;
        const char* tabela;
        const char* mensagem;
    };
    // The order of the rows is the order in which problems are reported. Both pages are listed
    // without a test for the kind, since the hidden page's edits are blank and blank codes are
    // skipped.
    const Codigo codigos[] = {
        {edt_Banco, lblBanco, "descricao_banco", "Cdbanco", "Bancos", "O código do banco não foi encontrado."},
        {Edt_CdCom, LblComis, "nomeComis", "CDCOM", "comis", "O código do representante não foi encontrado."},
        {Edt_CdLoja, LblLocal, "Fantasia", "CDLOJA", "Loja", "O código da empresa não foi encontrado."},
        {Edt_Cdloja1, lbllocal1, "Fantasia", "CDLOJA", "Loja", "O código da empresa não foi encontrado."},
    };
    for (const Codigo& c : codigos) {
        QString valor = c.edit->text().trimmed();
        // Cleared before the blank test, so that emptying a code also removes the old name beside
        // it.
        c.rotulo->clear();
        if (valor.isEmpty())
            continue;
        // A store is taken as the lists show it, with or without its zeros.
        if (DmQuiroval && (c.edit == Edt_CdLoja || c.edit == Edt_Cdloja1)) {
            // The form returned is written back into the edit, so that Valores saves it and not
            // what was typed. An empty result leaves the typed text alone, and the look-up below
            // decides on it.
            const QString loja = CodigoDaLojaDigitado(DmQuiroval->DbQuiroval, valor);
            if (!loja.isEmpty() && loja != valor) {
                valor = loja;
                c.edit->setText(loja);
            }
        }
        // The name found doubles as the proof that the code exists: an empty one counts as not
        // found. Without the data module no name can be found, so a code that is not blank is then
        // reported.
        const QString nome = DmQuiroval ? BuscaCampo(QString::fromLatin1(c.campo), QString::fromLatin1(c.chave),
                                                     QString::fromLatin1(c.tabela), DmQuiroval->DbQuiroval, valor)
                                        : QString();
        c.rotulo->setText(nome);
        if (nome.isEmpty()) {
            c.edit->setFocus();
            return QString::fromUtf8(c.mensagem);
        }
    }
    return QString();
}

// Runs the look-up for the screen, where Duplicidade runs it for saving. A database error is shown
// by TrataErro and gives false as well, but without the "not found" message, since nothing is
// known about the code then.
bool TFrm_DetalhesCnt::ConfereCodigos()
{
    QString mensagem;
    bool falhou = false;
    try {
        mensagem = CodigoNaoEncontrado();
    } catch (const std::exception& e) {
        TrataErro(e);
        falhou = true;
    }
    if (falhou)
        return false;
    if (mensagem.isEmpty())
        return true;
    // The message box takes the focus away from the edit. The flag keeps eventFilter from queuing
    // another check for that FocusOut, which would show the same message again.
    conferindo_ = true;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    conferindo_ = false;
    return false;
}

bool TFrm_DetalhesCnt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edt_Banco && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        // F2 acts as a click on the button, so both go through the same slot. Returning true keeps
        // the key from the edit.
        btn_Bancos->click();
        return true;
    }
    const bool codigo = watched == edt_Banco || watched == Edt_CdCom || watched == Edt_CdLoja || watched == Edt_Cdloja1;
    // One look-up for the leaves of one moment: the codes are all looked up at once.
    if (codigo && event->type() == QEvent::FocusOut && !conferindo_ && !conferenciaPendente_ && SaidaDoUsuario(event)) {
        // Stays set until the queued call runs. Further FocusOut events before then find it set
        // and queue nothing.
        conferenciaPendente_ = true;
        // Queued so that the focus change is complete before ConfereCodigos may pull the focus
        // back to a wrong code. The flag is cleared first, so that a later leave can queue a new
        // check even if this one does nothing.
        QMetaObject::invokeMethod(this, [this] {
            conferenciaPendente_ = false;
            if (isVisible())
                ConfereCodigos();
        }, Qt::QueuedConnection);
    }
    return TDetalheChaveGerada::eventFilter(watched, event);
}

// Returns the reason to refuse the data, or an empty text to accept it. The description is
// required in both modes and on both pages; account, bank and agency only when a bank account is
// included, so an older row lacking them can still be altered.
QString TFrm_DetalhesCnt::Duplicidade()
{
    auto vazio = [](const QLineEdit* e) { return e->text().trimmed().isEmpty(); };
    QLineEdit* descricao = PaginaBancos() ? Edt_Descricao : edt_Descricao2;
    QString mensagem;
    QLineEdit* foco = nullptr;
    // The chain reports one missing field at a time. If a new bank account has only its account
    // number and description, the first try asks for the bank, and the agency is named only once
    // the bank is filled.
    if (Inclusao() && PaginaBancos() && vazio(edt_Conta)) {
        mensagem = QStringLiteral("O campo conta não pode ser deixado em branco.");
        foco = edt_Conta;
    } else if (vazio(descricao)) {
        mensagem = QStringLiteral("O campo descrição não pode ser deixado em branco.");
        foco = descricao;
    } else if (Inclusao() && PaginaBancos() && vazio(edt_Banco)) {
        mensagem = QStringLiteral("O campo banco não pode ser deixado em branco.");
        foco = edt_Banco;
    } else if (Inclusao() && PaginaBancos() && vazio(Edt_Agencia)) {
        mensagem = QStringLiteral("O campo agência não pode ser deixado em branco.");
        foco = Edt_Agencia;
    }
    // Each branch above sets foco together with mensagem, so a null foco means that no required
    // field is missing.
    if (foco) {
        foco->setFocus();
        return mensagem;
    }
    // After the required fields, the codes are looked up: a bank, representative or store that
    // does not exist is not stored.
    return CodigoNaoEncontrado();
}

// Returns the columns of both pages at once. Those of the hidden page come out null because its
// edits are never filled. TIPO is the kind the dialog was opened with, not something the user can
// edit.
QVariantMap TFrm_DetalhesCnt::Valores()
{
    // The store has an edit on each page and only the visible one can hold a code. The bank page's
    // is taken if it is not blank, otherwise the other page's, so one CDLOJA comes out for either
    // kind of account.
    const QVariant lojaBancos = TextoDaContaOuNulo(Edt_CdLoja);
    return {
        {QStringLiteral("CONTA"), TextoDaContaOuNulo(edt_Conta)},
        {QStringLiteral("DESCRCONTA"), (PaginaBancos() ? Edt_Descricao : edt_Descricao2)->text().trimmed()},
        {QStringLiteral("TIPO"), tipo_},
        {QStringLiteral("AGENCIA"), TextoDaContaOuNulo(Edt_Agencia)},
        {QStringLiteral("CDBANCO"), TextoDaContaOuNulo(edt_Banco)},
        {QStringLiteral("CDCOM"), TextoDaContaOuNulo(Edt_CdCom)},
        {QStringLiteral("CDLOJA"), lojaBancos.isNull() ? TextoDaContaOuNulo(Edt_Cdloja1) : lojaBancos},
    };
}

// ------------------------------------------------------------------ TFrm_Conta

TFrm_Conta::Contexto TFrm_Conta::ContextoDoMenu(const QString& contextoMenu)
{
    // The texts are compared exactly, and whatever is neither of the two, an empty text included,
    // gives the register.
    if (contextoMenu == QLatin1String("Financeiro"))
        return Contexto::Lancamentos;
    if (contextoMenu == QLatin1String("ControleCheques"))
        return Contexto::Cheques;
    return Contexto::Cadastro;
}

TFrm_Conta::TFrm_Conta(QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_Conta, parent),
      contexto_(ContextoDoMenu(Frm_principal ? Frm_principal->ContextoMenu : QString()))
{
    // The base class was given a reference taken through DmQuiroval, so the data module must exist
    // before this list does. The context is read once, before this body runs, and everything below
    // depends on it; a later change of menu does not alter an open list.
    setObjectName(QStringLiteral("Frm_Conta"));
    Tabela = QStringLiteral("Conta");
    const QString condicao = CondicaoDaPesquisa();
    // In the register the condition is empty and the whole table is read. For the cheques the text
    // becomes "Select * from Conta where CDLOJA = :CDLOJA and TIPO = 'Banco' order by CodConta".
    SqlLista = QStringLiteral("Select * from Conta ") + condicao + QStringLiteral(" order by CodConta");
    // Ends in an open "order by ", to be completed with a column name.
    SqlOrdenada = QStringLiteral("Select * from Conta ") + condicao + QStringLiteral(" order by ");
    // The parameter is supplied in just those contexts whose condition contains :CDLOJA. This test
    // and CondicaoDaPesquisa must change together. The store code is read here once, when the list
    // is built.
    if (!OfereceCadastro())
        ParametrosLista = {{QStringLiteral("CDLOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString()}};
    TituloBarra = contexto_ == Contexto::Cheques ? QStringLiteral("Cheques ") : QStringLiteral("Contas ");
    // Hiding the buttons does not switch off their commands, so the methods below test the context
    // again. The alter command is the exception: it stays in use here to open the chosen account.
    if (!OfereceCadastro()) {
        for (QWidget* b : std::initializer_list<QWidget*>{TFrameBase1->TbIncluir, TFrameBase1->TbAlterar,
                                                          TFrameBase1->TbExcluir, TFrameBase1->Tblistar})
            b->hide();
    }
    Colunas = {{QStringLiteral("CODCONTA"), QStringLiteral("Código")},
               {QStringLiteral("DESCRCONTA"), QStringLiteral("Descrição")},
               {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
               {QStringLiteral("CDLOJA"), QStringLiteral("Local")}};
    LimitePesquisa = {{QStringLiteral("Descrição"), 20}};
    CampoChave = QStringLiteral("CODCONTA");
    CampoDescricao = QStringLiteral("CONTA");
    // Each entry names a table, the condition that finds this account in it and the refusal to
    // show. An account still used by a payable or a receivable is thus kept.
    VerificacoesUso = {
        {QStringLiteral("CONTASAPAGAR"), QStringLiteral("CODCONTA = :CODCONTA"),
         QStringLiteral("Existem contas a pagar com esta conta corrente. A exclusão não será realizada.")},
        {QStringLiteral("CONTASARECEBER"), QStringLiteral("CODCONTA = :CODCONTA"),
         QStringLiteral("Existem contas a receber com esta conta corrente. A exclusão não será realizada.")},
    };
    TituloRelatorio = QStringLiteral("Relatório de Contas Correntes");
    ColunasRelatorio = {{QStringLiteral("CONTA"), QStringLiteral("Conta"), 120},
                        {QStringLiteral("DESCRCONTA"), QStringLiteral("Descrição"), 360},
                        {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 150}};
}

TFrm_Conta::~TFrm_Conta()
{
    if (Frm_Conta == this)
        Frm_Conta = nullptr;
}

// Returns a whole "where" clause, or nothing. SqlLista and SqlOrdenada supply the spaces around
// it, so a new condition needs none at its ends.
QString TFrm_Conta::CondicaoDaPesquisa() const
{
    switch (contexto_) {
    case Contexto::Lancamentos: return QStringLiteral("where CDLOJA = :CDLOJA");
    case Contexto::Cheques: return QStringLiteral("where CDLOJA = :CDLOJA and TIPO = 'Banco'");
    case Contexto::Cadastro: break;
    }
    return QString();
}

void TFrm_Conta::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // The hidden buttons' commands are not this context's: Insert, Delete and Shift do nothing here.
    const bool deCadastro = tecla == Qt::Key_Insert || tecla == Qt::Key_Delete || tecla == Qt::Key_Shift;
    if (deCadastro && !OfereceCadastro())
        return;
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

// Outside the register the command does nothing, however it is reached. PodeExcluir refuses there
// too.
void TFrm_Conta::TFrameBase1TbExcluirClick()
{
    if (OfereceCadastro())
        TListaCadastro::TFrameBase1TbExcluirClick();
}

// Called only outside the register, so the else branch is the entry keeping. An empty list has no
// current row to read and opens nothing.
void TFrm_Conta::AbreContaEscolhida()
{
    if (Qr_Lista->isEmpty())
        return;
    const int conta = Qr_Lista->fieldByName(QStringLiteral("CODCONTA")).asInteger();
    const QString descricao = Qr_Lista->fieldByName(QStringLiteral("DESCRCONTA")).asString();
    if (contexto_ == Contexto::Cheques) {
        Frm_ConsultaCheques = new TFrm_ConsultaCheques(conta);
        Frm_ConsultaCheques->setWindowTitle(QStringLiteral("Cheques da conta: ") + descricao);
        ui::modal(Frm_ConsultaCheques);
    } else {
        AbreMovimentacaoConta(conta, descricao);
    }
}

// The kind is trimmed because PaginaBancos compares it exactly: "Banco" with trailing spaces would
// open the page for the other accounts.
TDetalheCadastro* TFrm_Conta::CriaDetalhe()
{
    return Frm_DetalhesCnt = new TFrm_DetalhesCnt(Qr_Lista->fieldByName(QStringLiteral("TIPO")).asString().trimmed());
}

void TFrm_Conta::TFrameBase1TbIncluirClick()
{
    if (!OfereceCadastro())
        return;
    auto* opcao = frm_OpcaoConta = new Tfrm_OpcaoConta;
    // Becomes null by itself if the chooser is destroyed while it is shown. The kind then reads as
    // empty, and deleting a null pointer does nothing, so the chooser is not freed twice.
    QPointer<Tfrm_OpcaoConta> guarda(opcao);
    ui::modal(opcao);
    const QString tipo = guarda ? guarda->TipoEscolhido : QString();
    delete guarda.data();   // the list frees the chooser once it has read the kind
    frm_OpcaoConta = nullptr;
    // No kind was chosen: the include ends here, before a detail dialog is created.
    if (tipo.isEmpty())
        return;
    auto* detalhe = Frm_DetalhesCnt = new TFrm_DetalhesCnt(tipo);
    detalhe->setWindowTitle(TFrm_DetalhesCnt::CaptionInclusao(tipo));
    detalhe->QueryLista = Qr_Lista;
    ui::modal(detalhe);
}

void TFrm_Conta::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    if (!OfereceCadastro()) {
        AbreContaEscolhida();
        return;
    }
    const QString tipo = Qr_Lista->fieldByName(QStringLiteral("TIPO")).asString().trimmed();
    const QString caption = TFrm_DetalhesCnt::CaptionAlteracao(tipo);
    if (caption.isEmpty())
        return;   // a kind that is none of the five opens nothing
    // The cast holds because CriaDetalhe of this class creates a TFrm_DetalhesCnt; an override
    // returning another type would break it.
    auto* detalhe = static_cast<TFrm_DetalhesCnt*>(CriaDetalhe());
    detalhe->setWindowTitle(caption);
    detalhe->QueryLista = Qr_Lista;
    // The key and the values must be in place before the dialog is shown: its showEvent asks
    // whether this is an alteration and queues a look-up of the codes in the edits.
    detalhe->ChaveAlterada = ChaveAtual();
    detalhe->Preenche(*Qr_Lista);
    ui::modal(detalhe);
}

bool TFrm_Conta::PodeExcluir()
{
    if (!OfereceCadastro())
        return false;
    if (!TListaCadastro::PodeExcluir())
        return false;
    // Reached only when the context and the base class both allow the deletion, so a refused one
    // makes no beep here.
    QApplication::beep();
    return true;
}

QString TFrm_Conta::PerguntaExclusao()
{
    return QStringLiteral("Deseja excluir a conta ") + DescricaoAtual().trimmed() + QStringLiteral(" ?");
}
