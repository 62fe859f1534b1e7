#include "core/Unt_FrameBase.h"

#include "core/ErroAplicacao.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

// The blanks before a caption keep its text to the right of the panel's icon.
const QString kRecuo = QStringLiteral("      ");

bool CliqueEsquerdoDentro(const QWidget* w, const QMouseEvent* e)
{
    return e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
}

// Room the bar leaves at its right edge, and the gaps its buttons keep when they move.
constexpr int kMargemBarraBotoes = 6;
constexpr int kMenorVaoBarraBotoes = 2;
constexpr int kMaiorVaoBarraBotoes = 4;
constexpr qreal kMenorTituloBarraBotoes = 8.0;
constexpr int kMenorFaixaBarraBotoes = 80;

// The letter of an Alt key a caption gives ("&Sim": S), or 0.
QChar LetraDoAtalhoBarra(const QString& texto)
{
    const QKeySequence tecla = QKeySequence::mnemonic(texto);
    if (tecla.isEmpty())
        return QChar();
    const int codigo = tecla[0].key();
    return codigo >= Qt::Key_A && codigo <= Qt::Key_Z ? QChar(u'A' + (codigo - Qt::Key_A)) : QChar();
}

} // namespace

QColor CorDoPainel(const QWidget* painel)
{
    return painel->palette().color(QPalette::Window);
}

void PintaPainel(QWidget* painel, const QColor& cor)
{
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, cor);
    painel->setPalette(p);
    painel->setAutoFillBackground(true);
}

// ------------------------------------------------------------------ TImagem

TImagem::TImagem(QWidget* parent) : QLabel(parent) {}

void TImagem::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TImagem::mouseReleaseEvent(QMouseEvent* event)
{
    if (CliqueEsquerdoDentro(this, event)) {
        event->accept();
        Q_EMIT clicked();
    } else {
        event->ignore();
    }
}

// ------------------------------------------------------------------ TBotaoPainel

TBotaoPainel::TBotaoPainel(const QString& caption, QWidget* parent) : TImagem(parent)
{
    setText(kRecuo + caption);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setMouseTracking(true);
    // A button, not a label, to the fitting of captions: it may not simply grow over its bar.
    setProperty("botaoDePainel", true);
    resize(81, 32);

    Icone = new TImagem(this);
    Icone->setObjectName(QStringLiteral("Icone"));
    Icone->setGeometry(4, 4, 24, 24);
    Icone->setMouseTracking(true);
    Icone->hide();

    Botao = new QToolButton(this);
    Botao->setObjectName(QStringLiteral("Botao"));
    Botao->setAutoRaise(true);
    Botao->setFocusPolicy(Qt::NoFocus);
    Botao->setMouseTracking(true);

    // Over everything: in use the clicks land here. Mouse moves pass through to the panel.
    Cobertura = new TImagem(this);
    Cobertura->setObjectName(QStringLiteral("Cobertura"));
    Cobertura->setScaledContents(true);
    Cobertura->setMouseTracking(true);
    Cobertura->raise();

    connect(Icone, &TImagem::clicked, this, &TBotaoPainel::Dispara);
    connect(Cobertura, &TImagem::clicked, this, &TBotaoPainel::Dispara);
    connect(Botao, &QToolButton::clicked, this, &TBotaoPainel::Dispara);
    Organiza();
}

bool TBotaoPainel::Grava() const
{
    const QString caption = text().trimmed();
    return caption == QLatin1String("Salvar") || caption == QLatin1String("Gravar");
}

void TBotaoPainel::Dispara()
{
    // A save's handler is a save whatever it meets first: a lost connection on its first read
    // says that nothing of it was saved.
    std::optional<GravacaoEmCurso> emCurso;
    if (Grava())
        emCurso.emplace();
    Q_EMIT clicked();
}

void TBotaoPainel::mouseReleaseEvent(QMouseEvent* event)
{
    std::optional<GravacaoEmCurso> emCurso;
    if (Grava())
        emCurso.emplace();
    TImagem::mouseReleaseEvent(event);
}

void TBotaoPainel::click()
{
    if (isEnabled())
        Dispara();
}

