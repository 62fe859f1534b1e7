// The 40-column quotes with real widgets on a real database: the list, the header and its item
// form driven through keys and buttons, the one commit of header and items, the price table of
// the quote's client, the deletion guarded by a sales order, and the plain-text print as the
// bytes the port printer receives (a temporary file stands for the device).
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/MemTable.h"
#include "orders/ImpressaoOrcamento40.h"
#include "orders/RegrasOrcamentos.h"
#include "orders/Unt_CabOrcVendas1.h"
#include "orders/Unt_ConsOrcamentos1.h"
#include "orders/Unt_DetalhesOrcMerc1.h"
#include "platform/ReportText.h"
#include "orders/Unt_EscolhePrecoVenda.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

// Runs the 40-column quote screens end to end, then checks the database rows and the printed lines
// they leave behind. Opening a form blocks until it closes, so each handler is queued with
// script.onForm before the click or call that opens its form; handlers nest as the forms do, list,
// then header, then items. Answers to questions are likewise queued before the action that asks.
// The fixture supplies the company, products, clients and a file in place of LPT1, and its helpers
// type items, store a ready quote and read back the print. The last test needs none of this: it
// feeds hand-built data straight to the line layout.
class Orcamentos40Test : public AmbienteCadastros {
protected:
    Orcamentos40Test()
    {
        // The window titles checked below repeat this whole text, spaces included, while the rows
        // carry only the code 001.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA EXEMPLO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // The edits and totals read back below depend on this format: two decimals, so 1.5 shows
        // as "1,50".
        principal->FormatoDecimais = ",0.00";
        // The rows are chosen for the price rules. Client 7 uses price table 3 and client 99 is
        // the generic one named in PARAMETROS. P1 has both prices and a cost of 1, P2 has PRVENDA3
        // at 0, which forces the fall back to PRVENDA1, and P3 has only PRVENDA1.
        tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (2, 'SAO PAULO', 'SP');"
                 "update or insert into LOJA (CDLOJA, RAZAO, FANTASIA, ENDERECO, COMPLEMENTO, NUMERO, CEP, CODBAI, CODCID,"
                 " ESTADO, TELEFONE, FAX) values ('001', 'LUMBRANO LTDA', 'LOJA EXEMPLO', 'PRAÇA DA SE', 'SALA 2', 15,"
                 " '01001-000', 1, 2, 'SP', '1133334444', '1133335555') matching (CDLOJA);"
                 "update or insert into PARAMETROS (CDLOJA, CLIENTESDIVERSOS) values ('001', 99) matching (CDLOJA);"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('R1', 'ROBERTO VENDEDOR DA SILVA JUNIOR', '001', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, CDPRECO) values (7, 'INDUSTRIA ALFA', '3');"
                 "insert into CLIENTES (CDCLIE, NOME) values (99, 'CLIENTES DIVERSOS');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, CDMRCFRN, PRVENDA1, PRVENDA3, CUSTO)"
                 " values ('P1', 'PARAFUSO SEXTAVADO', 'A', 'S', 'ACME', 1.5, 1.2, 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, PRVENDA1, PRVENDA3) values ('P2', 'ARRUELA', 'A', 'S', 2, 0);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, PRVENDA1) values ('P3', 'PORCA', 'A', 'S', 3);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('P1', 'UN', '001', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('P2', 'UN', '001', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('P3', 'UN', '001', 'A')");
        QDir(raiz.path()).mkpath("C/tolvar");
        porta = raiz.path() + "/lp0";
        defineLpt1(porta);
        // The port file must exist before the first print, because a port that is not there is
        // reported instead of created. The temporary QFile closes at the end of this statement,
        // leaving the file empty.
        QFile(porta).open(QIODevice::WriteOnly);
        // Tests compare the complete list of messages, so anything shown during setup must not
        // linger in it.
        script.clearMessages();
    }
    void defineLpt1(const QString& dispositivo)
    {
        // QSettings writes its changes out when it is destroyed, so the new port is in the ini
        // file by the time this method returns. A test can therefore change the port while the
        // list is open.
        QSettings s(caminhos::local("c:\\tolvar\\conexao.ini"), QSettings::IniFormat);
        s.setValue("portas/LPT1", dispositivo);
    }
    // What the printer received, as text; the device is emptied for the next print.
    QStringList impresso()
    {
        QFile f(porta);
        // Write access is needed for the truncation below, not only reading.
        if (!f.open(QIODevice::ReadWrite))
            return {};
        const QByteArray bytes = f.readAll();
        f.resize(0);
        // Every printed line ends in CR LF, so the split yields one extra empty string at the end.
        // An empty device yields a single empty string, not an empty list, which is why the tests
        // for "nothing printed" join the result first.
        return report::fromWindows1252(bytes).split("\r\n");
    }
    // Types one item into the open item form and saves it.
    void item(TFrm_DetalhesOrcMerc1& d, const char* produto, const char* qtde, const char* preco = nullptr)
    {
        d.Edt_Merc->setFocus();
        QTest::keyClicks(d.Edt_Merc, produto);
        // Return leaves the code field, which looks the product up and fills in description and
        // price. Quantity and price have to be typed after this, or the lookup would come too late
        // to be overridden.
        QTest::keyClick(d.Edt_Merc, Qt::Key_Return);
        // A null text skips its field. With no preco given, the price already in the form is the
        // one that gets saved.
        for (auto [edit, texto] : {std::pair{d.Edt_Qtde, qtde}, std::pair{d.Edt_Preco, preco}}) {
            if (!texto)
                continue;
            edit->setFocus();
            // The field already holds text such as "0,00"; selecting it makes the typed value
            // replace it instead of being inserted into it.
            edit->selectAll();
            QTest::keyClicks(edit, texto);
        }
        // Nothing is checked here, so a refused save is visible only through the script's messages
        // or the fields left filled.
        QTest::mouseClick(d.TFrame21->Btn_Salvar, Qt::LeftButton);
    }
    // A quote as the quote form stores it: client 7, validity and reference, one line of P3.
    int orcamentoDoFormularioComum()
    {
        // Goes through TOrcamentosVenda directly, without opening a form, so the row has values in
        // columns the 40-column header never shows. The alteration test relies on them to prove
        // that they survive.
        CabecalhoOrcamento c;
        c.data = QDate(2026, 3, 2);
        c.nomeCliente = "INDUSTRIA ALFA";
        c.cliente = 7;
        c.validade = "15 DIAS";
        c.referencia = "REF 9";
        c.frete = 12;
        c.prazos = {"10"};
        LinhaOrcamento l;
        l.item = l.seqCadastro = 1;
        l.produto = "P3";
        l.embalagem = "UN";
        // Deliberately different from the product's own description, PORCA, so a save that
        // reloaded the text from the product table would be noticed.
        l.descricao = "PORCA SEXTAVADA DE ACO INOXIDAVEL PARA USO NAVAL";
        l.quantidade = 2;
        l.prUnit = 3;
        // Number 0 asks for a new quote; the number it received comes back and is what the tests
        // search for.
        const int n = TOrcamentosVenda(dm->IBTransactionQuiroval).Grava(0, c, {l}, "001", "ANA");
        // Makes the quote permanent before the list is opened, while keeping the transaction
        // usable.
        dm->IBTransactionQuiroval.commitRetaining();
        return n;
    }
    void naLista40(std::function<void(TFrm_ConsOrcamentos1&)> drive)
    {
        // The handler has to be queued before AbreConsOrcamentos1, which does not return until the
        // list is closed. A failed ASSERT inside drive leaves only drive, so the close below still
        // happens and the test cannot hang on an open list.
        script.onForm<TFrm_ConsOrcamentos1>([&](TFrm_ConsOrcamentos1& l) {
            EXPECT_EQ(l.windowTitle(), "Orçamentos 40 colunas da empresa: 001   -  LOJA EXEMPLO");
            drive(l);
            l.close();
        });
        AbreConsOrcamentos1();
        // A handler still waiting means that a form the test expected never opened, and its checks
        // never ran.
        EXPECT_EQ(script.pendingForms(), 0);
        // Forms released with deleteLater are destroyed only when this event is delivered. Forcing
        // it here removes them before the fixture's database goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString porta;
};

