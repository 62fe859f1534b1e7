/*
 * Builds the main window and serves the other windows as the source of the current store, user,
 * quantity format and commit point, handed to the session as callbacks. The constructor only
 * creates widgets, timers, menu and callbacks; the first show opens the transaction, reads the
 * parameters and fills the store box, and each later activation reads the user's settings again.
 * Store identity comes from the text of the box, and the parameters in parametros_ are read again
 * when the store changes or a failed save drops them. The shared auxiliary queries and the search
 * state last only until the next GravaBanco, which closes and clears them. List windows borrow
 * their geometry and colours from here, and leaving goes through ContextoMenu holding "Sair".
 */
#include "core/MAIN.h"

#include "core/ConexaoServidor.h"
#include "core/Cores.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/Programa.h"
#include "core/Sessao.h"
#include "core/UntAjuda.h"
#include "core/Unt_AvisoEmpresa.h"
#include "core/UnitUtil.h"
#include "core/VXSystem.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "platform/Janela.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Set at the start of the constructor and cleared by the destructor, so it is null before the
// window exists and after it is gone. Callbacks that may run at such times, like the one FormShow
// gives to FormatoQuantidade, test it first.
TFrm_principal* Frm_principal = nullptr;

namespace {

// Reads a column as text without failing: a null or closed query, one past its last row, and a
// column that is not there all give an empty string. Callers therefore cannot tell a missing row
// from a blank value, and LeDadosDaEmpresa relies on this to blank the data of a store that is not
// found.
QString texto(Query* q, const char* campo)
{
    if (!q || !q->active() || q->eof())
        return QString();
    Field* f = q->findField(QString::fromLatin1(campo));
    return f ? f->asString() : QString();
}

// "Bold", "Italic", "Bold..Italic", "Normal"; any other text keeps the style as it was.
int estiloDoTexto(const QString& estilo, int atual)
{
    // The result is a pair of bits that fonte takes apart: 1 is bold, 2 is italic, so 3 is both
    // and 0 neither.
    if (estilo == QLatin1String("Bold"))
        return 1;
    if (estilo == QLatin1String("Italic"))
        return 2;
    if (estilo == QLatin1String("Bold..Italic"))
        return 3;
    if (estilo == QLatin1String("Normal"))
        return 0;
    return atual;
}

// A size of zero or less is not applied, so an empty or non-numeric stored size, which toInt turns
// into 0, leaves the font at its default size.
QFont fonte(const QString& nome, int tamanho, int estilo)
{
    QFont f(nome);
    if (tamanho > 0)
        f.setPointSize(tamanho);
    f.setBold(estilo & 1);
    f.setItalic(estilo & 2);
    return f;
}

// The user's row of the shared users query, reopened.
void posicionaUsuario(Query* usuarios, const QString& usuario)
{
    // Closing first makes the reopened query show what was written since the last reading, such as
    // the defaults that TrataParametrosUsuario stores. The query is shared, so this moves the row
    // under whoever else is reading it.
    usuarios->close();
    usuarios->open();
    usuarios->locate(QStringLiteral("USUARIO"), usuario, LocateOption::CaseInsensitive);
}

} // namespace

// ------------------------------------------------------------------ row colours

void TCoresGrade::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills the option from the model first; the colours and font below are laid over
    // that, and in the other order the base could write over them.
    QStyledItemDelegate::initStyleOption(option, index);
    // The model's row is the record number less one: odd records take the first colour.
    const QColor cor = (index.row() % 2 == 0) ? CorLinha1 : CorLinha2;
    // A selected row keeps the style's highlight, and a colour that is not valid leaves the
    // background the model gave.
    if (cor.isValid() && !(option->state & QStyle::State_Selected))
        option->backgroundBrush = cor;
    // Stays off until CoresDoGrid has filled in the font; the metrics are replaced along with it,
    // or the text would be measured for one font and drawn in another.
    if (usaFonte) {
        option->font = Fonte;
        option->fontMetrics = QFontMetrics(Fonte);
        if (CorFonte.isValid())
            option->palette.setColor(QPalette::Text, CorFonte);
    }
}

// ------------------------------------------------------------------ creation

