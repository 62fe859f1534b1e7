/*
 * Filters a log table by period and user and shows the result as a printed list. The base
 * constructor builds the widgets, the query and the report layout once; listing then only replaces
 * the SQL and parameters of Qr_Log, which the detail band is bound to. A typed user name is
 * checked on leaving the edit and again before listing, both times by ConfereUsuario. The event
 * filter drives the lookup key, that check and the restricted keys of the date pickers. The flags
 * fechando_ and conferindo_ keep the check from running while the window closes or while another
 * check is in progress.
 */
#include "maintenance/Unt_ArquivoLog.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_ArquivoLog* Frm_ArquivoLog = nullptr;

TArquivoLogBase::TArquivoLogBase(QWidget* parent, const QString& tabela, const QString& tituloBarra,
                                 const QString& tituloRelatorio)
    : QDialog(parent), tabela_(tabela)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tituloBarra);
    setFixedSize(665, 200);

    TFrame11 = new TFrame1(this);
    TFrame11->setObjectName(QStringLiteral("TFrame11"));
    TFrame11->move(0, 0);
    TFrame11->Label1->setText(tituloBarra);
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbFecharClick(); });

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setGeometry(0, 70, 665, 130);
    const auto rotulo = [painel](const QString& texto, int x, int y) {
        auto* l = new QLabel(texto, painel);
        l->setGeometry(x, y, 120, 16);
        return l;
    };
    rotulo(QStringLiteral("Data inicial"), 20, 14);
    rotulo(QStringLiteral("Data Final"), 160, 14);
    rotulo(QStringLiteral("Usuário"), 20, 66);
    // Both pickers start at the current date, so listing without touching them covers just that
    // day.
    for (QDateEdit** d : {&Data1, &Data2}) {
        *d = new QDateEdit(QDate::currentDate(), painel);
        (*d)->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        (*d)->setCalendarPopup(true);
    }
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setGeometry(20, 32, 120, 24);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->setGeometry(160, 32, 120, 24);
    Edt_Usuario = new QLineEdit(painel);
    Edt_Usuario->setObjectName(QStringLiteral("Edt_Usuario"));
    Edt_Usuario->setMaxLength(15);
    Edt_Usuario->setGeometry(20, 84, 200, 24);
    BtnfornecIni = new QPushButton(QStringLiteral("..."), painel);
    BtnfornecIni->setObjectName(QStringLiteral("BtnfornecIni"));
    BtnfornecIni->setGeometry(224, 84, 26, 24);
    BtnfornecIni->setAutoDefault(false);
    // Clicking the button leaves the focus where it was, so the click by itself does not set off
    // the FocusOut check on a half-typed name.
    BtnfornecIni->setFocusPolicy(Qt::NoFocus);
    connect(BtnfornecIni, &QPushButton::clicked, this, [this] { BtnfornecIniClick(); });
    for (QWidget* w : {static_cast<QWidget*>(Data1), static_cast<QWidget*>(Data2), static_cast<QWidget*>(Edt_Usuario)})
        w->installEventFilter(this);

    // The query must exist before MontaRelatorio runs, because the detail band takes a reference
    // to it. The dialog is its parent and destroys it.
    Qr_Log = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    Qr_Log->setObjectName(QStringLiteral("Qr_Log"));
    MontaRelatorio(tituloRelatorio);
}

TArquivoLogBase::~TArquivoLogBase()
{
    // Qr_Usuarios belongs to the data module and may have been left open by the lookup, so it is
    // closed with the window. The test covers a data module that is already gone.
    if (DmQuiroval)
        DmQuiroval->Qr_Usuarios->close();
}

void TArquivoLogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(105, 113);
}

