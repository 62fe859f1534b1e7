// A sales return of several notes on a real database, driven as a clerk drives it: the client
// typed, items picked from the client's sales in the item dialog, the save that posts every item
// as new, and what the editor and its dialog refuse.
#include "tests/returns/AmbienteDevolucaoVenda.h"

#include "core/ErroAplicacao.h"
#include "core/UnitTelaCampo.h"
#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"
#include "returns/Unt_CabDevVendasv.h"
#include "returns/Unt_DetalhesDevTitulosVendas.h"
#include "returns/Unt_consultaDevTitulosVendas.h"
#include "returns/Unt_detalhesDevMercVendasV.h"

namespace {

class CabDevVendasvTest : public AmbienteDevolucaoVenda {
protected:
    CabDevVendasvTest()
    {
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (123, 'COMERCIAL PAIVA LTDA', 'PAIVA', 'A', '010');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (124, 'BAZAR LIMA', 'LIMA', 'A', '020');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (125, 'ANTIGO CLIENTE', 'ANTIGO', 'I', '010');"
                 "update MERCAD set PRVENDA1 = 15.5 where CDMRC = 'P1';"
                 "update MERCAD set PRVENDA1 = 2.75 where CDMRC = 'P3';"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, NF, NFE) values ('001', 10, 'V', 123, '1010', 5010);"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, NF, NFE) values ('002', 14, 'V', 123, '1414', 5014);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT) values"
                 " ('001', 10, 1, 'V', 'P1', 'CX', 5, 12);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT) values"
                 " ('002', 14, 1, 'V', 'P1', 'UN', 6, 13);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT) values"
                 " ('002', 14, 2, 'V', 'P3', '', 8, 2)");
    }

    // A new return of several notes, opened as its list opens it, over the one-note list.
    // A return of one note of client 3, on the list when the new one is made.
    int devolucaoQualquer()
    {
        CabecalhoDevolucaoVenda c = cabecalhoDaVenda500();
        const int n = GravaDevolucaoVenda(dm->IBTransactionQuiroval, c, {{3, "P3", "", 1, 220, 7, "1202"}}, {});
        dm->IBTransactionQuiroval.commitRetaining();
        return n;
    }
    void novaVariasNotas(const std::function<void(TFrm_CabDevVendasv&)>& drive)
    {
        naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) {
            script.onForm<TFrm_CabDevVendasv>(drive);
            NovaDevolucaoVariasNotas(l.Qr_CabDevVendas, &l);
            EXPECT_EQ(script.pendingForms(), 0);
        });
    }
    void cliente(TFrm_CabDevVendasv& f, const QString& codigo)
    {
        digitaESai(f.Edt_Cliente, codigo);
    }
    // The product lookup's row of that sale and product picked.
    void escolhe(TFrm_DetalhesDevMercVendasV& d, int venda, const char* produto)
    {
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            Query& q = *t.IBQuery1;
            for (q.first(); !q.eof(); q.next())
                if (q.fieldByName("NBOLETO").asInteger() == venda && q.fieldByName("CDMRC").asString() == QLatin1String(produto))
                    break;
            ASSERT_FALSE(q.eof());
            t.Escolha();
        });
        d.BtnProduto->click();
        EXPECT_EQ(script.pendingForms(), 0);
        QApplication::setActiveWindow(&d);
    }
    // "Incluir produto": `antes` drives the dialog, then it is saved (and left when it stays open).
    void item(TFrm_CabDevVendasv& f, const std::function<void(TFrm_DetalhesDevMercVendasV&)>& antes)
    {
        script.onForm<TFrm_DetalhesDevMercVendasV>([&](TFrm_DetalhesDevMercVendasV& d) {
            antes(d);
            d.Btn_SalvarGrp->click();
            if (d.isVisible())
                d._SairGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
        QApplication::setActiveWindow(&f);
    }
    void itemEscolhido(TFrm_CabDevVendasv& f, int venda, const char* produto, const QString& quantidade)
    {
        item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
            escolhe(d, venda, produto);
            digitaESai(d.Edt_Qtde, quantidade);
        });
    }
    void salvaV(TFrm_CabDevVendasv& f, int sims = 1)
    {
        for (int i = 0; i < sims; ++i)
            script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
    }
    static QStringList linhas(TFrm_CabDevVendasv& f)
    {
        QStringList r;
        MemTable& t = *f.ClientDataSet;
        for (t.first(); !t.eof(); t.next())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7").arg(t.fieldByName("CdMrc").asString(), t.fieldByName("cor").asString(),
                                                          t.fieldByName("Qtde").asString(), t.fieldByName("PrUnit").asString(),
                                                          t.fieldByName("Venda").asString(), t.fieldByName("ICMS").asString(),
                                                          t.fieldByName("cfop").asString());
        t.first();
        return r;
    }
};