TFrm_principal::TFrm_principal(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::CustomizeWindowHint)
{
    // Set before anything else, so that code called during construction can already reach the
    // window. The window flags above leave out the close button, which fits closeEvent refusing to
    // close outside the exit path.
    Frm_principal = this;
    setObjectName(QStringLiteral("Frm_principal"));
    setWindowTitle(QString::fromLatin1(kTituloAplicacao));
    resize(1024, 700);
    // The desktop fills the screen.
    setWindowState(Qt::WindowMaximized);

    AplicaEstiloDicas();
    // This handler and the session callbacks below capture this window, so they must not outlive
    // it; the destructor takes them back.
    DefineTratadorDeErro([this](const QString& mensagem) { appexception(mensagem); });
    // The rules read the store, the user, the quantity format and the commit point from the
    // session: this window is its source.
    FonteSessao fonte;
    fonte.codigoEmpresa = [this] { return CodigoEmpresa(); };
    fonte.usuario = [this] { return UsuarioAtual(); };
    fonte.formatoDecimais = [this] { return FormatoDecimais; };
    fonte.gravaBanco = [this] { return GravaBanco(); };
    fonte.cancelaEVoltaBanco = [this] { CancelaEVoltaBanco(); };
    sessao::Define(std::move(fonte));

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    // The colour strip of the edition above the desktop.
    PnlEmpresaCor = new QFrame(this);
    PnlEmpresaCor->setObjectName(QStringLiteral("PnlEmpresaCor"));
    PnlEmpresaCor->setFixedHeight(12);
    principal->addWidget(PnlEmpresaCor);

    PnlDesktop = new QFrame(this);
    PnlDesktop->setObjectName(QStringLiteral("PnlDesktop"));
    PnlDesktop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The background picture stretched over the whole desktop, under everything on it.
    ImgFundo = new QLabel(PnlDesktop);
    ImgFundo->setObjectName(QStringLiteral("ImgFundo"));
    ImgFundo->setScaledContents(true);
    ImgFundo->lower();
    // The picture is in no layout: eventFilter catches the panel's resize and stretches it to the
    // panel's rectangle. Without this filter it would keep its first size.
    PnlDesktop->installEventFilter(this);

    ImageBarra = new QLabel(PnlDesktop);
    ImageBarra->setObjectName(QStringLiteral("ImageBarra"));
    ImageBarra->setGeometry(16, 4, 32, 32);
    ImageBarra->setScaledContents(true);
    Lbl_Titulo = new QLabel(QStringLiteral("Tolvar Financeiro"), PnlDesktop);
    Lbl_Titulo->setObjectName(QStringLiteral("Lbl_Titulo"));
    QFont titulo;
    // Where the narrow Windows face is missing, a condensed face keeps the title clear of the buttons.
    titulo.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                        QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Arial")});
    titulo.setPixelSize(35);
    titulo.setBold(true);
    Lbl_Titulo->setFont(titulo);
    QPalette corTitulo = Lbl_Titulo->palette();
    corTitulo.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    Lbl_Titulo->setPalette(corTitulo);
    Lbl_Titulo->move(52, 0);
    Lbl_Titulo->adjustSize();
    ComboEmpresa = new QComboBox(PnlDesktop);
    ComboEmpresa->setObjectName(QStringLiteral("ComboEmpresa"));
    ComboEmpresa->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    ComboEmpresa->setGeometry(112, 52, 420, ComboEmpresa->sizeHint().height());
    // The edition's logo; the login hands its picture over when it closes.
    Image1 = new QLabel(PnlDesktop);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(382, 96, 360, 270);
    Image1->setScaledContents(true);
    {
        // Both pictures are optional: an absent key or a file that does not exist leaves the label
        // without a picture instead of failing.
        const QSettings figuras(caminhos::local(QStringLiteral("c:\\tolvar\\edicoes.ini")), QSettings::IniFormat);
        const QString fundo = figuras.value(QStringLiteral("principal/fundo")).toString();
        const QString logo = figuras.value(QStringLiteral("principal/logo")).toString();
        if (!fundo.isEmpty() && caminhos::existe(fundo))
            ImgFundo->setPixmap(QPixmap(caminhos::local(fundo)));
        if (!logo.isEmpty() && caminhos::existe(logo))
            Image1->setPixmap(QPixmap(caminhos::local(logo)));
    }

    auto* mesa = new QVBoxLayout(PnlDesktop);
    mesa->setContentsMargins(8, 8, 8, 4);
    mesa->addStretch();
    auto* rodape = new QHBoxLayout;
    LocalBd1 = new QLabel(PnlDesktop);
    LocalBd1->setObjectName(QStringLiteral("LocalBd1"));
    LocalPath = new QLabel(PnlDesktop);
    LocalPath->setObjectName(QStringLiteral("LocalPath"));
    for (QLabel* l : {LocalBd1, LocalPath}) {
        l->setStyleSheet(QStringLiteral("color: white; font: bold 9pt 'Arial';"));
        rodape->addWidget(l);
    }
    rodape->addStretch();
    mesa->addLayout(rodape);
    principal->addWidget(PnlDesktop, 1);

    // Focus rests on an edit hidden behind the desktop, so that no control catches keys by chance.
    edt_focus1 = new QLineEdit(PnlDesktop);
    edt_focus1->setObjectName(QStringLiteral("edt_focus1"));
    edt_focus1->setGeometry(0, 0, 1, 1);
    edt_focus1->lower();

    Lblusuario = new QLabel(this);
    Lblusuario->setObjectName(QStringLiteral("Lblusuario"));
    lblestacao = new QLabel(this);
    lblestacao->setObjectName(QStringLiteral("lblestacao"));
    Lbl_Hora = new QLabel(this);
    Lbl_Hora->setObjectName(QStringLiteral("Lbl_Hora"));
    Lbl_Memoria = new QLabel(this);
    Lbl_Memoria->setObjectName(QStringLiteral("Lbl_Memoria"));
    for (QLabel* l : {Lblusuario, lblestacao, Lbl_Hora, Lbl_Memoria})
        l->hide();

    TimerGlobo = new QTimer(this);
    TimerGlobo->setObjectName(QStringLiteral("TimerGlobo"));
    TimerGlobo->setInterval(200);
    connect(TimerGlobo, &QTimer::timeout, this, &TFrm_principal::TimerGloboTimer);
    Timer_Sis = new QTimer(this);
    Timer_Sis->setObjectName(QStringLiteral("Timer_Sis"));
    Timer_Sis->setInterval(200);
    connect(Timer_Sis, &QTimer::timeout, this, &TFrm_principal::Timer_SisTimer);
    TimerData = new QTimer(this);
    TimerData->setObjectName(QStringLiteral("TimerData"));
    // Fires once per start; AtualizaDataDoTitulo starts it again at each run, so the chain begins
    // with the call in FormShow and goes on from midnight to midnight.
    TimerData->setSingleShot(true);
    connect(TimerData, &QTimer::timeout, this, [this] { AtualizaDataDoTitulo(QDate::currentDate()); });

    // Only the user's own pick switches the store, never a refill of the box.
    connect(ComboEmpresa, &QComboBox::activated, this, [this](int) { ComboEmpresaChange(); });
    // The box is still empty here, so its index stays at -1. CarregaComboEmpresa reads that
    // negative index as a first load and puts the box on its first row.
    ComboEmpresa->setCurrentIndex(0);

    AplicaMarca();
    // Installed on the application, the filter sees the events of the other windows too, so
    // eventFilter runs very often and must stay cheap. It also has to check which window a key
    // belongs to.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);

    CriaMenu();
    // The menu bar is given to the layout, which then keeps room for it above the colour strip; a
    // bar the layout already holds is not replaced.
    if (Mnu_principal && !principal->menuBar())
        principal->setMenuBar(Mnu_principal);
    CriaComponentesDasAcoes();
    // Every caption of the desktop whole with the faces of this machine.
    ui::fitCaptions(this);
}

TFrm_principal::~TFrm_principal()
{
    // The filter comes off first, so that no event reaches this window's eventFilter while its
    // members are being destroyed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // Only the window the global still points to clears the shared callbacks. If a second one had
    // been created since, the handlers would be its own, and the old window going away must not
    // remove them.
    if (Frm_principal == this) {
        Frm_principal = nullptr;
        DefineTratadorDeErro(nullptr);
        sessao::Limpa();
    }
}

// ------------------------------------------------------------------ current store and user

QString TFrm_principal::CodigoEmpresa() const
{
    // The code is the first three characters of the row's text, trimmed: "01   -  CENTRO" gives
    // "01" and "001   -  CENTRO" gives "001". This depends on the row format made in
    // CarregaComboEmpresa and on codes of at most three characters. With no row chosen the result
    // is empty.
    return ComboEmpresa ? ComboEmpresa->currentText().left(3).trimmed() : QString();
}

QString TFrm_principal::UsuarioAtual() const
{
    return Lblusuario ? Lblusuario->text() : QString();
}