// Runs once, from the constructor, when Qr_Log has no SQL yet. Fields are named here and looked up
// while printing, so the listed table must have DATA, USUARIO, TELA and OBS.
void TArquivoLogBase::MontaRelatorio(const QString& titulo)
{
    QuickRep1.documentTitle = titulo;
    QuickRep1.paper = report::Paper::A4;
    QuickRep1.orientation = report::Orientation::Landscape;
    QuickRep1.margins = {10, 10, 10, 10};
    QuickRep1.previewMaximized = true;
    QuickRep1.firstPageHeader = true;

    report::Band& cab = QuickRep1.pageHeader(70);
    cab.name = QStringLiteral("PageHeaderBand1");
    cab.addLabel(titulo, 0, 4).fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Data:"), 0, 26);
    cab.addSystemData(report::SysKind::Date, 40, 26);
    cab.addLabel(QStringLiteral("Página:"), 900, 26);
    cab.addSystemData(report::SysKind::PageNumber, 950, 26);
    // Column frames are 2 units apart: the first ends at 0 + 140 = 140 and the next starts at 142.
    // The detail fields below start 4 units inside their frame and are 4 narrower, so the user
    // column at 142, 140 wide, prints at 146 with width 136. Change both places together.
    const struct {
        const char* titulo;
        double x, largura;
    } colunas[] = {{"Data / hora", 0, 140}, {"Usuário", 142, 140}, {"Tela", 284, 300}, {"Descrição", 586, 460}};
    for (const auto& c : colunas) {
        cab.addFrame(c.x, 46, c.largura, 20);
        cab.addLabel(QString::fromUtf8(c.titulo), c.x + 4, 48).bold();
    }

    report::Band& linha = QuickRep1.detail(*Qr_Log, 18);
    linha.name = QStringLiteral("DetailBand1");
    linha.addExpression([this] { return Qr_Log->fieldByName(QStringLiteral("DATA")).asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); },
                        4, 0, 136);
    linha.addField(QStringLiteral("USUARIO"), 146, 0, 136);
    linha.addField(QStringLiteral("TELA"), 288, 0, 296);
    linha.addField(QStringLiteral("OBS"), 590, 0, 456);
}

