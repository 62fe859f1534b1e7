// The main window's function keys, outside programs, timers, small routines for other windows
// and the menu actions it runs itself.
#include "core/Calend.h"
#include "core/ClientesRepresentante.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/MapaMenus.h"
#include "core/MenuPrincipal.h"
#include "core/ProgramasExternos.h"
#include "core/Sessao.h"
#include "core/UntAjuda.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The timer comes back stopped: only the name and the interval in milliseconds are set, and
// someone has to call start(). The owner deletes it as a Qt child.
QTimer* temporizador(QObject* dono, const char* nome, int intervalo)
{
    auto* t = new QTimer(dono);
    t->setObjectName(QString::fromLatin1(nome));
    t->setInterval(intervalo);
    return t;
}

// A window created for one modal showing and freed after it.
template <class Janela>
void mostraModal()
{
    // The pointer deletes the window once ui::modal returns, so a window shown this way must not
    // also delete itself on closing. That is why the self-freeing help window under F1 does not go
    // through here.
    std::unique_ptr<Janela> janela(new Janela);
    ui::modal(janela.get());
}

} // namespace

// PnlDesktop must exist before this runs, otherwise the panel, the button and the desktop menu
// attach to the main window itself. The widgets made here start hidden and the timers stopped; the
// menu actions registered at the end bring the status label to life later.
void TFrm_principal::CriaComponentesDasAcoes()
{
    LblStatus = new QLabel(QStringLiteral("Aguarde o fechamento das tabelas"), this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    QFont grande;
    grande.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    grande.setPixelSize(32);
    LblStatus->setFont(grande);
    LblStatus->setStyleSheet(QStringLiteral("color: #008080;"));
    LblStatus->move(288, 592);
    LblStatus->adjustSize();
    LblStatus->hide();

    QWidget* mesa = PnlDesktop ? static_cast<QWidget*>(PnlDesktop) : static_cast<QWidget*>(this);
    PnlComunica = new QFrame(mesa);
    PnlComunica->setObjectName(QStringLiteral("PnlComunica"));
    PnlComunica->setGeometry(136, 144, 417, 68);
    PnlComunica->setFrameShape(QFrame::Panel);
    LblComunica = new QLabel(PnlComunica);
    LblComunica->setObjectName(QStringLiteral("LblComunica"));
    LblComunica->setGeometry(60, 20, 350, 28);
    LblComunica->setStyleSheet(QStringLiteral("color: white; font: bold 16px;"));
    PnlComunica->hide();

    mesa->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mesa, &QWidget::customContextMenuRequested, this, [this, mesa](const QPoint& onde) {
        // The menu is built afresh at each right click, so it reflects the entries registered by
        // then. exec() blocks until a choice or a dismissal, and only afterwards does the
        // unique_ptr delete the menu; deleting it also detaches it from its parent, so it is not
        // freed twice.
        std::unique_ptr<QMenu> menu(MontaMenuDesktop());
        if (!menu->isEmpty())
            menu->exec(mesa->mapToGlobal(onde));
    });

    BtnNfe = new QPushButton(mesa);
    BtnNfe->setObjectName(QStringLiteral("BtnNfe"));
    BtnNfe->setGeometry(130, 340, 79, 46);
    BtnNfe->setToolTip(QStringLiteral("Nota fiscal eletrônica"));
    BtnNfe->hide();   // nothing shows it
    connect(BtnNfe, &QPushButton::clicked, this, [this] { BtnNfeClick(); });

    // Each tick flips the label, so 200 ms gives 200 ms shown and 200 ms hidden, a full blink
    // every 0.4 seconds.
    TimerStatus = temporizador(this, "TimerStatus", 200);
    connect(TimerStatus, &QTimer::timeout, this, &TFrm_principal::TimerStatusTimer);
    // 300000 ms is five minutes between two runs once the timer is started.
    TimerLimpamemoria = temporizador(this, "TimerLimpamemoria", 300000);
    connect(TimerLimpamemoria, &QTimer::timeout, this, &TFrm_principal::TimerLimpamemoriaTimer);
    TimerQuery = temporizador(this, "TimerQuery", 20000);

    RegistraAcoesDaPrincipal();
}