void TFrm_principal::LeDadosDaEmpresa()
{
    // A query of its own, so that reading the store does not disturb the shared auxiliary queries
    // a caller may have open.
    Query q(DmQuiroval->DbQuiroval);
    q.setSql(QStringLiteral("Select Razao,Fantasia,Email,cgc,CdLoja From loja where cdloja=:loja"));
    q.setParam(QStringLiteral("loja"), CodigoEmpresa());
    q.open();
    // NomeEmpresa takes the store's code and changes only when the store is found. The three
    // fields below are assigned in either case, so an unknown store blanks them.
    if (!q.eof())
        NomeEmpresa = texto(&q, "CDLOJA");
    RazaoEmpresa = texto(&q, "RAZAO");
    FantasiaEmpresa = texto(&q, "FANTASIA");
    EmailEmpresa = texto(&q, "EMAIL");
}

// ------------------------------------------------------------------ transaction points

bool TFrm_principal::GravaBanco()
{
    // With no active transaction there is nothing to commit and the answer is true, yet the
    // auxiliary queries are still closed and the search state cleared. False means that the work
    // was not confirmed and the clerk has already been told, so a caller should stop without a
    // second message.
    bool gravou = true;
    Transaction& tr = DmQuiroval->IBTransactionQuiroval;
    if (tr.active()) {
        try {
            // The retaining commit makes the work permanent but keeps the transaction's context,
            // so queries read in it, such as the users query, can stay open. A plain commit would
            // end the transaction under them.
            tr.commitRetaining();
        } catch (const DbError& e) {
            // A lost connection is no fault to report: the clerk is told what became of the save
            // (nothing of it, or, when the commit had gone out, that it may have been done).
            if (e.isConnectionLost())
                TrataErroDaGravacao(e);
            else
                AvisoUsuario(QStringLiteral("Ocorreu um erro na gravação. Anote qual foi a tela e ligue para a Orvik System Tel: ") +
                                 ContatoSuporte(),
                             QStringLiteral("OK"), QStringLiteral("I"));
            // Nothing of the failed work may stay: the data layer starts a new transaction at the next statement.
            try {
                // A full rollback here, not the retaining one of CancelaEVoltaBanco, so the failed
                // work and its context both end. An error from it is swallowed because the save
                // has already been reported and the connection may be gone.
                tr.rollback();
            } catch (const DbError&) {
            }
            // Read again below, once the connection answers: the rollback ended the transaction they were read in.
            parametros_.reset();
            gravou = false;
        }
    }
    // Runs after success and failure alike, so a caller must take what it needs from the shared
    // auxiliary queries before it saves.
    FechaTabelasAuxiliares();
    // A commit that failed because the server dropped the connection leaves the parameters to the
    // connection's timer, which opens it again and says so: a statement here would only fail twice.
    Database& db = DmQuiroval->DbQuiroval;
    // After a good save the parameters are read only if none are held. After a failed one they
    // were just dropped, and they are read again only when the connection answers the test, which
    // the short circuit skips when the save went through.
    if (!parametros_ && (gravou || TestaConexao(db)))
        AbreParametros();
    return gravou;
}

// Undoes the pending work but keeps the transaction usable, so the caller can go on at once. With
// no active transaction it does nothing, and errors other than a lost connection go on to the
// caller.
void TFrm_principal::CancelaEVoltaBanco()
{
    Transaction& tr = DmQuiroval->IBTransactionQuiroval;
    if (!tr.active())
        return;
    try {
        tr.rollbackRetaining();
    } catch (const DbError& e) {
        // The server undoes the work of a connection it lost, and the connection check drops it:
        // the undo of a save that met the loss must not hide the save's own message.
        if (!e.isConnectionLost())
            throw;
    }
}

// May be called again without harm: an active transaction is left as it is. The connection is
// opened before the start, since a transaction needs one.
void TFrm_principal::AbreTransacao()
{
    Transaction& tr = DmQuiroval->IBTransactionQuiroval;
    if (!tr.active()) {
        if (!DmQuiroval->DbQuiroval.connected())
            DmQuiroval->DbQuiroval.open();
        tr.start();
    }
}

void TFrm_principal::FechaTabelasAuxiliares()
{
    // The exit may come before the data module exists (a start that failed early).
    if (TDmQuiroval* dm = DmQuiroval) {
        // Only the queries in this list are closed. Qr_Usuarios is not among them, so the user's
        // colours can still be read after a save.
        for (Query* q : {dm->IBQuery1, dm->IBQuery2, dm->IbqAux, dm->IBQAux2, dm->IBQAux3, dm->IbqAux4, dm->ibqaux5,
                         dm->ibqaux6, dm->ibqaux7, dm->ibqaux9, dm->Ibqaux10})
            q->close();
    }
    // The search fields are cleared together, so that a condition or parameter left from one
    // search is not combined with the table of the next.
    CamposPesquisa.clear();
    TabelaPesquisa.clear();
    CondicaoPesquisa.clear();
    ParametrosPesquisa.clear();
    OrdemPesquisa.clear();
}

// ------------------------------------------------------------------ colours and geometry

QColor TFrm_principal::CoresEdicao(const QString& modo)
{
    // Only mode "E" takes the stored focus colour; other modes give white. The colour comes from
    // the row the shared users query stands on, because this method does not look the user up
    // itself.
    Query* usuarios = DmQuiroval->Qr_Usuarios;
    if (!usuarios->active())
        usuarios->open();
    if (modo == QLatin1String("E"))
        return CorDoTexto(texto(usuarios, "CORFOCO"), QColor(Qt::white));
    return QColor(Qt::white);
}

