/*
 * Shows the agenda of commitments, filtered either by the status buttons or by the search on dates
 * and type. Both paths extend kJuncao with their conditions, add the logged-in user's
 * representative when there is one, and hand the result to Abre, which replaces the SQL of the
 * list's query, binds its parameters and opens it. The status path also stores its condition in
 * condicao_ and SqlOrdenada for the column search. The first show sets the dates and runs the
 * status path, so the window starts with the pending commitments.
 */
#include "registers/Unt_Compromisso.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "registers/AgendaComum.h"
#include "registers/TelaCompromisso.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

TFrm_Compromisso* Frm_Compromisso = nullptr;

namespace {

const QString kCampos = QStringLiteral("Compromisso.*,Comis.NomeComis,TipoCompromisso.DescrTp");
// The trailing space is needed: Select puts the condition, which begins with "where", straight
// after the table names.
const QString kTabelas = QStringLiteral("Compromisso,comis,TipoCompromisso ");
// These are inner joins, so a commitment whose representative or type code has no matching row
// does not appear in the list.
const QString kJuncao =
    QStringLiteral("where Compromisso.CdCom = Comis.CdCom and Compromisso.CdTp = TipoCompromisso.CdTp");
const QString kOrdem = QStringLiteral(" order by Compromisso.Data, Compromisso.Hora");

// The base constructor wants a reference to a query before this class's own members are set, so
// the query is made here on the heap; setParent in the constructor then gives it to the window.
Query* NovaConsulta()
{
    return new Query(DmQuiroval->DbQuiroval);
}

QString Select(const QString& condicao)
{
    return QStringLiteral("select ") + kCampos + QStringLiteral(" from ") + kTabelas + condicao;
}

} // namespace

