/*
 * Builds the shared notes window and manages the global instances derived from it. An editor first
 * creates or ensures its pair of windows, then shows one through MostraFicha, and reads or sets
 * its text through Texto and DefineTexto. Each showing passes through showEvent to FormShow, while
 * Esc and the exit button both end in Btn_SairClick.
 */
#include "orders/FichaNotas.h"

#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/Unt_FrameBase.h"
#include "orders/FICHAORC.h"
#include "orders/FICHApedido.h"
#include "orders/FICHAVND.h"
#include "orders/FICHAacompanhamento.h"
#include "platform/Dialogs.h"
#include "platform/Janela.h"
#include "core/DestaqueBotaoUnico.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

TFichaNotas::TFichaNotas(const QString& objeto, const QString& titulo, const QString& nomeMemo, bool destacaTitulo,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      destacaTitulo_(destacaTitulo)
{
    setObjectName(objeto);
    // Some titles carry a trailing space for the label; the window caption drops it.
    setWindowTitle(titulo.trimmed());
    new TGuardaJanela(this);

    PnlTitulo = new QFrame(this);
    PnlTitulo->setObjectName(QStringLiteral("PnlTitulo"));
    PnlTitulo->setGeometry(0, 0, 726, 32);
    PintaPainel(PnlTitulo, clSilver);
    LblTitulo = new QLabel(titulo, PnlTitulo);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setGeometry(8, 6, 500, 20);
    QFont negrito = LblTitulo->font();
    negrito.setBold(true);
    LblTitulo->setFont(negrito);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(nomeMemo);
    memo_->setGeometry(8, 38, 710, 331);
    memo_->setFont(QFont(QStringLiteral("Arial"), 10));
    memo_->installEventFilter(this);

    Btn_Sair = CriaPainelBotaoUnico(this, Panel1, {0, 376, 726, 44}, "Btn_Sair", QStringLiteral("      Sair"), 610);
    connect(Btn_Sair, &TBotaoPainel::clicked, this, [this] { Btn_SairClick(); });
    if (destacaTitulo_)
        new TDestaqueBotaoUnico(Btn_Sair, PnlTitulo);

    // The height is the bottom panel's top plus its height: 376 + 44 = 420.
    setFixedSize(726, 420);
}

QString TFichaNotas::Texto() const
{
    return memo_->toPlainText();
}

void TFichaNotas::DefineTexto(const QString& texto)
{
    memo_->setPlainText(texto);
}

void TFichaNotas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFichaNotas::FormShow()
{
    const QRect tela = ui::screenArea(this);
    // On a 1920 x 1080 screen starting at 0,0 the centres are (959, 539) and (362, 209), so the
    // window moves to (597, 330).
    if (tela.isValid())
        move(tela.center() - rect().center());
    if (Frm_principal)
        Frm_principal->DestacaPainel(destacaTitulo_ ? PnlTitulo : Panel1);
    memo_->setFocus();
}

void TFichaNotas::Btn_SairClick()
{
    close();
}

bool TFichaNotas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memo_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Btn_SairClick();
        // The key is consumed here, so neither the memo nor the dialog handles it a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MostraFicha(TFichaNotas* ficha, const QString& caption)
{
    if (!ficha)
        return;
    ficha->setWindowTitle(caption);
    ui::modal(ficha);
}

void CriaFichasOrcamento()
{
    // Replacing the instances discards the text of the quote edited before.
    RenovaFicha(Frm_fichaOrc);
    RenovaFicha(Frm_fichaAcompanhamento);
}

void GaranteFichasOrcamento()
{
    // Existing instances are kept together with the text they hold.
    GaranteFicha(Frm_fichaOrc);
    GaranteFicha(Frm_fichaAcompanhamento);
}

void CriaFichasPedido()
{
    RenovaFicha(Frm_fichaVnd);
    RenovaFicha(Frm_fichaPedido);
}

void GaranteFichasPedido()
{
    GaranteFicha(Frm_fichaVnd);
    GaranteFicha(Frm_fichaPedido);
}
