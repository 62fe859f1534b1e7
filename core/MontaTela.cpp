/*
 * Builds the controls of data-entry windows and gives them shared keyboard, width and navigation
 * behaviour. Windows are laid out in one of two ways: TGradeTela fills a grid from left to right
 * with a running row and column, while the later functions place boxes at fixed pixel positions.
 * The grid's calls must come in screen order and end with fim(), since each one starts where the
 * last stopped. Small event filters, owned by the control they watch, tie captions and lookup
 * buttons to their edits. The remaining helpers handle masked and blank values, entry keys, edit
 * colours, links and record navigation.
 */
#include "core/MontaTela.h"

#include "core/CurencyEdit.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "platform/Dialogs.h"
#include "db/DataSet.h"
#include "platform/Links.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

// Each logical column takes two grid cells, one for the caption and one for the control, so
// logical column c starts at cell c * 2. The layout is installed on `pai`, which owns it and must
// not have another layout already.
TGradeTela::TGradeTela(QWidget* pai, int colunas, int espacoVertical, int larguraCodigo)
    : pai_(pai), g_(new QGridLayout(pai)), colunas_(colunas), larguraCodigo_(larguraCodigo)
{
    g_->setContentsMargins(6, 6, 6, 6);
    g_->setVerticalSpacing(espacoVertical);
}

// Closes a half-filled row first, then spans every cell of its own row and moves down, so the next
// field starts at column 0 below it.
void TGradeTela::titulo(const QString& texto)
{
    quebra();
    auto* l = new QLabel(texto, pai_);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    g_->addWidget(l, linha_++, 0, 1, colunas_ * 2);
}

namespace {

// What a line edit must show whole: its mask filled (a digit where the mask takes one, a capital
// elsewhere) or, for an amount, a thousand with its decimals.
QString AmostraDoValorTela(const QLineEdit* e)
{
    // Tested before the mask: with two decimal places the sample is "1.000,00".
    if (const auto* valor = qobject_cast<const TCurencyEdit*>(e))
        return QStringLiteral("1.000,") + QString(valor->DecimalPlaces(), QLatin1Char('0'));
    QString amostra;
    // Only the part before the first ';' describes positions; what follows sets Qt's blank
    // character and would add false width.
    const QString mascara = e->inputMask().section(QLatin1Char(';'), 0, 0);
    // The escape is tested first, so an escaped mask character counts as itself: "\9" gives "9",
    // not "0". Case switches and brackets take up no position and are dropped. "99/99/9999"
    // becomes "00/00/0000".
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mascara.size())
            amostra += mascara.at(++i);
        else if (QStringLiteral("90Dd#Hh").contains(c))
            amostra += QLatin1Char('0');
        else if (QStringLiteral("AaNnXxBb").contains(c))
            amostra += QLatin1Char('W');
        else if (!QStringLiteral("<>!{}[]").contains(c))
            amostra += c;
    }
    return amostra;
}

// A layout gives a line edit the few characters its own hint asks; a mask or an amount needs more.
void LarguraDoValorTela(QWidget* controle)
{
    auto* e = qobject_cast<QLineEdit*>(controle);
    if (!e)
        return;
    // An edit without mask or amount gives an empty sample and falls back on its length limit: a
    // limit of 3 measures "WWW". A limit above kDigitosCodigoNumerado leaves the width alone, as
    // does Qt's large default when none was set.
    QString amostra = AmostraDoValorTela(e);
    // A short code shows all its characters: a few letters (a unit, a group) at their widest, a
    // longer code as digits.
    if (amostra.isEmpty() && e->maxLength() <= kDigitosCodigoNumerado)
        amostra = QString(e->maxLength(), e->maxLength() <= 4 ? QLatin1Char('W') : QLatin1Char('0'));
    if (amostra.isEmpty())
        return;
    const QMargins m = e->textMargins();
    const int moldura = e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    // The edit's own margin of two pixels a side, and the cursor.
    const int necessaria = e->fontMetrics().horizontalAdvance(amostra) + moldura + m.left() + m.right() + 5;
    // Only ever raises the minimum, so a larger one set earlier by the window stays.
    e->setMinimumWidth(std::max(e->minimumWidth(), necessaria));
}

} // namespace