void TFrm_principal::CoresDoGrid(QTableView* grid)
{
    // Leaves before touching the database, so configTela can be called for a window without a
    // grid.
    if (!grid)
        return;
    Query* u = DmQuiroval->Qr_Usuarios;
    posicionaUsuario(u, UsuarioAtual());
    CorLinha1 = CorDoTexto(texto(u, "CORLINHA1"));
    CorLinha2 = CorDoTexto(texto(u, "CORLINHA2"));
    grid->viewport()->setCursor(Qt::PointingHandCursor);

    // The last style is kept in the member, so a stored text that is none of the four known ones
    // leaves the grid with the style used before.
    estiloTitulo_ = estiloDoTexto(texto(u, "STYLEDOTITULO"), estiloTitulo_);
    estiloLinhas_ = estiloDoTexto(texto(u, "STYLEDASLINHAS"), estiloLinhas_);
    // The stored title size is not applied: titles are always 8 points.
    const QFont titulo = fonte(texto(u, "NOMEDAFONTEDOTITULO"), 8, estiloTitulo_);
    const QColor fixa = CorDoTexto(texto(u, "CORBARRAFIXA"));
    const QColor corTitulo = CorDoTexto(texto(u, "CORFONTETITULO"));
    // Only the valid colours become rules. With neither valid, the header gets an empty style
    // sheet, which also removes the one an earlier call may have set.
    QStringList regra;
    if (fixa.isValid())
        regra << QStringLiteral("background-color: %1;").arg(fixa.name());
    if (corTitulo.isValid())
        regra << QStringLiteral("color: %1;").arg(corTitulo.name());
    for (QHeaderView* cabecalho : {grid->horizontalHeader(), grid->verticalHeader()}) {
        cabecalho->setFont(titulo);
        cabecalho->setStyleSheet(regra.isEmpty() ? QString() : QStringLiteral("QHeaderView::section { %1 }").arg(regra.join(QLatin1Char(' '))));
    }

    // A grid that already carries this delegate gets new colours in the same object, so the method
    // can run again each time a window is shown without piling up delegates.
    auto* cores = qobject_cast<TCoresGrade*>(grid->itemDelegate());
    // Only Qt's own plain delegate gives way: a window's delegate of its own (the names a list
    // shows for its codes, its row colours) stays, whether or not it declares a meta-object.
    if (!cores && grid->itemDelegate() && typeid(*grid->itemDelegate()) == typeid(QStyledItemDelegate)) {
        // The view does not take ownership of a delegate, so the grid is made its parent and frees
        // it.
        cores = new TCoresGrade(grid);
        grid->setItemDelegate(cores);
    }
    const QFont linhas = fonte(texto(u, "NOMEDAFONTEDASLINHAS"), texto(u, "TAMANHOLINHAS").toInt(), estiloLinhas_);
    const QColor corLinhas = CorDoTexto(texto(u, "CORFONTELINHAS"));
    if (cores) {
        cores->CorLinha1 = CorLinha1;
        cores->CorLinha2 = CorLinha2;
        cores->Fonte = linhas;
        cores->CorFonte = corLinhas;
        cores->usaFonte = true;
    }
    // Also set on the grid itself, which gives the font to a grid whose own delegate was left in
    // place. The update then repaints the rows in the new colours.
    grid->setFont(linhas);
    grid->viewport()->update();
}

namespace {

// How a rule's texts are compared: with the window's object name, with the beginning of its title,
// or with the whole title. All three are case-sensitive, and the trailing space in "Pedidos a
// fornecedores " counts.
enum class Teste { Nome, Inicio, Exato };

struct RegraAltura {
    Teste teste;
    std::initializer_list<const char*> textos;
    int altura;
    // The value -1 means that the rule leaves the top alone, since real tops are zero or more.
    int topo = -1;   // the grid's top, when the rule moves it
};

// Rules 3 to 11 of the list-grid heights, evaluated in order; a later rule overrides an earlier one.
const RegraAltura kAlturas[] = {
    {Teste::Exato, {"Pedidos a fornecedores "}, 465},
    {Teste::Inicio, {"Orçamentos"}, 465, 113},
    {Teste::Inicio, {"Pedidos de venda"}, 420},
    {Teste::Inicio, {"Vendas da empresa:", "Recebimento de notas fiscais", "Devolução de compras", "Outras movimentações",
                     "Cadastro de fornecedores", "Cadastro de tr", "Cadastro de outros fornecedores"}, 470},
    {Teste::Nome, {"Frm_DetalhesMovimento", "Frm_ConsultaConsignacao", "Frm_MovCCorrente"}, 460},
    {Teste::Nome, {"Frm_DetalhesCont"}, 420},
    {Teste::Nome, {"Frm_DetalhesEstoque", "Frm_ConsultaContasAReceberCliente", "Frm_ConsultaContasAPagarFornec"}, 460},
    {Teste::Inicio, {"Ordem"}, 460},
    {Teste::Nome, {"Frm_ProdutosEmAberto"}, 470},
    {Teste::Inicio, {"Recebimento de notas fiscais:"}, 470},
};

// One matching text is enough. The name is looked at only for Teste::Nome and the title only for
// the other two, so callers can pass both every time.
bool confere(Teste teste, std::initializer_list<const char*> textos, const QString& nome, const QString& titulo)
{
    for (const char* t : textos) {
        const QString s = QString::fromUtf8(t);
        if ((teste == Teste::Nome && nome == s) || (teste == Teste::Exato && titulo == s) ||
            (teste == Teste::Inicio && titulo.startsWith(s)))
            return true;
    }
    return false;
}

void geometriaDaLista(QWidget* form, QTableView* grid, QWidget* relatorio)
{
    // Size and left edge are fixed while the vertical position stays as the caller left it, which
    // is how configTela1 can set the top beforehand.
    form->resize(922, 618);
    form->move(105, form->y());
    if (!grid)
        return;
    // The form is 618 high, so a report widget at 700 lies below its lower edge and is not seen.
    if (relatorio)
        relatorio->move(relatorio->x(), 700);
    const QString nome = form->objectName();
    const QString titulo = form->windowTitle();
    int altura = grid->height();
    int topo = grid->y();
    // These two windows start from 425 and are kept out of the general 515 below, so they hold 425
    // unless a rule in the table matches.
    const bool movimento = confere(Teste::Nome, {"Frm_DetalhesMovimento1", "Frm_Telamovprod"}, nome, titulo);
    if (movimento)
        altura = 425;
    else if (titulo.startsWith(QStringLiteral("Contagem")))
        altura = 460;
    if (confere(Teste::Inicio, {"Cadastro de contas a receber", "Cadastro de contas a pagar"}, nome, titulo))
        altura = 410;
    else if (!movimento && !confere(Teste::Inicio, {"Emissão", "Movimento", "Pedido de cliente"}, nome, titulo))
        altura = 515;
    // The loop does not stop at the first match, so the order of the table decides. For example, a
    // title starting with "Orçamentos" gets 515 above, then 465 with the top moved to 113; one
    // starting with "Vendas da empresa:" goes from 515 to 470 and keeps its top.
    for (const RegraAltura& r : kAlturas) {
        if (confere(r.teste, r.textos, nome, titulo)) {
            altura = r.altura;
            if (r.topo >= 0)
                topo = r.topo;
        }
    }
    grid->setGeometry(1, topo, 912, altura);
}

} // namespace

// The full set-up of a list window: the user's colours and fonts first, then the size and position
// by name and title. The object name and the title must be set before the call, since the height
// rules read them.
void TFrm_principal::configTela(QWidget* form, QTableView* grid, QWidget* relatorio)
{
    if (!form)
        return;
    if (grid)
        grid->resize(912, grid->height());
    CoresDoGrid(grid);
    geometriaDaLista(form, grid, relatorio);
}

void TFrm_principal::configTela1(QWidget* form, QTableView* grid, QWidget* relatorio)
{
    if (!form)
        return;
    // Differs from configTela in that it fixes the top at 113 and applies no colours. The form
    // ends at (105, 113), because the geometry step keeps this top.
    form->move(form->x(), 113);
    geometriaDaLista(form, grid, relatorio);
}

