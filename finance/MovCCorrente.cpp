/*
 * Shows the entries of one current account and lets the user add, alter or delete them, see the
 * balance and print a receipt. AbreMovimentacaoConta opens the list for an account number, and the
 * list creates the entry dialog, filling it from the current row when altering. In the dialog
 * Duplicidade has to pass before GravaRegistro writes, and GravaRegistro leaves the entry's number
 * in codigoGravado_ for the receipt offered by accept. Entries with VEIO filled belong to the
 * settlement of a title, and both the list and the update statement refuse to change them.
 */
#include "finance/MovCCorrente.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/Totalizadores.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/CamposTitulo.h"
#include "finance/RegrasFinanceiras.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"
#include "registers/DetalhesFun.h"
#include "registers/Unt_Detalhesdesclanc.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <cmath>

// The two globals are set where the windows are created and cleared by their destructors. The
// dialog reaches the list through the first one to print a receipt, so it tests it for null.
TFrm_MovCCorrente* Frm_MovCCorrente = nullptr;
TFrm_CadMovCCorrente* Frm_CadMovCCorrente = nullptr;

namespace {

// A caption over a code edit, its lookup button and the label of the name found.
QLineEdit* CodigoDoLancamento(QWidget* pai, const QString& rotulo, const char* nome, int x, int y, int largura,
                              QPushButton** botao, const char* nomeBotao, QLabel** rotuloNome)
{
    // The button and the label are placed from the edit's own position: with x 12 and width 60,
    // the button starts at 76 and the label at 106, both 16 below y to clear the caption.
    QLineEdit* edit = CriaCaixa(pai, rotulo, nome, x, y, largura, 0);
    *botao = new QPushButton(QStringLiteral("..."), pai);
    (*botao)->setObjectName(QString::fromLatin1(nomeBotao));
    (*botao)->setGeometry(x + largura + 4, y + 16, 24, 21);
    (*botao)->setFocusPolicy(Qt::NoFocus);
    *rotuloNome = new QLabel(pai);
    (*rotuloNome)->setGeometry(x + largura + 34, y + 16, 300, 21);
    return edit;
}

} // namespace

// ------------------------------------------------------------------ TFrm_CadMovCCorrente