namespace {

// A caption goes and comes with the control it names: a window that hides an edit shows no
// caption beside nothing.
class RotuloSegueControle : public QObject {
public:
    // Being a child of the control, the filter lives as long as it does; the QPointer covers a
    // caption destroyed first.
    RotuloSegueControle(QWidget* controle, QLabel* rotulo) : QObject(controle), rotulo_(rotulo)
    {
        controle->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The ToParent events come when the control itself is hidden or shown explicitly, not when
        // an ancestor such as a tab page is, so changing pages does not touch the caption.
        if (rotulo_ && event->type() == QEvent::HideToParent)
            rotulo_->hide();
        else if (rotulo_ && event->type() == QEvent::ShowToParent)
            rotulo_->show();
        return false;
    }

private:
    QPointer<QLabel> rotulo_;
};

// F2 in the edit presses its lookup button, while the button is there to press.
class F2PressionaBotao : public QObject {
public:
    F2PressionaBotao(QLineEdit* edit, QAbstractButton* botao) : QObject(edit), botao_(botao) { edit->installEventFilter(this); }
    bool eventFilter(QObject* alvo, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F2 || !botao_)
            return false;
        // isVisibleTo asks whether the button would show with its window, so one hidden by itself
        // or by its panel does not count. Returning false leaves F2 to the edit and its window.
        if (!botao_->isEnabled() || !botao_->isVisibleTo(static_cast<QWidget*>(alvo)->window()))
            return false;
        botao_->click();
        return true;
    }

private:
    QPointer<QAbstractButton> botao_;
};

} // namespace

void TeclaF2AbreBusca(QLineEdit* edit, QAbstractButton* botao)
{
    // Not kept in a variable because the edit is its parent and deletes it.
    new F2PressionaBotao(edit, botao);
}

// `vao` counts logical columns and must be at least 1: the caption takes one cell and the control
// the other vao * 2 - 1. In a grid of 3 columns, a field of vao 2 at column 1 has its caption in
// cell 2 and its control in cells 3 to 5, and the row is then full.
void TGradeTela::campo(const QString& rotulo, QWidget* controle, int vao)
{
    if (coluna_ + vao > colunas_)
        quebra();
    LarguraDoValorTela(controle);
    auto* l = new QLabel(rotulo, pai_);
    l->setBuddy(controle);
    new RotuloSegueControle(controle, l);
    g_->addWidget(l, linha_, coluna_ * 2);
    g_->addWidget(controle, linha_, coluna_ * 2 + 1, 1, vao * 2 - 1);
    avanca(vao);
}

// Puts edit, button and description in one horizontal layout that fills the control's part of the
// span, so a code lines up with the fields made by campo().
void TGradeTela::codigo(const QString& rotulo, QLineEdit* edit, QPushButton* botao, QLabel* descricao, int vao,
                        const QString& rotuloDescricao)
{
    if (coluna_ + vao > colunas_)
        quebra();
    auto* l = new QLabel(rotulo, pai_);
    new RotuloSegueControle(edit, l);
    g_->addWidget(l, linha_, coluna_ * 2);
    auto* h = new QHBoxLayout;
    // A code edit keeps to its designed width; within it, room for a short code whole.
    LarguraDoValorTela(edit);
    // The minimum just computed is cut to the designed width so that it cannot exceed the maximum
    // set next: a need of 75 pixels with a width of 60 gives 60 for both.
    edit->setMinimumWidth(std::min(edit->minimumWidth(), larguraCodigo_));
    edit->setMaximumWidth(larguraCodigo_);
    botao->setMaximumWidth(28);
    h->addWidget(edit);
    h->addWidget(botao);
    if (!rotuloDescricao.isEmpty()) {
        auto* l = new QLabel(rotuloDescricao, pai_);
        l->setBuddy(descricao);
        h->addWidget(l);
    }
    // The stretch gives all the spare width to the description.
    h->addWidget(descricao, 1);
    g_->addLayout(h, linha_, coluna_ * 2 + 1, 1, vao * 2 - 1);
    avanca(vao);
}

// Without a caption the control also takes the caption's cell, hence vao * 2 cells.
void TGradeTela::sozinho(QWidget* controle, int vao)
{
    if (coluna_ + vao > colunas_)
        quebra();
    LarguraDoValorTela(controle);
    g_->addWidget(controle, linha_, coluna_ * 2, 1, vao * 2);
    avanca(vao);
}