TFrm_Compromisso::TFrm_Compromisso(QWidget* parent) : TListaCadastro(*NovaConsulta(), parent)
{
    setObjectName(QStringLiteral("Frm_Compromisso"));
    // Two names for one object: closing Qr_Lista or changing its SQL does the same to
    // Qr_Compromisso, and Ds_Compromisso is built on it.
    Qr_Compromisso = Qr_Lista;
    Qr_Compromisso->setObjectName(QStringLiteral("Qr_Compromisso"));
    Qr_Compromisso->setParent(this);
    Ds_Compromisso = new DataSource(Qr_Compromisso, this);

    Tabela = kTabelas;
    // Creation: every commitment with its representative and type, by date and time.
    Qr_Lista->setSql(Select(kJuncao) + kOrdem);
    // Stops at "order by " so that a column can be appended. RgSituacaoClick rewrites it with the
    // current condition.
    SqlOrdenada = Select(kJuncao) + QStringLiteral(" order by ");
    TituloBarra = QStringLiteral("Agenda de compromisso ");
    Colunas = {{QStringLiteral("SEQUENCIA"), QStringLiteral("Sequência")},
               {QStringLiteral("TIPO"), QStringLiteral("Status"), 80},
               {QStringLiteral("DATA"), QStringLiteral("Data"), 80},
               {QStringLiteral("HORA"), QStringLiteral("Hora"), 50},
               {QStringLiteral("DESCRTP"), QStringLiteral("Tipo de compromisso"), 150},
               {QStringLiteral("NOMECOMIS"), QStringLiteral("Representante"), 150},
               {QStringLiteral("COMPROMISSO"), QStringLiteral("Compromisso"), 250},
               {QStringLiteral("LOCAL"), QStringLiteral("Local do compromisso"), 200},
               {QStringLiteral("DURACAO"), QStringLiteral("Duração"), 100},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Cadastrado por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Em"), 120},
               {QStringLiteral("USUARIOALT"), QStringLiteral("Alterado por")},
               {QStringLiteral("DATAALT"), QStringLiteral("Em"), 120}};
    CampoChave = QStringLiteral("SEQUENCIA");
    CampoDescricao = QStringLiteral("SEQUENCIA");
    CaptionInclusao = QStringLiteral("Inclusão na agenda de compromissos");
    CaptionAlteracao = QStringLiteral("Alteração na agenda de Compromisso");
    // Leaves room above the grid for the two group boxes, which end at 80 + 76 = 156.
    GridTop = 158;
    GridAltura = 430;
    // This list has no printed list.
    TFrameBase1->Tblistar->hide();

    RgSituacao = new QGroupBox(QStringLiteral("Selecionar os compromissos "), this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    // Below the list bar: the bar's band with the edition name stays clear.
    RgSituacao->setGeometry(8, 80, 300, 76);
    auto* situacoes = new QButtonGroup(RgSituacao);
    const QStringList opcoes{QStringLiteral("Pendentes"), QStringLiteral("Cumpridos"), QStringLiteral("Cancelados"),
                             QStringLiteral("Todos")};
    for (int i = 0; i < opcoes.size(); ++i) {
        auto* r = new QRadioButton(opcoes[i], RgSituacao);
        r->setGeometry(12 + (i % 2) * 140, 24 + (i / 2) * 28, 130, 22);
        situacoes->addButton(r, i);
    }
    situacoes->button(0)->setChecked(true);
    // idClicked comes from a user's click, not from setChecked, so checking the first button above
    // does not load the list.
    connect(situacoes, &QButtonGroup::idClicked, this, [this] { RgSituacaoClick(); });

    GroupBox1 = new QGroupBox(QStringLiteral("Pesquisar compromissos entre            Tipo de compromisso"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(316, 80, 500, 76);
    Data1 = new QDateEdit(GroupBox1);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Data1->setCalendarPopup(true);
    Data1->setGeometry(10, 36, 100, 22);
    auto* e = new QLabel(QStringLiteral("E"), GroupBox1);
    e->setGeometry(116, 36, 12, 22);
    Data2 = new QDateEdit(GroupBox1);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Data2->setCalendarPopup(true);
    Data2->setGeometry(132, 36, 100, 22);
    Edt_CdTp = new QLineEdit(GroupBox1);
    Edt_CdTp->setObjectName(QStringLiteral("Edt_CdTp"));
    Edt_CdTp->setMaxLength(3);
    ForcaMaiusculas(Edt_CdTp);
    Edt_CdTp->setGeometry(250, 36, 40, 22);
    Edt_CdTp->installEventFilter(this);
    btn1 = new QToolButton(GroupBox1);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setText(QStringLiteral("..."));
    // Without focus of its own the button does not take it from Edt_CdTp when clicked, so a
    // half-typed code is not checked at that moment.
    btn1->setFocusPolicy(Qt::NoFocus);
    btn1->setGeometry(292, 36, 23, 22);
    LblTp = new QLabel(GroupBox1);
    LblTp->setObjectName(QStringLiteral("LblTp"));
    LblTp->setGeometry(320, 36, 120, 22);
    BtnPesquisa2 = new QPushButton(QStringLiteral("Pesquisar"), GroupBox1);
    BtnPesquisa2->setObjectName(QStringLiteral("BtnPesquisa2"));
    BtnPesquisa2->setGeometry(444, 34, 50, 26);
    connect(btn1, &QToolButton::clicked, this, &TFrm_Compromisso::btn1Click);
    connect(BtnPesquisa2, &QPushButton::clicked, this, &TFrm_Compromisso::BtnPesquisa2Click);

    DBNavigator1 = CriaNavegador(this, "DBNavigator1", {822, 120, 96, 26}, [this] { return Qr_Lista; });

    // The status shows in the text's colour: black pending, blue kept, red cancelled.
    Modelo->setRoleRule([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole || !Qr_Lista->active())
            return {};
        // Found by name, so the colour does not depend on where TIPO falls among the columns of
        // Compromisso.*.
        const int tipo = Qr_Lista->fieldNames().indexOf(QStringLiteral("TIPO"));
        if (tipo < 0)
            return {};
        const QString situacao = Qr_Lista->valueAt(linha, tipo).toString();
        if (situacao == QLatin1String("PENDENTE"))
            return QColor(Qt::black);
        if (situacao == QLatin1String("CUMPRIDO"))
            return QColor(Qt::blue);
        if (situacao == QLatin1String("CANCELADO"))
            return QColor(Qt::red);
        return {};
    });
}

TFrm_Compromisso::~TFrm_Compromisso()
{
    if (Frm_Compromisso == this)
        Frm_Compromisso = nullptr;
}

int TFrm_Compromisso::RgSituacaoIndice() const
{
    const auto* grupo = RgSituacao->findChild<QButtonGroup*>();
    return grupo ? grupo->checkedId() : -1;
}

// Only moves the mark: a caller that wants the rows to match must call RgSituacaoClick afterwards.
// An index without a button changes nothing.
void TFrm_Compromisso::DefineRgSituacao(int indice)
{
    if (auto* grupo = RgSituacao->findChild<QButtonGroup*>())
        if (QAbstractButton* b = grupo->button(indice))
            b->setChecked(true);
}

QString TFrm_Compromisso::Situacao(int indice)
{
    switch (indice) {
    case 0: return QStringLiteral("PENDENTE");
    case 1: return QStringLiteral("CUMPRIDO");
    case 2: return QStringLiteral("CANCELADO");
    default: return {};
    }
}

// Looks the user up again at each call and keeps no copy. The trim makes a code of blanks count as
// no representative.
QString TFrm_Compromisso::RepresentanteDoUsuario()
{
    if (!Frm_principal || !DmQuiroval)
        return {};
    return BuscaCampo(QStringLiteral("CDCOM"), QStringLiteral("USUARIO"), QStringLiteral("USUARIO"), DmQuiroval->DbQuiroval,
                      Frm_principal->UsuarioAtual())
        .trimmed();
}

// A placeholder goes in only when there is a value for it. With "Cumpridos" chosen and a user
// without a representative, the result is the joins plus " and Compromisso.Tipo = :TIPO", and Abre
// binds CUMPRIDO.
QString TFrm_Compromisso::CondicaoSituacao()
{
    QString condicao = kJuncao;
    if (!Situacao(RgSituacaoIndice()).isEmpty())
        condicao += QStringLiteral(" and Compromisso.Tipo = :TIPO");
    if (!RepresentanteDoUsuario().isEmpty())
        condicao += QStringLiteral(" and Compromisso.CdCom = :CDCOM");
    return condicao;
}

// Expects condicao to begin with the "where" of kJuncao and ordem to begin with a space, since the
// pieces are joined as they are. Errors are left to the caller, which runs it inside protegido.
void TFrm_Compromisso::Abre(const QString& condicao, const QString& ordem)
{
    const QVariantMap valores{{QStringLiteral("TIPO"), Situacao(RgSituacaoIndice())},
                              {QStringLiteral("CDCOM"), RepresentanteDoUsuario()},
                              {QStringLiteral("CDTP"), Edt_CdTp->text().trimmed()},
                              {QStringLiteral("DATA1"), Data1->date()},
                              {QStringLiteral("DATA2"), Data2->date()}};
    Qr_Lista->close();
    Qr_Lista->setSql(Select(condicao) + ordem);
    // Only names present in the new SQL are bound, so this must follow setSql, and valores can
    // list all five whichever filter is in use. A new placeholder needs an entry there under an
    // upper-case key; otherwise an empty QVariant is bound.
    for (const QString& nome : Qr_Lista->paramNames())
        Qr_Lista->setParam(nome, valores.value(nome.toUpper()));
    Qr_Lista->open();
    Qr_Lista->first();
}

void TFrm_Compromisso::RgSituacaoClick()
{
    protegido([&] {
        // Stored in the member because CondicaoDaPesquisa returns it to the base long after this
        // click.
        condicao_ = CondicaoSituacao();
        // The column search keeps the status and the user's representative.
        SqlOrdenada = Select(condicao_) + QStringLiteral(" order by ");
        Abre(condicao_, kOrdem);
    });
}

// The condition stays local, so condicao_ and SqlOrdenada keep what the last status choice left
// there, without dates or type. The range takes in both end dates, and a first date later than the
// second finds nothing.
void TFrm_Compromisso::BtnPesquisa2Click()
{
    protegido([&] {
        QString condicao = kJuncao;
        if (!Situacao(RgSituacaoIndice()).isEmpty())
            condicao += QStringLiteral(" and Compromisso.Tipo = :TIPO");
        if (!Edt_CdTp->text().trimmed().isEmpty())
            condicao += QStringLiteral(" and Compromisso.CdTp = :CDTP");
        condicao += QStringLiteral(" and Compromisso.Data between :DATA1 and :DATA2");
        if (!RepresentanteDoUsuario().isEmpty())
            condicao += QStringLiteral(" and Compromisso.CdCom = :CDCOM");
        Abre(condicao, kOrdem);
    });
}

bool TFrm_Compromisso::Edt_CdTpExit()
{
    const QString codigo = Edt_CdTp->text().trimmed();
    if (codigo.isEmpty()) {
        LblTp->clear();
        return true;
    }
    QString nome;
    bool falhou = false;
    protegido([&] {
        // Set before the lookup and reset only if it returns. This separates a lookup that failed,
        // which ends without the message below, from a code that has no name.
        falhou = true;
        nome = TFrm_DetalhesCompromisso::NomeDoTipo(codigo);
        falhou = false;
    });
    if (falhou)
        return false;
    if (nome.isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do tipo de compromisso não foi encontrado."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        Edt_CdTp->setFocus();
        return false;
    }
    LblTp->setText(nome);
    return true;
}

void TFrm_Compromisso::btn1Click()
{
    protegido([&] { AbreBusca(TFrm_DetalhesCompromisso::BuscaTipos(), Edt_CdTp, LblTp); });
}

void TFrm_Compromisso::showEvent(QShowEvent* event)
{
    // Only the first show puts today in both boxes; later shows keep the range the user left.
    if (!mostrado_) {
        Data1->setDate(QDate::currentDate());
        Data2->setDate(QDate::currentDate());
    }
    TListaCadastro::showEvent(event);
    if (mostrado_)
        return;
    // From the second show on, the method returns above, so the current filter stays and the list
    // is not loaded again here.
    mostrado_ = true;
    RgSituacaoClick();
}

QString TFrm_Compromisso::CamposDaPesquisa() const
{
    return kCampos;
}

TDetalheCadastro* TFrm_Compromisso::CriaDetalhe()
{
    return Frm_DetalhesCompromisso = new TFrm_DetalhesCompromisso;
}

// Takes the place of the base's handler and does not call it. The cast holds because CriaDetalhe
// creates a TFrm_DetalhesCompromisso; an override returning another type would break it. The
// title, the query and the cleared fields must be in place before the modal call, which comes
// last.
void TFrm_Compromisso::TFrameBase1TbIncluirClick()
{
    TDetalheCadastro* detalhe = CriaDetalhe();
    auto* d = static_cast<TFrm_DetalhesCompromisso*>(detalhe);
    d->setWindowTitle(CaptionInclusao);
    d->QueryLista = Qr_Lista;
    d->Limpa();
    ui::modal(d);
}

// The base's checks are not called, so this step lets every deletion go on.
bool TFrm_Compromisso::PodeExcluir()
{
    QApplication::beep();
    return true;
}

// Tabela holds three table names in this list, so the deletion is written out for COMPROMISSO
// alone. It runs in the caller's transaction and does not commit.
void TFrm_Compromisso::ExcluiRegistro(Transaction& transacao)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from COMPROMISSO where SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), ChaveAtual().value(0));
    q.execSql();
}

void TFrm_Compromisso::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    switch (tecla) {
    case Qt::Key_Shift: break;   // no printed list
    case Qt::Key_F2:
        if (Frm_principal)
            Frm_principal->AjudaGenericaConsulta(windowTitle(),
                                                 QStringLiteral("Esta tela é para o cadastro na agenda de Compromissos. "));
        break;
    default: TListaCadastro::Dbg_GridKeyDown(tecla, modificadores); break;
    }
}

bool TFrm_Compromisso::eventFilter(QObject* watched, QEvent* event)
{
    // F2 is an edit key in Qt's item views, so it is handled before the grid sees it, and
    // returning true stops it there.
    if (watched == Dbg_Grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        Dbg_GridKeyDown(Qt::Key_F2, static_cast<QKeyEvent*>(event)->modifiers());
        return true;
    }
    // The check is queued because it may show a message and move the focus, which should wait
    // until the current focus change is over. The window may be hidden by then, hence the test for
    // isVisible.
    if (watched == Edt_CdTp && event->type() == QEvent::FocusOut && SaidaDoUsuario(event))
        QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_CdTpExit(); }, Qt::QueuedConnection);
    return TListaCadastro::eventFilter(watched, event);
}
