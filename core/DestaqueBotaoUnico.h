#pragma once
// The hover highlight of a window's lone button panel ("Salvar", "Sair"): white while the mouse
// is over the button, money green while it moves elsewhere on the panel that holds it.
#include <QObject>
#include <QRect>
#include <QString>

class QFrame;
class QWidget;
class TBotaoPainel;

// The bottom panel of a small window with its lone button: the panel `Panel1` at `geometria`,
// the button (named `nome`, caption `caption`, 100 x 32) at `esquerda` in it, money green with
// its highlight. Returns the button; the panel goes into `painel`.
TBotaoPainel* CriaPainelBotaoUnico(QWidget* janela, QFrame*& painel, const QRect& geometria, const char* nome,
                                   const QString& caption, int esquerda);

class TDestaqueBotaoUnico : public QObject {
    Q_OBJECT
public:
    TDestaqueBotaoUnico(TBotaoPainel* botao, QWidget* painel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TBotaoPainel* botao_;
    QWidget* painel_;
};