void TFrm_principal::TrataFrames(QWidget* frame, QWidget* incluir, QWidget* alterar, QWidget* excluir, QWidget* listar,
                                 QWidget* fechar, QWidget* painel)
{
    // Moves the buttons only sideways, each keeping its own height on the frame. Any argument may
    // be null, for frames that lack that button.
    if (frame)
        frame->move(0, 0);
    const std::pair<QWidget*, int> partes[] = {{incluir, 575}, {alterar, 658}, {excluir, 741}, {listar, 467}, {fechar, 826}, {painel, 0}};
    for (const auto& [parte, esquerda] : partes)
        if (parte)
            parte->move(esquerda, parte->y());
}

void TFrm_principal::DestacaPainel(QFrame* painel)
{
    if (!painel)
        return;
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Raised);
    painel->setLineWidth(2);
}

// ------------------------------------------------------------------ lookup and help routines

void TFrm_principal::OrdenaPesquisa(Query* consulta, QString& sqlOriginal, const QString& clausula)
{
    if (!consulta)
        return;
    // The text is saved to the caller's string before the clause is added, so the caller can put
    // the query back. It is taken as it stands at the call, so the query should be on its plain
    // text: a clause still there from before would be saved with it and followed by the new one.
    sqlOriginal = consulta->sqlText();
    consulta->close();
    consulta->setSql(sqlOriginal);
    QueryPesquisa = consulta;
    consulta->sql() << clausula;
    consulta->open();
}

void TFrm_principal::OrdenaPesquisa(const QString& clausula)
{
    // Works on the pair given to RegistraPesquisaAtual and does nothing while none is registered.
    if (pesquisaAtual_ && sqlPesquisaAtual_)
        OrdenaPesquisa(pesquisaAtual_, *sqlPesquisaAtual_, clausula);
}

void TFrm_principal::RegistraPesquisaAtual(Query* consulta, QString* sqlOriginal)
{
    // Keeps the address of the caller's string, not a copy, so the string must outlive the
    // registration. Passing a null query ends it and drops the string as well.
    pesquisaAtual_ = consulta;
    sqlPesquisaAtual_ = consulta ? sqlOriginal : nullptr;
}

void TFrm_principal::AjudaGenericaConsulta(const QString& tela, const QString& primeiraLinha)
{
    const QStringList linhas = {
        primeiraLinha,
        QStringLiteral(" "),
        QStringLiteral("1) Para incluir um novo registro, clique no botão incluir. Isto fará com que a tela seja aberta com os dados que deverão ser preenchidos."),
        QStringLiteral(" "),
        QStringLiteral("2) Para alterar um registro, basta dar um duplo clique no mesmo ou clique no botão Alterar. Isto fará com que a tela com os dados do registro seja aberta."),
        QStringLiteral(" "),
        QStringLiteral("3) Para excluir um registro, vá até o registro e clique no botão Excluir. Este botão ao ser clicado, perguntará se o usuário confirma a exclusão. Caso o registro esteja amarrado de algum modo a uma outra tabela, a exclusão não será permitida."),
        QStringLiteral(" "),
        QStringLiteral("4) Para imprimir um registro, clique no botão visualizar. Será aberta uma tela onde serão mostrados os dados do registro selecionado."),
        QStringLiteral(" "),
        QStringLiteral("5) Para sair clique no botão sair."),
        QStringLiteral(" "),
        QStringLiteral("6) Para consultar um registro, basta clicar no cabeçalho da grade na coluna que deseja. Isto fará com que a coluna seja  classificada em ordem alfabética."),
        QStringLiteral("   Quando você clicar na coluna, aparecerá uma tela de pesquisa. Nela você poderá procurar pelo inicio do campo ou contendo no campo. "),
        QStringLiteral(" "),
    };
    // The steps are the same for the lists that use this help; only the window title and the first
    // line vary. The send button is hidden because this text is for reading only.
    FrmAjuda = new TFrmAjuda;
    FrmAjuda->BtnEnviar->hide();
    FrmAjuda->setWindowTitle(QStringLiteral("Tela de ajuda: ") + tela);
    FrmAjuda->DefineLinhas(linhas);
    ui::modal(FrmAjuda);
}

// ------------------------------------------------------------------ values and checks

QString TFrm_principal::AplicaDecimal(double valor)
{
    // The plain formats gain a leading comma, so "0.00" becomes ",0.00". The change is kept in the
    // member, so the session's format callback returns the new form too, until FormActivate puts
    // back the one from the parameters. Other formats pass unchanged.
    if (FormatoDecimais == QLatin1String("0.00"))
        FormatoDecimais = QStringLiteral(",0.00");
    else if (FormatoDecimais == QLatin1String("0.000"))
        FormatoDecimais = QStringLiteral(",0.000");
    else if (FormatoDecimais == QLatin1String("0.0000"))
        FormatoDecimais = QStringLiteral(",0.0000");
    return sessao::AplicaDecimal(valor, FormatoDecimais);
}

int TFrm_principal::TotalRegistros(const QString& tabela, const QString& condicao, const QVariantMap& parametros)
{
    // A table name cannot be a bound parameter and has to be joined to the text, so it must be a
    // plain identifier or the call throws. The condition is joined too: it should be text written
    // in the program, with its values as parameters, such as "Loja=:Loja" with Loja given in the
    // map.
    if (!isSqlIdentifier(tabela))
        throw DbError(QStringLiteral("Nome de tabela inválido: ") + tabela);
    Query q(DmQuiroval->DbQuiroval);
    q.sql() << QStringLiteral("Select count(*) as total from ") + tabela;
    if (!condicao.isEmpty())
        q.sql() << QStringLiteral("where ") + condicao;
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.eof() ? 0 : q.field(0).asInteger();
}

bool TFrm_principal::VerLocalDoProduto(const QString& loja, const QString& cdmrc)
{
    // Uses the shared IbqAux and leaves it open on the row found, so whatever a caller was reading
    // from it is lost. Only rows with status "A" count.
    Query* q = DmQuiroval->IbqAux;
    q->close();
    q->setSql(QStringLiteral("Select * from Merloj where cdmrc=:Cdmrc and Loja=:Loja and merloj.Status='A'"));
    q->setParam(QStringLiteral("Cdmrc"), cdmrc);
    q->setParam(QStringLiteral("Loja"), loja);
    q->open();
    return !q->eof();
}

QString TFrm_principal::VerificaCep(const QString& textoCep)
{
    return textoCep.isEmpty() ? QString() : FormataCep(textoCep);
}