TFrm_CadMovCCorrente::TFrm_CadMovCCorrente(int conta, QWidget* parent) : TDetalheCadastro(parent), conta_(conta)
{
    setObjectName(QStringLiteral("Frm_CadMovCCorrente"));
    auto* rotuloValor = new QLabel(QStringLiteral("Valor"), this);
    rotuloValor->setGeometry(12, 8, 120, 16);
    Edt_Valor = new TCurencyEdit(this);
    Edt_Valor->setObjectName(QStringLiteral("Edt_Valor"));
    Edt_Valor->setGeometry(12, 24, 120, 21);
    rotuloValor->setBuddy(Edt_Valor);

    auto* rotuloData = new QLabel(QStringLiteral("Data"), this);
    rotuloData->setGeometry(148, 8, 110, 16);
    Dtp_Data = new QDateEdit(QDate::currentDate(), this);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setGeometry(148, 24, 110, 21);
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setCalendarPopup(true);
    rotuloData->setBuddy(Dtp_Data);

    Edt_Historico = CriaCaixa(this, QStringLiteral("Descrição"), "Edt_Historico", 12, 52, 420, 50);
    BtnUnidade = new QPushButton(QStringLiteral("..."), this);
    BtnUnidade->setObjectName(QStringLiteral("BtnUnidade"));
    BtnUnidade->setGeometry(436, 68, 24, 21);
    // Taking no focus, the lookup buttons do not pull it out of the edit the user is in when they
    // are clicked.
    BtnUnidade->setFocusPolicy(Qt::NoFocus);
    Edt_Documento = CriaCaixa(this, QStringLiteral("Nº Documento"), "Edt_Documento", 12, 96, 160, 15);
    Edt_Vendedor = CodigoDoLancamento(this, QStringLiteral("Representante"), "Edt_Vendedor", 12, 140, 60, &Btn_Vendedor,
                                      "Btn_Vendedor", &LblVendedor);
    Edt_Vendedor->setMaxLength(3);
    Btn_Vendedor->setToolTip(QStringLiteral("Pesquisa Clientes"));

    RgDc = new TRadioGroup(QString(), {QStringLiteral("Débito"), QStringLiteral("Crédito")}, this);
    RgDc->setObjectName(QStringLiteral("RgDc"));
    RgDc->setGeometry(12, 184, 200, 44);
    RgDc->Item(0)->setGeometry(10, 16, 80, 18);
    RgDc->Item(1)->setGeometry(100, 16, 90, 18);
    RgDre = new TRadioGroup(QStringLiteral("DGR"), {QStringLiteral("Sim"), QStringLiteral("Não")}, this);
    RgDre->setObjectName(QStringLiteral("RgDre"));
    RgDre->setGeometry(228, 184, 160, 44);
    RgDre->Item(0)->setGeometry(10, 16, 60, 18);
    RgDre->Item(1)->setGeometry(80, 16, 60, 18);
    // The group is shown but cannot be changed by the user. A new entry starts with the first
    // item, stored as S, and an altered one gets its stored choice from Preenche.
    RgDre->setEnabled(false);
    RgDre->setItemIndex(0);

    auto* rotuloPlano = new QLabel(QStringLiteral("Plano de Contas (histórico)"), this);
    rotuloPlano->setGeometry(12, 236, 240, 16);
    Edt_PlanoDeContas = new QLineEdit(this);
    Edt_PlanoDeContas->setObjectName(QStringLiteral("Edt_PlanoDeContas"));
    Edt_PlanoDeContas->setGeometry(12, 252, 110, 21);
    Edt_PlanoDeContas->setInputMask(kMascaraPlano);
    new TFiltroTeclasNumero(Edt_PlanoDeContas, false);
    rotuloPlano->setBuddy(Edt_PlanoDeContas);
    BtnPlano = new QPushButton(QStringLiteral("..."), this);
    BtnPlano->setObjectName(QStringLiteral("BtnPlano"));
    BtnPlano->setGeometry(126, 252, 24, 21);
    BtnPlano->setFocusPolicy(Qt::NoFocus);
    LblPlano = new QLabel(this);
    LblPlano->setObjectName(QStringLiteral("LblPlano"));
    LblPlano->setGeometry(156, 252, 330, 21);

    TFrame21->setGeometry(0, 288, 500, 49);
    resize(500, 337);

    Tabela = QStringLiteral("MOVCCORRENTE");
    CampoChave = QStringLiteral("CODMOV");
    // This ties the editors to their columns. DC and DRE are not in it, because they live in radio
    // groups that Preenche and GravaRegistro translate by hand.
    Campos = {{Edt_Valor, QStringLiteral("VALOR")},          {Edt_Historico, QStringLiteral("HISTORICO")},
              {Dtp_Data, QStringLiteral("DATA")},            {Edt_Documento, QStringLiteral("NDOCUM")},
              {Edt_Vendedor, QStringLiteral("CDCOM")},       {Edt_PlanoDeContas, QStringLiteral("CDPLAN")}};
    // The dialog can be built without the data module. When the list opens it, the list sets
    // QueryLista again to its own query.
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_MovContaCorrente;

    connect(BtnPlano, &QPushButton::clicked, this, [this] {
        protegido([&] { AbreBuscaPlano(Edt_PlanoDeContas, LblPlano); });
    });
    connect(Btn_Vendedor, &QPushButton::clicked, this, [this] {
        BuscaTelaCampo b = BuscaRepresentantes(RepresentantesBusca::Todos);
        b.consulta = DmQuiroval ? DmQuiroval->IBQAux2 : nullptr;
        b.ordem.clear();   // as the representatives are stored
        protegido([&] { AbreBusca(b, Edt_Vendedor, LblVendedor); });
    });
    connect(BtnUnidade, &QPushButton::clicked, this, [this] {
        BuscaTelaCampo b;
        b.consulta = DmQuiroval ? DmQuiroval->Qr_DescLanc : nullptr;
        b.sql = QStringLiteral("select * from DescLanc order by Sequencia");
        b.tabela = QStringLiteral("DescLanc");
        b.colunas = {{QStringLiteral("Sequencia"), QStringLiteral("Código")},
                     {QStringLiteral("DescrHist"), QStringLiteral("Descrição"), 820}};
        // A double click copies the description itself.
        b.chave = QStringLiteral("DescrHist");
        b.titulo = QStringLiteral("Descrições");
        b.tituloPesquisa = QStringLiteral("Pesquisa em unidades");
        b.entradaInclusao = QStringLiteral("DescricaoLancamento");
        auto* inclusao = Frm_DetalhesDesclanc = new TFrm_DetalhesDesclanc;
        inclusao->setWindowTitle(QStringLiteral("Inclusão de descrições"));
        // No label is passed, since the copied key is already the description and goes straight
        // into the edit.
        protegido([&] { AbreBusca(b, Edt_Historico, nullptr, inclusao); });
        Edt_Historico->setFocus();
    });
    // The casts give the braced list a single element type, as the three widgets are of different
    // classes. Leaving one of them starts the checks in eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(Edt_PlanoDeContas), static_cast<QWidget*>(Edt_Vendedor),
                       static_cast<QWidget*>(Dtp_Data)})
        w->installEventFilter(this);
}