// Where the sale picked has a note its store can build, the dialog proposes what the client paid
// for each unit: sale 14 of store 002 with 9,40 off its header, 7,80 of it on P1 (6 x 13,00).
TEST_F(CabDevVendasvTest, TheItemDialogProposesThePricePaidInTheSalePicked)
{
    tdb.exec("insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('RJ', '33', 'RIO DE JANEIRO');"
             "insert into CIDADE (CODCID, CIDADE, CODNFE) values (1, 'RIO DE JANEIRO', 3304557);"
             "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
             "update LOJA set ESTADO = 'RJ', CODBAI = 1, CODCID = 1, TP1 = '3' where CDLOJA = '002';"
             "update IMPOSTOMERC set CST = '00', ESPECIETRIB = null, ORIGMERC = '0', NCM = '73181500';"
             "update CLIENTES set ESTRES = 'RJ' where CDCLIE = 123;"
             "update CABVENDAS set DESCACRES = 9.4 where NBOLETO = 14");
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        cliente(f, "123");
        item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
            escolhe(d, 14, "P1");
            EXPECT_EQ(d.Edt_PrecoUnit->text(), "11,70") << "13,00 less its share of the header's discount";
            digitaESai(d.Edt_Qtde, "2");
        });
        // Sale 10's store, of the Simples, builds no note of a product without its CSOSN: the product's
        // first price.
        itemEscolhido(f, 10, "P1", "3");
        EXPECT_EQ(linhas(f), QStringList({"P1|UN|2|11.7|14|18|", "P1|CX|3|15.5|10|18|"}));
        EXPECT_EQ(f.LblTotal->text(), "69,90");
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
}

TEST_F(CabDevVendasvTest, ANewReturnGathersItemsOfTwoSalesAndPostsEachAsNew)
{
    const int outra = devolucaoQualquer();
    int numero = 0;
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        EXPECT_EQ(f.windowTitle(), "Inclusão de devolução de vendas de várias notas ");
        EXPECT_EQ(f.size(), QSize(793, 579));
        EXPECT_FALSE(f.GpCompra->isEnabled());
        cliente(f, "123");
        EXPECT_EQ(f.LblCliente->text(), "COMERCIAL PAIVA LTDA");
        EXPECT_TRUE(f.GpCompra->isEnabled());
        digitaESai(f.Edt_Nf, "nv-900");
        digitaESai(f.Edt_Icms, "12,5");
        EXPECT_EQ(f.Edt_Icms->text(), "12,50");
        digitaESai(f.Edt_Pgto, "1");
        item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
            EXPECT_EQ(d.size(), QSize(617, 154));
            escolhe(d, 14, "P1");
            EXPECT_EQ(d.Edt_Venda->text(), "14");
            EXPECT_EQ(d.Edt_PrecoUnit->text(), "15,50") << "the product's first price, not the sale's";
            digitaESai(d.Edt_Qtde, "2");
        });
        itemEscolhido(f, 10, "P1", "3");
        // The header's 12,5 reaches the items with its decimals.
        EXPECT_EQ(linhas(f), QStringList({"P1|UN|2|15.5|14|12.5|", "P1|CX|3|15.5|10|12.5|"}));
        EXPECT_EQ(f.LblTotal->text(), "77,50");
        salvaV(f);
        numero = gravado("select max(NBOLETO) from CABDEVVENDAS").value(0).toInt();
    });
    ASSERT_GT(numero, outra);
    EXPECT_EQ(gravado(QStringLiteral("select CDCLIE, NF, ICMS, TIPO, coalesce(NF1, 'nulo'), coalesce(NFE, -1), coalesce(OBS, 'nulo'),"
                                     " TOTBOLETO from CABDEVVENDAS where NBOLETO = %1").arg(numero)),
              QStringList{"123|NV-900|12.50|1|nulo|-1|nulo|77.50"});
    // Each item keeps the sale and the sale's item it was picked from: the return's NF-e references
    // both sales.
    EXPECT_EQ(gravado(QStringLiteral("select ITEM, CDMRC, COR, cast(QUANTIDADE as integer), case when PRCUSTO is null then 'nulo' end, "
                                     "NBOLETOVENDA from DEVMERCVENDAS where NBOLETO = %1 order by COR").arg(numero)),
              QStringList({"1|P1|CX|3|nulo|10", "1|P1|UN|2|nulo|14"}));
    EXPECT_EQ(gravado(QStringLiteral("select COR, CDCLIE, NF from LANCAMOVIM where CDMOVIM = '03' "
                                     "and NDCASS = '%1' order by COR").arg(numero)),
              QStringList({"CX|123|NV-900", "UN|123|NV-900"}));
    EXPECT_EQ(saldo("P1", "CX"), "103|8");
    EXPECT_EQ(saldo("P1", "UN"), "42|2");
}

