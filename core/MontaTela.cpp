#include "core/MontaTela.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

TGradeTela::TGradeTela(QWidget* pai, int colunas, int espacoVertical, int larguraCodigo)
    : pai_(pai), g_(new QGridLayout(pai)), colunas_(colunas), larguraCodigo_(larguraCodigo)
{
    g_->setContentsMargins(6, 6, 6, 6);
    g_->setVerticalSpacing(espacoVertical);
}

void TGradeTela::titulo(const QString& texto)
{
    quebra();
    auto* l = new QLabel(texto, pai_);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    g_->addWidget(l, linha_++, 0, 1, colunas_ * 2);
}

void TGradeTela::campo(const QString& rotulo, QWidget* controle, int vao)
{
    if (coluna_ + vao > colunas_)
        quebra();
    auto* l = new QLabel(rotulo, pai_);
    l->setBuddy(controle);
    g_->addWidget(l, linha_, coluna_ * 2);
    g_->addWidget(controle, linha_, coluna_ * 2 + 1, 1, vao * 2 - 1);
    avanca(vao);
}

void TGradeTela::codigo(const QString& rotulo, QLineEdit* edit, QPushButton* botao, QLabel* descricao, int vao)
{
    if (coluna_ + vao > colunas_)
        quebra();
    g_->addWidget(new QLabel(rotulo, pai_), linha_, coluna_ * 2);
    auto* h = new QHBoxLayout;
    edit->setMaximumWidth(larguraCodigo_);
    botao->setMaximumWidth(28);
    h->addWidget(edit);
    h->addWidget(botao);
    h->addWidget(descricao, 1);
    g_->addLayout(h, linha_, coluna_ * 2 + 1, 1, vao * 2 - 1);
    avanca(vao);
}

void TGradeTela::sozinho(QWidget* controle, int vao)
{
    if (coluna_ + vao > colunas_)
        quebra();
    g_->addWidget(controle, linha_, coluna_ * 2, 1, vao * 2);
    avanca(vao);
}

void TGradeTela::quebra()
{
    if (coluna_ > 0) {
        ++linha_;
        coluna_ = 0;
    }
}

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

QLineEdit* CriaMascaraTela(QWidget* pai, const char* nome, const char* mascara)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QString::fromLatin1(mascara) + QStringLiteral("; "));
    return e;
}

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

QPushButton* CriaBotaoTela(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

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
