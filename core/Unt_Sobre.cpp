/*
 * Shows a small modal About box from the "Sobre" menu entry. Each opening builds a new dialog from
 * fixed texts and the support settings read at that moment, with a picture drawn in memory. The
 * site label's mouse events pass through the dialog's event filter, which turns a button release
 * into opening the link. The dialog deletes itself on close and its destructor clears the shared
 * pointer Frm_Sobre.
 */
#include "core/Unt_Sobre.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "platform/Dialogs.h"
#include "platform/Links.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

TFrm_Sobre* Frm_Sobre = nullptr;

namespace {

// A new QPixmap holds undefined pixels, so the gradient must fill the whole rectangle before the
// name is drawn.
QPixmap figuraDoProduto(const QSize& tamanho)
{
    QPixmap p(tamanho);
    QPainter g(&p);
    QLinearGradient fundo(0, 0, 0, tamanho.height());
    fundo.setColorAt(0, QColor(0, 0, 128));
    fundo.setColorAt(1, QColor(70, 130, 180));
    g.fillRect(p.rect(), fundo);
    g.setPen(Qt::white);
    g.setFont(QFont(QStringLiteral("Tahoma"), 20, QFont::Bold));
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("Tolvar"));
    return p;
}

} // namespace

TFrm_Sobre::TFrm_Sobre(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Frm_Sobre"));
    // Closing deletes the box, so it must come from new; one on the stack would be destroyed
    // twice.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sobre"));
    setFixedSize(456, 182);
    setMouseTracking(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 20, 201, 142);
    Image1->setFrameShape(QFrame::Box);
    Image1->setPixmap(figuraDoProduto(Image1->size()));

    // Makes one row of the text column. Rows are stacked by hand: Label1 at 4 with height 22 ends
    // at 26, where Label2 starts, so a taller row means moving those below.
    auto rotulo = [this](const char* nome, const QString& texto, const QFont& fonte, int topo, int altura) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(fonte);
        l->setGeometry(216, topo, 236, altura);
        l->setMouseTracking(true);
        return l;
    };
    Label1 = rotulo("Label1", QStringLiteral("Orvik system"), QFont(QStringLiteral("Tahoma"), 13, QFont::Bold), 4, 22);
    Label1->setStyleSheet(QStringLiteral("color: navy;"));
    Label2 = rotulo("Label2", QStringLiteral("Tolvar Financeiro"), QFont(QStringLiteral("Tahoma"), 24, QFont::Bold), 26, 40);
    Label2->setStyleSheet(QStringLiteral("color: navy;"));
    Label3 = rotulo("Label3", QStringLiteral("              Versão 8.7"), QFont(QStringLiteral("Tahoma"), 9), 66, 16);
    LblSite = rotulo("LblSite", TFrm_principal::ConfiguracaoSuporte(QStringLiteral("site")),
                     QFont(QStringLiteral("Tahoma"), 9, QFont::Bold), 84, 16);
    LblSite->setCursor(Qt::PointingHandCursor);
    LblSite->installEventFilter(this);
    // An empty setting adds no line and no stray break: with only a radio the label holds one
    // line, with neither it is empty.
    QStringList contato;
    const QString telefone = TFrm_principal::ContatoSuporte();
    const QString radio = TFrm_principal::ConfiguracaoSuporte(QStringLiteral("radio"));
    if (!telefone.isEmpty())
        contato << QStringLiteral("Tel: ") + telefone;
    if (!radio.isEmpty())
        contato << QStringLiteral("Rádio: ") + radio;
    LblContato = rotulo("LblContato", contato.join(QLatin1Char('\n')), QFont(QStringLiteral("Tahoma"), 9, QFont::Bold), 102, 34);

    BtnSair = new QPushButton(QStringLiteral("Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setFont(QFont(QStringLiteral("Tahoma"), 13, QFont::Bold));
    BtnSair->setCursor(Qt::PointingHandCursor);
    BtnSair->setGeometry(330, 142, 110, 32);
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::close);

    // Needs the fixed size set above. On an available area of 1920 x 1040 at the origin, the
    // centre (959, 519) minus (227, 90) puts the corner at (732, 429).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TFrm_Sobre::~TFrm_Sobre()
{
    // A newer box may have taken the pointer by now, and clearing it without this test would lose
    // that one.
    if (Frm_Sobre == this)
        Frm_Sobre = nullptr;
}

void TFrm_Sobre::LblSiteClick()
{
    // The label's text is also the source of the link, so changing what it shows changes what
    // opens.
    AbreLink(LinkSite(LblSite->text()));
}

bool TFrm_Sobre::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LblSite) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            LblSite->setStyleSheet(QStringLiteral("color: blue;"));
        else if (event->type() == QEvent::MouseButtonRelease)
            LblSiteClick();
    } else if (event->type() == QEvent::MouseMove) {
        LblSite->setStyleSheet(QStringLiteral("color: black;"));
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Sobre::mouseMoveEvent(QMouseEvent* event)
{
    LblSite->setStyleSheet(QStringLiteral("color: black;"));
    QDialog::mouseMoveEvent(event);
}

void RegistraJanelaSobre()
{
    RegistraEntradaMenu(QStringLiteral("Sobre"), [](TFrm_principal&) {
        Frm_Sobre = new TFrm_Sobre;
        ui::modal(Frm_Sobre);
    });
}