// One product and colour bought in two sales (10 and 15, item 1 of each) and returned in one return
// of several notes: a row per sale item, each with its sale and held to what that sale holds; the
// same sale item picked again adds to its row. The save keeps both rows and posts the units once.
TEST_F(CabDevVendasvTest, TwoSalesOfOneProductStayTwoRowsEachWithItsSale)
{
    tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, NF, NFE) values ('001', 15, 'V', 123, '1515', 5015);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT) values"
             " ('001', 15, 1, 'V', 'P1', 'CX', 2, 11)");
    int numero = 0;
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        cliente(f, "123");
        itemEscolhido(f, 10, "P1", "2");
        itemEscolhido(f, 15, "P1", "1");
        itemEscolhido(f, 10, "P1", "1");
        EXPECT_EQ(linhas(f), QStringList({"P1|CX|3|15.5|10|18|", "P1|CX|1|15.5|15|18|"}));
        // Sale 15 has one unit left: two more are refused, though sales 10 and 15 together have them.
        item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
            escolhe(d, 15, "P1");
            digitaESai(d.Edt_Qtde, "2");
            script.clearMessages();
            d.Btn_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{"A quantidade devolvida não pode ser maior do que a quantidade comprada."});
        });
        EXPECT_EQ(linhas(f).size(), 2);
        digitaESai(f.Edt_Nf, "900");
        salvaV(f);
        numero = gravado("select max(NBOLETO) from CABDEVVENDAS").value(0).toInt();
    });
    ASSERT_GT(numero, 0);
    EXPECT_EQ(gravado(QStringLiteral("select ITEM, CDMRC, COR, cast(QUANTIDADE as integer), NBOLETOVENDA from DEVMERCVENDAS "
                                     "where NBOLETO = %1 order by NBOLETOVENDA").arg(numero)),
              QStringList({"1|P1|CX|3|10", "1|P1|CX|1|15"}));
    EXPECT_EQ(saldo("P1", "CX"), "104|9") << "four units back, once";
}

// Sales 10 and 14 were both exported, only sale 14's note kept its items as issued: when a pick first
// brings sale 10 into the return the dialog tells what the one-note window tells of it; sale 14, a
// second pick of sale 10 and a product typed by hand say nothing.
TEST_F(CabDevVendasvTest, ASaleWhoseNoteWasNotKeptAsIssuedIsToldWhenAPickFirstBringsIt)
{
    tdb.exec("insert into NFEEFDITEM (CDLOJA, TABELA, TBOLETO, NDOC, NITEM, ITEM, CDMRC, COR, QUANTIDADE, PRECO)"
             " values ('002', 'CABVENDAS', 'V', 14, 1, 1, 'P1', 'UN', 6, 13)");
    tdb.db().defaultTransaction().commitRetaining();
    const QString aviso = nfe::MensagemVendasRefeitasNfe({10});
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        cliente(f, "123");
        QStringList ditos;
        const auto pega = [&](const std::function<void(TFrm_DetalhesDevMercVendasV&)>& escolha) {
            item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
                script.clearMessages();
                escolha(d);
                digitaESai(d.Edt_Qtde, "1");
                ditos << script.texts().join(QLatin1Char('/'));
            });
        };
        pega([&](TFrm_DetalhesDevMercVendasV& d) { escolhe(d, 14, "P1"); });
        pega([&](TFrm_DetalhesDevMercVendasV& d) { escolhe(d, 10, "P1"); });
        pega([&](TFrm_DetalhesDevMercVendasV& d) { escolhe(d, 10, "P1"); });
        pega([&](TFrm_DetalhesDevMercVendasV& d) { digitaESai(d.Edt_Produto, "P3"); });
        EXPECT_EQ(ditos, QStringList({"", aviso, "", ""}));
        EXPECT_EQ(linhas(f).size(), 3) << linhas(f).join(' ').toStdString();
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
}