// Only a global that still points to this dialog is cleared; a dialog opened later keeps its own.
TFrm_CadMovCCorrente::~TFrm_CadMovCCorrente()
{
    if (Frm_CadMovCCorrente == this)
        Frm_CadMovCCorrente = nullptr;
}

// The edit shows the account code with the punctuation of its mask. The lookup, the test for group
// 07 and the stored CDPLAN all use this result, so they work on the same form of the code.
QString TFrm_CadMovCCorrente::Plano() const
{
    return DigitosDoPlano(Edt_PlanoDeContas->displayText());
}

// This has to run before the dialog is shown: the first show looks up the names of the two codes,
// and they must already be in their edits.
void TFrm_CadMovCCorrente::Preenche(const DataSet& e)
{
    auto texto = [&](const char* campo) { return e.fieldByName(QString::fromLatin1(campo)).asString(); };
    GuardaLinhaLida(e);
    Dtp_Data->setDate(e.fieldByName(QStringLiteral("DATA")).asDate());
    Edt_Historico->setText(texto("HISTORICO"));
    Edt_Vendedor->setText(texto("CDCOM"));
    Edt_Valor->setValue(e.fieldByName(QStringLiteral("VALOR")).asFloat());
    Edt_Documento->setText(texto("NDOCUM"));
    Edt_PlanoDeContas->setText(FormataPlano(texto("CDPLAN").trimmed()));
    const QString dre = texto("DRE").trimmed();
    // S selects the first item and N the second; anything else selects none, and GravaRegistro
    // then stores S.
    RgDre->setItemIndex(dre == QLatin1String("S") ? 0 : dre == QLatin1String("N") ? 1 : -1);
    const QString dc = texto("DC").trimmed();
    // A value other than D or C leaves nothing selected, and Duplicidade refuses to save until the
    // user chooses.
    RgDc->setItemIndex(dc == QLatin1String("D") ? 0 : dc == QLatin1String("C") ? 1 : -1);
}

void TFrm_CadMovCCorrente::showEvent(QShowEvent* event)
{
    // A property that was never set reads as false, so this is true only for the first show;
    // showing the dialog again does not move the focus or repeat the lookups.
    const bool primeira = !property("mostrada").toBool();
    setProperty("mostrada", true);
    TDetalheCadastro::showEvent(event);
    if (primeira) {
        if (Inclusao()) {
            Edt_Valor->setFocus();
            // Debit is only a default: a choice made before the dialog is shown stays.
            if (RgDc->ItemIndex() < 0)
                RgDc->setItemIndex(0);
        }
        // The call is queued so that the window is on screen before a message about an unknown
        // code can open over it.
        QMetaObject::invokeMethod(this, [this] { if (isVisible()) DescricoesF2(); }, Qt::QueuedConnection);
    }
}

// The account code is checked first, and foco doubles as the sign that a problem was found: once
// it is set, the representative is not looked up. An empty code just clears its label and is no
// error here; Duplicidade is what demands the account code on saving. The message waits until both
// lookups are over.
bool TFrm_CadMovCCorrente::DescricoesF2()
{
    QString mensagem;
    QWidget* foco = nullptr;
    protegido([&] {
        if (Plano().isEmpty()) {
            LblPlano->clear();
        } else {
            LblPlano->setText(DescricaoDoPlano(Plano()));
            if (LblPlano->text().isEmpty()) {
                mensagem = QStringLiteral("O código do plano de contas não foi encontrado.");
                foco = Edt_PlanoDeContas;
            }
        }
        const QString representante = Edt_Vendedor->text().trimmed();
        if (!foco && representante.isEmpty()) {
            LblVendedor->clear();
        } else if (!foco && DmQuiroval) {
            LblVendedor->setText(BuscaCampo(QStringLiteral("NomeComis"), QStringLiteral("CDCOM"), QStringLiteral("comis"),
                                            DmQuiroval->DbQuiroval, representante));
            if (LblVendedor->text().isEmpty()) {
                mensagem = QStringLiteral("O código do representante não foi encontrado.");
                foco = Edt_Vendedor;
            }
        }
    });
    if (!foco)
        return true;
    // The flag makes eventFilter ignore the focus lost to this message, which would otherwise
    // queue the same check and show the message again.
    avisando_ = true;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    avisando_ = false;
    foco->setFocus();
    return false;
}

