// The note windows of quotes and orders with real widgets: typed text stays when the window is
// closed (by "Sair" or Esc), the opener's caption is shown, and fresh instances start empty.
#include "core/Unt_FrameBase.h"
#include "orders/FICHAORC.h"
#include "orders/FICHAVND.h"
#include "orders/FICHAacompanhamento.h"
#include "orders/FICHApedido.h"
#include "tests/support/UiScript.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct FichaCaso {
    const char* nome;
    TFichaNotas* (*cria)(bool renova);
    const char* titulo;
    const char* memo;
    const char* caption;
};

TFichaNotas* FichaObservacaoOrcamento(bool renova)
{
    renova ? CriaFichasOrcamento() : GaranteFichasOrcamento();
    return Frm_fichaOrc;
}
TFichaNotas* FichaAcompanhamentoOrcamento(bool renova)
{
    renova ? CriaFichasOrcamento() : GaranteFichasOrcamento();
    return Frm_fichaAcompanhamento;
}
TFichaNotas* FichaObservacaoPedido(bool renova)
{
    renova ? CriaFichasPedido() : GaranteFichasPedido();
    return Frm_fichaVnd;
}
TFichaNotas* FichaAcompanhamentoPedido(bool renova)
{
    renova ? CriaFichasPedido() : GaranteFichasPedido();
    return Frm_fichaPedido;
}

TEST(FichasNotasTest, TheTextTypedStaysAfterClosingAndAFreshInstanceStartsEmpty)
{
    const FichaCaso casos[] = {
        {"orçamento", FichaObservacaoOrcamento, "Observações do orçamento ", "MemObs", "Orçamento nº: 12"},
        {"acompanhamento do orçamento", FichaAcompanhamentoOrcamento, "Acompanhamento", "Acompanhamento", "Orçamento nº: "},
        {"pedido", FichaObservacaoPedido, "Observações do pedido ", "MemObs", "Pedido nº: 7"},
        {"acompanhamento do pedido", FichaAcompanhamentoPedido, "Acompanhamento", "Acompanhamento", "Pedido nº: 7"},
    };
    for (const FichaCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        UiScript script;
        TFichaNotas* ficha = c.cria(true);
        ASSERT_TRUE(ficha);
        EXPECT_EQ(ficha->LblTitulo->text(), c.titulo);
        EXPECT_EQ(ficha->Memo()->objectName(), c.memo);
        QString captionVisto;
        script.onForm([&](QDialog& d) {
            captionVisto = d.windowTitle();
            QTest::keyClicks(ficha->Memo(), "Ligar na segunda");
            QTest::keyClick(ficha->Memo(), Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
        MostraFicha(ficha, c.caption);
        EXPECT_EQ(captionVisto, c.caption);
        EXPECT_EQ(ficha->Texto(), "Ligar na segunda");

        // Opened again and left by "Sair": the text is still there; the same instance serves on.
        script.onForm([&](QDialog&) {
            QTest::keyClicks(ficha->Memo(), ".");
            ficha->Btn_Sair->click();
        });
        MostraFicha(ficha, c.caption);
        EXPECT_FALSE(ficha->isVisible());
        EXPECT_EQ(c.cria(false), ficha);
        EXPECT_EQ(ficha->Texto(), "Ligar na segunda.");

        // The opener of a new document makes fresh windows: nothing of the last one shows.
        TFichaNotas* nova = c.cria(true);
        EXPECT_TRUE(nova->Texto().isEmpty());
    }
}

} // namespace
