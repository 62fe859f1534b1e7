// The button bars: sizes, captions, one click per button whatever part is clicked, and the hover
// highlight of the edit and document bars.
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/UntFrameRelatorios.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Botao {
    TBotaoPainel* painel;
    const char* texto;
};

// The four bars, with their buttons as the hosts see them.
struct Barras {
    TFrameBase base;
    TFrame2 salvaESai;
    TFrameBotoesDeBaixo deBaixo;
    TFrame1 relatorios;

    std::vector<Botao> botoes()
    {
        return {{base.TbIncluir, "Incluir"},        {base.TbAlterar, "Alterar"},
                {base.TbExcluir, "Excluir"},        {base.Tblistar, "Imprimir"},
                {base.TbFechar, "Sair"},            {salvaESai.Btn_Salvar, "Salvar"},
                {salvaESai._SairGrp, "Sair"},       {deBaixo.Btn_Salvar, "Salvar"},
                {deBaixo.Btn_Incluir, "Incluir produto"}, {deBaixo.Btn_Alterar, "Alterar produto"},
                {deBaixo.Btn_Excluir, "Excluir produto"}, {deBaixo.Btn_Sair, "Sair"},
                {relatorios.TBLISTAR, "Visualizar"}, {relatorios.TBFECHAR, "Sair"}};
    }
    void mostra()
    {
        for (QWidget* w : std::initializer_list<QWidget*>{&base, &salvaESai, &deBaixo, &relatorios}) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
    }
};

void MoveMouse(QWidget* w)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(w->rect().center()), QPointF(w->mapToGlobal(w->rect().center())),
                  Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(FramesTest, SizesCaptionsAndDefaultColours)
{
    Barras b;
    EXPECT_EQ(b.base.size(), QSize(792, 76));
    EXPECT_EQ(b.salvaESai.size(), QSize(611, 49));
    EXPECT_EQ(b.deBaixo.size(), QSize(785, 64));
    EXPECT_EQ(b.relatorios.size(), QSize(665, 69));

    for (const Botao& x : b.botoes()) {
        const QString texto = x.painel->text();
        EXPECT_EQ(texto.trimmed(), QString::fromUtf8(x.texto));
        EXPECT_TRUE(texto.startsWith(QLatin1Char(' '))) << x.texto;   // room for the icon
        EXPECT_TRUE(x.painel->font().bold()) << x.texto;
        EXPECT_EQ(x.painel->cursor().shape(), Qt::PointingHandCursor) << x.texto;
    }
    for (TBotaoPainel* p : {b.base.TbIncluir, b.base.TbAlterar, b.base.TbExcluir, b.base.Tblistar, b.base.TbFechar})
        EXPECT_EQ(p->size(), QSize(81, 32));
    EXPECT_EQ(b.salvaESai.Btn_Salvar->geometry(), QRect(8, 5, 81, 28));
    EXPECT_EQ(b.salvaESai._SairGrp->geometry(), QRect(516, 7, 84, 31));
    EXPECT_EQ(b.base.PnlCor->text(), "Empresa");
    EXPECT_EQ(b.base.PnlCor->height(), 21);
    EXPECT_EQ(b.base.Image2->size(), QSize(34, 34));
    EXPECT_EQ(b.base.cor(), clMaroon);
    EXPECT_TRUE(b.base.Label1->font().bold() && b.base.Label1->font().italic());
    EXPECT_EQ(b.base.Label1->palette().color(QPalette::WindowText), clWhite);
    // The title stays readable on the bar's colour: white on dark bars, navy on light ones
    // (the button face of the consignee and birthday lists, a yellow edition).
    const std::pair<QColor, QColor> titulos[] = {
        {clMaroon, clWhite}, {QColor(0x00, 0x80, 0x80), clWhite}, {QColor(0x00, 0x00, 0xFF), clWhite},
        {clBtnFace, clNavy}, {QColor(0xFF, 0xFF, 0x00), clNavy}, {clMoneyGreen, clNavy}};
    for (const auto& [barra, titulo] : titulos) {
        b.base.setCor(barra);
        EXPECT_EQ(b.base.Label1->palette().color(QPalette::WindowText), titulo) << barra.name().toStdString();
    }
    b.base.setCor(clMaroon);
    EXPECT_EQ(b.deBaixo.Btn_Incluir->cor(), clMoneyGreen);
    EXPECT_EQ(b.deBaixo.Btn_Excluir->cor(), clMoneyGreen);
    EXPECT_EQ(b.deBaixo.Btn_Salvar->cor(), b.deBaixo.Panel1->palette().color(QPalette::Window));
}