// Does nothing at column 0, so repeated calls, or one after a row that filled up by itself, leave
// no empty row.
void TGradeTela::quebra()
{
    if (coluna_ > 0) {
        ++linha_;
        coluna_ = 0;
    }
}

// To be called last. The stretch goes to a row below any in use, whether the last row is full or
// not, and takes the spare height so that the fields stay together at the top.
void TGradeTela::fim()
{
    g_->setRowStretch(linha_ + 1, 1);
}

void TGradeTela::avanca(int vao)
{
    coluna_ += vao;
    if (coluna_ >= colunas_)
        quebra();
}

// The suffix makes the space the blank character, so `mascara` must come without a ';' part of its
// own.
QLineEdit* CriaMascaraTela(QWidget* pai, const char* nome, const char* mascara)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QString::fromLatin1(mascara) + QStringLiteral("; "));
    return e;
}

// An untouched mask still returns its separators, such as "//" for a date, so only a letter or
// digit counts as content; without one the result is a null QVariant. A partly filled mask is
// returned as it stands, not validated.
QVariant TextoDaMascaraTela(const QLineEdit* e)
{
    const QString t = e->text();
    for (const QChar c : t)
        if (c.isLetterOrNumber())
            return t;
    return QVariant();
}

QLabel* CriaRotuloTela(QWidget* pai, const char* nome, int larguraMinima)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setMinimumWidth(larguraMinima);
    return l;
}

// Without auto-default, Enter in a dialog does not press the button; without focus, a click leaves
// the cursor in the current edit, which gets no focus-out event.
QPushButton* CriaBotaoTela(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// True means the action ran and the caller should swallow the key; an action left empty returns
// false and the key goes its normal way. Memos keep Enter and Up for their own lines and cursor,
// but PageDown and Escape act there too.
bool TeclaDeEntrada(QObject* alvo, const QKeyEvent* tecla, const TeclasTela& acoes)
{
    const bool memo = qobject_cast<QPlainTextEdit*>(alvo) || qobject_cast<QTextEdit*>(alvo);
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (memo || !acoes.proximo)
            return false;
        acoes.proximo();
        return true;
    case Qt::Key_Up:
        if (memo || !acoes.anterior)
            return false;
        acoes.anterior();
        return true;
    case Qt::Key_PageDown:
        if (!acoes.salva)
            return false;
        acoes.salva();
        return true;
    case Qt::Key_Escape:
        if (!acoes.sai)
            return false;
        acoes.sai();
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------------ boxes placed by hand

namespace {

// Only these two kinds are read; any other widget yields an empty text, which CampoEmBranco takes
// as blank.
QString MontaTelaTextoDe(const QWidget* edit)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(edit))
        return e->text();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(edit))
        return e->toPlainText();
    return {};
}

} // namespace

void AvisoSimples(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::Information, ui::Button::Ok);
}

// True means blank: the user has been told and the focus is back on the edit, so the caller should
// stop. An empty mask with separators does not count as blank here; TextoDaMascaraTela tests that.
bool CampoEmBranco(QWidget* edit, const QString& mensagem)
{
    if (!MontaTelaTextoDe(edit).trimmed().isEmpty())
        return false;
    QApplication::beep();
    AvisoSimples(mensagem);
    edit->setFocus();
    return true;
}

// `y` is the caption's top; the edit starts 16 pixels lower. With y = 100 the edit covers 116 to
// 136. A `limite` of 0 or less keeps Qt's default length.
QLineEdit* CriaCaixa(QWidget* pagina, const QString& rotulo, const char* nome, int x, int y, int largura, int limite,
                     bool maiusculas)
{
    auto* legenda = new QLabel(rotulo, pagina);
    legenda->setGeometry(x, y, largura, 16);
    auto* edit = new QLineEdit(pagina);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setGeometry(x, y + 16, largura, 21);
    if (limite > 0)
        edit->setMaxLength(limite);
    legenda->setBuddy(edit);
    if (maiusculas)
        ForcaMaiusculas(edit);
    return edit;
}

