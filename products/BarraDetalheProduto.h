#pragma once
// The bar under a product's small detail forms: "Salva&r" at its left and "&Sair" at its right,
// centred in its height; neither takes Enter (Enter moves between the edits).
#include <QFrame>
#include <QPushButton>
#include <QRect>
#include <QString>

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