// The entries receive the window as an argument and capture nothing, so the registry holds no
// pointer to a window that might be gone.
void RegistraAcoesDaPrincipal()
{
    // The actions that need no window of another subsystem.
    RegistraEntradaMenu(QStringLiteral("Manual"), [](TFrm_principal& p) { p.AbreManual(); });
    RegistraEntradaMenu(QStringLiteral("LimpezaAcumuladores"), [](TFrm_principal& p) { p.LimpezaAcumuladoresClick(); });
    // The text is set again on each run because PreencheValidade uses the same label and leaves it
    // blank. The label is shown before the timer starts, so the first tick, 200 ms later, hides
    // it.
    RegistraEntradaMenu(QString::fromLatin1(NomeAvisoFechamento), [](TFrm_principal& p) {
        p.LblStatus->setText(QStringLiteral("Aguarde o fechamento das tabelas"));
        p.LblStatus->adjustSize();
        p.LblStatus->show();
        p.TimerStatus->start();
    });
}

// The caller owns the returned menu and should delete it after use; otherwise each call leaves
// another one alive until the main window dies. It may be empty, which the caller has to check
// before showing it.
QMenu* TFrm_principal::MontaMenuDesktop()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MenuDesktop"));
    for (const OperacaoDesktop& o : OperacoesDesktop) {
        const QString nome = QString::fromLatin1(o.nome);
        // An operation nobody has registered is left out, so the menu offers no entry without an
        // action behind it.
        if (!EntradaMenuRegistrada(nome))
            continue;
        QAction* acao = menu->addAction(QString::fromUtf8(o.titulo));
        acao->setObjectName(nome);
        // The name is captured by value because the loop variable is gone when the user clicks;
        // the action is then looked up by that name.
        connect(acao, &QAction::triggered, this, [this, nome] { ExecutaEntradaMenu(*this, nome); });
    }
    return menu;
}

// ------------------------------------------------------------------ keys

void TFrm_principal::TrataTecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_F1:
        // The help window frees itself when it closes.
        FrmAjuda = new TFrmAjuda;
        ui::modal(FrmAjuda);
        break;
    case Qt::Key_F4:
        AbreProgramaExterno(QStringLiteral("planilha"));
        break;
    case Qt::Key_F5:
        AbreProgramaExterno(QStringLiteral("editor"));
        break;
    case Qt::Key_F6:
        mostraModal<TFrm_Calend>();
        break;
    case Qt::Key_F7:
        AbreProgramaExterno(QStringLiteral("calculadora"));
        break;
    case Qt::Key_F8:
        // The price query at the counter, for an installation that shows the hidden branches.
        if (MostraRamosOcultos() && EntradaMenuRegistrada(QString::fromLatin1(NomePesquisaPreco)))
            ExecutaEntradaMenu(*this, QString::fromLatin1(NomePesquisaPreco));
        else
            ui::message(QApplication::applicationName(), QStringLiteral("Opção não disponivel"), ui::Icon::None);
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------------ outside programs and timers

void TFrm_principal::AbreManual()
{
    // The two parts are joined without a separator, so PastaLocal has to end with one.
    AbreArquivoExterno(PastaLocal + QStringLiteral("Manual\\manual.Pdf"), QStringLiteral("manual"));
}

void TFrm_principal::BtnNfeClick()
{
    Query* q = DmQuiroval->IBQAux3;
    q->close();
    q->setSql(QStringLiteral("Select * from config"));
    q->open();
    // An empty config table counts as "not used", and eof() is tested first so that no field is
    // read without a row. The match is exact: "s" or "S " does not open the program. The answer is
    // kept in a local so that the shared query can be closed before the program starts.
    const bool usa = !q->eof() && q->fieldByName(QStringLiteral("USANFE")).asString() == QLatin1String("S");
    q->close();
    if (usa)
        AbreArquivoExterno(PastaLocal + QStringLiteral("APLICATIVOS\\EmissorNfe3.10.Jnlp"), QStringLiteral("nfe"));
}