QToolButton* BotaoAoLado(QWidget* pagina, const char* nome, const QWidget* caixa, const QString& dica)
{
    auto* b = new QToolButton(pagina);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    // right() is the last pixel inside the box, so + 3 leaves a gap of two: a box at x 10, 100
    // wide, ends at 109 and the button starts at 112. The box needs its final geometry first, and
    // the same parent.
    b->setGeometry(caixa->geometry().right() + 3, caixa->y(), 23, caixa->height());
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

void DeclaraColunasTela(QWidget* janela, const QString& tabela, const QList<std::pair<QWidget*, const char*>>& campos)
{
    // The first table declared stays as the window's own; later calls for other tables mark only
    // their edits.
    if (janela->property("tabelaCadastro").toString().isEmpty())
        janela->setProperty("tabelaCadastro", tabela);
    for (const auto& [edit, coluna] : campos) {
        edit->setProperty("tabelaCadastro", tabela);
        edit->setProperty("colunaCadastro", QString::fromLatin1(coluna));
    }
}

QLabel* RotuloAoLado(QWidget* pagina, const QWidget* botao, int largura)
{
    auto* l = new QLabel(pagina);
    l->setGeometry(botao->geometry().right() + 6, botao->y(), largura, botao->height());
    return l;
}

QLabel* RotuloEm(QWidget* pai, const QString& texto, int x, int y)
{
    auto* l = new QLabel(texto, pai);
    l->move(x, y);
    return l;
}

QLineEdit* CaixaEm(QWidget* pai, const char* nome, int x, int y, int largura, int limite, QObject* filtro)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(x, y, largura, 22);
    if (limite > 0)
        e->setMaxLength(limite);
    if (filtro)
        e->installEventFilter(filtro);
    return e;
}

// Changes only the background role of the box's palette. Without a main window or a valid colour
// the box keeps its look, and an exception is reported here instead of passing through Qt's event
// handling.
void PintaCaixa(QWidget* caixa, const QString& modo)
{
    if (!Frm_principal)
        return;
    try {
        const QColor cor = Frm_principal->CoresEdicao(modo);
        if (!cor.isValid())
            return;
        QPalette p = caixa->palette();
        p.setColor(QPalette::Base, cor);
        caixa->setPalette(p);
    }
    catch (const std::exception& e) {
        TrataErro(e);
    }
}

// `event` must be a focus event, since the cast is unchecked. Switching windows or opening a
// pop-up also takes the focus, but does not mean that the user left the field.
bool SaidaDoUsuario(const QEvent* event)
{
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(event)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

void EnviaEmail(const QString& endereco, const QString& mensagemVazio)
{
    const QString email = endereco.trimmed();
    if (email.isEmpty()) {
        AvisoUsuario(mensagemVazio, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (ValidaEmail(email))
        AbreLink(LinkEmail(email));
}

void VisitaSite(const QString& site)
{
    if (site.trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Por favor, digite o endereço do site."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    const QUrl link = LinkSite(site);
    if (!link.isValid()) {
        AvisoUsuario(QStringLiteral("O endereço do site não é válido."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    AbreLink(link);
}

// `dados` is called at each click, not while building, so the window may open or replace its data
// set later; a null or closed one makes the click do nothing.
QWidget* CriaNavegador(QWidget* pai, const char* nome, const QRect& geometria, std::function<DataSet*()> dados)
{
    auto* navegador = new QWidget(pai);
    navegador->setObjectName(QString::fromLatin1(nome));
    navegador->setGeometry(geometria);
    auto* h = new QHBoxLayout(navegador);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    const struct {
        const char* texto;
        const char* dica;
        void (DataSet::*passo)();
    } passos[] = {{"|<", "Primeiro", &DataSet::first},
                  {"<", "Anterior", &DataSet::prior},
                  {">", "Próximo", &DataSet::next},
                  {">|", "Último", &DataSet::last}};
    for (const auto& p : passos) {
        auto* botao = new QToolButton(navegador);
        // The hints hold accented letters in UTF-8, which fromLatin1 would garble.
        botao->setObjectName(QString::fromUtf8(p.dica));
        botao->setText(QString::fromLatin1(p.texto));
        botao->setToolTip(QString::fromUtf8(p.dica));
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Copied because the table is local and gone by the time a button is clicked.
        const auto passo = p.passo;
        QObject::connect(botao, &QToolButton::clicked, navegador, [dados, passo] {
            DataSet* d = dados();
            if (d && d->active())
                protegido([&] { (d->*passo)(); });
        });
        h->addWidget(botao);
    }
    return navegador;
}
