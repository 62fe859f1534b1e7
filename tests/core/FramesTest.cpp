// The button bars: sizes, captions, one click per button whatever part is clicked, and the hover
// highlight of the edit and document bars.
#include "core/ErroAplicacao.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/UntFrameRelatorios.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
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
    // The report bar's title shows on the bar's own grey (its picture is not shipped): navy there,
    // white again on a bar its host paints dark.
    b.relatorios.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.relatorios));
    EXPECT_EQ(b.relatorios.Label1->palette().color(QPalette::WindowText), clNavy)
        << CorDoPainel(b.relatorios.Panel1).name().toStdString();
    b.relatorios.hide();
    PintaPainel(b.relatorios.Panel1, clMaroon);
    b.relatorios.show();
    EXPECT_EQ(b.relatorios.Label1->palette().color(QPalette::WindowText), clWhite);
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

// A click of a "Salvar" button, by any of its parts or by its own click(), runs as a save under way:
// a lost connection its handler meets first, a read among them, is told as the save's. Others do not.
TEST(FramesTest, ASaveButtonsClickIsASaveUnderWay)
{
    Barras b;
    b.mostra();
    for (const Botao& x : b.botoes()) {
        const bool grava = x.painel->text().trimmed() == QLatin1String("Salvar");
        QList<bool> emCurso;
        QObject::connect(x.painel, &TBotaoPainel::clicked, [&] { emCurso << GravacaoEmCurso::Ativa(); });
        for (QWidget* parte : {static_cast<QWidget*>(x.painel), static_cast<QWidget*>(x.painel->Icone),
                               static_cast<QWidget*>(x.painel->Botao), static_cast<QWidget*>(x.painel->Cobertura)})
            QTest::mouseClick(parte, Qt::LeftButton);
        x.painel->click();
        EXPECT_EQ(emCurso, QList<bool>(5, grava)) << x.texto;
        EXPECT_FALSE(GravacaoEmCurso::Ativa());
    }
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

// A bar narrower than the places its host gave the buttons (the instalment list's 792 pixels with
// "Fechar" placed at 826) keeps every button inside it, in order, without one over another, and
// the title stops before them; given its width back, each button is at its place again.
TEST(FramesTest, ButtonsStayInsideTheBarsOwnWidthInTheirOrder)
{
    QWidget janela;
    janela.resize(1000, 200);
    auto* base = new TFrameBase(&janela);
    base->setGeometry(0, 0, 792, 76);
    base->Tblistar->hide();
    base->TbFechar->setText(QStringLiteral("      Fechar"));
    const std::pair<TBotaoPainel*, int> lugares[] = {
        {base->TbIncluir, 575}, {base->TbAlterar, 658}, {base->TbExcluir, 741}, {base->Tblistar, 467}, {base->TbFechar, 826}};
    auto confere = [&](const char* quando) {
        SCOPED_TRACE(quando);
        const QList<TBotaoPainel*> visiveis{base->TbIncluir, base->TbAlterar, base->TbExcluir, base->TbFechar};
        for (qsizetype i = 0; i < visiveis.size(); ++i) {
            const QRect r = visiveis[i]->geometry();
            EXPECT_TRUE(base->rect().contains(r)) << visiveis[i]->objectName().toStdString();
            if (i > 0)
                EXPECT_LT(visiveis[i - 1]->geometry().right(), r.left()) << visiveis[i]->objectName().toStdString();
        }
        EXPECT_LT(base->Label1->geometry().right(), base->TbIncluir->x());
    };
    // Placed before the window is shown, as the main window's TrataFrames places a list's bar ...
    for (const auto& [b, x] : lugares)
        b->move(x, b->y());
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    confere("mostrada");
    EXPECT_EQ(base->TbFechar->geometry().right(), 792 - 6 - 1);
    // ... and again while it is on screen.
    for (const auto& [b, x] : lugares)
        b->move(x, b->y());
    confere("colocada de novo");
    // A button the host shows later comes inside too.
    base->Tblistar->show();
    EXPECT_TRUE(base->rect().contains(base->Tblistar->geometry()));
    EXPECT_LT(base->Tblistar->geometry().right(), base->TbIncluir->x());
    base->Tblistar->hide();
    // The list's width: the places the host gave.
    base->resize(922, 76);
    for (const auto& [b, x] : lugares)
        EXPECT_EQ(b->x(), x) << b->objectName().toStdString();

    // The edit bar's "Sair" follows a narrow dialog's edge; "Salvar" keeps its place.
    TFrame2 edicao(&janela);
    edicao.setGeometry(0, 100, 300, 49);
    edicao.show();
    EXPECT_EQ(edicao.Btn_Salvar->x(), 8);
    EXPECT_TRUE(edicao.rect().contains(edicao._SairGrp->geometry()));
    EXPECT_LT(edicao.Btn_Salvar->geometry().right(), edicao._SairGrp->x());
}

// Every button of a bar answers a key of its own: Alt and a letter of its caption that no other
// button of the window takes, underlined; the key clicks it, and a hidden button takes none.
TEST(FramesTest, EachButtonOfABarHasAnAltKeyOfItsWindow)
{
    QWidget janela;
    janela.resize(1000, 200);
    auto* base = new TFrameBase(&janela);
    base->resize(922, 76);
    base->TbFechar->setText(QStringLiteral("      Fechar"));
    auto* edicao = new TFrame2(&janela);
    edicao->move(0, 100);
    auto* proprio = new QPushButton(QStringLiteral("&Imprimir tudo"), &janela);
    proprio->move(700, 150);
    // A document's own bar of panel buttons (a sale's), which is no bar class of its own.
    auto* documento = new QFrame(&janela);
    documento->setGeometry(0, 150, 600, 50);
    auto* vencimentos = new TBotaoPainel(QStringLiteral("        Vencimentos"), documento);
    vencimentos->setGeometry(8, 8, 150, 34);
    new TDestaqueBotoes(documento, {vencimentos});
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QList<TBotaoPainel*> botoes{base->TbIncluir, base->TbAlterar, base->TbExcluir, base->Tblistar, base->TbFechar,
                                edicao->Btn_Salvar, edicao->_SairGrp, vencimentos};
    QSet<QChar> letras{QLatin1Char('I')};   // the window's own button took Alt+I
    for (TBotaoPainel* b : botoes) {
        const QChar letra = b->Atalho();
        SCOPED_TRACE(b->text().trimmed().toStdString());
        ASSERT_FALSE(letra.isNull());
        EXPECT_TRUE(b->text().contains(letra, Qt::CaseInsensitive));
        EXPECT_FALSE(letras.contains(letra));
        letras.insert(letra);
        int cliques = 0;
        const auto ligacao = QObject::connect(b, &TBotaoPainel::clicked, [&] { ++cliques; });
        QTest::keyClick(&janela, letra.toLatin1(), Qt::AltModifier);
        EXPECT_EQ(cliques, 1);
        b->hide();
        QTest::keyClick(&janela, letra.toLatin1(), Qt::AltModifier);
        EXPECT_EQ(cliques, 1) << "hidden";
        b->show();
        QObject::disconnect(ligacao);
    }
    EXPECT_EQ(base->TbFechar->Atalho(), QLatin1Char('F'));
}

} // namespace