void TBotaoPainel::DefineAtalho(QChar letra)
{
    atalho_ = letra.toUpper();
    if (!tecla_) {
        tecla_ = new QShortcut(this);
        tecla_->setContext(Qt::WindowShortcut);
        // A hidden or disabled button takes no key: the shortcut follows the panel's state.
        connect(tecla_, &QShortcut::activated, this, [this] {
            if (isVisible())
                click();
        });
    }
    tecla_->setKey(QKeySequence(QStringLiteral("Alt+") + atalho_));
    // A button's own hint stays; one without gets its key.
    if (toolTip().isEmpty() || toolTip().startsWith(QLatin1String("Alt+")))
        setToolTip(QStringLiteral("Alt+") + atalho_);
    update();
}

// The caption with its key's letter underlined, as a button's mnemonic is shown.
void TBotaoPainel::paintEvent(QPaintEvent* event)
{
    TImagem::paintEvent(event);
    if (atalho_.isNull())
        return;
    const QString texto = text();
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto.at(inicio).isSpace())
        ++inicio;
    const qsizetype posicao = texto.indexOf(atalho_, inicio, Qt::CaseInsensitive);
    if (posicao < 0)
        return;
    const QFontMetrics fm = fontMetrics();
    const QRect area = contentsRect();
    const int esquerda = area.left() + (area.width() - fm.horizontalAdvance(texto)) / 2 + fm.horizontalAdvance(texto.left(posicao));
    const int base = area.top() + (area.height() - fm.height()) / 2 + fm.ascent() + 1;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(esquerda, base, esquerda + fm.horizontalAdvance(texto.at(posicao)) - 1, base);
}

void TBotaoPainel::resizeEvent(QResizeEvent* event)
{
    TImagem::resizeEvent(event);
    Organiza();
}

// Also run at construction: a hidden widget gets its resize event only when shown.
void TBotaoPainel::Organiza()
{
    Botao->setGeometry(2, 2, qMax(0, height() - 4), qMax(0, height() - 4));
    Cobertura->setGeometry(rect());
}

// ------------------------------------------------------------------ TDestaqueBotoes

TDestaqueBotoes::TDestaqueBotoes(QObject* parent, const QList<TBotaoPainel*>& botoes)
    : QObject(parent), botoes_(botoes)
{
    for (TBotaoPainel* b : botoes_) {
        b->installEventFilter(this);
        b->Icone->installEventFilter(this);
    }
}

void TDestaqueBotoes::destaca(TBotaoPainel* botao)
{
    for (TBotaoPainel* b : botoes_)
        b->setCor(b == botao ? clWhite : clMoneyGreen);
}

