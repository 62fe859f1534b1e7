/*
 * Builds a database with sales of two stores and gives the sales-return tests helpers that work
 * the windows as a clerk would. A helper first queues in `script` what must happen in the window
 * or question about to open, then clicks the button that opens it, because the queued part runs
 * during that click. The helpers nest as the windows do: returns list, editor, then the editor's
 * lookup, item or discount window. Others read the tables back as text rows, so that a test can
 * compare the state before and after. The tests calculate with the seeded amounts, so changing one
 * moves their expected results.
 */
#pragma once
// What the sales-return tests share: two stores, a sale of store 001 with one product in two
// colours and one without colour, its receivables (one received), another store's sale, and the
// reading of balances, counters, ledger and discounts.
#include "tests/registers/AmbienteCadastros.h"

#include "core/CurencyEdit.h"
#include "core/TelaPar.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/MemTable.h"
#include "returns/DevolucaoVenda.h"
#include "tests/returns/CabecalhoDevolucaoTeste.h"
#include "returns/Unt_CabDevVendas.h"
#include "returns/Unt_DetalhesDevTitulosVendas.h"
#include "returns/Unt_consultaDevTitulosVendas.h"
#include "returns/Unt_consultadevVendas.h"
#include "returns/Unt_consultadevVendasv.h"
#include "returns/Unt_detalhesDevMercVendas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>

#include <QComboBox>
#include <QSet>

