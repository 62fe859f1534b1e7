#pragma once
// What a product's small detail forms (composition, quotation) are built of: captioned edits, the
// panel frame, edits that only show, and the bar under the form with "Salva&r" at its left and
// "&Sair" at its right, centred in its height; neither button takes Enter (Enter moves between the
// edits).
#include "core/MontaTela.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

#include <initializer_list>

// A caption `larguraLegenda` wide at (x, y) over the edit `nome`, `largura` wide, 16 below it.
inline QLineEdit* CaixaDetalheProduto(QWidget* pai, const char* nome, const QString& rotulo, int x, int y, int largura,
                                      int larguraLegenda)
{
    QLineEdit* e = CriaCaixa(pai, rotulo, nome, x, y, largura, 0, false);
    // The caption is wider than its edit.
    for (QLabel* l : pai->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == e)
            l->resize(larguraLegenda, l->height());
    return e;
}

// The panel frame "Panel1" at `lugar`.
inline QFrame* QuadroDetalheProduto(QWidget* janela, const QRect& lugar)
{
    auto* quadro = new QFrame(janela);
    quadro->setObjectName(QStringLiteral("Panel1"));
    quadro->setFrameShape(QFrame::Panel);
    quadro->setGeometry(lugar);
    return quadro;
}

// Edits that show a figure: read only, never in the focus chain.
inline void SoLeituraDetalheProduto(std::initializer_list<QLineEdit*> edits)
{
    for (QLineEdit* e : edits) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
}

struct BarraDetalheProduto {
    QPushButton* salvar;
    QPushButton* sair;
};

// The raised panel "Panel2" at `lugar` on `janela` with its two buttons; `dicaSair` is the exit's tip.
inline BarraDetalheProduto CriaBarraDetalheProduto(QWidget* janela, const QRect& lugar, const QString& dicaSair)
{
    auto* barra = new QFrame(janela);
    barra->setObjectName(QStringLiteral("Panel2"));
    barra->setFrameShape(QFrame::Panel);
    barra->setFrameShadow(QFrame::Raised);
    barra->setGeometry(lugar);
    const int topo = (lugar.height() - 30) / 2;
    BarraDetalheProduto b{};
    b.salvar = new QPushButton(QStringLiteral("Salva&r"), barra);
    b.salvar->setObjectName(QStringLiteral("Btn1_SalvarGrp"));
    b.salvar->setToolTip(QStringLiteral("Salvar o registro corrente"));
    b.salvar->setGeometry(8, topo, 100, 30);
    b.sair = new QPushButton(QStringLiteral("&Sair"), barra);
    b.sair->setObjectName(QStringLiteral("Btn_SalvarGrp"));
    b.sair->setToolTip(dicaSair);
    b.sair->setGeometry(lugar.width() - 108, topo, 100, 30);
    for (QPushButton* p : {b.salvar, b.sair})
        p->setAutoDefault(false);
    return b;
}