TEST_F(CabDevVendasvTest, TheItemDialogProposesRefusesAndMergesAsTheClientsSalesAllow)
{
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        cliente(f, "123");
        digitaESai(f.Edt_CfOp1, "1202");
        // Refusals, each with the table left as it was.
        struct Caso {
            const char* nome;
            int venda;               // 0: the code typed, no pick
            const char* produto;
            const char* quantidade;
            const char* mensagem;
        };
        const Caso recusas[] = {
            {"quantidade zero", 14, "P1", "0", "A quantidade está vazia."},
            {"acima do comprado na cor", 14, "P1", "7", "A quantidade devolvida não pode ser maior do que a quantidade comprada."},
            {"sem produto", 0, "", "1", "O produto não foi cadastrado na venda."},
            {"produto sem cor, digitado, acima", 0, "P3", "9", "A quantidade devolvida não pode ser maior do que a quantidade comprada."},
        };
        for (const Caso& c : recusas) {
            SCOPED_TRACE(c.nome);
            script.clearMessages();
            item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
                if (c.venda)
                    escolhe(d, c.venda, c.produto);
                else
                    digitaESai(d.Edt_Produto, QString::fromLatin1(c.produto));
                digitaESai(d.Edt_Qtde, QString::fromLatin1(c.quantidade));
            });
            EXPECT_EQ(script.lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_TRUE(f.ClientDataSet->isEmpty());
        }

        // Typed without a pick: no sale, no colour; the header's rate and CFOP as defaults.
        item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
            digitaESai(d.Edt_Produto, "P3");
            EXPECT_EQ(d.Edt_Venda->text(), "0");
            EXPECT_EQ(d.Edt_Icms->text(), "7") << "the product's rate under a header of 0,00";
            EXPECT_EQ(d.Edt_CfOp->text(), "1202");
            digitaESai(d.Edt_Qtde, "8");
        });
        // The same product and colour twice: one row, both quantities; a typed CFOP stays.
        itemEscolhido(f, 14, "P1", "2");
        item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
            escolhe(d, 14, "P1");
            digitaESai(d.Edt_Qtde, "4");
        });
        EXPECT_EQ(linhas(f), QStringList({"P3||8|2.75|0|7|1202", "P1|UN|6|15.5|14|18|1202"}));
        item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
            escolhe(d, 14, "P1");
            digitaESai(d.Edt_Qtde, "1");
        });
        EXPECT_EQ(script.lastText(), "A quantidade devolvida não pode ser maior do que a quantidade comprada.")
            << "the table's row counts";

        digitaESai(f.Edt_Icms, "12");
        item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
            digitaESai(d.Edt_CfOp, "5102");
            escolhe(d, 10, "P1");
            EXPECT_EQ(d.Edt_Icms->text(), "12,00") << "the header's rate";
            EXPECT_EQ(d.Edt_CfOp->text(), "5102") << "a typed CFOP stays";
            d.Edt_Icms->setFocus();
            enter(d.Edt_Icms);
            EXPECT_EQ(d.Edt_Icms->text(), "12");
            digitaESai(d.Edt_Qtde, "1");
        });
        // An alteration proposes the first price again.
        f.ClientDataSet->last();
        script.onForm<TFrm_DetalhesDevMercVendasV>([&](TFrm_DetalhesDevMercVendasV& d) {
            EXPECT_FALSE(d.Edt_Produto->isEnabled());
            EXPECT_EQ(d.Edt_Venda->text(), "10");
            EXPECT_EQ(d.Edt_PrecoUnit->text(), "15,50");
            digitaESai(d.Edt_PrecoUnit, "9,9");
            digitaESai(d.Edt_Qtde, "5");
            d.Btn_SalvarGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
        EXPECT_EQ(linhas(f).value(2), "P1|CX|5|9.9|10|12|5102");
        // A rate with decimals typed in the item is kept with them, never rounded to a whole one.
        f.ClientDataSet->last();
        script.onForm<TFrm_DetalhesDevMercVendasV>([&](TFrm_DetalhesDevMercVendasV& d) {
            EXPECT_EQ(d.Edt_Venda->text(), "10");
            digitaESai(d.Edt_Icms, "17,5");
            EXPECT_EQ(d.Edt_Icms->text(), "17,50");
            d.Btn_SalvarGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
        const QStringList alterada = linhas(f).value(2).split('|');
        ASSERT_EQ(alterada.size(), 7) << linhas(f).join(' ').toStdString();
        EXPECT_EQ(alterada[4], "10") << "the same row";
        EXPECT_EQ(alterada[5], "17.5") << "the rate kept with its decimals";
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
    EXPECT_EQ(gravado("select count(*) from DEVMERCVENDAS"), QStringList{"0"});
}

TEST_F(CabDevVendasvTest, TheSaveRefusesWhatIsMissingAndAsksWhenTheDiscountsDoNotCoverTheProducts)
{
    tdb.exec("insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO)"
             " values (91, 123, '001', 10, 1, 200, 0, '2026-04-10', '01', 'A')");
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        script.clearMessages();
        salvaV(f, 0);
        EXPECT_EQ(script.lastText(), "Informe o código do cliente.");
        cliente(f, "123");
        ASSERT_TRUE(f.GpCompra->isEnabled());
        f.ChkDesconta->click();
        f.BtnTitulos->click();
        EXPECT_EQ(script.lastText(), "O valor a descontar não pode ser zero.");
        EXPECT_FALSE(f.ChkDesconta->isChecked());
        salvaV(f, 0);
        EXPECT_EQ(script.lastText(), "A devolução está sem produtos.");
        itemEscolhido(f, 10, "P1", "4");   // 62,00
        f.ChkDesconta->click();
        script.clearMessages();
        salvaV(f, 0);
        EXPECT_EQ(script.texts(), QStringList{"Você marcou desconto de titulos e não informou nenhum."});
        MemTable& t = *f.ClientDataSetTit;
        t.append();
        t.fieldByName("SeqContasaReceber") = 91;
        t.fieldByName("NPARCELA") = 1;
        t.fieldByName("Descontar") = 50.0;
        t.fieldByName("CdMpg") = QStringLiteral("01");
        t.fieldByName("dtvnc") = QDate(2026, 4, 10);
        t.post();
        script.clearMessages();
        salvaV(f, 2);
        EXPECT_EQ(script.texts(),
                  QStringList({"Confirma a gravação ?",
                               "O total dos produtos não está igual ao total dos títulos. Deseja gravar assim mesmo ?"}));
    });
    EXPECT_EQ(gravado("select DESCONTO from CONTASARECEBER where SEQUENCIA = 91"), QStringList{"50.00"});
    EXPECT_EQ(gravado("select TIPOCRED, TOTBOLETO from CABDEVVENDAS where CDCLIE = 123"), QStringList{"D|62.00"});
}

TEST_F(CabDevVendasvTest, KeysDateClientAndTheRemovalOfSelectedRows)
{
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        f.Edt_Cliente->setFocus();
        digita(f.Edt_Cliente, "1a2");
        EXPECT_EQ(f.Edt_Cliente->text(), "12") << "a letter enters nothing";
        f.Edt_Cliente->clear();
        script.clearMessages();
        digitaESai(f.Edt_Cliente, "125");
        EXPECT_EQ(script.lastText(), "O cliente não foi cadastrado.") << "an inactive client";
        EXPECT_TRUE(f.GpCompra->isEnabled());
        cliente(f, "123");
        EXPECT_FALSE(f.Edt_Cliente->hasFocus()) << "Enter moves on";

        script.clearMessages();
        f.Dtp_Devolucao->setFocus();
        f.Dtp_Devolucao->setDate(QDate::currentDate().addDays(1));
        f.Edt_Nf->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(script.texts(), QStringList{"A data da devolução não pode ser maior do que a data do sistema."});
        script.clearMessages();
        f.Dtp_Devolucao->setDate(QDate::currentDate());
        f.Edt_Nf->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(script.texts().isEmpty());

        // Typed without a pick, P1 has no colour, and the client bought it only in CX and UN.
        script.clearMessages();
        item(f, [&](TFrm_DetalhesDevMercVendasV& d) {
            digitaESai(d.Edt_Produto, "P1");
            digitaESai(d.Edt_Qtde, "1");
        });
        EXPECT_EQ(script.lastText(), "A quantidade devolvida não pode ser maior do que a quantidade comprada.");
        EXPECT_TRUE(f.ClientDataSet->isEmpty());
        MemTable& t = *f.ClientDataSet;
        for (int i = 0; i < 5; ++i) {
            t.append();
            t.fieldByName("CdMrc") = QStringLiteral("P%1").arg(i);
            t.fieldByName("cor") = QString();
            t.fieldByName("Qtde") = 1.0 + i;
            t.fieldByName("PrUnit") = 10.0;
            t.post();
        }
        f.Totaliza();
        EXPECT_EQ(f.LblTotal->text(), "150,00");
        f.Dbg_Grid->selectionModel()->clearSelection();
        f.Dbg_Grid->selectionModel()->select(f.Modelo->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        f.Dbg_Grid->selectionModel()->select(f.Modelo->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        EXPECT_EQ(t.recordCount(), 3);
        EXPECT_EQ(f.LblTotal->text(), "90,00");
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
}

TEST_F(CabDevVendasvTest, AUserTiedToARepresentativeReturnsOnlyThatRepresentativesClients)
{
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', '010')");
    tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE) values ('001', 20, 'V', 124);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT) values"
             " ('001', 20, 1, 'V', 'P3', '', 5, 2)");
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        EXPECT_EQ(oferecidosNaPesquisa("CDCLIE", [&] { f.BtnCliente->click(); }), QStringList{"123"});
        QApplication::setActiveWindow(&f);
        script.clearMessages();
        cliente(f, "124");
        EXPECT_EQ(script.lastText(), "O cliente não foi cadastrado.");
        EXPECT_TRUE(f.LblCliente->text().isEmpty());
        MemTable& t = *f.ClientDataSet;
        t.append();
        t.fieldByName("CdMrc") = QStringLiteral("P3");
        t.fieldByName("cor") = QStringLiteral("");
        t.fieldByName("Qtde") = 1.0;
        t.fieldByName("PrUnit") = 2.0;
        t.post();
        script.clearMessages();
        salvaV(f, 0);
        EXPECT_EQ(script.texts(), QStringList{"O cliente não foi cadastrado."}) << "refused before the question";
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
    EXPECT_EQ(gravado("select count(*) from CABDEVVENDAS"), QStringList{"0"});
}