// Leaving either code edit checks both codes. The date warning is for dates later than today;
// today itself passes, as the comparison is strict. Both reactions are queued, so the focus change
// is complete before a message opens, and they do nothing if the dialog has been closed meanwhile.
bool TFrm_CadMovCCorrente::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event)) {
        if (watched == Edt_PlanoDeContas || watched == Edt_Vendedor) {
            QMetaObject::invokeMethod(this, [this] { if (isVisible()) DescricoesF2(); }, Qt::QueuedConnection);
        } else if (watched == Dtp_Data && Dtp_Data->date() > QDate::currentDate()) {
            QMetaObject::invokeMethod(this, [this] {
                if (!isVisible())
                    return;
                avisando_ = true;
                AvisoSimples(QStringLiteral("A data do lançamento não pode ser maior do que a data do sistema."));
                avisando_ = false;
                Dtp_Data->setFocus();
            }, Qt::QueuedConnection);
        }
    }
    return TDetalheCadastro::eventFilter(watched, event);
}

// This is the check of the whole dialog before saving, and the text returned is the reason for
// refusing. It stops at the first problem. An account code beginning with 07 is refused with
// credit selected and goes on to the next tests with debit.
QString TFrm_CadMovCCorrente::Duplicidade()
{
    if (Plano().startsWith(QLatin1String("07")) && RgDc->ItemIndex() == 1)
        return QStringLiteral("Conta do grupo 07 (Despesas) só pode ser <DÉBITO>.");
    if (RgDc->ItemIndex() < 0)
        return QStringLiteral("Informe se é débito ou crédito.");
    try {
        // The call is made for its exception: text that is no valid amount ends the check here
        // with its own message, before the amount is read in centavos below.
        Edt_Valor->LeValor(QString(), 2, true);
    } catch (const ErroDeEntrada& e) {
        return e.mensagem();
    }
    if (CentavosDoCampo(Edt_Valor) == 0) {
        Edt_Valor->setFocus();
        return QStringLiteral("Informe o valor .");
    }
    if (Plano().isEmpty()) {
        Edt_PlanoDeContas->setFocus();
        return QStringLiteral("Informe o código do plano de contas. ");
    }
    if (Edt_Historico->text().trimmed().isEmpty()) {
        Edt_Historico->setFocus();
        return QStringLiteral("Informe o histórico.");
    }
    // A character the database cannot hold is named before anything is written.
    return TextoNaoGravavel(this);
}

