#include "core/Unt_FrameBase.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// The blanks before a caption keep its text to the right of the panel's icon.
const QString kRecuo = QStringLiteral("      ");

bool CliqueEsquerdoDentro(const QWidget* w, const QMouseEvent* e)
{
    return e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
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

    connect(Icone, &TImagem::clicked, this, &TBotaoPainel::clicked);
    connect(Cobertura, &TImagem::clicked, this, &TBotaoPainel::clicked);
    connect(Botao, &QToolButton::clicked, this, &TBotaoPainel::clicked);
    Organiza();
}

void TBotaoPainel::click()
{
    if (isEnabled())
        Q_EMIT clicked();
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
    return titulo;
}

void TBarraBotoes::Organiza()
{
    Panel1->setGeometry(0, 0, width(), height());
    fundo_->setGeometry(Panel1->contentsRect());
}

void TBarraBotoes::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Organiza();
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
    // The title is white on the dark bars; on a light bar (button face, a light edition colour)
    // white would not be read, and it turns navy.
    QPalette p = Label1->palette();
    const int brilho = (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
    p.setColor(QPalette::WindowText, brilho > 150 ? clNavy : clWhite);
    Label1->setPalette(p);
}

void TFrameBase::Organiza()
{
    TBarraBotoes::Organiza();
    PnlCor->setGeometry(0, height() - 21, width(), 21);
}
