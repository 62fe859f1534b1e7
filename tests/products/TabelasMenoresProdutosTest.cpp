// The small registers of the product tables (groups, sub-groups, units, locations, sizes): each
// opened from its menu entry, a row included, altered and deleted, and kept while products use
// it; the factor of a unit read as Brazil writes numbers; the sub-group's print place; the
// location's required texts; the dialogs as include forms of lookups.
#include "tests/registers/AmbienteCadastros.h"

#include "products/Grupo2.h"
#include "products/SGRUPOS.h"
#include "core/PesqGeral.h"
#include "products/Setor.h"
#include "products/TabelasProdutos.h"
#include "products/Tamanho.h"
#include "products/TelaGrp.h"
#include "products/TelaSet.h"
#include "products/TelaSgr.h"
#include "products/TelaTam.h"
#include "products/TelaUnd.h"
#include "products/Unidade.h"
#include "registers/Unt_Carro.h"


namespace {

// Decodes the bytes as UTF-8, so that accented expectations such as "Localização" compare equal to
// the texts on the screen.
QString textoTabelasMenores(const char* texto)
{
    return QString::fromUtf8(texto);
}

// Both helpers drive a list through its menu entry: naLista hands the opened window to a lambda,
// and the lambda has to close it. Dialogs and questions are answered by handlers queued on the
// script beforehand.
class TabelasMenoresProdutosTest : public AmbienteCadastros {
protected:
    // The windows have to be registered before a test asks for a menu entry. GoogleTest builds a
    // new fixture for each test, so this runs again for every one.
    TabelasMenoresProdutosTest() { RegistraJanelasTabelasProdutos(); }

    // Opens the entry's list, includes `codigo`/`nome`, alters the name to `novoNome`, and
    // deletes the row; returns the rows of the table after each step.
    template <class Lista, class Detalhe>
    QStringList ciclo(const QString& entrada, const QString& selecao, const QString& codigo, const QString& nome,
                      const QString& novoNome, const QString& perguntaExclusao)
    {
        // Takes one string per step, in the order included, altered, deleted. The caller compares
        // it with a list of three.
        QStringList passos;
        script.clearMessages();
        naLista<Lista>(entrada, [&](Lista& l) {
            // The handler is queued before the key that opens the dialog, because the dialog runs
            // while that key click is still being processed. The lines after the click already see
            // the saved row.
            script.onForm<Detalhe>([&](Detalhe& d) {
                EXPECT_TRUE(d.Edt_Codigo->hasFocus());
                digita(d.Edt_Codigo, codigo);
                digita(d.Edt_Nome, nome);
                d.TFrame21->Btn_Salvar->click();
                // A refused save would leave a text in the script, so an empty script is the sign
                // that the row was accepted.
                EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
            });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
            // The rows are joined into one string, so an empty table still yields an entry:
            // "G1|FERRAGENS" after the inclusion, "" after the deletion.
            passos << gravado(selecao).join(QLatin1Char(';'));
            script.onForm<Detalhe>([&](Detalhe& d) {
                // The code is the row's key; an alteration may change the name but not the code.
                EXPECT_FALSE(d.Edt_Codigo->isEnabled());
                // The edit already holds the stored name, so without clearing it the new name
                // would be mixed with the old one.
                d.Edt_Nome->clear();
                digita(d.Edt_Nome, novoNome);
                d.TFrame21->Btn_Salvar->click();
            });
            l.TFrameBase1->TbAlterar->click();
            passos << gravado(selecao).join(QLatin1Char(';'));
            // The answer is queued before the key, since the question is asked and answered inside
            // the key click.
            script.answer(ui::Button::Yes);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            // The question carries the altered name in capitals, for example "Deseja Excluir
            // TINTAS ?", which shows that the list was refreshed after the alteration.
            EXPECT_EQ(script.lastText(), perguntaExclusao);
            passos << gravado(selecao).join(QLatin1Char(';'));
            l.close();
        });
        return passos;
    }