// Follows one new quote from the empty header to the paper: item entry with its refusals, the
// required first term, the save, and then the list, the rows and the print, all agreeing on the
// same total.
TEST_F(Orcamentos40Test, ANewQuoteOfTwoItemsIsNumberedByTheGeneratorForTheGenericClientAndPrinted)
{
    naLista40([&](TFrm_ConsOrcamentos1& l) {
        script.onForm<TFrm_CabOrcVendas1>([&](TFrm_CabOrcVendas1& f) {
            EXPECT_EQ(f.windowTitle(), "Inclusão de orçamento da empresa: 001   -  LOJA EXEMPLO");
            EXPECT_EQ(f.Edt_prazo[0]->text(), "0");
            EXPECT_TRUE(f.LblOrcamento->text().isEmpty());
            f.Edt_CdCom->setFocus();
            // The code is typed in lower case on purpose: it must still find representative R1.
            QTest::keyClicks(f.Edt_CdCom, "r1");
            QTest::keyClick(f.Edt_CdCom, Qt::Key_Return);
            EXPECT_EQ(f.LblComis->text(), "ROBERTO VENDEDOR DA SILVA JUNIOR");
            script.onForm<TFrm_DetalhesOrcMerc1>([&](TFrm_DetalhesOrcMerc1& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão de produtos");
                d.Edt_Merc->setFocus();
                QTest::keyClicks(d.Edt_Merc, "p1");
                QTest::keyClick(d.Edt_Merc, Qt::Key_Return);
                // A new quote has no client: PRVENDA1; the maker's code is the brand.
                EXPECT_EQ(d.Edt_Descricao->text(), "PARAFUSO SEXTAVADO");
                EXPECT_EQ(d.Edt_Marca->text(), "ACME");
                EXPECT_EQ(d.Edt_Preco->text(), "1,50");
                EXPECT_FALSE(d.Edt_Descricao->isEnabled()) << "PARAMETROS.ALTERAORC is not \"S\"";
                // Below the cost: a warning only.
                script.clearMessages();
                d.Edt_Preco->setFocus();
                d.Edt_Preco->selectAll();
                // 0.9 is under P1's cost of 1, so the warning appears, yet the value stays. The
                // typed dot is shown as a comma.
                QTest::keyClicks(d.Edt_Preco, "0.9");
                QTest::keyClick(d.Edt_Preco, Qt::Key_Return);
                EXPECT_EQ(script.texts(), QStringList{"O preço digitado, está inferior ao preço de custo."});
                EXPECT_EQ(d.Edt_Preco->text(), "0,9");
                // The picker's third line (PRVENDA3) becomes the price.
                script.onForm<TFrm_EscolhePrecoVenda>([](TFrm_EscolhePrecoVenda& p) {
                    // Index 2 is the third price, PRVENDA3, which is 1.2 for P1.
                    p.ComboBox->setCurrentIndex(2);
                    QTest::mouseClick(p._SairGrp, Qt::LeftButton);
                });
                QTest::mouseClick(d.BtnTabPrecos, Qt::LeftButton);
                EXPECT_EQ(d.Edt_Preco->text(), "1,20");
                // The item form is the active window again once the picker is gone.
                QApplication::setActiveWindow(&d);
                // With the code empty, the save must be refused even though a quantity is given
                // and a price is still showing.
                d.Edt_Merc->clear();
                item(d, "", "2");
                EXPECT_EQ(script.lastText(), "O código do produto não foi informado.");
                // No price is passed, and the row checked at the end holds 1.20: the price taken
                // from the picker outlives the retyping of the code.
                item(d, "P1", "2");
                EXPECT_TRUE(d.Edt_Merc->text().isEmpty()) << "saved and emptied";
                EXPECT_EQ(d.Edt_Qtde->text(), "0,00");
                // The same product again is refused on leaving the code.
                script.clearMessages();
                // Only the code is typed, without the rest of item(), to show that the refusal
                // comes from leaving the field and does not wait for the save.
                d.Edt_Merc->setFocus();
                QTest::keyClicks(d.Edt_Merc, "P1");
                QTest::keyClick(d.Edt_Merc, Qt::Key_Return);
                EXPECT_EQ(script.texts(), QStringList{"Este produto já está incluso neste orçamento."});
                EXPECT_TRUE(d.Edt_Merc->text().isEmpty());
                EXPECT_TRUE(d.Edt_Descricao->text().isEmpty());
                // Without a client the price is PRVENDA1, so P2 goes in at 2.
                item(d, "P2", "3");
                QTest::mouseClick(d.TFrame21->_SairGrp, Qt::LeftButton);
            });
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Incluir, Qt::LeftButton);
            EXPECT_EQ(f.ClientDataSet->recordCount(), 2);
            // 2 x 1,20 for P1 plus 3 x 2,00 for P2 gives 2,40 + 6,00 = 8,40.
            EXPECT_EQ(f.lbltotal->text(), "8,40");
            EXPECT_EQ(f.LBlSub->text(), "8,40");
            // The first term is required.
            f.Edt_prazo[0]->setFocus();
            f.Edt_prazo[0]->selectAll();
            QTest::keyClick(f.Edt_prazo[0], Qt::Key_Backspace);
            script.clearMessages();
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Salvar, Qt::LeftButton);
            EXPECT_EQ(script.texts(), QStringList{"Digite o primeiro prazo."});
            // The letter is dropped: PRAZO1 is stored as 30.
            QTest::keyClicks(f.Edt_prazo[0], "30a");
            f.Edt_prazo[1]->setFocus();
            QTest::keyClicks(f.Edt_prazo[1], "60");
            // Saved and printed ("Deseja imprimir o orçamento agora ?" answered Sim).
            QTest::keyClick(f.Edt_prazo[1], Qt::Key_PageDown);
            EXPECT_EQ(script.lastText(), "Deseja imprimir o orçamento agora ?");
        });
        QTest::mouseClick(l.TFrameBase1->TbIncluir, Qt::LeftButton);
        // An increment of 0 reads the generator without advancing it, so this is the number the
        // save has just drawn. RDB$DATABASE serves as a table of exactly one row.
        const int n = gravado("select gen_id(GEN_ORCAMENTO, 0) from RDB$DATABASE").value(0).toInt();
        ASSERT_GT(n, 0);
        EXPECT_EQ(l.Qr_Lista->fieldByName("NORCAMENTO").asInteger(), n) << "the list stands on the saved quote";
        EXPECT_EQ(l.TextoCelula(0, 2), "8,40");
        // gravado gives one string per row, with the columns joined by bars and nulls written as
        // <null>. Client 99 comes from PARAMETROS, while the stored name is the form's own text
        // and not the name in CLIENTES. PRAZO3 was never filled and stays null.
        EXPECT_EQ(gravado(QStringLiteral("select CDLOJA, CDCLIE, CLIENTE, CDCOM, PRAZO1, PRAZO2, PRAZO3 from CABORCVENDAS "
                                         "where NORCAMENTO = %1").arg(n)),
                  QStringList{"001|99|Clientes diversos|R1|30|60|<null>"});
        // P2 has no maker's code, so its brand is stored as null and not as an empty text.
        EXPECT_EQ(gravado(QStringLiteral("select SEQCADASTRO, CDMRC, DESCRICAO, MARCA, QTORCAMENTO, PRUNIT, DESCONTO from MERCORC "
                                         "where NORCAMENTO = %1 order by SEQCADASTRO").arg(n)),
                  (QStringList{"1|P1|PARAFUSO SEXTAVADO|ACME|2|1.20|0.00", "2|P2|ARRUELA|<null>|3|2.00|0.00"}));
        const QStringList linhas = impresso();
        ASSERT_GT(linhas.size(), 20);
        EXPECT_EQ(linhas[8], "Orcamento : " + QString::number(n));
        // The name is cut to 22 characters.
        EXPECT_EQ(linhas[10], "Representante :  ROBERTO VENDEDOR DA SI");
        EXPECT_EQ(linhas[15], "1    P1            PARAFUSO SEXTAVADO");
        // Each item takes two lines, so two items fill 15 to 18, the rule is 19 and the totals are
        // 20. The 5,00 is the sum of the quantities 2 and 3.
        EXPECT_EQ(linhas[20], "Totais           5,00                     8,40");
    });
}

