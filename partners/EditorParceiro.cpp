/*
 * Provides the common frame of the partner editors and the helpers that build, check and save
 * their fields. A derived editor creates its pages and bar, fills them with controls and then
 * calls VigiaCampos, after which eventFilter handles colours, field exits and keys. Flags shared
 * by these methods keep a check from starting another one and stop pending exits once the window
 * is closing. The free functions at the end create address controls, place them, and prepare
 * queries for saving, relocating and closing.
 */
#include "partners/EditorParceiro.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoCadastro.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/RegistroLido.h"
#include "core/senha.h"
#include "db/Query.h"
#include "partners/GravacaoCliente.h"
#include "registers/CodigosEndereco.h"
#include "registers/TelaBai.h"
#include "registers/TelaCid.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMetaObject>
#include <QHBoxLayout>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QStringList kLogradourosParceiro = {"RUA", "ALAMEDA", "AVENIDA", "PRACA", "VILA", "TRAVESSA", "BECO",
                                          "LADEIRA", "ESTRADA", "RODOVIA", "PRAIA", "LARGO", "MORRO"};
const QColor kVerdeBarraParceiro(192, 220, 192);

// Tells whether the event belongs to a button of the bar, and repaints on the way. The mouse
// entering one button resets the others too, so no handling of its leaving is needed; the last one
// entered stays white.
bool RealcaBarraParceiro(const QWidget* barra, QObject* watched, const QEvent* event, const QList<QPushButton*>& botoes)
{
    auto* b = qobject_cast<QPushButton*>(watched);
    if (!b || b->parent() != barra)
        return false;
    if (event->type() == QEvent::Enter)
        for (QPushButton* o : botoes)
            o->setStyleSheet(QStringLiteral("background-color: %1")
                                 .arg(o == b ? QStringLiteral("white") : kVerdeBarraParceiro.name()));
    return true;
}

// Colours the field at once on entry ("E") or exit ("S"), but leaves the exit check for later.
// contaSaida is decided at the moment of the event, segue when the check is about to run.
void FocoCampoParceiro(QObject* janela, QWidget* w, const QEvent* event, bool contaSaida, std::function<bool()> segue,
                       std::function<void(QWidget*)> saida)
{
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && Frm_principal) {
        const QString modo = event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S");
        protegido([&] { CorCampoParceiro(w, Frm_principal->CoresEdicao(modo)); });
    }
    if (event->type() == QEvent::FocusOut && contaSaida) {
        // Only the user's leaving counts, not a message box or a popup taking the focus.
        const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(event)->reason();
        // Queued so that the focus change is complete before saida shows a message or moves the
        // focus again. The reason is read beforehand, as the event is gone by then; the QPointer
        // covers a field destroyed meanwhile, and janela as context drops the call if the window
        // itself is gone.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(janela, [ponteiro = QPointer<QWidget>(w), segue = std::move(segue),
                                               saida = std::move(saida)] {
                if (ponteiro && segue())
                    saida(ponteiro.data());
            }, Qt::QueuedConnection);
    }
}

// Returns true when the key is to be swallowed. In a field with the property set, "5" passes and
// "a" beeps. Ctrl and Alt combinations pass, and so do keys without printable text, such as
// Backspace, so that editing and shortcuts still work.
bool RecusaNaoDigitoParceiro(const QWidget* w, const QKeyEvent* k, const char* propriedade)
{
    if (!w->property(propriedade).toBool() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString t = k->text();
    if (t.isEmpty() || !t.at(0).isPrint() || t.at(0).isDigit())
        return false;
    QApplication::beep();
    return true;
}

} // namespace

// ------------------------------------------------------------------ the editors' frame

TEditorParceiro::TEditorParceiro(QWidget* parent, const char* nome) : TDialogoComSaida(parent)
{
    setObjectName(QString::fromLatin1(nome));
    // The editor deletes itself on closing, so it must be created with new and not used after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint
                   | Qt::WindowTitleHint);
    new TGuardaJanela(this);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(4, 4, 4, 4);
}

