/*
 * Builds the data and drives the forms for the purchase tests. Construction fills the database
 * with one batch of inserts before opening the parameters, so tests start from the same rows. A
 * purchase then follows one path: abreCompra shows the entry modally, a callback types into it,
 * and script supplies the answers to its questions, which have to be queued before the click that
 * raises them. salva is the full run built on abreCompra, while itens, incluiItem and item read
 * and write the entry's in-memory item table directly.
 */
#pragma once
// What the purchase tests share: a fresh database with two stores, suppliers, a carrier, products
// in two colours and pending orders of the first store; the main window on the first store; the
// purchase entry opened as the purchase list opens it.
#include "tests/registers/AmbienteCadastros.h"

#include "core/CurencyEdit.h"
#include "db/MemTable.h"
#include "purchases/Unt_DetalhesCabCompras.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

#include "core/TelaPar.h"
#include "core/Unt_FrameBase.h"

class AmbienteCompras : public AmbienteCadastros {
protected:
    AmbienteCompras()
    {
        // The text starts with the store code; a list title shows the text whole, while a new
        // entry shows just 001.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // One exec runs the whole batch, its statements parted by semicolons. In order 100 the
        // quantities still due are 10 - 4 = 6 for P1 AZUL, 5 - 5 = 0 for P2 and 3 - 5 = -2 for P1
        // VERDE, so an import has a positive, a zero and a negative balance to deal with. Order
        // 104 has the same supplier but belongs to store 002.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'LOJA DOIS');"
                 "insert into PARAMETROS (CDLOJA, RATEIOCOMPRAS, CDMPGRECNF, CODCONTACOMPRA, CDPLANCOMPRA, CDPLANFRETE)"
                 " values ('001', 'N', 'BOL', 7, '2.1.1', '2.1.2');"
                 "insert into PARAMETROS (CDLOJA, RATEIOCOMPRAS) values ('002', 'N');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS, CGC)"
                 " values (10, 'ACME INDUSTRIA LTDA', 'ACME', 'F', 'A', '11222333000181');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS) values (11, 'BETA COMERCIO SA', 'BETA', 'F', 'A');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS) values (20, 'RAPIDO TRANSPORTES', 'RAPIDO', 'T', 'A');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS) values (21, 'LENTO TRANSPORTES', 'LENTO', 'T', 'I');"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('1102', 'COMPRA PARA COMERCIALIZACAO', 1);"
                 "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('C1', 'ADMINISTRACAO');"
                 "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('C2', 'VENDAS');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BOL', 'BOLETO');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, CDLOJA, TIPO) values (7, 'BANCO DA LOJA UM', '001', 'Banco');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, CDLOJA, TIPO) values (8, 'BANCO DA LOJA DOIS', '002', 'Banco');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, IPICOMPRA, CUSTO) values ('P1', 'PARAFUSO', 'A', 5, 2);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, IPICOMPRA, CUSTO) values ('P2', 'PORCA', 'A', 0, 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN) values ('P1', 'AZUL', '001', 'A', 3, 9);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN) values ('P1', 'VERDE', '001', 'A', 1, 2);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN) values ('P1', 'AZUL', '002', 'A', 0, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN) values ('P2', '', '001', 'A', 0, 4);"
                 // Order 100: supplier 10 for store 001, pending; one line pending, one served, one over-served.
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, CDCUSTO, FRETE, DTPEDIDO, TOTPEDIDO, PRAZO1, PRAZO2)"
                 " values (100, 10, '001', 'P', 'C1', 15, '2026-01-10', 250, 30, 60);"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO, IPI, SITUACAO)"
                 " values (100, 10, '001', 'P1', 'AZUL', 10, 4, 12.5, 0.5, 3, 'P');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO, IPI, SITUACAO)"
                 " values (100, 10, '001', 'P2', '', 5, 5, 1, 0, 0, 'A');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO, IPI, SITUACAO)"
                 " values (100, 10, '001', 'P1', 'VERDE', 3, 5, 12.5, 0, 0, 'P');"
                 // Order 101: another supplier; 102: served; 103: a second pending order of supplier 10.
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, PRAZO1) values (101, 11, '001', 'P', 30);"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, SITUACAO)"
                 " values (101, 11, '001', 'P2', '', 7, 0, 1, 'P');"
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO) values (102, 10, '001', 'A');"
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, PRAZO1) values (103, 10, '001', 'P', 30);"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, SITUACAO)"
                 " values (103, 10, '001', 'P2', '', 2, 0, 1.25, 'P');"
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, PRAZO1) values (104, 10, '002', 'P', 30);"
                 // A stored purchase: note 555 of supplier 10.
                 "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (10, '555', '001', '2026-01-05')");
        // Called after the batch because the PARAMETROS rows for both stores have to exist first.
        principal->AbreParametros();
        // Tests compare the full list of messages, so anything said during the set-up is dropped
        // here.
        script.clearMessages();
    }
    // This body runs before the base class is torn down, so forms waiting on a deferred delete are
    // destroyed while the base's members still exist.
    ~AmbienteCompras() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the entry as the purchase list's Incluir does and hands it to `drive`, which closes it.
    void abreCompra(std::function<void(TFrm_DetalhesCabCompras&)> drive)
    {
        // The global pointer is set as well as the local one, so code that reaches the entry
        // through Frm_DetalhesCabCompras finds this same form.
        auto* f = Frm_DetalhesCabCompras = new TFrm_DetalhesCabCompras;
        QPointer<TFrm_DetalhesCabCompras> guarda(f);
        f->PreparaInclusao(principal->CodigoEmpresa(), nullptr);
        // Registered before ui::modal, because that call does not return until the form has
        // closed; drive therefore has to close it.
        script.onForm<TFrm_DetalhesCabCompras>(std::move(drive));
        ui::modal(f);
        EXPECT_EQ(script.pendingForms(), 0);
        // Runs a deleteLater that is still queued after the modal loop, so that the QPointer below
        // can tell whether the form is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guarda.isNull()) << "the entry frees itself when it closes";
    }
    // What the clerk does after an import: pays ("Sim"), passes the products window and confirms
    // the save without a print; an entry the save leaves open is left with "Sair".
    void salvaImportada(TFrm_DetalhesCabCompras& f)
    {
        QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);
        f.ListaProdutos = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Mercadorias->click();
        script.answer(ui::Button::Yes);   // Confirma a gravação ?
        script.answer(ui::Button::No);    // no print
        f.Salvar->click();
        // A refused save leaves the entry open, and without this exit the modal call in abreCompra
        // would not return.
        if (f.isVisible())
            sai(f);
    }
    // Sair, answered "Sim".
    void sai(TFrm_DetalhesCabCompras& f)
    {
        script.answer(ui::Button::Yes);
        f.Sair->click();
    }
    static void digitaESai(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        // Selecting all and pressing Backspace clears the old value, so the new text replaces it
        // instead of being added to it.
        QTest::keyClick(e, Qt::Key_Backspace);
        digita(e, texto);
        enter(e);
    }
    static void digitaData(QDateEdit* d, const QDate& data)
    {
        d->setFocus();
        // Typing has to start in the day section; QDateEdit moves to the next section as one fills
        // up. 5 March 2026 is typed as 05032026, which relies on a day, month, year display.
        d->setSelectedSection(QDateTimeEdit::DaySection);
        digita(d, data.toString(QStringLiteral("ddMMyyyy")));
    }
    // The items as "item|order|product|colour|quantity|price|discount|IPI".
    static QStringList itens(TFrm_DetalhesCabCompras& f)
    {
        QStringList r;
        MemTable& t = *f.ClientDataSetProdutos;
        // The walk leaves the table's cursor past the last row, so a caller that needs a current
        // item must position it again. The text also carries PERCIPI, DESCRMERC and MUDA after
        // IPI, eleven fields in all.
        for (t.first(); !t.eof(); t.next()) {
            QStringList c;
            for (const char* campo : {"ITEM", "nPedido", "CDMRC", "COR", "QUANTFAT", "PRUNIT", "DESCONTO", "IPI", "PERCIPI",
                                      "DESCRMERC", "MUDA"})
                c << t.fieldByName(QLatin1String(campo)).asString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // One item as a hand-made inclusion would leave it.
    static void incluiItem(TFrm_DetalhesCabCompras& f, const QString& produto, const QString& cor, double quantidade,
                           double preco, const QString& descricao = QStringLiteral("PARAFUSO"))
    {
        MemTable& t = *f.ClientDataSetProdutos;
        t.append();
        // Takes the form's next item number and advances it, so later items do not repeat it.
        t.fieldByName("ITEM") = f.ProximoItem++;
        // Supplier, note and store are copied from the header as it stands now, so they must be
        // filled in first; an empty supplier would give 0.
        t.fieldByName("CDFRN") = f.Edt_Fornec->text().toInt();
        t.fieldByName("NDOCUM") = f.Edt_nota->text();
        t.fieldByName("CDLOJA") = f.Loja();
        t.fieldByName("CDMRC") = produto;
        t.fieldByName("COR") = cor;
        t.fieldByName("DESCRMERC") = descricao;
        t.fieldByName("QUANTFAT") = quantidade;
        t.fieldByName("PRUNIT") = preco;
        for (const char* z : {"DESCONTO", "DESCONTORATEIO", "FRETE", "FRETEUNIT", "IPI", "PERCIPI", "PERCICMS"})
            t.fieldByName(z) = 0.0;
        t.fieldByName("MUDA") = QStringLiteral("N");
        t.fieldByName("MUDAVENDA") = QStringLiteral("N");
        t.fieldByName("MUDAFORN") = QStringLiteral("N");
        t.post();
    }
    // A purchase of note 31 from supplier 10, carrier 20, paid ("Sim"), freight 50 "Na nota" and
    // two terms; `itens` fills the items in the products window, `ajusta` changes the header.
    void salva(std::function<void(TFrm_DetalhesCabCompras&)> itens, std::function<void(TFrm_DetalhesCabCompras&)> ajusta = {},
               bool pagar = true)
    {
        // Capturing by reference is sound because abreCompra returns after the form has closed,
        // while itens, ajusta and pagar are still alive.
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            digitaESai(f.Edt_nota, QStringLiteral("31"));
            if (ajusta)
                ajusta(f);
            // ajusta ran first, so a supplier it brought in, for instance by loading an order, is
            // kept; supplier 10 is the fallback.
            if (f.Edt_Fornec->text().isEmpty())
                digitaESai(f.Edt_Fornec, QStringLiteral("10"));
            digitaESai(f.Edt_Transportador, QStringLiteral("20"));
            digitaESai(f.Edt_Valor, QStringLiteral("1000"));
            digitaESai(f.Edt_Frete, QStringLiteral("50"));
            if (pagar)
                QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);
            // The terms are on this tab, and a widget on a hidden page cannot take the keyboard
            // focus.
            f.PageControl1->setCurrentWidget(f.TabCobranca);
            digitaESai(f.Edt_Prazo[0], QStringLiteral("30"));
            digitaESai(f.Edt_Prazo[1], QStringLiteral("60"));
            // The callback replaces the products window, so the items go in during the click on
            // Mercadorias, after the header is complete.
            f.ListaProdutos = [&](TFrm_DetalhesCabCompras& h, const QString&) { itens(h); };
            f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
            f.Mercadorias->click();
            // Answers are queued just ahead of the click that uses them: one for Parcelas, then
            // Yes and No for the save and its print.
            script.answer(ui::Button::Yes);
            f.Parcelas->click();
            script.answer(ui::Button::Yes);
            script.answer(ui::Button::No);
            f.Salvar->click();
            if (f.isVisible())
                sai(f);
        });
    }
    static void item(TFrm_DetalhesCabCompras& f, const char* produto, const char* cor, double quantidade, double preco,
                     const char* muda, const char* pedido = "")
    {
        // The description stays at incluiItem's default, PARAFUSO, for whatever product is given.
        incluiItem(f, QString::fromLatin1(produto), QString::fromLatin1(cor), quantidade, preco);
        MemTable& t = *f.ClientDataSetProdutos;
        // incluiItem has already posted the row, so it is reopened to replace MUDA and set the
        // order number; this relies on the cursor still being on that new row.
        t.edit();
        t.fieldByName("MUDA") = QString::fromLatin1(muda);
        t.fieldByName("nPedido") = QString::fromLatin1(pedido);
        t.post();
    }
};