// The header and its items must stand or fall together: when one item is rejected by the database,
// the form stays open as an unsaved quote and nothing is left stored or printed.
TEST_F(Orcamentos40Test, AFailureBeforeTheCommitStoresNeitherHeaderNorItems)
{
    // P1 satisfies the constraint and P2 violates it, so the failure comes from the database in
    // the middle of a real save, after the form has accepted both items.
    tdb.exec("alter table MERCORC add constraint CK_MERCORC_TESTE check (CDMRC <> 'P2')");
    naLista40([&](TFrm_ConsOrcamentos1& l) {
        script.onForm<TFrm_CabOrcVendas1>([&](TFrm_CabOrcVendas1& f) {
            script.onForm<TFrm_DetalhesOrcMerc1>([&](TFrm_DetalhesOrcMerc1& d) {
                item(d, "P1", "1");
                item(d, "P2", "1");
                d.reject();
            });
            f.TFrameBotoesDeBaixo1Btn_IncluirClick();
            script.clearMessages();
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Salvar, Qt::LeftButton);
            EXPECT_EQ(script.texts().size(), 1) << "the failure is told";
            EXPECT_TRUE(f.isVisible());
            // The number label stays blank, so the header is still treated as a new quote and does
            // not point to a number that was never stored.
            EXPECT_TRUE(f.LblOrcamento->text().isEmpty());
            // Queued before the click, because the question is asked and answered inside it.
            script.answer(ui::Button::Yes);
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Sair, Qt::LeftButton);
            EXPECT_EQ(script.lastText(), "Deseja sair sem gravar ?");
        });
        QTest::mouseClick(l.TFrameBase1->TbIncluir, Qt::LeftButton);
    });
    EXPECT_EQ(gravado("select count(*) from CABORCVENDAS"), QStringList{"0"});
    EXPECT_EQ(gravado("select count(*) from MERCORC"), QStringList{"0"});
    EXPECT_TRUE(impresso().join("").isEmpty());
}