int TFrm_principal::VeCompensacao(const QString& tipoCheque)
{
    bool ok = false;
    const int tipo = tipoCheque.toInt(&ok);
    const ParametrosLoja* p = ParametrosLidos();
    // Accepts just one character from "0" to "3"; "01" is refused for its length although it reads
    // as 1. A refused type and parameters that were not read both give 0, the same as a day count
    // that was never registered.
    if (!ok || tipoCheque.size() != 1 || tipo < 0 || tipo > 3 || !p)
        return 0;
    switch (tipo) {
    case 0:
        return p->diasChequeSuperior.value_or(0);
    case 1:
        return p->diasChequeInferior.value_or(0);
    case 2:
        // The two interstate counts are stored as text: " 3 " gives 3, while blank or non-numeric
        // text gives 0.
        return p->diasChequeInterestadualSup.trimmed().toInt();
    default:
        return p->diasChequeInterestadualInf.trimmed().toInt();
    }
}

bool TFrm_principal::CadastrouDiasCheque()
{
    // One of the four counts is enough. For the first two the test is whether a value is present,
    // so a registered 0 counts as registered, a case that VeCompensacao's 0 alone cannot show.
    const ParametrosLoja* p = ParametrosLidos();
    return p && (p->diasChequeSuperior || p->diasChequeInferior || !p->diasChequeInterestadualSup.isEmpty() ||
                 !p->diasChequeInterestadualInf.isEmpty());
}