// The entry is written in the transaction received, and no commit is made here. A new entry goes
// through InsereLancamento, while an altered one is updated directly. Both paths must leave the
// entry's number in codigoGravado_, or accept would print the receipt of another entry.
void TFrm_CadMovCCorrente::GravaRegistro(Transaction& transacao)
{
    const AutorFinanceiro autor = AutorAtual();
    // Anything but the first item is stored as C, which is sound only because Duplicidade has
    // already refused an empty choice.
    const QString dc = RgDc->ItemIndex() == 0 ? QStringLiteral("D") : QStringLiteral("C");
    const QString dre = RgDre->ItemIndex() == 1 ? QStringLiteral("N") : QStringLiteral("S");
    const Centavos valor = CentavosDoCampo(Edt_Valor);
    if (Inclusao()) {
        LancamentoConta l;
        l.conta = conta_;
        l.data = Dtp_Data->date();
        l.valor = valor;
        l.dc = dc;
        l.historico = Edt_Historico->text().trimmed();
        l.documento = Edt_Documento->text().trimmed();
        l.plano = Plano();
        l.representante = Edt_Vendedor->text().trimmed();
        l.dre = dre;
        // As an altered entry stores them.
        l.textosVazios = true;
        // A refusal by the financial rules is turned into ErroDeEntrada, the same type the update
        // path throws, after the focus is moved to the amount.
        try {
            codigoGravado_ = InsereLancamento(transacao, l, autor);
        } catch (const ErroFinanceiro& e) {
            Edt_Valor->setFocus();
            throw ErroDeEntrada(e.mensagem());
        }
        return;
    }
    // Duplicidade refuses only zero, and this update goes straight to the table, so negative
    // amounts are stopped here. One centavo is the smallest amount accepted.
    if (valor <= 0) {
        Edt_Valor->setFocus();
        throw ErroDeEntrada(QStringLiteral("O valor do lançamento deve ser maior que zero."));
    }
    // The author stays as it was; a settlement's entry is its title's (the list refuses it).
    Query q(transacao.database(), transacao);
    // The condition on VEIO repeats the list's refusal inside the statement itself: an entry that
    // belongs to a settlement matches no row, even if the list on screen was read earlier. Null
    // and empty both count as not belonging to one. LOJA takes the store of whoever is altering
    // the entry.
    q.setSql(QStringLiteral(
        "update MOVCCORRENTE set CDCC = :CDCC, HISTORICO = :HISTORICO, NDOCUM = :NDOCUM, DATA = :DATA, VALOR = :VALOR, "
        "DC = :DC, CDPLAN = :CDPLAN, LOJA = :LOJA, DRE = :DRE, CDCOM = :CDCOM where CODMOV = :CODMOV "
        "and coalesce(VEIO, '') = ''"));
    q.setParam(QStringLiteral("CDCC"), conta_);
    q.setParam(QStringLiteral("HISTORICO"), Edt_Historico->text().trimmed());
    q.setParam(QStringLiteral("NDOCUM"), Edt_Documento->text().trimmed());
    q.setParam(QStringLiteral("DATA"), Dtp_Data->date());
    q.setParam(QStringLiteral("VALOR"), ValorMonetario(valor));
    q.setParam(QStringLiteral("DC"), dc);
    q.setParam(QStringLiteral("CDPLAN"), Plano());
    q.setParam(QStringLiteral("LOJA"), autor.loja);
    q.setParam(QStringLiteral("DRE"), dre);
    q.setParam(QStringLiteral("CDCOM"), Edt_Vendedor->text().trimmed());
    q.setParam(QStringLiteral("CODMOV"), ChaveAlterada.value(0));
    RegistroAlterado().Confere(transacao, q);
    q.execSql();
    // No row updated means that the entry is gone or now belongs to a settlement. Without the
    // exception the dialog would close as if the change had been saved.
    if (q.rowsAffected() == 0)
        throw ErroDeEntrada(MensagemRegistroDesatualizado(transacao));
    codigoGravado_ = ChaveAlterada.value(0).toLongLong();
}

// After an alteration the cursor goes back to the same entry by its number. After an inclusion the
// method leaves the cursor where it is.
void TFrm_CadMovCCorrente::PosicionaLista(Query& lista)
{
    if (Alteracao())
        lista.locate(QStringLiteral("CODMOV"), ChaveAlterada.value(0));
}

// This must come after the write, because the receipt is printed from codigoGravado_. Without a
// representative there is no receipt, only a message. The empty text handed to ImprimeRecibo keeps
// it from showing a message of its own. Whatever the answer, the dialog closes as accepted.
void TFrm_CadMovCCorrente::accept()
{
    if (AvisoUsuario(QStringLiteral("Deseja imprimir o recibo ?"), QStringLiteral("SN"), QStringLiteral("P"))) {
        if (Edt_Vendedor->text().trimmed().isEmpty())
            AvisoUsuario(QStringLiteral("O código do representante não foi informado."), QStringLiteral("OK"),
                         QStringLiteral("I"));
        else if (Frm_MovCCorrente)
            Frm_MovCCorrente->ImprimeRecibo(codigoGravado_, QString());
    }
    TDetalheCadastro::accept();
}

// ------------------------------------------------------------------ TFrm_MovCCorrente