class AmbienteDevolucaoVenda : public AmbienteCadastros {
protected:
    // The order matters: the store is picked in the combo and the tables are filled before
    // AbreParametros runs, and the window registrations come before a test opens its first window.
    AmbienteDevolucaoVenda()
    {
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->addItem(QStringLiteral("002   -  FILIAL"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // Sale 500 is worth 106,50: 3 × 12,50 + 4 × 11,75 + 10 × 2,20. Its second line has ICMS 12
        // while IMPOSTOMERC gives P1 18, so the two sources can be told apart. Receivable 72
        // starts with a discount of 50 that no return made, and a removed return must leave that
        // part alone. P9 has no balance row and is in neither sale.
        tdb.exec(
            "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
            "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'FILIAL');"
            "insert into PARAMETROS (CDLOJA) values ('001');"
            "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('03', 'DEVOLUCAO DE VENDA', 'E');"
            "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (3, 'MARIA DA SILVA ME', 'MARIA', 'A');"
            "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (4, 'JOSE SOUZA', 'JOSE', 'A');"
            "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('1202', 'DEVOLUCAO DE VENDA', 4);"
            "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5405', 'VENDA ST', 1);"
            "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA', 1);"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'TRANSPORTES RAPIDO LTDA', 'RAPIDO', 'T');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'FORJA INDUSTRIA LTDA', 'FORJA', 'F');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('P1', 'PARAFUSO', 'A', 2.35);"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('P3', 'ARRUELA', 'A', 1.15);"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('P9', 'PREGO', 'A', 0.4);"
            "insert into IMPOSTOMERC (CDMRC, ICMSVENDA) values ('P1', 18);"
            "insert into IMPOSTOMERC (CDMRC, ICMSVENDA) values ('P3', 7);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, DEVPER) values ('P1', 'CX', '001', 'A', 100, 5);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, DEVPER) values ('P1', 'UN', '001', 'A', 40, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, DEVPER) values ('P3', '', '001', 'A', 50, 1);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, DEVPER) values ('P1', 'CX', '002', 'A', 30, 2);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, NFE, DTVND) values ('001', 500, 'V', 3, 7788, '2026-03-02');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, NFE, DTVND) values ('002', 600, 'V', 4, 9911, '2026-03-04');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
            " values ('001', 500, 1, 'V', 'P1', 'CX', 3, 12.5, '5405', 18);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
            " values ('001', 500, 2, 'V', 'P1', 'UN', 4, 11.75, '5102', 12);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
            " values ('001', 500, 3, 'V', 'P3', '', 10, 2.2, '5102', 7);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
            " values ('002', 600, 1, 'V', 'P1', 'CX', 9, 13, '5102', 12);"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('01', 'BOLETO');"
            "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO, DUPLICATA)"
            " values (71, 3, '001', 500, 1, 200, 0, '2026-04-02', '01', 'A', '500/1');"
            "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO, DUPLICATA)"
            " values (72, 3, '001', 500, 2, 200, 50, '2026-05-02', '01', 'A', '500/2');"
            "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO, DUPLICATA)"
            " values (73, 3, '001', 500, 3, 150, 0, '2026-06-02', '01', 'P', '500/3')");
        principal->AbreParametros();
        RegistraJanelasDevolucaoVendas();
        RegistraJanelasDevolucaoVendasV();
        // Drops whatever the setup made the script record, so a test starts with an empty list of
        // texts.
        script.clearMessages();
    }
    // Windows that asked for a deferred delete are freed here, while the members of the base
    // fixture still exist; the base destructor runs only after this one.
    ~AmbienteDevolucaoVenda() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }


    // ------------------------------------------------------------ the clerk's way
    void naListaDevolucoes(const std::function<void(TFrm_ConsultaDevVendas&)>& drive)
    {
        // The list is closed here after `drive` returns, so `drive` must leave it open and must
        // itself have closed what it opened on top.
        naLista<TFrm_ConsultaDevVendas>(QStringLiteral("DevolucaoVendasUmaNota"), [&](TFrm_ConsultaDevVendas& l) {
            drive(l);
            l.close();
        });
    }
    // "Incluir" (or "Alterar") of the list, the editor handed to `drive`, which closes it.
    void abreEditor(TFrm_ConsultaDevVendas& l, bool inclusao, std::function<void(TFrm_CabDevVendas&)> drive)
    {
        // The driver is queued before the click because the editor opens inside the click. An
        // ASSERT that fails in a driver leaves only that lambda, not the test.
        script.onForm<TFrm_CabDevVendas>(std::move(drive));
        (inclusao ? l.TFrameBase1->TbIncluir : l.TFrameBase1->TbAlterar)->click();
        // A driver still pending means that the editor never opened, for example because a message
        // refused it; without this check the test would pass with nothing exercised.
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // A new return from the list.
    void novaDevolucao(const std::function<void(TFrm_CabDevVendas&)>& drive)
    {
        naListaDevolucoes([&](TFrm_ConsultaDevVendas& l) { abreEditor(l, true, drive); });
    }
    static void digitaESai(QWidget* e, const QString& texto)
    {
        // The old text is removed with a real Backspace over the selection, so the field sees key
        // events as from a clerk, which setText would not send. Widgets that are not line edits
        // keep their content and are only typed into. The closing Enter is what sets off the check
        // made on leaving the field.
        e->setFocus();
        if (auto* l = qobject_cast<QLineEdit*>(e)) {
            l->selectAll();
            QTest::keyClick(l, Qt::Key_Backspace);
        }
        digita(e, texto);
        enter(e);
    }
    // The sale chosen in its lookup.
    void escolheVenda(TFrm_CabDevVendas& f, int venda)
    {
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            // If the lookup does not offer the sale, the assertion ends this lambda before
            // Escolha, so nothing is chosen and the failure is reported here.
            ASSERT_TRUE(t.IBQuery1->locate(QStringLiteral("NBOLETO"), venda));
            t.Escolha();
        });
        f.BtnVenda->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // The window manager gives the editor back its activation when the lookup closes.
        QApplication::setActiveWindow(&f);
    }
    // "Salvar" answered Yes to its questions.
    void salva(TFrm_CabDevVendas& f, int sims = 1)
    {
        // The answers must be queued before the click, since the questions are asked inside it.
        // One Yes covers the confirmation; a save that also asks about differing totals needs two.
        for (int i = 0; i < sims; ++i)
            script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
    }
    void sai(TFrm_CabDevVendas& f)
    {
        // A single Yes is queued, so this suits an exit that asks one question, whichever it is.
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    }
    // "Incluir produto": the product and quantity typed, then `antes`, then saved.
    void incluiItem(TFrm_CabDevVendas& f, const QString& produto, const QString& quantidade,
                    const std::function<void(TFrm_DetalhesDevMercVendas&)>& antes = {})
    {
        // The product is typed before the quantity, as a clerk does, and `antes` runs with both
        // filled in, the last moment to change or check something before the save.
        script.onForm<TFrm_DetalhesDevMercVendas>([&](TFrm_DetalhesDevMercVendas& d) {
            digitaESai(d.Edt_Produto, produto);
            digitaESai(d.Edt_Qtde, quantidade);
            if (antes)
                antes(d);
            d.Btn_SalvarGrp->click();
            // A refused save leaves the window open; it has to be closed here or the click on
            // Btn_Incluir would not return.
            if (d.isVisible())
                d._SairGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // The discount list of "Títulos".
    void naListaTitulos(TFrm_CabDevVendas& f, const std::function<void(TFrm_ConsultaDevTitulosVendas&)>& drive)
    {
        // The editor's discount box must be ticked first, as the callers do. `drive` must not
        // close the list, because it is closed right after.
        script.onForm<TFrm_ConsultaDevTitulosVendas>([&](TFrm_ConsultaDevTitulosVendas& l) {
            drive(l);
            l.TFrameBase1->TbFechar->click();
        });
        f.BtnTitulos->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // "Incluir" of the discount list: the instalment and amount typed, `antes`, saved.
    void incluiTitulo(TFrm_ConsultaDevTitulosVendas& l, const QString& parcela, const QString& valor,
                      const std::function<void(TFrm_DetalhesDevTitulosVendas&)>& antes = {})
    {
        // The amount is typed as the clerk sees it, with a decimal comma such as "37,50". As in
        // incluiItem, a window still open after a refused save is closed so that the click on
        // TbIncluir can return.
        script.onForm<TFrm_DetalhesDevTitulosVendas>([&](TFrm_DetalhesDevTitulosVendas& d) {
            digitaESai(d.Edt_Parcela, parcela);
            digitaESai(d.Edt_Valor, valor);
            if (antes)
                antes(d);
            d.Frame21->Btn_Salvar->click();
            if (d.isVisible())
                d.Frame21->_SairGrp->click();
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // Sale 500 loaded and only its first row, of colour CX, kept.
    void soCx(TFrm_CabDevVendas& f)
    {
        escolheVenda(f, 500);
        // The sale loads three rows, and each pass deletes the last one: first item 3, then item
        // 2, each with its own Yes. The count of two depends on sale 500 having exactly three
        // items.
        for (int i = 0; i < 2; ++i) {
            f.ClientDataSet->last();
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        }
    }
    // The return of sale 500 with the loaded item of colour CX only, through the editor.
    int gravaDevolucaoCx()
    {
        int numero = 0;
        novaDevolucao([&](TFrm_CabDevVendas& f) {
            soCx(f);
            salva(f);
            // The number is read inside the driver, while the editor still exists. After a failed
            // save the label is empty and toInt gives 0, which is why callers check for a number
            // above zero.
            numero = f.LblBoleto->text().toInt();
        });
        return numero;
    }
    static QStringList linhasItens(TFrm_CabDevVendas& f)
    {
        QStringList r;
        // This walks the editor's own dataset and so moves its current row; it ends on the first
        // row, not where it was. The values are the dataset's, "12.5" and not the "12,50" of the
        // screen, and a product without colour shows as two bars together, as in "3|P3||10|2.2".
        MemTable& t = *f.ClientDataSet;
        for (t.first(); !t.eof(); t.next())
            r << QStringLiteral("%1|%2|%3|%4|%5").arg(t.fieldByName("item").asString(), t.fieldByName("CdMrc").asString(),
                                                     t.fieldByName("cor").asString(), t.fieldByName("Qtde").asString(),
                                                     t.fieldByName("PrUnit").asString());
        t.first();
        return r;
    }

    // SDATEST|DEVPER of a variant, empty when the store has no row.
    QString saldo(const char* produto, const char* cor, const char* loja = "001")
    {
        // value(0) on an empty list gives an empty string, so a missing row does not crash the
        // test.
        return gravado(QStringLiteral("select SDATEST, DEVPER from MERLOJ where CDMRC = '%1' and COR = '%2' and LOJA = '%3'")
                           .arg(QLatin1String(produto), QLatin1String(cor), QLatin1String(loja)))
            .value(0);
    }
    QStringList razao()
    {
        // Ordered by variant and then by entry id, so several entries of one variant come in the
        // order of their ids.
        return gravado(QStringLiteral("select CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, VALOR, NDCASS, NF, CDCLIE "
                                      "from LANCAMOVIM order by CDMRC, COR, IDLANCAMOVIM"));
    }
    QString descontoDe(int sequencia)
    {
        return gravado(QStringLiteral("select DESCONTO from CONTASARECEBER where SEQUENCIA = %1").arg(sequencia)).value(0);
    }
    // Every row a return touches, to compare before and after.
    QStringList tudo()
    {
        // The ledger's id is left out, so entries posted again under new ids compare equal. Of the
        // receivables only the number and the discount are read: a change to their value, status
        // or sale does not show here, and the sale's own tables are not read at all.
        QStringList r;
        for (const char* sql :
             {"select * from CABDEVVENDAS order by NBOLETO", "select * from DEVMERCVENDAS order by NBOLETO, ITEM",
              "select * from DEVTITULOSVENDAS order by NBOLETO, SEQCONTASRECEBER",
              "select CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, VALOR, CHAVEDOC from LANCAMOVIM order by 1, 2, 4",
              "select CDMRC, COR, LOJA, SDATEST, DEVPER from MERLOJ order by 1, 2, 3",
              "select SEQUENCIA, DESCONTO from CONTASARECEBER order by 1"})
            r << gravado(QLatin1String(sql));
        return r;
    }
    void ddl(const QString& sql)
    {
        // Parameter checking is off so that a colon inside a trigger body is not taken for a
        // parameter. The commit is needed because other transactions see the new object only after
        // it.
        Query q(tdb.db());
        q.setParamCheck(false);
        q.setSql(sql);
        q.execSql();
        tdb.db().defaultTransaction().commit();
    }
    static CabecalhoDevolucaoVenda cabecalhoDaVenda500(int numero = 0)
    {
        // A header ready for GravaDevolucaoVenda: number 0 makes a new return, a stored number
        // alters that one. TIPOCRED is empty here, and a caller that passes discounts sets it to
        // "D" first.
        CabecalhoDevolucaoVenda c = CabecalhoDevolucaoTeste(QStringLiteral("500"), QDate::currentDate(), 3, QStringLiteral("ANA"));
        c.numero = numero;
        c.poe(QStringLiteral("NF1"), QStringLiteral("4455"));
        c.poe(QStringLiteral("CFOP"), QStringLiteral("1202"));
        c.poe(QStringLiteral("CDTRANSPORTADOR"), QStringLiteral("8"));
        c.poe(QStringLiteral("TIPOCRED"), QStringLiteral(""));
        c.poe(QStringLiteral("ICMS"), 0);
        c.poe(QStringLiteral("CONTAFRETE"), QStringLiteral("0"));
        c.poe(QStringLiteral("TIPO"), QStringLiteral("0"));
        c.poe(QStringLiteral("OBS"), QStringLiteral(""));
        return c;
    }
};