bool TDestaqueBotoes::eventFilter(QObject* watched, QEvent* event)
{
    // A document's own bar (a sale's, a purchase's) is no TBarraBotoes: its buttons take their keys
    // when the window first shows them, every other button of the window made by then.
    if (event->type() == QEvent::Show && !atalhosDados_) {
        atalhosDados_ = true;
        DefineAtalhosDosBotoes(botoes_);
    }
    if (event->type() == QEvent::MouseMove) {
        for (TBotaoPainel* b : botoes_) {
            if (watched == b || watched == b->Icone) {
                destaca(b);
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------ TBarraBotoes

TBarraBotoes::TBarraBotoes(QWidget* parent, const char* nome, const QSize& tamanho, const char* nomeFundo)
    : QFrame(parent), tamanho_(tamanho)
{
    setObjectName(QLatin1String(nome));
    resize(tamanho);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    fundo_ = new QLabel(Panel1);
    fundo_->setObjectName(QLatin1String(nomeFundo));
    fundo_->setScaledContents(true);
}

TBotaoPainel* TBarraBotoes::NovoBotao(const char* nome, const QString& caption, const QRect& geometria)
{
    auto* b = new TBotaoPainel(caption, Panel1);
    b->setObjectName(QLatin1String(nome));
    b->setGeometry(geometria);
    botoes_ << b;
    // Whoever places or shows the button, the bar keeps it inside its width.
    b->installEventFilter(this);
    return b;
}

QLabel* TBarraBotoes::NovoTitulo(const QRect& geometria)
{
    auto* titulo = new QLabel(Panel1);
    titulo->setObjectName(QStringLiteral("Label1"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setItalic(true);
    f.setPointSize(12);
    titulo->setFont(f);
    QPalette p = titulo->palette();
    p.setColor(QPalette::WindowText, clWhite);
    titulo->setPalette(p);
    titulo->setGeometry(geometria);
    titulo_ = titulo;
    larguraTitulo_ = geometria.width();
    return titulo;
}

void TBarraBotoes::Organiza()
{
    Panel1->setGeometry(0, 0, width(), height());
    fundo_->setGeometry(Panel1->contentsRect());
    CabeNaLargura();
}

void TBarraBotoes::CabeNaLargura()
{
    if (organizando_ || botoes_.isEmpty())
        return;
    organizando_ = true;
    // A place the bar did not give was given by the host: that is the button's place from now on.
    for (TBotaoPainel* b : botoes_)
        if (!colocado_.contains(b) || colocado_.value(b) != b->x())
            desenho_[b] = b->x();
    const int limite = width() - kMargemBarraBotoes;
    QList<TBotaoPainel*> visiveis;
    for (TBotaoPainel* b : botoes_)
        if (!b->isHidden())
            visiveis << b;
    std::stable_sort(visiveis.begin(), visiveis.end(),
                     [this](TBotaoPainel* a, TBotaoPainel* b) { return desenho_.value(a) < desenho_.value(b); });
    auto coloca = [this](TBotaoPainel* b, int x) {
        colocado_[b] = x;
        if (b->x() != x)
            b->move(x, b->y());
    };
    // From the right: each button at its place, or left of the one after it where that is in the way.
    int direita = limite;
    for (qsizetype i = visiveis.size() - 1; i >= 0; --i) {
        TBotaoPainel* b = visiveis[i];
        const int x = std::max(0, std::min(desenho_.value(b), direita - b->width()));
        coloca(b, x);
        if (i > 0) {
            TBotaoPainel* antes = visiveis[i - 1];
            const int vao = desenho_.value(b) - desenho_.value(antes) - antes->width();
            direita = x - std::clamp(vao, kMenorVaoBarraBotoes, kMaiorVaoBarraBotoes);
        }
    }
    for (TBotaoPainel* b : botoes_)
        if (b->isHidden())
            coloca(b, std::max(0, std::min(desenho_.value(b), limite - b->width())));
    if (titulo_) {
        if (titulo_->width() != larguraTituloColocada_)
            larguraTitulo_ = titulo_->width();
        // The title ends before the first button that stands right of it.
        int fim = titulo_->x() + larguraTitulo_;
        for (const TBotaoPainel* b : visiveis)
            if (b->x() + b->width() > titulo_->x() && b->x() < titulo_->x() + larguraTitulo_)
                fim = std::min(fim, b->x() - kMenorVaoBarraBotoes);
        larguraTituloColocada_ = std::max(0, fim - titulo_->x());
        titulo_->resize(larguraTituloColocada_, titulo_->height());
        // A title longer than that room is set in a smaller face, down to a size still read.
        // The size the host gave (a face the bar did not set is the host's).
        QFont f = titulo_->font();
        if (f.pointSizeF() != tamanhoTituloColocado_)
            tamanhoTitulo_ = f.pointSizeF();
        f.setPointSizeF(tamanhoTitulo_);
        while (f.pointSizeF() > kMenorTituloBarraBotoes &&
               QFontMetrics(f).horizontalAdvance(titulo_->text()) > larguraTituloColocada_)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        tamanhoTituloColocado_ = f.pointSizeF();
        if (f != titulo_->font())
            titulo_->setFont(f);
    }
    organizando_ = false;
}

void TBarraBotoes::DefineAtalhos()
{
    DefineAtalhosDosBotoes(botoes_);
}

void DefineAtalhosDosBotoes(const QList<TBotaoPainel*>& botoes)
{
    if (botoes.isEmpty())
        return;
    QWidget* janela = botoes.first()->window();
    QSet<QChar> usadas;
    for (const QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (const QChar l = LetraDoAtalhoBarra(b->text()); !l.isNull())
            usadas.insert(l);
    for (const QLabel* l : janela->findChildren<QLabel*>()) {
        if (const auto* p = qobject_cast<const TBotaoPainel*>(l); p && !p->Atalho().isNull())
            usadas.insert(p->Atalho());
        else if (l->buddy())
            if (const QChar letra = LetraDoAtalhoBarra(l->text()); !letra.isNull())
                usadas.insert(letra);
    }
    for (TBotaoPainel* b : botoes) {
        if (!b->Atalho().isNull())
            continue;
        // The first letter of a word first, then the others in order.
        const QString texto = b->text().trimmed().toUpper();
        QList<QChar> candidatas;
        for (qsizetype i = 0; i < texto.size(); ++i)
            if (i == 0 || texto.at(i - 1) == QLatin1Char(' '))
                candidatas << texto.at(i);
        for (QChar c : texto)
            candidatas << c;
        for (QChar c : candidatas) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z') && !usadas.contains(c)) {
                usadas.insert(c);
                b->DefineAtalho(c);
                break;
            }
        }
    }
}

void TBarraBotoes::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Organiza();
}

void TBarraBotoes::TituloLegivel()
{
    if (!titulo_)
        return;
    // The title is white on the dark bars; on a light bar (button face, a light edition colour,
    // a report bar without its picture) white would not be read, and it turns navy.
    const QColor c = Panel1->palette().color(QPalette::Window);
    const int brilho = (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
    QPalette p = titulo_->palette();
    p.setColor(QPalette::WindowText, brilho > 150 ? clNavy : clWhite);
    titulo_->setPalette(p);
}

void TBarraBotoes::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // A bar's colour may have been set by its host after it was made.
    if (fundo_->pixmap().isNull())
        TituloLegivel();
    CabeNaLargura();
    DefineAtalhos();
}

bool TBarraBotoes::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (!organizando_ && botoes_.contains(static_cast<TBotaoPainel*>(watched)))
            CabeNaLargura();
        break;
    default: break;
    }
    return QFrame::eventFilter(watched, event);
}

// ------------------------------------------------------------------ TFrameBase

TFrameBase::TFrameBase(QWidget* parent) : TBarraBotoes(parent, "FrameBase", QSize(792, 76))
{
    Image1 = fundo();

    Image2 = new TImagem(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(8, 10, 34, 34);
    Image2->setScaledContents(true);
    Image2->setCursor(Qt::PointingHandCursor);

    Label1 = NovoTitulo(QRect(50, 16, 400, 24));

    Tblistar = NovoBotao("Tblistar", QStringLiteral("Imprimir"), QRect(467, 12, 81, 32));
    TbIncluir = NovoBotao("TbIncluir", QStringLiteral("Incluir"), QRect(575, 12, 81, 32));
    TbAlterar = NovoBotao("TbAlterar", QStringLiteral("Alterar"), QRect(658, 12, 81, 32));
    TbExcluir = NovoBotao("TbExcluir", QStringLiteral("Excluir"), QRect(741, 12, 81, 32));
    TbFechar = NovoBotao("TbFechar", QStringLiteral("Sair"), QRect(826, 12, 81, 32));

    PnlCor = new QLabel(QStringLiteral("Empresa"), Panel1);
    PnlCor->setObjectName(QStringLiteral("PnlCor"));
    PnlCor->setAlignment(Qt::AlignCenter);
    PnlCor->setFrameShape(QFrame::Panel);
    PnlCor->setFrameShadow(QFrame::Sunken);

    setCor(clMaroon);
    Organiza();
}

void TFrameBase::setCor(const QColor& c)
{
    PintaPainel(Panel1, c);
    TituloLegivel();
}

void TFrameBase::Organiza()
{
    TBarraBotoes::Organiza();
    PnlCor->setGeometry(0, height() - 21, fimDaFaixa_ >= 0 ? std::min(width(), fimDaFaixa_) : width(), 21);
    // No room left for the band: it is not drawn under (or over) the host's controls at all.
    PnlCor->setVisible(fimDaFaixa_ != 0);
}

void TFrameBase::showEvent(QShowEvent* event)
{
    TBarraBotoes::showEvent(event);
    // The host places its own controls while it is shown.
    QMetaObject::invokeMethod(this, [this] { AjustaFaixa(); }, Qt::QueuedConnection);
}

void TFrameBase::AjustaFaixa()
{
    const QWidget* pai = parentWidget();
    if (!pai)
        return;
    const QRect faixa(pos() + QPoint(0, height() - 21), QSize(width(), 21));
    int fim = width();
    for (const QObject* o : pai->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w == this || w->isHidden() || w->isWindow())
            continue;
        const QRect g = w->geometry();
        if (g.intersects(faixa) && !g.contains(faixa))
            fim = std::min(fim, std::max(0, g.left() - x()));
    }
    // Too short to show the edition's name: none of it.
    fimDaFaixa_ = fim < kMenorFaixaBarraBotoes ? 0 : fim;
    Organiza();
}