bool TFrm_principal::VerificaCheque()
{
    // Both codes must be filled in; if either is blank, or the parameters were not read, the clerk
    // is told where to register them and the answer is false.
    const ParametrosLoja* p = ParametrosLidos();
    if (p && !p->chequeVista.trimmed().isEmpty() && !p->chequePre.trimmed().isEmpty())
        return true;
    AvisoUsuario(QStringLiteral("Para que o programa saiba quando o meio de pagamento é um cheque, é necessário que você o informe. "
                                "Para isso vá em %1. Clique em iniciar variáveis. Procure o quadrado cheques e "
                                "lá preencha o código de cheque á vista e do cheque pré.\r"
                                "Os dois meios de pagamento se cadastram antes em %2.")
                     .arg(CaminhoEntradaMenu(QStringLiteral("Parametros")), CaminhoEntradaMenu(QStringLiteral("MeiosPagamento"))),
                 QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

bool TFrm_principal::verificaEmpresa()
{
    if (!ComboEmpresa->currentText().isEmpty())
        return true;
    AvisoUsuario(QStringLiteral("Selecione uma empresa."), QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

void TFrm_principal::AbreParametros()
{
    // A failed reading leaves none, so that the next save or window reads them again.
    parametros_.reset();
    parametros_ = LeParametrosLoja(DmQuiroval->IBTransactionQuiroval, CodigoEmpresa());
    // This writes the store's code over NomeEmpresa, so a caller that wants the name there has to
    // set it after this call, as FormActivate does.
    NomeEmpresa = CodigoEmpresa();
    AplicaMarca();
}

void TFrm_principal::AplicaMarca()
{
    PintaFundo(PnlEmpresaCor, CorMarca);
    PintaFundo(PnlDesktop, CorMarca);
}

// ------------------------------------------------------------------ start-up and activation

void TFrm_principal::FormShow()
{
    // The quantity formats of the shared queries follow the current store's decimals.
    DmQuiroval->FormatoQuantidade = [] { return Frm_principal ? Frm_principal->FormatoDecimais : QString(); };
    // Comes first because the parameters and the store list below are read from the database, and
    // this opens the connection if need be.
    AbreTransacao();
    AbreParametros();
    CarregaComboEmpresa();
    // The parameters of the store the box now stands on, not of the empty box before it.
    if (!CodigoEmpresa().isEmpty())
        AbreParametros();
    const QString usuario = DmQuiroval->UsuarioLogado;
    Lblusuario->setText(usuario);
    const QString estacao = QHostInfo::localHostName().left(256);
    // The new title is wrapped around the current one, so a second run would nest them; showEvent
    // makes sure there is only one. AtualizaDataDoTitulo finds the date by the opening text and
    // the space after it, so both must stay.
    setWindowTitle(QStringLiteral("Data do computador : ") + br::date(QDate::currentDate()) + QStringLiteral("  ") + windowTitle() +
                   QStringLiteral("     Usuário: ") + usuario + QStringLiteral("     - Estação: ") + estacao +
                   QStringLiteral("                   Versão 22.5.10"));
    AtualizaDataDoTitulo(QDate::currentDate());
    lblestacao->setText(estacao);
    // "Servidor:" only for a database a server holds; the embedded engine's file is this machine's own.
    LocalBd1->setText((BancoNoServidor(DmQuiroval->NomeBanco) ? QStringLiteral("Servidor: ") : QStringLiteral("Banco local: ")) +
                      DmQuiroval->NomeBanco);
    PastaLocal = IncluiBarraFinal(PastaExe);
    LocalPath->setText(QStringLiteral("Caminho Local: ") + PastaLocal);
    CaminhoBanco = DmQuiroval->CaminhoBanco;
    FrameGlobo = 1;
    // Cleared because AbreParametros left the code there: after the reading below it is filled
    // only if the store really exists in the table.
    NomeEmpresa.clear();
    LeDadosDaEmpresa();
    // Where the clerk starts: the store box while no store is chosen, else the desktop.
    (ComboEmpresa->currentText().isEmpty() ? static_cast<QWidget*>(ComboEmpresa) : edt_focus1)->setFocus();
}

void TFrm_principal::CarregaComboEmpresa()
{
    Lblusuario->setText(DmQuiroval->UsuarioLogado);
    const QString lojaDoUsuario =
        BuscaCampo(QStringLiteral("CDLOJA"), QStringLiteral("USUARIO"), QStringLiteral("USUARIO"), DmQuiroval->DbQuiroval,
                   DmQuiroval->UsuarioLogado)
            .trimmed();
    // Position and code are both taken before the box is cleared, since clearing loses them.
    const int posicao = ComboEmpresa->currentIndex();
    const QString atual = CodigoEmpresa();
    Query lojas(DmQuiroval->DbQuiroval);
    lojas.setSql(QStringLiteral("SELECT * FROM LOJA ORDER BY CDLOJA "));
    lojas.open();
    ComboEmpresa->clear();
    for (; !lojas.eof(); lojas.next()) {
        const QString codigo = texto(&lojas, "CDLOJA");
        // A user tied to a store sees that one whatever its status; a user without one sees the
        // stores with status "A".
        const bool entra = lojaDoUsuario.isEmpty() ? texto(&lojas, "STATUS") == QLatin1String("A") : codigo == lojaDoUsuario;
        // Code, three spaces, dash, two spaces, name. CodigoEmpresa and FormActivate cut this text
        // by position, so a change here must be made there too.
        if (entra)
            ComboEmpresa->addItem(codigo + QStringLiteral("   -  ") + texto(&lojas, "FANTASIA"));
    }
    // The box lists the user's store alone: it stands on it from the login on, as the windows
    // that read the current store expect; a reload keeps the clerk's choice.
    if (lojaDoUsuario.isEmpty() || posicao < 0)
        ComboEmpresa->setCurrentIndex(ComboEmpresa->count() > 0 ? 0 : -1);
    else
        ComboEmpresa->setCurrentIndex(posicao < ComboEmpresa->count() ? posicao : -1);
    // A reload stays on the store chosen, wherever its row now sorts.
    for (int i = 0; !atual.isEmpty() && i < ComboEmpresa->count(); ++i)
        if (ComboEmpresa->itemText(i).left(3).trimmed() == atual)
            ComboEmpresa->setCurrentIndex(i);
}

void TFrm_principal::FormActivate()
{
    // The steps below may open a window, and its closing activates this one again; the flag stops
    // that second run inside the first.
    if (ativando_)
        return;
    ativando_ = true;
    // Lowers the flag on the way out even when a step throws; left raised, it would block later
    // activations.
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{ativando_};

    // Has to come before the lines that use the parameters, because it ends by reading them again.
    // It also leaves the code in NomeEmpresa, which the name then replaces.
    TrataParametrosUsuario();
    MsgAguardeRelatorio = QStringLiteral("Aguarde, verificando dados para o relatório ...");
    // The name starts at position 7, 8 or 9 for a code of one, two or three characters, and
    // trimming removes the spaces in front: "01   -  CENTRO" cut at 7 is " CENTRO", which gives
    // "CENTRO".
    NomeEmpresa = ComboEmpresa->currentText().mid(7, 50).trimmed();
    Query* u = DmQuiroval->Qr_Usuarios;
    if (!u->active())
        posicionaUsuario(u, UsuarioAtual());
    // Anything but "S", including a blank or a missing user row, counts as "N".
    MostraHint = texto(u, "MOSTRAHINT") == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    DefineMostraHint(MostraHint);
    FormatoDecimais = ParametrosLidos() ? ParametrosLidos()->decimais : QString();
    Monta_Menu(UsuarioAtual());
    // Looked up again after the menu is built, so that the colour comes from this user's row
    // wherever the shared query was left.
    posicionaUsuario(u, UsuarioAtual());
    const QString corTela = texto(u, "CORTELAPRINCIPAL");
    if (!corTela.trimmed().isEmpty())
        PintaFundo(this, CorDoTexto(corTela));
}

void TFrm_principal::TrataParametrosUsuario()
{
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    q->setSql(QStringLiteral("Select * from usuario where usuario=:usuario"));
    q->setParam(QStringLiteral("usuario"), DmQuiroval->UsuarioLogado);
    q->open();
    // An empty CORBARRAFIXA marks a user whose appearance was never set. All thirteen columns are
    // then written, so blanking this one alone resets the others as well.
    if (!q->eof() && texto(q, "CORBARRAFIXA").trimmed().isEmpty()) {
        q->close();
        q->setSql(QStringLiteral(
            "update USUARIO set CORBARRAFIXA=:CORBARRAFIXA, NOMEDAFONTEDOTITULO=:NOMEDAFONTEDOTITULO, TAMANHOTITULOFIXO=:TAMANHOTITULOFIXO,"
            " STYLEDOTITULO=:STYLEDOTITULO, CORFONTETITULO=:CORFONTETITULO, CORFONTELINHAS=:CORFONTELINHAS,"
            " CORTELAPRINCIPAL=:CORTELAPRINCIPAL, NOMEDAFONTEDASLINHAS=:NOMEDAFONTEDASLINHAS, TAMANHOLINHAS=:TAMANHOLINHAS,"
            " STYLEDASLINHAS=:STYLEDASLINHAS, CORLINHA1=:CORLINHA1, CORLINHA2=:CORLINHA2, CORFOCO=:CORFOCO"
            " where USUARIO=:USUARIO"));
        const TCor barra = VersaoWindows() == QLatin1String("98") ? cores::clNavy : TCor(0xD4D4D4);
        // The names must match the placeholders of the update above one for one; a column added to
        // one has to be added to the other.
        const std::pair<const char*, QVariant> valores[] = {
            {"CORBARRAFIXA", CorParaTexto(barra)},
            {"NOMEDAFONTEDOTITULO", QStringLiteral("Arial")},
            {"TAMANHOTITULOFIXO", 12},
            {"STYLEDOTITULO", QStringLiteral("Bold")},
            {"CORFONTETITULO", CorParaTexto(cores::clNavy)},
            {"CORFONTELINHAS", CorParaTexto(cores::clBlack)},
            {"CORTELAPRINCIPAL", CorParaTexto(cores::clWhite)},
            {"NOMEDAFONTEDASLINHAS", QStringLiteral("MS Sans Serif")},
            {"TAMANHOLINHAS", 10},
            {"STYLEDASLINHAS", QStringLiteral("Bold")},
            {"CORLINHA1", CorParaTexto(cores::clInfoBk)},
            {"CORLINHA2", CorParaTexto(cores::clWhite)},
            {"CORFOCO", CorParaTexto(cores::clInfoBk)},
            {"USUARIO", DmQuiroval->UsuarioLogado},
        };
        for (const auto& [nome, valor] : valores)
            q->setParam(QString::fromLatin1(nome), valor);
        q->execSql();
        // Closes IBQAux2 along with the other auxiliary queries, so q has no row to read from here
        // on. The shared users query is then reopened to show the new defaults.
        GravaBanco();
        posicionaUsuario(DmQuiroval->Qr_Usuarios, DmQuiroval->UsuarioLogado);
    }
    // Done whether or not defaults were written, since FormActivate takes the decimals from this
    // reading.
    AbreParametros();
}

void TFrm_principal::ComboEmpresaChange()
{
    Frm_AvisoEmpresa = new TFrm_AvisoEmpresa;
    // The notice is modal, so the parameters and data of the new store are read only after it is
    // closed. The box already shows the new store by then.
    ui::modal(Frm_AvisoEmpresa);
    NomeEmpresa = ComboEmpresa->currentText().mid(8, 50).trimmed();
    AbreParametros();
    // What forms take as the current store's identity follows the switch.
    LeDadosDaEmpresa();
    // Where the clerk starts: the store box while no store is chosen, else the desktop.
    (ComboEmpresa->currentText().isEmpty() ? static_cast<QWidget*>(ComboEmpresa) : edt_focus1)->setFocus();
}

void TFrm_principal::appexception(const QString& mensagem)
{
    // An error whose text contains "user abort" is shown as a record already registered; any other
    // gets the general text with the support contact and the error in capitals.
    if (mensagem.contains(QLatin1String("user abort"), Qt::CaseInsensitive))
        AvisoUsuario(QStringLiteral("Registro já incluido."), QStringLiteral("OK"), QStringLiteral("I"));
    else
        AvisoUsuario(QStringLiteral("Prezado usuário, aconteceu um erro no programa, isto pode acontecer enquanto o sistema estiver "
                                    "sofrendo modificações. Ligue para a Orvik System Tel: ") +
                         ContatoSuporte() + QStringLiteral(" e descreva a tela que deu o seguinte erro: ") + mensagem.toUpper() +
                         QStringLiteral(". Obrigado e desculpe o transtorno."),
                     QStringLiteral("OK"), QStringLiteral("I"));
    // The handler is set in the constructor and may run when there is no data module; the message
    // is still shown and only the undo is skipped.
    if (!DmQuiroval)
        return;
    Transaction& tr = DmQuiroval->IBTransactionQuiroval;
    if (tr.active()) {
        try {
            // Drops the half-done work behind the error but keeps the transaction open for the
            // windows in use. Its own failure is swallowed, since throwing here would raise a new
            // error inside the error handler.
            tr.rollbackRetaining();
        } catch (const DbError&) {
            // A lost connection leaves nothing to roll back; the connection check reopens it.
        }
    }
}

void TFrm_principal::ChamaProg(QEvent*)
{
    // eventFilter calls this for the events it sees, so the program quits at the first event after
    // ContextoMenu becomes "Sair". The event itself is not looked at.
    if (ContextoMenu == QLatin1String("Sair"))
        QCoreApplication::quit();
}

void TFrm_principal::TimerGloboTimer()
{
    const QString quadro = QStringLiteral("C:\\tolvar\\GloboGirando\\GloboPequeno\\Globo") + QString::number(FrameGlobo) + QStringLiteral(".Gif");
    // With the picture missing, neither the image nor the counter changes, so the animation simply
    // stands still.
    if (!caminhos::existe(quadro))
        return;
    ImageBarra->setPixmap(QPixmap(caminhos::local(quadro)));
    // The frames run from 1 to 11 and start over: 10 is followed by 11, and 11 by 1.
    FrameGlobo = FrameGlobo >= 11 ? 1 : FrameGlobo + 1;
}

void TFrm_principal::AtualizaDataDoTitulo(const QDate& hoje)
{
    static const QString kPrefixo = QStringLiteral("Data do computador : ");
    QString titulo = windowTitle();
    if (titulo.startsWith(kPrefixo)) {
        // Replaces only the text between the opening words and the next space, so the user and the
        // station after it stay. Without a space, the rest of the title is taken as the date; a
        // title that does not open with these words is left alone.
        const qsizetype fim = titulo.indexOf(QLatin1Char(' '), kPrefixo.size());
        titulo.replace(kPrefixo.size(), (fim < 0 ? titulo.size() : fim) - kPrefixo.size(), br::date(hoje));
        setWindowTitle(titulo);
    }
    // Again a second after the next midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    const QDateTime meiaNoite(agora.date().addDays(1), QTime(0, 0, 1));
    // At noon the wait is twelve hours and one second, or 43201000 ms. The limits keep it between
    // one second and a day plus one second, which fits an int. If it fires early, on a day longer
    // than 24 hours, the same date is written again and the timer restarted.
    TimerData->start(static_cast<int>(std::clamp<qint64>(agora.msecsTo(meiaNoite), 1000, 24LL * 3600 * 1000 + 1000)));
}

void TFrm_principal::Timer_SisTimer()
{
    Lbl_Hora->setText(br::time(QTime::currentTime()));
    // The allocator's memory in use; nothing of it is visible.
    long long emUso = 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // This call exists from glibc 2.33 on; elsewhere the count stays 0 and the label reads "Nulo".
    emUso = static_cast<long long>(mallinfo2().uordblks);
#endif
    Lbl_Memoria->setText(emUso < 1 ? QStringLiteral("Nulo") : QString::number(emUso));
}

QString TFrm_principal::ConfiguracaoSuporte(const QString& chave)
{
    // Read from the connection file at each call, so a change there counts without a restart. A
    // missing key gives an empty string, and the messages then carry no phone number.
    QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    return s.value(QStringLiteral("suporte/") + chave).toString();
}

QString TFrm_principal::ContatoSuporte()
{
    return ConfiguracaoSuporte(QStringLiteral("telefone"));
}

// ------------------------------------------------------------------ window events

void TFrm_principal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!mostrada_) {
        // Raised before FormShow, so that a show event arriving while it runs does not start it
        // again. It also opens the way for changeEvent, which ignores activations until then.
        mostrada_ = true;
        FormShow();
    }
}

void TFrm_principal::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Back from the task bar: the window that was minimised comes to the front with it.
        const auto* mudanca = static_cast<QWindowStateChangeEvent*>(event);
        // Needs the old state minimised and the new one not, so going from normal to maximised
        // does not bring FormMinimizado forward.
        if ((mudanca->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized) && FormMinimizado) {
            FormMinimizado->showNormal();
            FormMinimizado->raise();
            FormMinimizado->activateWindow();
        }
        return;
    }
    if (event->type() != QEvent::ActivationChange || !mostrada_)
        return;
    if (!isActiveWindow()) {
        // A message box is not a working window: coming back from it is no new activation.
        voltaDeMensagem_ = qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr;
        return;
    }
    if (voltaDeMensagem_) {
        // Skips just one activation, the one that follows the message box.
        voltaDeMensagem_ = false;
        return;
    }
    FormActivate();
}

