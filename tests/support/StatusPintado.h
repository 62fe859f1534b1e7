#pragma once
// The texts a status label showed while a window worked: each text it was painted with, in order
// (a repeated paint of the same text counts once).
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>

class StatusPintado : public QObject {
public:
    explicit StatusPintado(QLabel* rotulo) : rotulo_(rotulo) { rotulo_->installEventFilter(this); }
    ~StatusPintado() override { rotulo_->removeEventFilter(this); }
    const QStringList& textos() const { return textos_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo == rotulo_ && evento->type() == QEvent::Paint && (textos_.isEmpty() || textos_.last() != rotulo_->text()))
            textos_ << rotulo_->text();
        return false;
    }

private:
    QLabel* rotulo_;
    QStringList textos_;
};