TEST_F(CabDevVendasvTest, AFailedSaveKeepsNothingAndEmptiesTheNumber)
{
    ddl("create exception DEVV_FALHA 'falha forcada'");
    ddl("create trigger DEVV_FALHA_TRG for DEVMERCVENDAS before insert as begin if (new.CDMRC = 'P3') then exception DEVV_FALHA; end");
    const QStringList antes = tudo();
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        cliente(f, "123");
        itemEscolhido(f, 14, "P1", "2");
        itemEscolhido(f, 14, "P3", "1");
        salvaV(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.LblBoleto->text().isEmpty());
        EXPECT_EQ(f.ClientDataSet->recordCount(), 2);
        EXPECT_EQ(tudo(), antes);
        script.clearMessages();
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        EXPECT_EQ(script.texts(), QStringList{"Deseja sair ? "});
    });
    EXPECT_EQ(tudo(), antes);
}

TEST_F(CabDevVendasvTest, TheDiscountsTakeAnyOpenReceivableOfTheClientInTheStoreEachByItsOwnSequence)
{
    tdb.exec("insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, NTITULO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO)"
             " values (81, 123, '001', 14, '1414', 1, 150, 90, '2026-05-10', '01', 'A');"
             "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, NTITULO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO)"
             " values (82, 123, '001', 10, '1010', 1, 100, 0, '2026-04-10', '01', 'A');"
             "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, NTITULO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO)"
             " values (83, 123, '002', 14, '1414', 2, 500, 0, '2026-05-10', '01', 'A')");
    auto dialogo = [&](TFrm_ConsultaDevTitulosVendas& l, const std::function<void(TFrm_DetalhesDevTitulosVendas&)>& drive) {
        script.onForm<TFrm_DetalhesDevTitulosVendas>([&](TFrm_DetalhesDevTitulosVendas& d) {
            drive(d);
            if (d.isVisible())
                d.Frame21->_SairGrp->click();
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    };
    auto titulos = [&](TFrm_CabDevVendasv& f, const std::function<void(TFrm_ConsultaDevTitulosVendas&)>& drive) {
        script.onForm<TFrm_ConsultaDevTitulosVendas>([&](TFrm_ConsultaDevTitulosVendas& l) {
            drive(l);
            l.TFrameBase1->TbFechar->click();
        });
        f.BtnTitulos->click();
        EXPECT_EQ(script.pendingForms(), 0);
    };
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        cliente(f, "123");
        itemEscolhido(f, 14, "P1", "6");   // 93,00
        f.ChkDesconta->click();
        titulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) {
            dialogo(l, [&](TFrm_DetalhesDevTitulosVendas& d) {
                digitaESai(d.Edt_Valor, "70,00");
                script.clearMessages();
                d.Frame21->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), "Informe o número da parcela. ") << "before the balance is compared";
                script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                    QStringList linhas;
                    for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                        linhas << t.IBQuery1->fieldByName("SEQUENCIA").asString() + "|" + t.IBQuery1->fieldByName("NTITULO").asString()
                                      + "|" + t.IBQuery1->fieldByName("NBOLETO").asString();
                    EXPECT_EQ(linhas.size(), 2) << "the store's open receivables of the client";
                    EXPECT_TRUE(linhas.contains("81|1414|14"));
                    EXPECT_TRUE(linhas.contains("82|1010|10"));
                    ASSERT_TRUE(t.IBQuery1->locate(QStringLiteral("SEQUENCIA"), 81));
                    t.Escolha();
                });
                d.BtnTitulo->click();
                EXPECT_EQ(d.LblSequencia->text(), "81");
                EXPECT_EQ(d.LblSaldo->text(), "60,00");
                EXPECT_EQ(d.Edt_Historico->text(), "Devolução da nota fiscal nº 1");
                script.clearMessages();
                d.Frame21->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), "Valor a descontar está maior que o saldo a devolver.");
                digitaESai(d.Edt_Valor, "50,00");
                digitaESai(d.Edt_Historico, QString(50, u'H'));
                d.Frame21->Btn_Salvar->click();
            });
            // Instalment 1 typed: the one due first, the other sale's.
            dialogo(l, [&](TFrm_DetalhesDevTitulosVendas& d) {
                digitaESai(d.Edt_Parcela, "1");
                EXPECT_EQ(d.LblSequencia->text(), "82");
                digitaESai(d.Edt_Valor, "43,00");
                d.Frame21->Btn_Salvar->click();
            });
            script.clearMessages();
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.lastText(), "Os títulos cadastrados já cobriram o total dos produtos devolvidos.");
            MemTable& t = *f.ClientDataSetTit;
            EXPECT_EQ(t.recordCount(), 2);
            t.first();
            EXPECT_EQ(t.fieldByName("obs").asString(), QString(40, u'H'));
            script.clearMessages();
            script.answer(ui::Button::No);
            l.TFrameBase1->TbExcluir->click();
            EXPECT_EQ(script.texts(), QStringList{"Deseja excluir o título  81 ?"});
        });
        salvaV(f);
    });
    EXPECT_EQ(gravado("select SEQUENCIA, DESCONTO from CONTASARECEBER order by SEQUENCIA"),
              QStringList({"71|0.00", "72|50.00", "73|0.00", "81|140.00", "82|43.00", "83|0.00"}));

    // A client without receivables in the store.
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        cliente(f, "124");
        f.Edt_Cliente->clear();
        cliente(f, "3");
        tdb.exec("delete from CONTASARECEBER where CDCLIE = 3");
        MemTable& t = *f.ClientDataSet;
        t.append();
        t.fieldByName("CdMrc") = QStringLiteral("P3");
        t.fieldByName("Qtde") = 1.0;
        t.fieldByName("PrUnit") = 2.0;
        t.post();
        f.Totaliza();
        f.ChkDesconta->click();
        titulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) {
            script.clearMessages();
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.lastText(), "Os títulos deste cliente já foram todos devolvidos.");
        });
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });
}