TFrm_MovCCorrente::TFrm_MovCCorrente(int conta, const QString& descricaoConta, QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_MovContaCorrente, parent), conta_(conta), descricaoConta_(descricaoConta)
{
    setObjectName(QStringLiteral("Frm_MovCCorrente"));
    Tabela = QStringLiteral("MOVCCORRENTE");
    // Both selects are limited by :CDCC, so sorting the list by another column does not bring in
    // entries of other accounts.
    SqlLista = QStringLiteral("Select * from MOVCCORRENTE where CDCC = :CDCC order by DATA desc");
    SqlOrdenada = QStringLiteral("Select * from MOVCCORRENTE where CDCC = :CDCC order by ");
    ParametrosLista = {{QStringLiteral("CDCC"), conta_}};
    TituloBarra = QStringLiteral("Movimentação ");
    // The order matters here: CorTextoLinha reads DC as column 4, counted from zero. A column
    // added before it moves that index.
    Colunas = {{QStringLiteral("CODMOV"), QStringLiteral("Código")},
               {QStringLiteral("DATA"), QStringLiteral("Data")},
               {QStringLiteral("HISTORICO"), QStringLiteral("Descrição")},
               {QStringLiteral("VALOR"), QStringLiteral("Valor")},
               {QStringLiteral("DC"), QStringLiteral("D/C")},
               {QStringLiteral("NDOCUM"), QStringLiteral("Documento")},
               {QStringLiteral("CDPLAN"), QStringLiteral("Plano de contas"), 0,
                [](const QVariant& v) { return PlanoComPontos(v.toString()); }}};
    Qr_Lista->setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral(",0.00"));
    LimitePesquisa = {{QStringLiteral("Descrição"), 20}};
    CampoChave = QStringLiteral("CODMOV");
    CampoDescricao = QStringLiteral("CODMOV");
    CaptionInclusao = QStringLiteral("Inclusão de Movimento");
    CaptionAlteracao = QStringLiteral("Alteração de Movimento");
    GridTop = 92;
    GridAltura = 490;

    Navegador = CriaNavegador(this, "Navegador", {8, 62, 120, 26}, [this]() -> DataSet* { return Qr_Lista; });
    BtnTotal = new QPushButton(QStringLiteral("Total de registros e saldo"), this);
    BtnTotal->setObjectName(QStringLiteral("BtnTotal"));
    BtnTotal->setToolTip(QStringLiteral("Clique neste botão e será mostrado o total de registros cadastrados"));
    BtnTotal->setGeometry(650, 62, 200, 26);
    connect(BtnTotal, &QPushButton::clicked, this, &TFrm_MovCCorrente::BtnTotalClick);

    // Imprimir offers the receipt of the current entry instead of a printed list.
    disconnect(TFrameBase1->Tblistar, nullptr, this, nullptr);
    // This has to follow the disconnect, which drops every connection from the button to this
    // window and would take this one too. Without the disconnect, a handler the base class had
    // connected there would run on the same click.
    connect(TFrameBase1->Tblistar, &TBotaoPainel::clicked, this, &TFrm_MovCCorrente::ImprimirClick);
}

// As in the dialog, the global is cleared only when it still points to this window.
TFrm_MovCCorrente::~TFrm_MovCCorrente()
{
    if (Frm_MovCCorrente == this)
        Frm_MovCCorrente = nullptr;
}

QString TFrm_MovCCorrente::CondicaoDaPesquisa() const
{
    // The list shows the whole account; its column search only the current store's entries.
    return QStringLiteral("where CDCC = :CDCC and LOJA = :LOJA");
}