// Works on the shared query IbqAux, so anything the caller had open there is lost. An empty edit
// passes, since it means no filter by user.
bool TArquivoLogBase::ConfereUsuario()
{
    const QString usuario = Edt_Usuario->text();
    if (usuario.isEmpty())
        return true;
    Query* q = DmQuiroval->IbqAux;
    q->close();
    q->setSql(QStringLiteral("select USUARIO from USUARIO where USUARIO = :USUARIO"));
    q->setParam(QStringLiteral("USUARIO"), usuario);
    q->open();
    const bool achou = !q->eof();
    // The name is copied before the close, while the row can still be read.
    const QString gravado = achou ? q->field(0).asString() : QString();
    q->close();
    if (achou) {
        Edt_Usuario->setText(gravado);
        return true;
    }
    QApplication::beep();
    AvisoUsuario(QStringLiteral("O usuário não foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
    Edt_Usuario->setFocus();
    return false;
}

void TArquivoLogBase::BtnfornecIniClick()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Usuarios;
    busca.tabela = QStringLiteral("usuario");
    busca.sql = QStringLiteral("select * from usuario");
    busca.ordem = QStringLiteral(" order by usuario");
    busca.colunas = {{QStringLiteral("usuario"), QStringLiteral("Nome"), 370}};
    busca.chave = QStringLiteral("usuario");
    busca.titulo = QStringLiteral("Usuários");
    busca.tituloPesquisa = QStringLiteral("Pesquisa em usuários");
    protegido([&] {
        // The shared query is closed before its SQL is replaced, and gets the same text that the
        // search receives in busca.sql.
        DmQuiroval->Qr_Usuarios->close();
        DmQuiroval->Qr_Usuarios->setSql(busca.sql);
        AbreBusca(busca, Edt_Usuario, nullptr);
    });
}

// Repeats the user check because the name may still be unchecked when the button is clicked. The
// query is rebuilt on each call, so filters from an earlier listing do not linger.
void TArquivoLogBase::TFrame11TbListarClick()
{
    if (!ConfereUsuario())
        return;
    // The cast drops the time, so both end days count in full: with 01/03 to 01/03, an entry made
    // at 23:59:59 on that day is listed. A final date before the initial one matches nothing and
    // ends in the message of no records. The table name is joined into the text because SQL takes
    // no parameter there.
    QString sql = QStringLiteral("select * from ") + tabela_ +
                  QStringLiteral(" where cast(DATA as date) between :DATA1 and :DATA2");
    if (!Edt_Usuario->text().isEmpty())
        sql += QStringLiteral(" and USUARIO = :USUARIO");
    sql += QStringLiteral(" order by DATA, USUARIO");
    Qr_Log->close();
    Qr_Log->setSql(sql);
    Qr_Log->setParam(QStringLiteral("DATA1"), Data1->date());
    Qr_Log->setParam(QStringLiteral("DATA2"), Data2->date());
    // Must test the same condition as the SQL above, so that the parameter is set just when the
    // statement contains it.
    if (!Edt_Usuario->text().isEmpty())
        Qr_Log->setParam(QStringLiteral("USUARIO"), Edt_Usuario->text());
    bool vazio = true;
    protegido([&] {
        Qr_Log->open();
        vazio = Qr_Log->eof();
    });
    // If the open failed, the query is not active and the method stops here; otherwise a failure
    // would be told as an empty period.
    if (!Qr_Log->active())
        return;
    if (vazio) {
        AvisoUsuario(QStringLiteral("Não foram encontrados registro com os dados informados."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    QuickRep1.preview(this);
}

void TArquivoLogBase::TFrame11TbFecharClick()
{
    // Set before done(), because hiding the dialog takes the focus from the user edit, and that
    // FocusOut would bring up the unknown-user message during the exit.
    fechando_ = true;
    done(QDialog::Rejected);
}

bool TArquivoLogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edt_Usuario) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            BtnfornecIniClick();
            return true;
        }
        // ConfereUsuario shows a message and then gives the focus back to the edit, which can
        // raise further focus events; conferindo_ stops those from starting a second check inside
        // the first.
        if (event->type() == QEvent::FocusOut && !conferindo_ && !fechando_ && isVisible()) {
            conferindo_ = true;
            ConfereUsuario();
            conferindo_ = false;
        }
    } else if (teclasRestritas_ && (watched == Data1 || watched == Data2)) {
        // This only recolours the picker. The event is not consumed and goes on to the picker's
        // own focus handling.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const bool entra = event->type() == QEvent::FocusIn;
            auto* d = static_cast<QWidget*>(watched);
            d->setStyleSheet(QStringLiteral("QDateEdit { background-color: %1; }")
                                 .arg(Frm_principal ? Frm_principal->CoresEdicao(entra ? QStringLiteral("E") : QStringLiteral("S")).name()
                                                    : QStringLiteral("white")));
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Enter is consumed here after moving the focus, so it reaches neither the picker nor
            // the dialog's own handling of the key.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            // A refused key is swallowed by returning true; an accepted one falls through to the
            // picker.
            if (RecusaTeclaNumerica(watched, k, true))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TFrm_ArquivoLog::TFrm_ArquivoLog(QWidget* parent)
    : TArquivoLogBase(parent, QStringLiteral("USUARIOFEZ"), QStringLiteral("Arquivo de log de exclusões "),
                      QStringLiteral("Arquivo de log de exclusões"))
{
    setObjectName(QStringLiteral("Frm_ArquivoLog"));
    // Moved inside the screen; minimising it minimises the program.
    new TGuardaJanela(this);
}

TFrm_ArquivoLog::~TFrm_ArquivoLog()
{
    // Leaves the global alone if it already points at another instance.
    if (Frm_ArquivoLog == this)
        Frm_ArquivoLog = nullptr;
}