TEST(FramesTest, EachPartOfAButtonGivesOneClickOfItsButton)
{
    Barras b;
    b.mostra();
    for (const Botao& x : b.botoes()) {
        int cliques = 0;
        QObject::connect(x.painel, &TBotaoPainel::clicked, [&] { ++cliques; });
        const std::pair<QWidget*, const char*> partes[] = {
            {x.painel, "painel"}, {x.painel->Icone, "icone"}, {x.painel->Botao, "botao"}, {x.painel->Cobertura, "cobertura"}};
        for (const auto& [parte, nome] : partes) {
            cliques = 0;
            QTest::mouseClick(parte, Qt::LeftButton);
            EXPECT_EQ(cliques, 1) << x.texto << " / " << nome;
        }
        // A right click is no click; a disabled button takes none.
        cliques = 0;
        QTest::mouseClick(x.painel->Cobertura, Qt::RightButton);
        x.painel->setEnabled(false);
        QTest::mouseClick(x.painel->Cobertura, Qt::LeftButton);
        x.painel->click();
        EXPECT_EQ(cliques, 0) << x.texto;
        x.painel->setEnabled(true);
    }
    // The list bar's icon is a picture of its own that hosts bind to Incluir.
    int icone = 0;
    QObject::connect(b.base.Image2, &TImagem::clicked, [&] { ++icone; });
    QTest::mouseClick(b.base.Image2, Qt::LeftButton);
    EXPECT_EQ(icone, 1);
}

TEST(FramesTest, HoverPaintsTheButtonWhiteAndTheOthersMoneyGreenAndStays)
{
    Barras b;
    b.mostra();

    // Edit bar: from Salvar to Sair; leaving the buttons keeps Sair white.
    MoveMouse(b.salvaESai.Btn_Salvar);
    EXPECT_EQ(b.salvaESai.Btn_Salvar->cor(), clWhite);
    EXPECT_EQ(b.salvaESai._SairGrp->cor(), clMoneyGreen);
    MoveMouse(b.salvaESai._SairGrp->Cobertura);
    EXPECT_EQ(b.salvaESai._SairGrp->cor(), clWhite);
    EXPECT_EQ(b.salvaESai.Btn_Salvar->cor(), clMoneyGreen);
    MoveMouse(b.salvaESai.Panel1);
    EXPECT_EQ(b.salvaESai._SairGrp->cor(), clWhite);
    EXPECT_EQ(b.salvaESai.Btn_Salvar->cor(), clMoneyGreen);

    // Document bar painted silver by its host: the first hover repaints the other four green.
    for (TBotaoPainel* p : {b.deBaixo.Btn_Incluir, b.deBaixo.Btn_Alterar, b.deBaixo.Btn_Excluir})
        p->setCor(clSilver);
    MoveMouse(b.deBaixo.Btn_Sair->Icone);
    EXPECT_EQ(b.deBaixo.Btn_Sair->cor(), clWhite);
    for (TBotaoPainel* p : {b.deBaixo.Btn_Salvar, b.deBaixo.Btn_Incluir, b.deBaixo.Btn_Alterar, b.deBaixo.Btn_Excluir})
        EXPECT_EQ(p->cor(), clMoneyGreen) << p->objectName().toStdString();

    // The list and report bars have no hover.
    const QColor antes = b.base.TbIncluir->cor();
    MoveMouse(b.base.TbIncluir);
    MoveMouse(b.relatorios.TBLISTAR);
    EXPECT_EQ(b.base.TbIncluir->cor(), antes);
    EXPECT_NE(b.relatorios.TBLISTAR->cor(), clWhite);
}

} // namespace