// Only the store is supplied here; the :CDCC of the same condition is already in ParametrosLista.
QVariantMap TFrm_MovCCorrente::ParametrosDaPesquisa() const
{
    return {{QStringLiteral("LOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString()}};
}

TDetalheCadastro* TFrm_MovCCorrente::CriaDetalhe()
{
    return Frm_CadMovCCorrente = new TFrm_CadMovCCorrente(conta_);
}

// The defaults go in before the dialog is shown, so its showEvent finds debit selected and leaves
// it. ChaveAlterada is not set, as there is no row to go back to.
void TFrm_MovCCorrente::TFrameBase1TbIncluirClick()
{
    auto* d = static_cast<TFrm_CadMovCCorrente*>(CriaDetalhe());
    d->setWindowTitle(CaptionInclusao);
    d->QueryLista = Qr_Lista;
    d->Dtp_Data->setDate(QDate::currentDate());
    d->RgDc->setItemIndex(0);
    d->RgDre->setItemIndex(0);
    ui::modal(d);
}

bool TFrm_MovCCorrente::LancamentoDeBaixa(const QString& acao)
{
    // The money a settlement put on the account goes with the settlement: changing or deleting it
    // here would leave the title settled while its money left the account.
    const QString veio = Qr_Lista->fieldByName(QStringLiteral("VEIO")).asString().trimmed();
    // True means that the action is refused and the user has already been told why, so callers
    // only have to stop. Blank VEIO marks an entry typed by hand in this window.
    if (veio.isEmpty())
        return false;
    // The three values are passed to one arg call, which replaces them in a single pass, so a
    // percent sign inside a value is not taken for another placeholder. The action completes the
    // sentence as "alterado" or "excluído".
    AvisoUsuario(QStringLiteral("Este lançamento é da baixa do título nº %1 do %2 e não pode ser %3. Reabra o título: "
                                "a reabertura exclui o lançamento.")
                     .arg(Qr_Lista->fieldByName(QStringLiteral("CCDELETA")).asString().trimmed(),
                          veio == kVeioPagar ? QStringLiteral("contas a pagar") : QStringLiteral("contas a receber"), acao),
                 QStringLiteral("OK"), QStringLiteral("I"));
    return true;
}

void TFrm_MovCCorrente::TFrameBase1TbAlterarClick()
{
    // The empty list is tested first because LancamentoDeBaixa reads the current row.
    if (ListaVazia() || LancamentoDeBaixa(QStringLiteral("alterado")))
        return;
    auto* d = static_cast<TFrm_CadMovCCorrente*>(CriaDetalhe());
    d->setWindowTitle(CaptionAlteracao);
    d->QueryLista = Qr_Lista;
    // The key is kept apart from the fields because GravaRegistro uses it to find the row to
    // update, and PosicionaLista to return to it.
    d->ChaveAlterada = ChaveAtual();
    d->Preenche(*Qr_Lista);
    ui::modal(d);
}

void TFrm_MovCCorrente::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla == Qt::Key_Shift)
        return;   // the receipt is offered by its button only
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

// Debits are red and everything else dark blue. The value is taken through the model by row
// number, since the row being painted need not be the cursor's.
QColor TFrm_MovCCorrente::CorTextoLinha(int linha) const
{
    const QString dc = Modelo->data(Modelo->index(linha, 4), Qt::EditRole).toString().trimmed();
    return dc == QLatin1String("D") ? QColor(Qt::red) : QColor(0, 0, 128);
}

void TFrm_MovCCorrente::BtnTotalClick()
{
    QString texto;
    // The balance is asked for the account as a whole, in the same transaction the list reads in,
    // and is not added up from the rows of the grid.
    protegido([&] { texto = TextoSaldo(SaldoConta(Qr_Lista->transaction(), conta_)); });
    auto* caixa = new TFrm_Totalizadores(this);
    Frm_Totalizadores = caixa;
    caixa->Panel1->setText(texto);
    ui::modal(caixa);
}

bool TFrm_MovCCorrente::PodeExcluir()
{
    // The entry of a settlement is refused before the beep, which accompanies only a deletion that
    // may go on.
    if (LancamentoDeBaixa(QStringLiteral("excluído")))
        return false;
    QApplication::beep();
    return true;
}

QString TFrm_MovCCorrente::PerguntaExclusao()
{
    return QStringLiteral("Deseja excluir o código ") + Qr_Lista->fieldByName(QStringLiteral("CODMOV")).asString().trimmed()
           + QStringLiteral(" ?");
}

RegistroAuditoria TFrm_MovCCorrente::AuditoriaExclusao()
{
    // The text is built from the current row, so it must be made while the entry is still in the
    // list. The account description is cut to 15 characters: "Conta movimento geral" is recorded
    // as "Conta movimento".
    return {QStringLiteral("Tela conta corrente"),
            QStringLiteral("Excluiu da conta ") + descricaoConta_.left(15) + QStringLiteral(", Data ")
                + Qr_Lista->fieldByName(QStringLiteral("DATA")).asDate().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(", R$ ") + FormataCentavos(CentavosDe(Qr_Lista->fieldByName(QStringLiteral("VALOR")).value()))};
}

void TFrm_MovCCorrente::ImprimirClick()
{
    if (!Qr_Lista->active() || Qr_Lista->isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio. "), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Deseja imprimir o recibo ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // Here a message is passed along, because nobody has checked the representative yet; after
    // saving, accept has already done so and passes an empty one.
    ImprimeRecibo(Qr_Lista->fieldByName(QStringLiteral("CODMOV")).asInt64(),
                  QStringLiteral("O representante não foi informado."));
}

// The entry is read again by its number instead of from the grid, so one just saved can be printed
// whatever row the list stands on. The result is false when the entry is not found or has no
// representative code, and recibo_ then keeps its earlier contents.
bool TFrm_MovCCorrente::ImprimeRecibo(qint64 codmov, const QString& semRepresentante)
{
    bool tem = false;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, Qr_Lista->transaction());
        // The left join keeps the entry even when its representative is missing from COMIS. The
        // receipt then has an empty name, since only a blank CDCOM counts as having none.
        q.setSql(QStringLiteral("select m.CODMOV, m.HISTORICO, m.VALOR, m.NDOCUM, m.CDCOM, c.NOMECOMIS from MOVCCORRENTE m "
                                "left join COMIS c on c.CDCOM = m.CDCOM where m.CODMOV = :CODMOV"));
        q.setParam(QStringLiteral("CODMOV"), codmov);
        q.open();
        if (!q.eof() && !q.fieldByName(QStringLiteral("CDCOM")).asString().trimmed().isEmpty()) {
            tem = true;
            recibo_.codmov = codmov;
            recibo_.funcionario = q.fieldByName(QStringLiteral("NOMECOMIS")).asString();
            recibo_.historico = q.fieldByName(QStringLiteral("HISTORICO")).asString();
            recibo_.valor = FormataCentavos(CentavosDe(q.fieldByName(QStringLiteral("VALOR")).value()));
            recibo_.documento = q.fieldByName(QStringLiteral("NDOCUM")).asString();
        }
        q.close();
    });
    if (!tem) {
        if (!semRepresentante.isEmpty())
            AvisoUsuario(semRepresentante, QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // The layout is built once per window. Its expressions read recibo_ when the receipt is
    // produced, so later receipts only need new values there, and building again would add the
    // same labels a second time.
    if (!reciboMontado_) {
        MontaRecibo();
        reciboMontado_ = true;
    }
    protegido([&] { Recibo.preview(this); });
    return true;
}

void TFrm_MovCCorrente::MontaRecibo()
{
    Recibo.documentTitle = QStringLiteral("Recibo de caixa");
    Recibo.paper = report::Paper::A4;
    Recibo.orientation = report::Orientation::Portrait;
    // Positions and band heights below are in this unit, and so are the margins.
    Recibo.units = report::Units::Millimetres;
    Recibo.margins = {10, 10, 10, 10};

    report::Band& titulo = Recibo.title(40);
    titulo.name = QStringLiteral("Titulo");
    titulo.addLabel(QStringLiteral("RECIBO DE CAIXA DA EMPRESA"), 0, 2).fullWidth().alignCenter().bold().fontSize(14);
    titulo.addExpression([] { return Frm_principal ? Frm_principal->NomeEmpresa : QString(); }, 0, 12)
        .fullWidth().alignCenter().bold();
    titulo.addLabel(QStringLiteral("Recibo nº: "), 0, 22).bold();
    titulo.addExpression([this] { return QString::number(recibo_.codmov); }, 24, 22);
    // The date is taken when the expression is evaluated, so the receipt carries the day it is
    // produced and not the date of the entry.
    titulo.addExpression([] {
        const QDate hoje = QDate::currentDate();
        return QStringLiteral("Rio de janeiro, ") + QString::number(hoje.day()) + QLatin1Char(' ')
               + NomeDoMes(QString::number(hoje.month())) + QStringLiteral(" de ") + QString::number(hoje.year());
    }, 100, 22);

    report::Band& detalhe = Recibo.detail(46);
    detalhe.name = QStringLiteral("Recibo");
    // The table pairs a caption with the member of recibo_ that follows it, so another line needs
    // only another pair. The lines fall at 2, 10, 18 and 26, which leaves y at 34 for the line
    // after the loop; a further pair would push that one to 42, in a band 46 high.
    const struct {
        const char* rotulo;
        QString DadosRecibo::*campo;
    } linhas[] = {{"Funcionário :", &DadosRecibo::funcionario}, {"Histórico :", &DadosRecibo::historico},
                  {"Valor R$ :", &DadosRecibo::valor}, {"Documento :", &DadosRecibo::documento}};
    double y = 2;
    for (const auto& l : linhas) {
        detalhe.addLabel(QString::fromUtf8(l.rotulo), 0, y).bold();
        // The member pointer is copied because the lambda is called after the loop and its table
        // are gone. A captured reference to l would then be dangling.
        auto campo = l.campo;
        detalhe.addExpression([this, campo] { return recibo_.*campo; }, 40, y);
        y += 8;
    }
    detalhe.addLabel(QStringLiteral("Cadastrado por :"), 0, y).bold();
    detalhe.addExpression([] { return Frm_principal ? Frm_principal->UsuarioAtual() : QString(); }, 40, y);

    report::Band& sumario = Recibo.summary(20);
    sumario.name = QStringLiteral("Assinatura");
    sumario.addLabel(QStringLiteral("Assinatura "), 0, 8);
    sumario.addLabel(QString(50, QLatin1Char('_')), 24, 8);
}

// The global is set before the modal loop starts, since the entry dialog opened from this list
// finds it there when a receipt is asked for after saving.
void AbreMovimentacaoConta(int conta, const QString& descricao)
{
    auto* lista = Frm_MovCCorrente = new TFrm_MovCCorrente(conta, descricao);
    lista->setWindowTitle(QStringLiteral("Movimentação: ") + descricao);
    ui::modal(lista);
}