bool TEditorParceiro::Inclusao() const
{
    // The title is what holds the mode: "Inclusão" begins with "Inclu" and "Alteração" with
    // "Alter". The caller must set it before the editor asks, and a retitled window changes its
    // mode.
    return windowTitle().left(5) == QLatin1String("Inclu");
}

bool TEditorParceiro::Alteracao() const
{
    return windowTitle().left(5) == QLatin1String("Alter");
}

void TEditorParceiro::CriaPaginas()
{
    PageControle = new QTabWidget(this);
    PageControle->setObjectName(QStringLiteral("PageControle"));
    layout_->addWidget(PageControle, 1);
}

// Stores the page in the caller's pointer as well as returning it. CriaPaginas must have run, and
// addTab makes the tab widget the page's owner.
QWidget* TEditorParceiro::NovaPagina(QWidget*& pagina, const char* nome, const QString& titulo)
{
    pagina = new QWidget;
    pagina->setObjectName(QString::fromLatin1(nome));
    PageControle->addTab(pagina, titulo);
    return pagina;
}

void TEditorParceiro::CriaBarra()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    barra_ = new QHBoxLayout(Panel1);
}

// Needs CriaBarra first, for the panel and its layout. Painted buttons join pintados_, the list
// eventFilter recolours as a group; the others keep their style and get no filter here.
QPushButton* TEditorParceiro::BotaoDaBarra(const char* nome, const QString& texto, bool pintado)
{
    QPushButton* b = CriaBotaoTela(Panel1, nome, texto);
    barra_->addWidget(b);
    if (pintado) {
        b->setAttribute(Qt::WA_Hover);
        b->installEventFilter(this);
        b->setStyleSheet(QStringLiteral("background-color: %1").arg(kVerdeBarraParceiro.name()));
        pintados_ << b;
    }
    return b;
}

// Call it after the pages are filled: findChildren sees just the controls that exist now, and a
// field added later would miss colours, exit checks and keys. The line edit inside an editable
// combo is itself a child and gets the filter too.
void TEditorParceiro::VigiaCampos()
{
    connect(PageControle, &QTabWidget::currentChanged, this, [this](int pagina) { PageControleChange(pagina); });
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w))
            w->installEventFilter(this);
}

void TEditorParceiro::MostraPagina(QWidget* pagina)
{
    // setCurrentWidget emits currentChanged at once, so PageControleChange runs while the flag is
    // up and can tell this change from the user's. paginaAnterior_ is updated before the flag
    // falls.
    mudandoPagina_ = true;
    PageControle->setCurrentWidget(pagina);
    paginaAnterior_ = PageControle->currentIndex();
    mudandoPagina_ = false;
}

// Climbs from the field through its parents to the first one that is a tab page, so fields nested
// in frames work as well. With no such parent the page stays as it is.
void TEditorParceiro::MostraPaginaDe(QWidget* campo)
{
    for (QWidget* pagina = campo->parentWidget(); pagina; pagina = pagina->parentWidget())
        if (PageControle->indexOf(pagina) >= 0) {
            MostraPagina(pagina);
            return;
        }
}

// True means there is no refusal. A call made while a check is running returns true at once,
// because the refusal's message or focus change may lead back here. Without the data module there
// is nothing to look up, and it passes too.
bool TEditorParceiro::ConfereDescricoes(const QList<CodigoConferido>& codigos, const RecusaCodigo& recusado)
{
    if (verificando_ || !DmQuiroval)
        return true;
    verificando_ = true;
    const bool passou = ConfereCodigos(codigos, DmQuiroval->DbQuiroval, recusado);
    verificando_ = false;
    return passou;
}

void TEditorParceiro::FormClose()
{
    // Closing may be reported more than once, but the tables are closed the first time only. The
    // flag also cancels exit checks still queued by eventFilter.
    if (fechada_)
        return;
    fechada_ = true;
    FechaTabelas();
}