void TFrm_principal::TimerStatusTimer()
{
    // isHidden() reads the label's own flag, not whether it is on screen, so the blinking keeps
    // its rhythm while the main window is minimised or hidden.
    LblStatus->setHidden(!LblStatus->isHidden());
}

void TFrm_principal::TimerLimpamemoriaTimer()
{
#if defined(__GLIBC__)
    // malloc_trim exists in glibc alone; on other platforms the tick merely handles the pending
    // events.
    malloc_trim(0);
#endif
    // Pending events run inside this call, so other slots, user actions included, can execute
    // before the timer's handler returns.
    QCoreApplication::processEvents();
}

void TFrm_principal::Ajuda2GenericaConsulta(const QString&, const QString&) {}

// ------------------------------------------------------------------ routines for other windows

QString TFrm_principal::AjustaStrZeros(const QString& texto, int tamanho)
{
    // Without this test a negative length would return the whole text, because QString::left gives
    // everything back for a negative count.
    if (tamanho <= 0)
        return QString();
    // Cuts first, then pads on the left: "42" with 5 gives "00042", while "123456" with 4 gives
    // "1234". A number that is too long therefore loses its last digits, not its first.
    return texto.left(tamanho).rightJustified(tamanho, QLatin1Char('0'));
}

QString TFrm_principal::AjustaStr(const QString& texto, int tamanho)
{
    if (tamanho <= 0)
        return QString();
    // The text counterpart of AjustaStrZeros, padded on the right: "AB" with 4 gives "AB" and two
    // spaces, "ABCDE" with 4 gives "ABCD".
    return texto.left(tamanho).leftJustified(tamanho, QLatin1Char(' '));
}

double TFrm_principal::PercentualDiferenca(double referencia, double valor)
{
    return sessao::PercentualDiferenca(referencia, valor);
}

QString TFrm_principal::TextoVertical(const QString& texto)
{
    // Puts a carriage return after each character, the last one included: "AB" becomes A, CR, B,
    // CR. The result is thus exactly twice as long as the text, which is what the reserve allows
    // for.
    QString vertical;
    vertical.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        vertical += c;
        vertical += QChar(13);
    }
    return vertical;
}

// ------------------------------------------------------------------ menu actions

