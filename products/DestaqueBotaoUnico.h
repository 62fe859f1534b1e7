#pragma once
// The hover highlight of a window's lone button panel ("Salvar", "Sair"): white while the mouse
// is over the button, money green while it moves elsewhere on the panel that holds it.
#include <QObject>

class QWidget;
class TBotaoPainel;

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