bool TEditorParceiro::TeclaDoEditor(QWidget*, const QKeyEvent*)
{
    return false;
}

bool TEditorParceiro::ContaSaida(const QWidget*) const
{
    return true;
}

void TEditorParceiro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown again, for instance when restored from minimised, and FormShow must
    // not run over what the user has typed.
    if (mostrada_)
        return;
    mostrada_ = true;
    FormShow();
}

// Sends an event first to the bar's highlighting, then to the focus handling, then to the keys.
// Bar events return false so that the buttons still receive them.
bool TEditorParceiro::eventFilter(QObject* watched, QEvent* event)
{
    // The bar's buttons: the one under the mouse white, the others money green.
    if (RealcaBarraParceiro(Panel1, watched, event, pintados_))
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    // The focus a code check puts back on the code it refused is not the clerk leaving the field
    // it takes the focus from: that field's check would tell the same refusal again.
    FocoCampoParceiro(this, w, event, !saindo_ && !verificando_ && ContaSaida(w), [this] { return !saindo_ && !fechada_; },
                      [this](QWidget* campo) { SaidaDeCampo(campo); });
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The order matters: the derived editor sees the key first, then the digit filter, and
        // what neither takes goes on to TeclaDeEntrada with its actions for next, previous, save
        // and leave.
        if (TeclaDoEditor(w, k) || RecusaNaoDigitoParceiro(w, k, kSoDigitos))
            return true;
        if (TeclaDeEntrada(w, k, {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                  [this] {
                                      // Saving by key depends on DescricoesF2() returning true, so
                                      // a refusal there leaves the editor open with nothing saved
                                      // from here.
                                      if (DescricoesF2())
                                          Btn_SalvarClick();
                                  },
                                  [this] { Btn_SairClick(); }}))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ the controls

QLineEdit* EdtParceiro(QWidget* pai, const char* nome, int limite, CaixaParceiro caixa)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // A limit of zero or less leaves Qt's own maximum length in place.
    if (limite > 0)
        e->setMaxLength(limite);
    if (caixa == CaixaParceiro::Maiusculas)
        ForcaMaiusculas(e);
    else if (caixa == CaixaParceiro::Minusculas)
        ForcaMinusculas(e);
    return e;
}

QComboBox* LogradouroParceiro(QWidget* pai, const char* nome, int limite)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(true);
    c->addItems(kLogradourosParceiro);
    // Adding items to an empty combo selects the first one, so without this a new address would
    // start as "RUA". NoInsert below keeps typed words out of the list.
    c->setCurrentIndex(-1);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* e = c->lineEdit()) {
        e->setMaxLength(limite);
        ForcaMaiusculas(e);
    }
    return c;
}

// Gives a null value unless the whole text is an int: " 12 " gives 12, while "", "12a" and
// "3000000000", which overflows, give null.
QVariant InteiroParceiro(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant();
}