// Covers what an alteration may change and what it must leave alone: prices follow the stored
// client, the item sequence is closed up after a deletion, and columns the form does not show keep
// their values.
TEST_F(Orcamentos40Test, AnAlteredQuoteKeepsItsClientAndTakesItsPriceTableAndItsItemsStayNumberedOneToN)
{
    const int n = orcamentoDoFormularioComum();
    naLista40([&](TFrm_ConsOrcamentos1& l) {
        // The alteration opens the record the list stands on, so the quote has to be located
        // first.
        ASSERT_TRUE(l.Qr_Lista->locate("NORCAMENTO", n));
        script.onForm<TFrm_CabOrcVendas1>([&](TFrm_CabOrcVendas1& f) {
            EXPECT_EQ(f.windowTitle(), "Alteração de orçamento da empresa 001   -  LOJA EXEMPLO");
            EXPECT_EQ(f.LblOrcamento->text(), QString::number(n));
            EXPECT_EQ(f.Edt_prazo[0]->text(), "10");
            ASSERT_EQ(f.ClientDataSet->recordCount(), 1);
            // Client 7 has price table 3: PRVENDA3, or PRVENDA1 where PRVENDA3 is 0.
            script.onForm<TFrm_DetalhesOrcMerc1>([&](TFrm_DetalhesOrcMerc1& d) {
                item(d, "P1", "1");
                item(d, "P2", "2");
                d.reject();
            });
            f.TFrameBotoesDeBaixo1Btn_IncluirClick();
            QList<LinhaOrcamento> linhas = f.Linhas();
            ASSERT_EQ(linhas.size(), 3);
            EXPECT_DOUBLE_EQ(linhas[1].prUnit, 1.2);
            EXPECT_DOUBLE_EQ(linhas[2].prUnit, 2);
            // Deleting item 2 of three leaves 1 and 2.
            f.ClientDataSet->locate("SeqCadastro", 2);
            script.answer(ui::Button::Yes);
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Excluir, Qt::LeftButton);
            EXPECT_EQ(script.lastText(), "Deseja excluir o produto PARAFUSO SEXTAVADO ?, este registro será "
                                         "definitivamente excluído. Confirma ?");
            linhas = f.Linhas();
            // P3, P1, P2 were numbered 1, 2, 3. With P1 gone, P2 moves from 3 down to 2 so that no
            // gap remains.
            ASSERT_EQ(linhas.size(), 2);
            EXPECT_EQ(linhas[0].seqCadastro, 1);
            EXPECT_EQ(linhas[1].seqCadastro, 2);
            EXPECT_EQ(linhas[1].produto, "P2");
            // Ordered by description ("ARRUELA" first), a new item is still the highest plus one;
            // the Total column is not ordered.
            f.Dbg_GridTitleClick(2);
            f.Dbg_GridTitleClick(5);
            EXPECT_EQ(script.lastText(), "Esta coluna não pode ser ordenada.");
            f.ClientDataSet->first();
            EXPECT_EQ(f.ClientDataSet->fieldByName("cdmrc").asString(), "P2");
            script.onForm<TFrm_DetalhesOrcMerc1>([&](TFrm_DetalhesOrcMerc1& d) {
                // P1 is accepted again because its earlier line was deleted. In description order
                // the last row is P3, numbered 1, so counting on from the last row would give 2,
                // which P2 already has. Taking the highest number plus one gives 3.
                item(d, "P1", "5");
                d.reject();
            });
            f.TFrameBotoesDeBaixo1Btn_IncluirClick();
            ASSERT_TRUE(f.ClientDataSet->locate("cdmrc", QStringLiteral("P1")));
            EXPECT_EQ(f.ClientDataSet->fieldByName("SeqCadastro").asInteger(), 3);
            // An alteration rewrites the current item and closes the item form.
            ASSERT_TRUE(f.ClientDataSet->locate("cdmrc", QStringLiteral("P3")));
            script.onForm<TFrm_DetalhesOrcMerc1>([&](TFrm_DetalhesOrcMerc1& d) {
                EXPECT_EQ(d.windowTitle(), "Alteração de produtos");
                // The product of an existing line cannot be exchanged, only its other values.
                EXPECT_FALSE(d.Edt_Merc->isEnabled());
                EXPECT_EQ(d.Edt_Qtde->text(), "2,00");
                d.Edt_Qtde->setFocus();
                d.Edt_Qtde->selectAll();
                QTest::keyClicks(d.Edt_Qtde, "4");
                // Page Down saves, and in an alteration the save also closes the form, so this
                // handler needs no reject().
                QTest::keyClick(d.Edt_Qtde, Qt::Key_PageDown);
            });
            f.TFrameBotoesDeBaixo1Btn_AlterarClick();
            EXPECT_EQ(script.pendingForms(), 0);
            script.answer(ui::Button::No);   // no print
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Salvar, Qt::LeftButton);
        });
        QTest::mouseClick(l.TFrameBase1->TbAlterar, Qt::LeftButton);
    });
    // The client and every column this form does not show stay as the quote form stored them.
    EXPECT_EQ(gravado(QStringLiteral("select CDCLIE, CLIENTE, VALIDADE, OBS, FRETE, PRAZO1 from CABORCVENDAS "
                                     "where NORCAMENTO = %1").arg(n)),
              QStringList{"7|INDUSTRIA ALFA|15 DIAS|REF 9|12.00|10"});
    // P3 keeps its own long description and its COR, with the quantity changed from 2 to 4. The
    // lines added in this form have no COR.
    EXPECT_EQ(gravado(QStringLiteral("select SEQCADASTRO, CDMRC, COR, DESCRICAO, QTORCAMENTO, PRUNIT from MERCORC "
                                     "where NORCAMENTO = %1 order by SEQCADASTRO").arg(n)),
              (QStringList{"1|P3|UN|PORCA SEXTAVADA DE ACO INOXIDAVEL PARA USO NAVAL|4|3.00", "2|P2|<null>|ARRUELA|2|2.00",
                           "3|P1|<null>|PARAFUSO SEXTAVADO|5|1.20"}));
    EXPECT_TRUE(impresso().join("").isEmpty());
}