    // The entry's list refuses to delete its only row with `mensagem`, before any question.
    template <class Lista>
    void recusaExclusao(const QString& entrada, const QString& mensagem)
    {
        // Several registers go through this one function; the trace tells which entry a failure
        // belongs to.
        SCOPED_TRACE(entrada.toStdString());
        script.clearMessages();
        naLista<Lista>(entrada, [&](Lista& l) {
            l.TFrameBase1->TbExcluir->click();
            // Comparing the whole list of texts, not just the last one, proves that the refusal
            // was the single thing said and that no question came before it.
            EXPECT_EQ(script.texts(), QStringList{mensagem});
            EXPECT_EQ(script.pendingAnswers(), 0);
            l.close();
        });
    }
};

TEST_F(TabelasMenoresProdutosTest, EachRegisterIncludesAltersAndDeletesItsRows)
{
    // The outer parentheses keep the commas of the template arguments and of the braces away from
    // the macro. The codes and names are typed in small letters and expected in capitals, so the
    // conversion made by the edits is tested as well.
    EXPECT_EQ((ciclo<TFrm_Grupo, TFrm_DetalhesGrp>("Grupos", "select CDGRUPO, DESCRGRUPO from GRUPO", "g1", "ferragens",
                                                  "tintas", "Deseja Excluir TINTAS ?")),
              (QStringList{"G1|FERRAGENS", "G1|TINTAS", ""}));
    // The brackets make the print place visible: nobody types it here, and the row is stored with
    // one blank, read back as [ ]. The trim removes padding from the code before the comparison.
    EXPECT_EQ((ciclo<TFrm_SGrupo, TFrm_DetalhesSgr>("SubGrupos",
                                                   "select trim(CDSGRUPO), DESCRSGRUPO, '[' || LOCALIMPRESSAO || ']' "
                                                   "from SUBGRUPO",
                                                   "s1", "parafusos", "pregos", "Deseja Excluir PREGOS ?")),
              (QStringList{"S1|PARAFUSOS|[ ]", "S1|PREGOS|[ ]", ""}));
    // The factor is left untouched in the dialog and has to be stored as null, which gravado
    // writes as <null>, not as zero.
    EXPECT_EQ((ciclo<TFrm_Unidade, TFrm_DetalhesUnd>("Unidades", "select CDUND, DESCRUND, FATOR from UNIDADE", "kg",
                                                    "quilo", "quilograma", "Deseja excluir QUILOGRAMA ?")),
              (QStringList{"KG|QUILO|<null>", "KG|QUILOGRAMA|<null>", ""}));
    EXPECT_EQ((ciclo<TFrm_Setor, TFrm_DetalhesSet>("LocalizacaoProduto", "select CDSET, DESCRSETOR from SETOR", "r1",
                                                  "rua 1", "rua 2", "Deseja Excluir RUA 2 ?")),
              (QStringList{"R1|RUA 1", "R1|RUA 2", ""}));
    EXPECT_EQ((ciclo<TFrm_Tamanho, TFrm_DetalhesTam>("Tamanho", "select CDTAM, DESCRTAM from TAMANHO", "gggg",
                                                    "extra grande", "grande", "Deseja Excluir GRANDE ?")),
              (QStringList{"GGG|EXTRA GRANDE", "GGG|GRANDE", ""}))
        << "a fourth character of the size code cannot be typed";
}

TEST_F(TabelasMenoresProdutosTest, EachListOpensWithItsTextsAndColours)
{
    // One row per menu entry. The texts are compared exactly, so the trailing blanks in the bar
    // titles and in the SQL are part of what is expected.
    const struct {
        const char* entrada;
        const char* titulo;
        const char* barra;
        bool coresEdicao;
        const char* sql;
    } casos[] = {
        {"Grupos", "Cadastro de grupos", "Grupos de produtos", true,
         "Select GRUPO.CDGRUPO, GRUPO.DESCRGRUPO from GRUPO "},
        {"SubGrupos", "Cadastro de subgrupos", "Subgrupos ", true,
         "Select SUBGRUPO.CDSGRUPO, SUBGRUPO.DESCRSGRUPO, SUBGRUPO.LOCALIMPRESSAO from SUBGRUPO order by cdsgrupo "},
        {"Unidades", "Cadastro de unidades", "Unidades de medida ", true,
         "Select UNIDADE.CDUND, UNIDADE.DESCRUND, UNIDADE.QTDE, UNIDADE.FATOR from UNIDADE "},
        {"LocalizacaoProduto", "Cadastro de Localização do produto", "Localização ", true, "Select * from SETOR "},
        {"Tamanho", "Cadastro de tamanhos", "Tamanhos de produtos ", false, "Select * from Tamanho "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        // The handler asks for the common base class, which lets one lambda serve the five
        // different lists.
        script.onForm<TListaCadastro>([&](TListaCadastro& l) {
            EXPECT_EQ(l.windowTitle(), textoTabelasMenores(c.titulo));
            EXPECT_EQ(l.TFrameBase1->Label1->text(), textoTabelasMenores(c.barra));
            // Compares two truths: the panel shows NomeMarca exactly where coresEdicao is true.
            // For Tamanho the flag is false, so the panel must show something else.
            EXPECT_EQ(l.TFrameBase1->PnlCor->text() == NomeMarca, c.coresEdicao);
            EXPECT_EQ(l.Qr_Lista->sqlText(), textoTabelasMenores(c.sql));
            l.close();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromUtf8(c.entrada)));
        // A window deleted with deleteLater lives on until its event is handled. Flushing these
        // events here keeps a closed list from lingering into the next entry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TabelasMenoresProdutosTest, ARowThatProductsUseIsKept)
{
    // One product, '1', names the group, sub-group, unit and location in MERCAD, while the size is
    // named in IMPOSTOMERC. Each table holds a single row, so the list opens on the one to be
    // refused.
    tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
             "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S1', 'PARAFUSOS');"
             "insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
             "insert into SETOR (CDSET, DESCRSETOR) values ('R1', 'RUA 1');"
             "insert into TAMANHO (CDTAM, DESCRTAM) values ('P', 'PEQUENO');"
             "insert into MERCAD (CDMRC, CDGRUPO, CDSGRUP, CDUND, CDSET) values ('1', 'G1', 'S1', 'UN', 'R1');"
             "insert into IMPOSTOMERC (CDMRC, CDTAM) values ('1', 'P')");
    recusaExclusao<TFrm_Grupo>("Grupos", textoTabelasMenores("Existem produtos com este grupo. A exclusão não será realizada."));
    recusaExclusao<TFrm_SGrupo>("SubGrupos", textoTabelasMenores("Existem produtos com este sub grupo. A exclusão não será realizada."));
    recusaExclusao<TFrm_Unidade>("Unidades",
                                 textoTabelasMenores("Existem produtos com esta unidade de medida. A exclusão não será realizada."));
    recusaExclusao<TFrm_Setor>("LocalizacaoProduto",
                               textoTabelasMenores("Existem produtos com esta localização. A exclusão não será realizada."));
    recusaExclusao<TFrm_Tamanho>("Tamanho", textoTabelasMenores("Existem produtos com este tamanho. A exclusão não será realizada."));

    // A location named only by a product's store row is kept too.
    tdb.exec("update MERCAD set CDSET = null;"
             "insert into MERLOJ (CDMRC, COR, LOJA, CDSET) values ('1', '', '001', 'R1')");
    // MERCAD no longer names R1 at this point, so the refusal can come from the MERLOJ row alone.
    recusaExclusao<TFrm_Setor>("LocalizacaoProduto",
                               textoTabelasMenores("Existem produtos com esta localização. A exclusão não será realizada."));
    // The message by itself would not prove that the row survived; the count does.
    EXPECT_EQ(gravado("select count(*) from SETOR"), QStringList{"1"});
}

TEST_F(TabelasMenoresProdutosTest, TheFactorIsReadAsBrazilWritesNumbers)
{
    // The accepted cases cover a comma, four whole digits, an empty text and a whole number.
    // "1,2,3" and "," consist of characters a number may contain, yet are no numbers.
    const struct {
        const char* digitado;
        const char* gravado;     // nothing: refused
    } casos[] = {
        {"1,5", "1.5"}, {"1000,25", "1000.25"}, {"", "<null>"}, {"2", "2"}, {"1,2,3", nullptr}, {",", nullptr},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // A code of its own for each case, U1 to U6, keeps the inclusions from clashing and lets
        // the query below find just the row of this case.
        const QString codigo = QStringLiteral("U%1").arg(++n);
        script.clearMessages();
        naLista<TFrm_Unidade>("Unidades", [&](TFrm_Unidade& l) {
            script.onForm<TFrm_DetalhesUnd>([&](TFrm_DetalhesUnd& d) {
                EXPECT_EQ(d.Edt_Fator->text(), "") << "an inclusion starts empty";
                digita(d.Edt_Codigo, codigo);
                digita(d.Edt_Nome, QStringLiteral("X"));
                d.Edt_Fator->setText(QString::fromUtf8(c.digitado));   // as pasted, past the key filter
                d.TFrame21->Btn_Salvar->click();
                // A refusal must leave the dialog open with nothing saved. The handler then has to
                // close it itself, or the click on TbIncluir would not return.
                if (!c.gravado) {
                    EXPECT_EQ(script.texts(), QStringList{textoTabelasMenores("O fator digitado não é um número válido.")});
                    EXPECT_TRUE(d.isVisible());
                    QTest::keyClick(d.Edt_Fator, Qt::Key_Escape);   // closes at once, nothing asked
                }
            });
            l.TFrameBase1->TbIncluir->click();
            l.close();
        });
        // The two empty results differ: an empty factor gives one row holding <null>, while a
        // refused factor gives no row, hence the empty list.
        EXPECT_EQ(gravado("select FATOR from UNIDADE where CDUND = '" + codigo + "'"),
                  c.gravado ? QStringList{QString::fromUtf8(c.gravado)} : QStringList{});
        EXPECT_EQ(script.pendingAnswers(), 0);
    }

    // Altering shows the stored factor with the comma; letters cannot be typed.
    tdb.exec("delete from UNIDADE; insert into UNIDADE (CDUND, DESCRUND, FATOR) values ('CX', 'CAIXA', 12.5)");
    naLista<TFrm_Unidade>("Unidades", [&](TFrm_Unidade& l) {
        script.onForm<TFrm_DetalhesUnd>([&](TFrm_DetalhesUnd& d) {
            EXPECT_EQ(d.Edt_Fator->text(), "12,5");
            // Puts the cursor after the last digit without selecting, so that typing adds to the
            // text instead of replacing it.
            d.Edt_Fator->end(false);
            // The letter is dropped and the digit kept: "12,5" becomes "12,55".
            digita(d.Edt_Fator, QStringLiteral("a5"));
            EXPECT_EQ(d.Edt_Fator->text(), "12,55");
            // An empty name is refused first. The dialog stays open with its factor, and the
            // second save stores both, which is why 12.55 is expected at the end.
            d.Edt_Nome->clear();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), textoTabelasMenores("O campo unidade não pode ser deixado em branco."));
            digita(d.Edt_Nome, QStringLiteral("caixa"));
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbAlterar->click();
        l.close();
    });
    EXPECT_EQ(gravado("select FATOR from UNIDADE"), QStringList{"12.55"});
}

TEST_F(TabelasMenoresProdutosTest, TheLocationNeedsCodeAndStreetBeyondBlanks)
{
    tdb.exec("insert into SETOR (CDSET, DESCRSETOR) values ('R1', 'RUA 1')");
    naLista<TFrm_Setor>("LocalizacaoProduto", [&](TFrm_Setor& l) {
        script.onForm<TFrm_DetalhesSet>([&](TFrm_DetalhesSet& d) {
            // The refusals run in one open dialog, one after the other; a refused save leaves it
            // ready for the next pair of texts.
            const struct {
                const char* codigo;
                const char* rua;
                const char* mensagem;
            } recusas[] = {
                {"  ", "RUA", "O campo código não pode ser deixado em branco."},
                {"R2", " ", "O campo descrição não pode ser deixado em branco."},
                // Saved from the code edit, its exit test runs first, as on leaving it.
                {"R1", "RUA", "O setor já foi cadastrado."},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.codigo);
                script.clearMessages();
                // setText puts in blanks and codes directly, without key events, so the check made
                // by the save is the one under test.
                d.Edt_Codigo->setText(QString::fromUtf8(r.codigo));
                d.Edt_Nome->setText(QString::fromUtf8(r.rua));
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{textoTabelasMenores(r.mensagem)});
            }
            QCoreApplication::processEvents();   // the tests of leaving the code edit above
            script.clearMessages();
            d.Edt_Codigo->clear();
            d.Edt_Codigo->setFocus();
            // Typed in small letters, the code must still be found as the stored R1 when the edit
            // is left.
            digita(d.Edt_Codigo, QStringLiteral("r1"));
            enter(d.Edt_Codigo);
            EXPECT_EQ(script.texts(), QStringList{textoTabelasMenores("O setor já foi cadastrado.")});
            d.Edt_Codigo->clear();
            digita(d.Edt_Codigo, QStringLiteral("r2"));
            d.Edt_Nome->clear();
            digita(d.Edt_Nome, QStringLiteral("rua 2"));
            digita(d.Edt_Prateleira, QStringLiteral("b"));
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbIncluir->click();
        l.close();
    });
    // The coalesce separates null from an empty text: R1, inserted by SQL without a rack, gives
    // "-", while R2, saved by the dialog with the rack left empty, gives "". The shelf typed as
    // "b" is stored as B.
    EXPECT_EQ(gravado("select CDSET, DESCRSETOR, coalesce(ESTANTE, '-'), PRATELEIRA from SETOR order by CDSET"),
              (QStringList{"R1|RUA 1|-|<null>", "R2|RUA 2||B"}));
}

TEST_F(TabelasMenoresProdutosTest, TheSubgroupCodeLeftIsLookedForAmongTheListedRowsOnly)
{
    tdb.exec("insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO, LOCALIMPRESSAO) values ('AB', 'ABC', '2');"
             "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO, LOCALIMPRESSAO) values ('ZZ', 'ZETA', '1')");
    naLista<TFrm_SGrupo>("SubGrupos", [&](TFrm_SGrupo& l) {
        // A search that leaves only ZETA: AB is no longer among the rows.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            // "ZE" matches ZETA and not ABC. Closing the search with reject leaves the narrowed
            // rows in the list.
            digita(p.Ed_pesquisa, QStringLiteral("ZE"));
            p.BtnProcura->click();
            p.reject();
        });
        l.Dbg_GridTitleClick(1);
        // The cases below mean nothing unless AB is out of the list. A failed ASSERT returns from
        // this lambda only, not from the test.
        ASSERT_EQ(l.Qr_Lista->recordCount(), 1);
        script.onForm<TFrm_DetalhesSgr>([&](TFrm_DetalhesSgr& d) {
            EXPECT_EQ(d.edt_Local->text(), " ");
            const struct {
                const char* codigo;
                // Leaving the edit with "ab" says nothing although AB is stored, because that row
                // is not listed; "zz" is listed and is told at once.
                QStringList leaving;
            } casos[] = {{"ab", {}}, {"zz", {textoTabelasMenores("O subgrupo já foi cadastrado.")}}};
            for (const auto& c : casos) {
                SCOPED_TRACE(c.codigo);
                script.clearMessages();
                d.Edt_Codigo->clear();
                d.Edt_Codigo->setFocus();
                digita(d.Edt_Codigo, QString::fromUtf8(c.codigo));
                enter(d.Edt_Codigo);
                EXPECT_EQ(script.texts(), c.leaving);
            }
            // The save is stricter than leaving the edit: AB is refused here even though the list
            // does not show it.
            d.Edt_Codigo->setText(QStringLiteral("AB"));
            digita(d.Edt_Nome, QStringLiteral("X"));
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{textoTabelasMenores("O subgrupo já foi cadastrado.")});
            d.TFrame21->_SairGrp->click();   // closes without a question
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingAnswers(), 0);

        // The list still holds the one row ZZ, so the alteration opens on it with its print place
        // 1.
        script.onForm<TFrm_DetalhesSgr>([&](TFrm_DetalhesSgr& d) {
            EXPECT_EQ(d.edt_Local->text(), "1");
            d.edt_Local->clear();
            digita(d.edt_Local, QStringLiteral("3"));
            d.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1->TbAlterar->click();
        l.close();
    });
    // AB keeps its place 2 and its single row, so the refused inclusion wrote nothing; ZZ went
    // from 1 to 3.
    EXPECT_EQ(gravado("select trim(CDSGRUPO), LOCALIMPRESSAO from SUBGRUPO order by 1"),
              (QStringList{"AB|2", "ZZ|3"}));
}

TEST_F(TabelasMenoresProdutosTest, TheDialogsRegisterAMissingRowFromALookup)
{
    // Each call gives the lookup's query, its SQL, the code and name columns, a function that
    // creates the dialog, and the title expected. The assignment inside the lambda sets the
    // dialog's global pointer and returns the same pointer.
    incluiCodigoENomePelaPesquisa({&TDmQuiroval::Qr_Grupos, "select * from grupo ", "CDGRUPO", "DESCRGRUPO",
                                   [] { return Frm_DetalhesGrp = new TFrm_DetalhesGrp; }, "Inclusão de grupos"});
    incluiCodigoENomePelaPesquisa({&TDmQuiroval::Qr_Tamanho, "select * from tamanho ", "CDTAM", "DESCRTAM",
                                   [] { return Frm_DetalhesTam = new TFrm_DetalhesTam; }, "Inclusão de tamanhos"});
    incluiCodigoENomePelaPesquisa({&TDmQuiroval::Qr_Unidade, "select * from unidade ", "CDUND", "DESCRUND",
                                   [] { return Frm_DetalhesUnd = new TFrm_DetalhesUnd; }, "Inclusão de unidades"});
    incluiCodigoENomePelaPesquisa({&TDmQuiroval::Qr_SGrupos, "select * from Subgrupo ", "CDSGRUPO", "DESCRSGRUPO",
                                   [] { return Frm_DetalhesSgr = new TFrm_DetalhesSgr; }, "Inclusão de SubGrupos"});
}

TEST_F(TabelasMenoresProdutosTest, EachCountNamesWhatItCounts)
{
    // LINHA gets two rows and the other tables one, so a total that was fixed or taken from
    // another table would show.
    tdb.exec("insert into COR (CDCOR, DESCRCOR) values ('AZ', 'AZUL');"
             "insert into LINHA (CDLINHA, DESCRLINHA) values ('L1', 'FRAGIL');"
             "insert into LINHA (CDLINHA, DESCRLINHA) values ('L2', 'PERIGOSO');"
             "insert into TAMANHO (CDTAM, DESCRTAM) values ('P', 'PEQUENO');"
             "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS')");
    const struct {
        const char* entrada;
        const char* legenda;
        const char* total;
    } casos[] = {
        {"Cores", "Total de cores cadastradas:", "1"},
        {"MensagemRestricao", "Total de mensagens cadastradas:", "2"},
        {"Tamanho", "Total de tamanhos cadastrados:", "1"},
        {"Grupos", "Total de grupos cadastrados:", "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        // The four lists share this base class, so the caption and the total are read the same way
        // in each.
        naLista<TListaCodigoENome>(QString::fromLatin1(c.entrada), [&](TListaCodigoENome& l) {
            // The caption is a pointer that may be null; stopping here avoids reading through it
            // on the next line.
            ASSERT_NE(l.LegendaTotal, nullptr);
            EXPECT_EQ(l.LegendaTotal->text(), textoTabelasMenores(c.legenda));
            EXPECT_EQ(l.lbl_totitens->text(), QString::fromLatin1(c.total));
            l.close();
        });
    }
}

} // namespace
