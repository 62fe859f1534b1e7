/*
 * Builds a panel with one button and recolours that button from the mouse moves that one event
 * filter sees on both; the filter stores no hover state, so the latest move alone decides the
 * colour.
 */
#include "core/DestaqueBotaoUnico.h"

#include "core/Unt_FrameBase.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QToolButton>

TDestaqueBotaoUnico::TDestaqueBotaoUnico(TBotaoPainel* botao, QWidget* painel)
    : QObject(botao), botao_(botao), painel_(painel)
{
    // Without tracking, Qt sends the panel moves only while a mouse button is held down, and plain
    // hovering would not bring the green back.
    painel->setMouseTracking(true);
    painel->installEventFilter(this);
    for (QObject* parte : {static_cast<QObject*>(botao), static_cast<QObject*>(botao->Icone),
                           static_cast<QObject*>(botao->Botao), static_cast<QObject*>(botao->Cobertura)})
        parte->installEventFilter(this);
}

bool TDestaqueBotaoUnico::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    if (watched != painel_) {
        botao_->setCor(clWhite);
    } else {
        // A move over the button that it did not take reaches the panel too: only the rest of
        // the panel is "elsewhere".
        const QPoint ponto = static_cast<QMouseEvent*>(event)->position().toPoint();
        // With the button at (10, 6), panel point (15, 10) maps to (5, 4), inside, and changes
        // nothing; (5, 10) maps to (-5, 4), outside.
        if (!botao_->rect().contains(botao_->mapFrom(painel_, ponto)))
            botao_->setCor(clMoneyGreen);
    }
    return QObject::eventFilter(watched, event);
}

TBotaoPainel* CriaPainelBotaoUnico(QWidget* janela, QFrame*& painel, const QRect& geometria, const char* nome,
                                   const QString& caption, int esquerda)
{
    painel = new QFrame(janela);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setGeometry(geometria);
    auto* botao = new TBotaoPainel(caption, painel);
    botao->setObjectName(QLatin1String(nome));
    botao->setGeometry(esquerda, 6, 100, 32);
    botao->setCor(clMoneyGreen);
    // No pointer is kept: the button is the filter's parent and deletes it.
    new TDestaqueBotaoUnico(botao, painel);
    return botao;
}