// Only a plain number from 1 to 15 selects its own column, with surrounding space tolerated as in
// " 7". Zero, an empty text, 16, a leading zero, a sign or a trailing character all give PRVENDA1,
// so the result is always the name of an existing price column.
TEST_F(Orcamentos40Test, TheClientsPriceTableNamesOnlyTheFifteenPriceColumns)
{
    const struct { const char* cdpreco; const char* coluna; } casos[] = {
        {"1", "PRVENDA1"}, {"3", "PRVENDA3"}, {"15", "PRVENDA15"}, {" 7", "PRVENDA7"}, {"0", "PRVENDA1"},
        {"", "PRVENDA1"},  {"16", "PRVENDA1"}, {"03", "PRVENDA1"}, {"-1", "PRVENDA1"}, {"1;", "PRVENDA1"}};
    for (const auto& c : casos)
        EXPECT_EQ(ColunaPrecoDoCliente(c.cdpreco), c.coluna) << c.cdpreco;
}

// A stored quote must not remain without items: leaving the form after the last one is deleted
// asks for confirmation and then removes the header too.
TEST_F(Orcamentos40Test, ASavedQuoteEmptiedAndLeftIsRemoved)
{
    const int n = orcamentoDoFormularioComum();
    naLista40([&](TFrm_ConsOrcamentos1& l) {
        ASSERT_TRUE(l.Qr_Lista->locate("NORCAMENTO", n));
        script.onForm<TFrm_CabOrcVendas1>([&](TFrm_CabOrcVendas1& f) {
            // Confirms the deletion of the single item; the second answer below confirms the
            // removal of the whole quote on leaving.
            script.answer(ui::Button::Yes);
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Excluir, Qt::LeftButton);
            EXPECT_EQ(f.ClientDataSet->recordCount(), 0);
            script.answer(ui::Button::Yes);
            QTest::keyClick(f.Edt_CdCom, Qt::Key_Escape);
            EXPECT_EQ(script.lastText(), "Você não cadastrou nenhum produto, se sair agora este orçamento será excluído, "
                                         "confirma exclusão ?");
        });
        // Return in the grid opens the alteration, as the toolbar button does in the other tests.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        // The list is already refreshed when the header form closes, without being reopened.
        EXPECT_EQ(l.Qr_Lista->recordCount(), 0);
    });
    // Both counts come back as one row, and the single arg fills both places marked %1.
    EXPECT_EQ(gravado(QStringLiteral("select (select count(*) from CABORCVENDAS where NORCAMENTO = %1), "
                                     "(select count(*) from MERCORC where NORCAMENTO = %1) from RDB$DATABASE").arg(n)),
              QStringList{"0|0"});
}