void TFrm_principal::LimpezaAcumuladoresClick()
{
    if (!AvisoUsuario(QStringLiteral("Deseja limpar os acumuladores de estoque ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Query* q = DmQuiroval->IbqAux;
    q->close();
    // There is no where clause: the update reaches every row of merloj, whatever store is selected
    // in the box.
    q->setSql(QStringLiteral("Update merloj set vndper=0, devper=0, cmpper=0, crtper=0, trcper=0, devfor=0"));
    q->execSql();
    // The commit covers the whole main transaction, so other changes pending in it are saved as
    // well. On failure GravaBanco has already shown its message and rolled back, and returning
    // here keeps the success message from appearing.
    if (!GravaBanco())
        return;
    AvisoUsuario(QStringLiteral("Acumuladores de estoque zerados com sucesso."), QStringLiteral("OK"), QStringLiteral("I"));
}

// On true IbqAux is left open on the first client for the caller to read. The query is shared, so
// anything else that uses IbqAux in between replaces the result.
bool TFrm_principal::SelecionaClientesEmail()
{
    Query* q = DmQuiroval->IbqAux;
    q->close();
    // The same object supplies both the condition text and its values, so the values are bound
    // after setSql and before open.
    const RestricaoClientes restricao = RestricaoClientes::DoUsuario();
    // The test email <>'' also drops clients whose e-mail is null, since a comparison with null is
    // never true in SQL.
    q->setSql(QStringLiteral("Select email,nome,nascimento,Tipo From Clientes where ")
              + restricao.Junta(QStringLiteral("email <>'' and status='A'")) + QStringLiteral(" order by nome"));
    restricao.Vincula(*q);
    q->open();
    q->first();
    if (q->eof()) {
        AvisoUsuario(QStringLiteral("Não foi encontrado nenhum cliente com email cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    return true;
}

// On true Qr_Validade stays open on the movement with the first validity in the sort. Each
// movement repeats the balance of its stock row: two lots of a variant with 3 in stock both show
// SdAtest 3, not a share of it. Supplier, client and Comis are outer joins, so a movement without
// them still appears, but one whose type is not in movim drops out.
bool TFrm_principal::PreencheValidade()
{
    LblStatus->setText(QStringLiteral("ATENÇÃO:  Aguarde o final da seleção dos movimentos deste produto .............."));
    LblStatus->adjustSize();
    // repaint() paints at once instead of queueing, because the open below holds the event loop
    // until the selection ends.
    repaint();
    Query* q = DmQuiroval->Qr_Validade;
    q->close();
    // The stock row is the movement's own variant: product, origin store and colour (a movement
    // without a colour belongs to the product's row without one).
    q->setSql(QStringList{
        QStringLiteral(" SELECT "),
        QStringLiteral(" FORNEC.FANTASIAFORNEC,Clientes.Fantasia,Clientes.Nome, lancamovim.Obs,lancamovim.idlancamovim,lancamovim.cdmrc, "
                       "lancamovim.lojaorg, lancamovim.lojades,lancamovim.dtmvmrc, "),
        QStringLiteral(" lancamovim.ndcass, lancamovim.cdmovim, lancamovim.CdFrn,lancamovim.Nf,lancamovim.Cor, Merloj.SdAtest, "),
        QStringLiteral(" lancamovim.cdclie, lancamovim.cdcom, lancamovim.quantidade, Lancamovim.Valor, "),
        QStringLiteral(" movim.descrmovim, movim.e_s, Comis.NomeComis,lancamovim.usuario as usuario, lancamovim.datausuario, "),
        QStringLiteral(" lancamovim.palet, lancamovim.prat, lancamovim.validade, lancamovim.lote,Lancamovim.prunit,Lancamovim.Validade "),
        QStringLiteral(" FROM "),
        QStringLiteral(" Merloj,movim,lancamovim "),
        QStringLiteral(" Left Join fornec on LancaMovim.CdFrn=Fornec.CdFrn "),
        QStringLiteral(" Left Join Clientes on LancaMovim.CdClie=Clientes.CdClie "),
        QStringLiteral(" left join comis on comis.cdcom = lancamovim.cdcom "),
        QStringLiteral(" WHERE merloj.sdatest > 0 and "),
        QStringLiteral(" (lancamovim.CDMRC = MERLOJ.CDMRC AND lancamovim.lojaorg = MERLOJ.LOJA "
                       "AND coalesce(lancamovim.COR, '') = coalesce(MERLOJ.COR, '')) And "),
        QStringLiteral(" (lancamovim.lote is not null) And "),
        QStringLiteral("  LancaMovim.CDMovim=movim.CdMovim  order by Lancamovim.Validade"),
    }.join(QLatin1Char('\n')));
    // Starts false so that an exception from open() leads to the same message and return value as
    // an empty result.
    bool temLinhas = false;
    try {
        q->open();
        temLinhas = !q->eof();
    } catch (const std::exception&) {
        // As before: a failed selection is the same as an empty one.
    }
    if (!temLinhas)
        AvisoUsuario(QStringLiteral("Este produto não tem movimentação de estoque para esta empresa."), QStringLiteral("OK"), QStringLiteral("I"));
    // Reached after success and after a caught error alike, so the waiting text does not outlast
    // the selection.
    LblStatus->setText(QString());
    return temLinhas;
}