void CorCampoParceiro(QWidget* w, const QColor& cor)
{
    // An invalid colour means no change, so the field keeps its palette.
    if (!cor.isValid())
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

// Creates the three controls of a code, its field, its "..." button and its description label, and
// stores them through c, where PoeEnderecoParceiro later reads them.
void CriaCodigoParceiro(QWidget* pai, const CodigoParceiro& c, int limite, CaixaParceiro caixa, int larguraRotulo)
{
    c.edit.membro = EdtParceiro(pai, c.edit.nome, limite, caixa);
    c.botao.membro = CriaBotaoTela(pai, c.botao.nome, QStringLiteral("..."));
    c.rotulo.membro = CriaRotuloTela(pai, c.rotulo.nome, larguraRotulo);
}

// Qt's default tab order follows creation, so ordemCep decides where the CEP falls among the codes
// by creating it at one of three points. An editor that then calls PoeEnderecoParceiro gets that
// function's order instead.
void CriaEnderecoParceiro(QWidget* pai, const EnderecoParceiro& e, OrdemCepParceiro ordemCep, int limiteLogradouro,
                          int larguraRotulo)
{
    const auto cep = [&] { e.cep.membro = CriaMascaraTela(pai, e.cep.nome, "00000-000"); };
    const auto codigo = [&](const CodigoParceiro& c, int limite, CaixaParceiro caixa) {
        CriaCodigoParceiro(pai, c, limite, caixa, larguraRotulo);
    };
    e.logradouro.membro = LogradouroParceiro(pai, e.logradouro.nome, limiteLogradouro);
    e.endereco.membro = EdtParceiro(pai, e.endereco.nome, 40);
    e.numero.membro = EdtParceiro(pai, e.numero.nome, 10);
    e.complemento.membro = EdtParceiro(pai, e.complemento.nome, 20);
    if (ordemCep == OrdemCepParceiro::AntesDoBairro)
        cep();
    codigo(e.bairro, kDigitosCodigoNumerado, CaixaParceiro::Normal);
    if (ordemCep == OrdemCepParceiro::DepoisDoBairro)
        cep();
    codigo(e.cidade, kDigitosCodigoNumerado, CaixaParceiro::Normal);
    codigo(e.estado, 2, CaixaParceiro::Maiusculas);
    if (ordemCep == OrdemCepParceiro::DepoisDoEstado)
        cep();
}

// Places controls that CriaEnderecoParceiro has already created. grade.marca is optional and, when
// present, goes after the number both on screen and in the tab order.
void PoeEnderecoParceiro(TGradeTela& g, const EnderecoParceiro& e, const GradeEnderecoParceiro& grade)
{
    const auto codigo = [&](const QString& rotulo, const CodigoParceiro& c) {
        g.codigo(rotulo, c.edit.membro, c.botao.membro, c.rotulo.membro);
    };
    g.campo(QStringLiteral("Logradouro"), e.logradouro.membro);
    g.campo(QStringLiteral("Endereço"), e.endereco.membro, grade.vaoEndereco);
    g.campo(QStringLiteral("Número"), e.numero.membro);
    if (grade.marca)
        g.campo(QString::fromUtf8(grade.rotuloMarca), grade.marca);
    g.campo(QStringLiteral("Complemento"), e.complemento.membro);
    g.campo(QStringLiteral("Cep"), e.cep.membro);
    codigo(QStringLiteral("Bairro"), e.bairro);
    codigo(QStringLiteral("Cidade"), e.cidade);
    codigo(QString::fromUtf8(grade.rotuloEstado), e.estado);
    // Tab goes through the address as the screen lays it out, the CEP after the complement.
    QList<QWidget*> ordem = {e.logradouro.membro, e.endereco.membro, e.numero.membro};
    if (grade.marca)
        ordem << grade.marca;
    ordem << e.complemento.membro << e.cep.membro << e.bairro.edit.membro << e.cidade.edit.membro << e.estado.edit.membro;
    // Links neighbours pairwise: the eight fields without grade.marca need seven links, and with
    // it nine need eight. The \"...\" buttons are not part of the chain.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

// The main window's check is preferred; without that window the text is just formatted.
QString CepVerificadoParceiro(const QString& texto)
{
    return Frm_principal ? Frm_principal->VerificaCep(texto) : FormataCep(texto);
}

// True means the field was rewritten with a formatted CPF. False covers a refusal, which puts the
// focus back, but also a field with no digits or one DocumentoComoLido accepts as read, both left
// alone without a message.
bool SaidaCpfParceiro(QLineEdit* edit)
{
    if (SoDigitos(edit->displayText()).isEmpty() || DocumentoComoLido(edit))
        return false;
    const QString digitos = TiraMascara(edit->displayText(), QStringLiteral("Cpf"));
    if (!ValidaCpf(digitos)) {
        AvisoUsuario(QStringLiteral("CPF inválido."), QStringLiteral("OK"), QStringLiteral("I"));
        edit->setFocus();
        return false;
    }
    const QString formatado = FormataCpf(digitos);
    if (formatado.isEmpty()) {
        edit->setFocus();
        return false;
    }
    edit->setText(formatado);
    return true;
}

// Completes the common address search with order, title and inclusion form. inclusao receives a
// new dialog without a parent for Bairro and Cidade; for Estado it is left untouched, so the
// caller should start it as null.
BuscaTelaCampo BuscaEnderecoParceiro(TDmQuiroval& dm, TipoEndereco tipo, QDialog*& inclusao, const QString& ordemCidade)
{
    BuscaTelaCampo b = BuscaEndereco(tipo, dm);
    switch (tipo) {
    case TipoEndereco::Bairro:
        b.ordem = QStringLiteral(" order by Bairro");
        b.tituloPesquisa = QStringLiteral("Pesquisa em bairro");
        inclusao = InclusaoParceiro(new TFrm_DetalhesBai, "Inclusão de Bairros");
        break;
    case TipoEndereco::Cidade:
        b.ordem = ordemCidade;
        b.tituloPesquisa = QStringLiteral("Pesquisa em cidade");
        inclusao = InclusaoParceiro(new TFrm_DetalhesCid, "Inclusão de Cidades");
        break;
    case TipoEndereco::Estado:
        b.ordem = QStringLiteral(" order by CdEst");
        b.tituloPesquisa = QStringLiteral("Pesquisa em estados");
        break;
    }
    return b;
}

// Returns the same form so that it can be created and titled in one expression. The title matters
// beyond its looks: editors here read their mode from its first five letters.
QDialog* InclusaoParceiro(QDialog* form, const char* titulo)
{
    form->setWindowTitle(QString::fromUtf8(titulo));
    return form;
}

void PreparaLinhaParceiro(Query& q, const QString& tabela, const QString& chave, const QVariant& codigo, bool inclui,
                          const ValoresParceiro& valores, const RegistroLido* lido)
{
    PreparaLinhaCadastro(q, {tabela, {chave}, {codigo}, inclui, valores, lido});
}

// q lends its transaction and nothing else, so the extra row is written in the same transaction as
// the main one, and q's own SQL is not touched.
void GravaComplementoParceiro(Query& q, const QString& tabela, const QString& chave, const QVariant& codigo,
                              const ValoresParceiro& valores, const ValoresParceiro& soNaInclusao)
{
    GravaComplementoCadastro(q.transaction(), tabela, chave, codigo, valores, soNaInclusao);
}

// Reopens the list to bring in the saved row and moves to it. If the list's present condition
// yields nothing, its SQL is replaced by todas, and prepara can set parameters before the open;
// the list then stays on that wider query.
void LocalizaGravadoParceiro(Query& lista, const QString& chave, const QVariant& codigo, const QString& todas,
                             const std::function<void(Query&)>& prepara)
{
    protegido([&] {
        lista.close();
        lista.open();
        if (lista.isEmpty()) {
            lista.close();
            lista.setSql(todas);
            if (prepara)
                prepara(lista);
            lista.open();
        }
        lista.locate(chave, codigo);
    });
}

bool ConfirmaSaidaParceiro(bool pergunta)
{
    // Without a question to ask, the answer is yes and no message appears.
    return !pergunta || AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("P"));
}

// The queries come as pointers to members, resolved at closing time, so a missing data module or a
// null query is simply passed over. tambem runs last, after the shared queries are closed.
void FechaTabelasParceiro(std::initializer_list<Query* TDmQuiroval::*> consultas, const std::function<void()>& tambem)
{
    protegido([&] {
        if (Frm_principal)
            Frm_principal->FechaTabelasAuxiliares();
        if (DmQuiroval)
            for (Query* TDmQuiroval::*membro : consultas)
                if (Query* q = DmQuiroval->*membro)
                    q->close();
        if (tambem)
            tambem();
    });
}