// Two equal quotes differ only in that a sales order names one of them, so the different outcome
// of the deletion can come only from that order.
TEST_F(Orcamentos40Test, AQuoteASalesOrderCameFromIsNotDeletedAndAMissingPortIsTold)
{
    const int doPedido = orcamentoDoFormularioComum();
    const int livre = orcamentoDoFormularioComum();
    tdb.exec(QStringLiteral("insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, NORCAMENTO) values (55, 7, '001', %1)").arg(doPedido));
    naLista40([&](TFrm_ConsOrcamentos1& l) {
        ASSERT_TRUE(l.Qr_Lista->locate("NORCAMENTO", doPedido));
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // The refusal is the only message, so no confirmation was asked before the order was
        // checked.
        EXPECT_EQ(script.texts(), QStringList{"Este orcamento está no pedido de venda 55. Exclusão não permitida."});
        ASSERT_TRUE(l.Qr_Lista->locate("NORCAMENTO", livre));
        script.clearMessages();
        script.answer(ui::Button::Yes);
        QTest::mouseClick(l.TFrameBase1->TbExcluir, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir o orçamento número: " + QString::number(livre) + " ?"});
        EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
        // Shift in the grid prints the current quote.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        // Reading also empties the device, so these lines belong to this print alone.
        const QStringList linhas = impresso();
        ASSERT_GT(linhas.size(), 16);
        EXPECT_EQ(linhas[8], "Orcamento : " + QString::number(doPedido));
        EXPECT_EQ(linhas[9], "Validade  : 15 DIAS");
        // A missing port is told by its device; the list stays usable.
        const QString ausente = raiz.path() + "/sem/lp0";
        defineLpt1(ausente);
        script.clearMessages();
        QTest::mouseClick(l.TFrameBase1->Tblistar, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"A porta LPT1 (" + ausente + ") não foi encontrada neste computador."});
        EXPECT_FALSE(QFile::exists(ausente));
        EXPECT_TRUE(l.isVisible());
        // Opening an alteration after the failed print shows that the list still responds and
        // still stands on the same quote.
        script.onForm<TFrm_CabOrcVendas1>([&](TFrm_CabOrcVendas1& f) {
            EXPECT_EQ(f.LblOrcamento->text(), QString::number(doPedido));
            script.answer(ui::Button::Yes);
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(l.TFrameBase1->TbAlterar, Qt::LeftButton);
    });
    EXPECT_EQ(gravado("select NORCAMENTO from CABORCVENDAS"), QStringList{QString::number(doPedido)});
}

// The print as the printer gets it: the layout's lines, widths and cuts, CR LF, Windows-1252.
TEST(ImpressaoOrcamento40Test, TheLinesAndBytesOfTheLayout)
{
    // Filled by hand, with no database or form, so every expected line can be traced to a field
    // set here.
    DadosImpressao40 d;
    d.data = QDate(2026, 12, 16);
    d.hora = QTime(9, 5, 7);
    d.empresa = "LOJA EXEMPLO";
    // The spaces around the address are trimmed; without that, the joined line would start with a
    // blank and have two before SALA 2.
    d.endereco = " Praça da Sé ";
    d.complemento = "SALA 2";
    d.numero = "15";
    d.bairro = "CENTRO";
    d.cep = "01001-000";
    d.cidade = "SAO PAULO";
    d.estado = "SP";
    // Ten digits are printed as (11)3333-4444. The fax is left unset, so only its label appears.
    d.telefone = "1133334444";
    d.orcamento = 42;
    d.representante = "ROBERTO";
    d.itens = {{1, "123", "PARAFUSO", "ACME", 2, 1.5, 0}};
    const QString tracos(46, '-');
    // The first 15 lines, 0 to 14, are heading; items begin at 15 with two lines each, followed by
    // a rule, the totals and the closing blank lines.
    QStringList esperado = {"16/12/2026     LOJA EXEMPLO",
                            "09:05:07       ORCAMENTO",
                            "",
                            "Praça da Sé SALA 2 nº 15",
                            "CENTRO CEP 01001-000",
                            "SAO PAULO - SP",
                            "Tel:: (11)3333-4444 Fax:",
                            tracos,
                            "Orcamento : 42",
                            "Validade  : ",
                            "Representante :  ROBERTO",
                            tracos,
                            "Item Codigo        Descricao           ",
                            "Marca            Qtde      Vl.Unit    Vl.Total",
                            tracos,
                            "1    123           PARAFUSO",
                            "ACME             2,00        1,50         3,00",
                            tracos,
                            "Totais           2,00                     3,00"};
    // Ten blank lines end the print, after the totals.
    for (int i = 0; i < 10; ++i)
        esperado << "";
    const QStringList linhas = LinhasOrcamento40(d);
    EXPECT_EQ(linhas, esperado);
    // Quantity ends at column 21, unit price at 33 and total at 46, the same width as the rules.
    EXPECT_EQ(linhas[16].size(), 46);
    const QByteArray bytes = report::windows1252Lines(linhas);
    EXPECT_TRUE(bytes.startsWith("16/12/2026     LOJA EXEMPLO\r\n09:05:07"));
    // The line ending after the totals is followed by ten more, one for each blank line.
    EXPECT_TRUE(bytes.endsWith(QByteArray("3,00\r\n") + QByteArray("\r\n").repeated(10)));
    // The literal is split after \xE7 because a hex escape takes every hex digit that follows, and
    // the "a" would become part of it. The bytes are single ones, as Windows-1252 has them, not
    // UTF-8 pairs.
    EXPECT_TRUE(bytes.contains("Pra\xE7" "a da S\xE9" " SALA 2 n\xBA" " 15\r\n"));
    // As many line endings as lines means that the last line is terminated too.
    EXPECT_EQ(bytes.count("\r\n"), esperado.size());

    // Cuts and widths of the item lines; the discount is taken per unit.
    const struct {
        ItemImpressao40 item;
        const char* primeira;
        const char* segunda;
    } casos[] = {
        {{2, "1234567890123", "PARAFUSO", "ACME", 1, 1, 0}, "2    1234567890123 PARAFUSO", "ACME             1,00        1,00         1,00"},
        {{3, "9", "DESCRICAO MUITO LONGA QUE PASSA DE VINTE E SETE", "FABRICANTE GRANDE", 1, 1, 0},
         "3    9             DESCRICAO MUITO LONGA QUE P", "FABRICANTE       1,00        1,00         1,00"},
        {{4, "9", "ARRUELA", "", 3, 10, 1}, "4    9             ARRUELA", "                 3,00       10,00        27,00"},
        {{5, "9", "CHAPA", "", 1000, 1234.5, 0}, "5    9             CHAPA", "             1.000,00    1.234,50   1.234.500,00"},
    };
    for (const auto& c : casos) {
        DadosImpressao40 u;
        u.itens = {c.item};
        const QStringList l = LinhasOrcamento40(u);
        // The heading takes the same 15 lines even when all its fields are empty, so the item is
        // still found at 15 and 16.
        EXPECT_EQ(l[15], c.primeira);
        EXPECT_EQ(l[16], c.segunda);
    }
    EXPECT_EQ(NumeroImpressao40(0), "0,00");
    EXPECT_EQ(NumeroImpressao40(123456789.126), "123.456.789,10");
}

} // namespace