void TFrm_principal::closeEvent(QCloseEvent* event)
{
    // Without the exit mark the request is ignored and the window stays open. The quit that
    // ChamaProg asks for is not held back here, because the mark is already set by then.
    if (ContextoMenu != QLatin1String("Sair")) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrm_principal::reject()
{
    // Esc does not close the main window; only the exit entry and button do.
    if (ContextoMenu == QLatin1String("Sair"))
        QDialog::reject();
}

bool TFrm_principal::eventFilter(QObject* watched, QEvent* event)
{
    // Comes before the tests below and for events of any object, so that the exit does not depend
    // on which window receives the next event.
    ChamaProg(event);
    if (watched == PnlDesktop && event->type() == QEvent::Resize)
        ImgFundo->setGeometry(PnlDesktop->rect());
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Seen once, where it is first delivered: the control with this window's focus.
        auto* w = static_cast<QWidget*>(watched);
        // A key the focused control does not accept is offered to its parents in turn, and this
        // filter sees each delivery; without the test one press would be handled several times.
        // With nothing focused, only the delivery to the window itself counts, and keys typed in
        // other windows are left to them.
        QWidget* foco = focusWidget();
        if (w->window() == this && (w == foco || (!foco && w == this)))
            TrataTecla(static_cast<QKeyEvent*>(event)->key());
    }
    // The key is not consumed: the base lets the event go on, so the control receives it after
    // TrataTecla has acted.
    return QDialog::eventFilter(watched, event);
}
