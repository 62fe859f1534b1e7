// The line register (the restriction messages): the list from its menu entry, a line included,
// altered and deleted, and a line kept while a product, a reference, a per-store row or the older
// per-store table carries it.
#include "tests/registers/AmbienteCadastros.h"

#include "products/Linha.h"
#include "products/TabelasProdutos.h"
#include "products/TelaLinha.h"

namespace {

// Fixture with a single line, '07', and the product tables' windows registered, so that the list
// can be opened by the name of its menu entry instead of being built by hand.
class LinhaTest : public AmbienteCadastros {
protected:
    LinhaTest()
    {
        RegistraJanelasTabelasProdutos();
        tdb.exec("insert into LINHA (CDLINHA, DESCRLINHA) values ('07', 'VENDA SOB ENCOMENDA')");
    }
    void naLinha(std::function<void(TFrm_Linha&)> drive)
    {
        naLista<TFrm_Linha>(QStringLiteral("MensagemRestricao"), std::move(drive));
    }
    static QString u(const char* texto) { return QString::fromUtf8(texto); }
};

// Runs one line through its whole life in a single list window. Each step works on the record the
// previous one left current, so the steps cannot be reordered.
TEST_F(LinhaTest, IncludesAltersAndDeletesALine)
{
    naLinha([&](TFrm_Linha& l) {
        EXPECT_EQ(l.windowTitle(), u("Mensagens de restrição"));
        EXPECT_EQ(l.TFrameBase1->Label1->text(), u("Mensagens de restrição "));
        EXPECT_EQ(l.TFrameBase1->PnlCor->text(), NomeMarca);
        EXPECT_EQ(titulosGrade(l), (QStringList{u("Código"), u("Mensagem de restrição")}));

        script.onForm<TFrm_DetalhesLinha>([&](TFrm_DetalhesLinha& d) {
            EXPECT_EQ(d.windowTitle(), u("Inclusão de mensagem"));
            // Each case breaks one rule only: a code already stored, no code, no text. The editor
            // must stay open after each refusal, because the next case and the valid line are
            // typed into the same window.
            const struct {
                const char* codigo;
                const char* texto;
                QString mensagem;
            } recusas[] = {
                {"07", "X", u("O código da mensagem já foi cadastrado")},
                {"", "X", u("O campo código não pode ser deixado em branco.")},
                {"A1", "", u("O campo mensagem não pode ser deixado em branco.")},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.codigo);
                script.clearMessages();
                d.Edt_Codigo->clear();
                d.Edt_Nome->setText(r.texto);
                digita(d.Edt_Codigo, r.codigo);
                d.TFrame21->Btn_Salvar->click();
                // value(0) yields an empty string when no message was given, so a missing refusal
                // fails the comparison instead of reading past the list.
                EXPECT_EQ(script.texts().value(0), r.mensagem);
                EXPECT_TRUE(d.isVisible());
            }
            d.Edt_Codigo->clear();
            digita(d.Edt_Codigo, "a1b2");   // three characters at most
            d.Edt_Nome->clear();
            digita(d.Edt_Nome, "fragil");
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbIncluir->click();
        // What is stored is in upper case, and the code "a1b2" was cut to A1B while being typed.
        EXPECT_EQ(gravado("select CDLINHA, DESCRLINHA from LINHA order by 1"),
                  (QStringList{"07|VENDA SOB ENCOMENDA", "A1B|FRAGIL"}));
        // The list stands on the line just included; the alteration and deletion below act on it
        // without selecting anything.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDLINHA").asString(), "A1B");

        script.onForm<TFrm_DetalhesLinha>([&](TFrm_DetalhesLinha& d) {
            EXPECT_EQ(d.windowTitle(), u("Alteração de mensagem"));
            // The code is the row's key, so an alteration can change only the text.
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            d.Edt_Nome->clear();
            digita(d.Edt_Nome, "fragil, manuseie");
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbAlterar->click();
        EXPECT_EQ(gravado("select DESCRLINHA from LINHA where CDLINHA = 'A1B'"), QStringList{"FRAGIL, MANUSEIE"});

        script.clearMessages();
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir FRAGIL, MANUSEIE ?"});
        EXPECT_EQ(gravado("select CDLINHA from LINHA"), QStringList{"07"});
        l.close();
    });
}

// Each table that names a line keeps it: the product editor would otherwise refuse to save a
// product whose line is gone.
TEST_F(LinhaTest, ALineInUseIsKept)
{
    // MERLOJ carries the line as a number in CDMRS, not as text in CDLINHA: 7 there stands for the
    // line '07', so the check has to match across the two forms.
    const char* usos[] = {
        "insert into MERCAD (CDMRC, DESCRMERC, CDLINHA) values ('1', 'A', '07')",
        "insert into REFERENCIA (CDREF, DESCRREF, CDLINHA) values ('1', 'R', '07')",
        "insert into MERLOJ (CDMRC, COR, LOJA, CDMRS) values ('1', 'UN', '001', 7)",
        "insert into TABMCR (CDMRC, COR, CDLINHA) values ('1', 'UN', '07')",
    };
    for (const char* uso : usos) {
        SCOPED_TRACE(uso);
        tdb.exec(uso);
        naLinha([&](TFrm_Linha& l) {
            script.clearMessages();
            // No answer is queued: the refusal must come instead of the question, and the expected
            // list holds that one message alone.
            l.TFrameBase1->TbExcluir->click();
            EXPECT_EQ(script.texts(), QStringList{u("Existem produtos com esta mensagem. A exclusão não será realizada.")});
            script.clearMessages();
            l.close();
        });
        EXPECT_EQ(gravado("select CDLINHA from LINHA"), QStringList{"07"});
        // All four tables are emptied after each case, so that the next refusal can only come from
        // its own row.
        tdb.exec("delete from MERCAD; delete from REFERENCIA; delete from MERLOJ; delete from TABMCR");
    }
    // A per-store row with another message does not keep it.
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, CDMRS) values ('1', 'UN', '001', 8)");
    naLinha([&](TFrm_Linha& l) {
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        l.close();
    });
    // Together with the row for message 8, this shows that the check looks at the number and not
    // at the mere presence of store rows.
    EXPECT_TRUE(gravado("select CDLINHA from LINHA").isEmpty());
}

} // namespace
