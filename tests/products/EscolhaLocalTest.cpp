// The chooser in its store contexts: the stores that carry products, ticked as the parameters
// say; Ok and Sair as each context wants them; and an empty list in a context it does not serve.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Unt_FrameSalvaESai.h"
#include "products/EscolhaLocal.h"

#include <QComboBox>
#include <QListWidget>

namespace {

class EscolhaLocalTest : public AmbienteCadastros {
protected:
    EscolhaLocalTest()
    {
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('002', 'LOJA DOIS', 'P', '2');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('001', 'LOJA UM', 'P', '1');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('004', 'DEPOSITO', 'P', '3');"
                 "insert into LOJA (CDLOJA, RAZAO, TLOJA, TIPOLOJA) values ('005', 'FRANQUIA', 'F', '1');"
                 "insert into PARAMETROS (CDLOJA, MARCAEMPRESAS) values ('001', 'S')");
    }
};

TEST_F(EscolhaLocalTest, EachContextListsAndEndsAsItSays)
{
    const struct {
        const char* contexto;
        bool ok;
        QList<ui::Button> respostas;   // to the leave question, when it is asked
        QStringList perguntas;
        bool fechou;
        bool confirmado;
        QStringList lojas;
    } casos[] = {
        {"Tabelas", true, {}, {}, true, true, {"001", "002"}},
        {"Tabelas", false, {ui::Button::No}, {"Deseja sair sem gravar este produto nos Empresas ?"}, false, false, {"001", "002"}},
        {"Tabelas", false, {ui::Button::Yes}, {"Deseja sair sem gravar este produto nos Empresas ?"}, true, false, {"001", "002"}},
        {"Pedidosfornecedores", false, {}, {}, true, false, {"001", "002"}},
        {"RecebimentodeNotasFiscaisDeCompras", true, {}, {}, true, true, {"001", "002"}},
        {"Outro", true, {}, {}, true, true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.contexto) + (c.ok ? " Ok" : " Sair"));
        principal->ContextoMenu = QString::fromLatin1(c.contexto);
        script.clearMessages();
        for (ui::Button b : c.respostas)
            script.answer(b);
        auto* e = Frm_EscolhaLocal = new TFrm_EscolhaLocal;
        script.onForm<TFrm_EscolhaLocal>([&](TFrm_EscolhaLocal& w) {
            if (c.ok)
                w.TFrame21->Btn_Salvar->click();
            else
                w.TFrame21->_SairGrp->click();
            EXPECT_EQ(w.isVisible(), !c.fechou);
        });
        ui::modal(e);
        EXPECT_EQ(script.texts(), c.perguntas);
        EXPECT_EQ(e->ConfirmadoComOk(), c.confirmado);
        // Every store starts ticked (MARCAEMPRESAS "S"), in the order of their codes.
        EXPECT_EQ(e->LojasMarcadas(), c.lojas);
        delete e;
        EXPECT_EQ(Frm_EscolhaLocal, nullptr);
    }
}

} // namespace