// A sale's goods are returned once, whichever kind of return takes them: each case returns part of
// sale 500's three boxes of P1 (colour CX) and then returns again, through the one-note editor
// (the sale loaded, the other rows removed, the quantity typed in the item dialog) or the
// several-note one (client 3, the sale's row picked in the item dialog).
TEST_F(CabDevVendasvTest, ASalesGoodsAreReturnedOnceWhicheverKindOfReturnTakesThem)
{
    QString aviso, carregada;
    auto umaNota = [&](const char* quantidade) {
        novaDevolucao([&](TFrm_CabDevVendas& f) {
            escolheVenda(f, 500);
            MemTable& t = *f.ClientDataSet;
            carregada.clear();
            // The grid's current row on the first that is not P1 CX.
            auto outraLinha = [&] {
                for (t.first(); !t.eof(); t.next())
                    if (!(t.fieldByName("CdMrc").asString() == "P1" && t.fieldByName("cor").asString() == "CX"))
                        return true;
                t.first();
                return false;
            };
            while (outraLinha()) {
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            }
            if (!t.isEmpty())
                carregada = t.fieldByName("Qtde").asString();
            if (quantidade && !t.isEmpty()) {
                script.onForm<TFrm_DetalhesDevMercVendas>([&](TFrm_DetalhesDevMercVendas& d) {
                    script.clearMessages();
                    digitaESai(d.Edt_Qtde, QString::fromLatin1(quantidade));
                    aviso = script.lastText();
                    d.Btn_SalvarGrp->click();
                    if (d.isVisible())
                        d._SairGrp->click();
                });
                f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            }
            if (!t.isEmpty())
                salva(f);
            if (f.isVisible())
                sai(f);
        });
    };
    auto variasNotas = [&](const char* quantidade) {
        novaVariasNotas([&](TFrm_CabDevVendasv& f) {
            cliente(f, QStringLiteral("3"));
            script.clearMessages();
            itemEscolhido(f, 500, "P1", QString::fromLatin1(quantidade));
            aviso = script.lastText();
            if (!f.ClientDataSet->isEmpty())
                salvaV(f);
            if (f.isVisible()) {
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            }
        });
    };
    const QString excede = QStringLiteral("A quantidade devolvida não pode ser maior do que a quantidade comprada.");
    const struct {
        const char* nome;
        bool primeiraUmaNota;
        const char* primeira;
        bool segundaUmaNota;
        const char* segunda;     // one note: the quantity typed, none: as loaded
        const char* carregada;   // what the later one-note return loads of CX
        bool recusada;           // the later return's dialog refuses its quantity
        const char* devolvidas;  // P1 CX returned by both
        const char* saldo;       // SDATEST|DEVPER of P1 CX at the end (100|5 before)
        int lancamentos;         // ledger rows "03" of P1 CX
    } casos[] = {
        {"one note, then what is left", true, "2", true, nullptr, "1", false, "3", "103|8", 2},
        {"one note, then more than is left", true, "2", true, "2", "1", true, "3", "103|8", 2},
        {"one note of all, then one note", true, "3", true, nullptr, "", false, "3", "103|8", 1},
        {"several notes first, then one note", false, "2", true, nullptr, "1", false, "3", "103|8", 2},
        {"one note first, then several notes", true, "3", false, "1", "", true, "3", "103|8", 1},
        {"several notes, then what is left", false, "1", false, "2", "", false, "3", "103|8", 2},
        {"several notes, then more than is left", false, "2", false, "2", "", true, "2", "102|7", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        tdb.exec("delete from LANCAMOVIM; delete from DEVMERCVENDAS; delete from CABDEVVENDAS;"
                 "update MERLOJ set SDATEST = 100, DEVPER = 5 where CDMRC = 'P1' and COR = 'CX' and LOJA = '001'");
        c.primeiraUmaNota ? umaNota(c.primeira) : variasNotas(c.primeira);
        aviso.clear();
        c.segundaUmaNota ? umaNota(c.segunda) : variasNotas(c.segunda);
        if (c.segundaUmaNota)
            EXPECT_EQ(carregada, QLatin1String(c.carregada));
        EXPECT_EQ(aviso == excede, c.recusada) << aviso.toStdString();
        EXPECT_EQ(saldo("P1", "CX"), c.saldo);
        EXPECT_EQ(gravado("select count(*) from LANCAMOVIM where CDMRC = 'P1' and COR = 'CX' and CDMOVIM = '03'"),
                  QStringList{QString::number(c.lancamentos)});
        EXPECT_EQ(gravado("select sum(QUANTIDADE) from DEVMERCVENDAS where CDMRC = 'P1' and COR = 'CX'"),
                  QStringList{QLatin1String(c.devolvidas)});
    }
}

// The check belongs to the posting: a return saved at another workstation while the editor held
// the goods stops the save, and its receivable discount, whole.
TEST_F(CabDevVendasvTest, AReturnSavedElsewhereMeanwhileStopsTheSaveAtThePostingWithItsDiscount)
{
    novaDevolucao([&](TFrm_CabDevVendas& f) {
        soCx(f);
        f.ChkDesconta->click();
        naListaTitulos(f, [&](TFrm_ConsultaDevTitulosVendas& l) { incluiTitulo(l, "1", "37,50"); });
        auto outra = tdb.connectAgain();
        Transaction tr(*outra);
        GravaDevolucaoVenda(tr, cabecalhoDaVenda500(), {{1, "P1", "CX", 2, 1250, 18, "1202"}}, {});
        tr.commit();
        const QStringList antes = tudo();
        salva(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(script.lastText(), "A quantidade devolvida do produto P1 (embalagem CX) é maior do que a que resta a devolver: 1,00.");
        EXPECT_EQ(tudo(), antes);
        EXPECT_EQ(descontoDe(71), "0.00");
        sai(f);
    });
}

// The goods of a several-note return are the client's purchases: the client is fixed while items
// are listed, and the posting refuses, keeping nothing, what the client did not buy or more than
// it has left.
TEST_F(CabDevVendasvTest, TheClientIsFixedWhileItemsAreListedAndThePostingRefusesWhatItDidNotBuy)
{
    novaVariasNotas([&](TFrm_CabDevVendasv& f) {
        cliente(f, QStringLiteral("123"));
        EXPECT_TRUE(f.Edt_Cliente->isEnabled());
        itemEscolhido(f, 10, "P1", QStringLiteral("2"));
        EXPECT_FALSE(f.Edt_Cliente->isEnabled());
        EXPECT_FALSE(f.BtnCliente->isEnabled());
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        EXPECT_TRUE(f.Edt_Cliente->isEnabled());
        EXPECT_TRUE(f.BtnCliente->isEnabled());
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    });

    const QStringList antes = tudo();
    const struct {
        int cliente;
        ItemDevolucaoVenda item;
        const char* recusa;
    } casos[] = {
        {124, {0, "P1", "CX", 1, 1200, 0, ""}, "O produto P1 (embalagem CX) não foi comprado pelo cliente 124."},
        {123, {0, "P9", "", 3, 40, 0, ""}, "O produto P9 não foi comprado pelo cliente 123."},
        {123, {0, "P1", "CX", 5.5, 1200, 0, ""},
         "A quantidade devolvida do produto P1 (embalagem CX) é maior do que a que resta a devolver: 5,00."},
        {3, {0, "P1", "UN", 4.5, 1175, 0, ""},
         "A quantidade devolvida do produto P1 (embalagem UN) é maior do que a que resta a devolver: 4,00."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa);
        CabecalhoDevolucaoVenda cab = CabecalhoDevolucaoTeste(QStringLiteral("8801"), QDate::currentDate(), c.cliente);
        cab.variasNotas = true;
        try {
            GravaDevolucaoVenda(dm->IBTransactionQuiroval, cab, {c.item}, {});
            ADD_FAILURE() << "the posting took it";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.recusa));
        }
        dm->IBTransactionQuiroval.rollbackRetaining();
        EXPECT_EQ(tudo(), antes);
    }
}

} // namespace
