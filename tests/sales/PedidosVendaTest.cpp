// The sale header's order intake on a real database: the client's pending orders of the store in
// the order chooser (rows, the items, discounts and numbers Ok brings, the serial-number limit),
// one typed order at a time (the header data it brings, its refusals, the CNPJ of the first
// order), and the lookups of pending orders and of the clients a representative user may see.
#include "tests/registers/AmbienteCadastros.h"

#include "core/CurencyEdit.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "products/EscolhaLocal.h"
#include "sales/FICHAVND1.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// Fixture for a sale opened in store 001. The constructor seeds the shared rows, tests add orders
// with pedido() and item(), and abreVenda() runs the form while a callback plays the clerk.
// MOSTRAPEDIDOS starts as 'S', the setting under which a typed client opens the order chooser;
// tests of the order edit and the lookups switch it to 'N'.
class PedidosVendaTest : public AmbienteCadastros {
protected:
    PedidosVendaTest()
    {
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // Several rows here carry a rule that a test depends on. Clients 3 and 5 share CGC 111
        // while 6 has 222, for the CNPJ check; client 10 belongs to R2 but is inactive; client 1
        // is the generic one named in CLIENTESDIVERSOS. P1 has 40 in store 001 and 99 in store
        // 002, so a 40 in a sale row shows that the stock was read for the right store. P2 and P3
        // have no stock row and show 0.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'LOJA DOIS');"
                 "insert into PARAMETROS (CDLOJA, MOSTRAPEDIDOS, CLIENTESDIVERSOS, CDMPGVENDA, CODCONTAVENDA)"
                 " values ('001', 'S', 1, 'DIN', 7);"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R1', '001', 'ROBERTO', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R2', '001', 'RITA', 'A');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('DIN', 'DINHEIRO');"
                 "insert into OPFISCAL (CFOP, DESCROP) values ('5102', 'VENDA DE MERCADORIA');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (1, 'CONSUMIDOR FINAL', 'CONSUMIDOR', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM, CGC) values (3, 'MARIA DA SILVA ME', 'MARIA', 'A', 'R1', '111');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM, CGC) values (4, 'JOSE', 'JOSE', 'A', 'R2', '444');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM, CGC) values (5, 'MARIA FILIAL', 'MARIA F', 'A', 'R1', '111');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM, CGC) values (6, 'PEDRO', 'PEDRO', 'A', 'R1', '222');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (7, 'SERIAIS SA', 'SERIAIS', 'A', 'R1');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (8, 'CENTO VINTE', 'CENTO', 'A', 'R1');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (9, 'OUTRA LOJA', 'OUTRA', 'A', 'R1');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (10, 'JOSE INATIVO', 'JOSE I', 'I', 'R2');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (11, 'ANTONIO', 'ANTONIO', 'A', 'R2');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CFOP) values ('P1', 'PARAFUSO', '5102');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CFOP) values ('P2', 'PORCA', '5102');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CFOP) values ('P3', 'ARRUELA', '5102');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P1', 'AZUL', '001', 40);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P1', 'AZUL', '002', 99)");
        // Must follow the inserts, as it reads the PARAMETROS row made above. A test that updates
        // that table calls it again before opening a sale.
        principal->AbreParametros();
        // Tests compare the complete list of messages, so nothing raised during set-up may stay in
        // it.
        script.clearMessages();
    }
    // Releases the sale forms that abreVenda() has CriaFichasVenda() create.
    ~PedidosVendaTest() override { LiberaFichasVenda(); }

    // Adds a pending order header. Further columns go in extra and their values in valores, both
    // spliced in as raw SQL, so each must start with a comma and the two must match in number and
    // order. For example ", DESCONTO" with ", 1.5" ends the statement as (..., SITUACAO, DESCONTO)
    // values (..., 'P', 1.5). SITUACAO is fixed to 'P'; orders in another state are inserted by
    // hand in the tests.
    void pedido(int numero, int cliente, const char* loja, const char* extra = "", const char* valores = "")
    {
        tdb.exec(QStringLiteral("insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO%1) values (%2, %3, '%4', 'P'%5)")
                     .arg(QLatin1String(extra)).arg(numero).arg(cliente).arg(QLatin1String(loja), QLatin1String(valores)));
    }
    // Adds an order item. What a sale should bring is pedida less atendida: 10 ordered and 4
    // served leave 6. Equal quantities, or more served than ordered, leave nothing to bring.
    void item(int numero, const char* produto, double pedida, double atendida, double preco, double desconto = 0,
              const char* cor = "AZUL")
    {
        // The one order number fills every %1, so order 12 gets OC12 and X12, and an expected row
        // shows which order its text came from. The commission 2 and the unit CX are the same for
        // every item.
        tdb.exec(QStringLiteral("insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, OC, "
                                "COMISSAOPRODVENDA, XPED, NITEMPED, UNIDADE) values (%1, '%2', '%3', %4, %5, %6, %7, "
                                "'OC%1', 2, 'X%1', '7', 'CX')")
                     .arg(numero).arg(QLatin1String(produto), QLatin1String(cor)).arg(pedida).arg(atendida).arg(preco).arg(desconto));
    }

    // Runs one whole sale and returns after the form has closed. ui::modal() blocks, so drive is
    // registered beforehand and runs while the form is open; that is also why callbacks may
    // capture the test's locals by reference. The callback has to end with the form closed, by
    // sai() or by an action that closes it.
    void abreVenda(std::function<void(TFrm_DetalhesCabVendas&)> drive)
    {
        CriaFichasVenda();
        auto* f = Frm_DetalhesCabVendas = new TFrm_DetalhesCabVendas;
        // Becomes null when the form is destroyed, which lets the last check prove the deletion
        // without touching a dangling pointer.
        QPointer<TFrm_DetalhesCabVendas> guarda(f);
        f->setWindowTitle(QStringLiteral("Inclusão de vendas da empresa: ") + principal->ComboEmpresa->currentText());
        script.onForm<TFrm_DetalhesCabVendas>(std::move(drive));
        ui::modal(f);
        // Without this a callback that never ran would let the test pass with none of its
        // expectations checked.
        EXPECT_EQ(script.pendingForms(), 0);
        // A deferred delete waits for an event loop, and the modal one has ended, so it is
        // delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guarda.isNull());
    }
    // Leaves the sale unsaved. The answer is queued before the click because the question comes up
    // within the click.
    void sai(TFrm_DetalhesCabVendas& f)
    {
        script.answer(ui::Button::Yes);
        f.Sair->click();
    }
    static void digitaESai(QLineEdit* e, const QString& texto)
    {
        // Leaving the client edit moves on to the sale date: the clerk comes back to the edit.
        e->setFocus();
        if (!e->hasFocus())
            e->setFocus();
        // A new sale already shows the generic client, so the old text is removed first; otherwise
        // a typed 3 could end up joined to that 1.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        digita(e, texto);
        enter(e);
    }
    // Ticks a row of the chooser as the clerk does: the row made current, then the space bar.
    static void marca(TFrm_EscolhaLocal& w, int linha)
    {
        w.ChkLojas->setFocus();
        w.ChkLojas->setCurrentRow(linha);
        QTest::keyClick(w.ChkLojas->viewport(), Qt::Key_Space);
        // A failed ASSERT returns from this helper and not from the test, so the caller still goes
        // on to click Ok.
        ASSERT_EQ(w.ChkLojas->item(linha)->checkState(), Qt::Checked);
    }
    // Turns each item row into one line of text, its fields joined by single blanks in the order
    // listed. An empty field still takes its separator: a row whose cdund and CFOP are empty ends
    // in two blanks, and an empty OC shows as two blanks in the middle. The walk moves the table's
    // cursor to the end.
    static QStringList linhas(TFrm_DetalhesCabVendas& f)
    {
        QStringList r;
        MemTable& t = *f.ClientDataSetProdutos;
        for (t.first(); !t.eof(); t.next()) {
            QStringList c;
            for (const char* n : {"ITEM", "NPEDIDO", "cdmrc", "DESCRMERC", "QUANTIDADE", "PRUNIT", "DESCONTO", "OC",
                                  "CDLOJA", "NBOLETO", "Disponivel", "TBOLETO", "TIPOOPER", "cdund", "CFOP"})
                c << t.fieldByName(QLatin1String(n)).asString();
            r << c.join(QLatin1Char(' '));
        }
        return r;
    }
    // Returns the first field of the first row, so it suits a count(*). It reads through the
    // application's own connection and transaction and therefore also sees rows written there but
    // not yet committed.
    int conta(const char* sql)
    {
        Query q(dm->DbQuiroval, dm->IBTransactionQuiroval);
        q.setSql(QLatin1String(sql));
        q.open();
        return q.field(0).asInteger();
    }
    static QStringList textos(const QListWidget* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
};

// Orders 12, 15, 16 and 18 should be listed; 20, 21 and 22 each miss one condition: the store, the
// state or the client. The chooser lists an order even when it has nothing left to serve, as 16
// shows.
TEST_F(PedidosVendaTest, TheChooserListsTheClientsPendingOrdersAndOkBringsTheMarkedOnesUnservedItems)
{
    // The headers' discounts add up over the marked orders: 1.5 and 2.25 give 3,75.
    pedido(12, 3, "001", ", DESCONTO", ", 1.5");
    item(12, "P1", 10, 4, 20, 1);
    item(12, "P2", 5, 0, 8);
    pedido(15, 3, "001", ", DESCONTO", ", 2.25");
    item(15, "P1", 3, 0, 19, 0.5);
    item(15, "P3", 10, 11, 7);        // over-served: nothing to bring
    pedido(16, 3, "001", ", DESCONTO", ", 0.75");
    item(16, "P2", 2, 2, 8);          // all served
    // Listed but never marked. Its discount of 100 would stand out in the total if unmarked orders
    // were counted.
    pedido(18, 3, "001", ", DESCONTO", ", 100");
    item(18, "P2", 1, 0, 8);
    pedido(20, 3, "002");             // another store
    item(20, "P2", 1, 0, 8);
    // Written by hand because pedido() always stores 'P'.
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO) values (21, 3, '001', 'A')");
    pedido(22, 4, "001");             // another client
    const QStringList lista{"12          MARIA DA SILVA ME", "15          MARIA DA SILVA ME",
                            "16          MARIA DA SILVA ME", "18          MARIA DA SILVA ME"};
    // The marks are row positions in lista, so 0 is order 12 and 2 is order 16. Ok with no marks
    // brings nothing. Orders 12 and 15 bring 10 - 4 = 6 and 5 from the first and 3 from the
    // second, with items numbered on across the orders. Order 16 has no units left, yet its number
    // and its discount of 0,75 are taken.
    const struct {
        QList<int> marcadas;
        QString pedidos;
        QString desconto;
        QStringList linhas;
    } casos[] = {
        {{}, "", "0,00", {}},
        {{0, 1},
         "12,15",
         "3,75",
         {"1 12 P1 PARAFUSO 6 20 1 OC12 001 0 40 V V  ", "2 12 P2 PORCA 5 8 0 OC12 001 0 0 V V  ",
          "3 15 P1 PARAFUSO 3 19 0.5 OC15 001 0 40 V V  "}},
        {{2}, "16", "0,75", {}},
    };
    // Every case opens a sale of its own on the same orders. This works because the sale is left
    // unsaved, so the orders are as pending for the next case as for the first.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedidos.toStdString());
        script.clearMessages();
        abreVenda([&](TFrm_DetalhesCabVendas& f) {
            // The chooser opens while the typed client is being handled, so its callback must be
            // in place before digitaESai().
            script.onForm<TFrm_EscolhaLocal>([&](TFrm_EscolhaLocal& w) {
                EXPECT_EQ(w.LblTitulo->text(), "Escolha os pedidos para a venda");
                EXPECT_EQ(textos(w.ChkLojas), lista);
                EXPECT_TRUE(w.TFrame21->Btn_Salvar->isEnabled());
                for (int l : c.marcadas)
                    marca(w, l);
                w.TFrame21->Btn_Salvar->click();
            });
            digitaESai(f.Edt_cliente, "3");
            // Shows that the chooser did open; if it had not, the checks in its callback would
            // have been skipped silently.
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(principal->ContextoMenu, "Vendas");
            EXPECT_EQ(linhas(f), c.linhas);
            EXPECT_EQ(f.LblPedidos->text(), c.pedidos);
            EXPECT_EQ(f.Edt_Desconto->text(), c.desconto);
            // The chooser runs once: the client is fixed, the order query closed.
            EXPECT_FALSE(f.Edt_cliente->isEnabled());
            EXPECT_FALSE(f.BtnCliente->isEnabled());
            EXPECT_FALSE(dm->Qr_CabPedVendas->active());
            EXPECT_EQ(Frm_EscolhaLocal, nullptr);
            sai(f);
        });
        // The question asked by sai() is the sole message allowed, so bringing orders in must be
        // silent.
        EXPECT_EQ(script.texts(), QStringList{" Desejar sair sem salvar ?"});
    }
}

// The limit works on whole orders: the one that passes it is dropped with its earlier items, and
// so are the marked orders after it.
TEST_F(PedidosVendaTest, SerialNumberedOrdersPastOneHundredTwentyUnitsAreLeftOutWhole)
{
    // Client 7: the third item of 30 passes 120; neither 30 nor the later 31 comes in.
    pedido(30, 7, "001", ", DESCONTO, NUMEROSERIE", ", 5, 'S'");
    // The running count is 50, 100, then 150, which passes 120 at the third item. The two items
    // that would have fitted must not remain in the sale.
    item(30, "P1", 50, 0, 1);
    item(30, "P2", 50, 0, 1);
    item(30, "P3", 50, 0, 1);
    pedido(31, 7, "001", ", DESCONTO", ", 1");
    // Has no serial numbers and would not count against the limit; it stays out because it comes
    // after order 30.
    item(31, "P2", 500, 0, 1);
    // Client 8: exactly 120 serial-numbered units pass, and orders without serial numbers never count.
    pedido(40, 8, "001", ", DESCONTO, NUMEROSERIE", ", 2, 'S'");
    item(40, "P1", 50, 0, 1);
    // The ordered quantities make 50 + 70 = 120, while the sale receives the unserved 70 - 10 = 60
    // of this item.
    item(40, "P2", 70, 10, 1);
    pedido(41, 8, "001", ", DESCONTO", ", 1");
    // If these 500 units counted, the limit would be passed and the order refused.
    item(41, "P3", 500, 0, 1);
    // Compared letter by letter, accents included. The number in it is that of the first order
    // left out.
    const QString aviso = "ATENÇÃO: numero de produtos passou a quantidade máxima para a nota, em função dos numeros de "
                          "seríe. Portando os pedidos a PARTIR do pedido 30, não foram colocados para esta venda. "
                          "O(S) PEDIDOS(S) ANTERIOR(ES) FORAM.";
    // For client 7 nothing remains, not even a discount. For client 8 both orders come in and
    // their discounts add up, 2 + 1 = 3,00.
    const struct {
        const char* cliente;
        QStringList mensagens;
        QString pedidos;
        QString desconto;
        QStringList quantidades;
    } casos[] = {
        {"7", {aviso}, "", "0,00", {}},
        {"8", {}, "40,41", "3,00", {"50", "60", "500"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        abreVenda([&](TFrm_DetalhesCabVendas& f) {
            script.onForm<TFrm_EscolhaLocal>([&](TFrm_EscolhaLocal& w) {
                marca(w, 0);
                marca(w, 1);
                // Emptied just before Ok, so the comparison sees what that click raised and
                // nothing earlier.
                script.clearMessages();
                w.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), c.mensagens);
            });
            digitaESai(f.Edt_cliente, QString::fromLatin1(c.cliente));
            QStringList q;
            MemTable& t = *f.ClientDataSetProdutos;
            for (t.first(); !t.eof(); t.next())
                q << t.fieldByName("QUANTIDADE").asString();
            EXPECT_EQ(q, c.quantidades);
            EXPECT_EQ(f.LblPedidos->text(), c.pedidos);
            EXPECT_EQ(f.Edt_Desconto->text(), c.desconto);
            sai(f);
        });
    }
}

// MOSTRAPEDIDOS is still 'S' here; what keeps the chooser closed is that the one order belongs to
// store 002. No chooser callback is registered, and the client edit stays enabled, unlike after a
// chooser run.
TEST_F(PedidosVendaTest, AClientWithPendingOrdersOnlyInAnotherStoreGoesWithoutTheChooser)
{
    pedido(50, 9, "002");
    item(50, "P1", 1, 0, 1);
    abreVenda([&](TFrm_DetalhesCabVendas& f) {
        digitaESai(f.Edt_cliente, "9");
        // Checked before sai(), whose question would add a second message to the list.
        EXPECT_EQ(script.texts(), QStringList{"Não existem pedidos pendentes para o cliente informado. A venda será "
                                              "efetuada sem pedido."});
        EXPECT_TRUE(f.ClientDataSetProdutos->isEmpty());
        EXPECT_TRUE(f.Edt_cliente->isEnabled());
        sai(f);
    });
}

TEST_F(PedidosVendaTest, ATypedOrderBringsItsHeaderAndUnservedItemsAndIsRefusedWhenItCannotBeTaken)
{
    tdb.exec("update PARAMETROS set MOSTRAPEDIDOS = 'N'");
    // The fixture has already opened the parameters, so they are opened again for the 'N' to take
    // effect.
    principal->AbreParametros();
    // CDCOM is R2 although client 3 belongs to R1, so finding R2 in the form proves that the
    // representative came from the order. PRAZO1 of 0 stands for payment at sight, and 'C' gives
    // freight borne by the issuer.
    pedido(60, 3, "001", ", PRAZO1, CIFFOB, CDCOM, CONTATO, PEDIDOCLIENTE, OBSS1, OBSS2, MEIOPGTO, ACOMPANHAMENTO, DESCONTO",
           ", 0, 'C', 'R2', 'JOAO', 'PC-9', 'ENTREGAR CEDO', 'OBS DO PEDIDO', 'DIN', 'LIGAR ANTES', 9");
    item(60, "P1", 10, 10, 20);
    item(60, "P2", 5, 2, 8, 1.5);
    // Client 5 is not client 3 but has the same CGC, so this order may join the sale. Its term of
    // 30 and 'F' turn the payment and the freight to the other choices.
    pedido(61, 5, "001", ", PRAZO1, CIFFOB", ", 30, 'F'");
    item(61, "P1", 4, 0, 21);
    // The first term is 0 but the second is 30, which is enough for payment by instalments. CIFFOB
    // is left null and selects "Sem frete".
    pedido(62, 5, "001", ", PRAZO1, PRAZO2", ", 0, 30");
    item(62, "P2", 1, 0, 8);
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO) values (63, 3, '001', 'A')");
    item(63, "P2", 1, 0, 8);
    pedido(64, 3, "002");
    item(64, "P2", 1, 0, 8);
    // A pending order of the right store and client, refused because it has no items.
    pedido(65, 3, "001");
    // Client 6 has CGC 222, against 111 of the first order.
    pedido(66, 6, "001");
    item(66, "P2", 1, 0, 8);
    abreVenda([&](TFrm_DetalhesCabVendas& f) {
        digitaESai(f.Edt_pedido2, "60");
        EXPECT_EQ(script.texts(), QStringList{});
        // A typed order fills the row differently from the chooser: OC stays empty and the item's
        // discount of 1.5 arrives as 0, while cdund and CFOP are filled. The quantity is 5 - 2 =
        // 3; P1 is fully served and absent.
        EXPECT_EQ(linhas(f), QStringList{"1 60 P2 PORCA 3 8 0  001 0 0 V V UND 5102"});
        EXPECT_EQ(f.ClientDataSetProdutos->fieldByName("XPED").asString(), "X60");
        EXPECT_EQ(f.ClientDataSetProdutos->fieldByName("UNIDADE").asString(), "CX");
        EXPECT_EQ(f.ClientDataSetProdutos->fieldByName("COMISSAOPRODVENDA").asString(), "2");
        EXPECT_EQ(f.Edt_cliente->text(), "3");
        EXPECT_EQ(f.LblCliente->text(), "MARIA");
        EXPECT_EQ(f.Edt_CdCom->text(), "R2");
        EXPECT_EQ(f.Edt_Contato->text(), "JOAO");
        EXPECT_EQ(f.Edt_PedidoCliente->text(), "PC-9");
        EXPECT_EQ(f.Edt_Obss1->text(), "ENTREGAR CEDO");
        EXPECT_EQ(f.Edt_CdMpg->text(), "DIN");
        // The header's discount of 9 is not carried over on this path, whereas the chooser adds
        // the discounts up.
        EXPECT_EQ(f.Edt_Desconto->Value(), 0);
        EXPECT_EQ(f.Edt_CfOp1->text(), "5102");
        // The order's texts are spread over three forms: OBSS1 goes to the edit checked above,
        // OBSS2 to this form and ACOMPANHAMENTO to the next one.
        EXPECT_EQ(Frm_fichaVnd1->Texto(), "OBS DO PEDIDO");
        EXPECT_EQ(Frm_fichaVenda->Texto(), "LIGAR ANTES");
        EXPECT_EQ(f.CbFormadePagamento->currentText(), "0 - Pagamento à Vista");
        EXPECT_EQ(f.CbxFrete2->currentText(), "0 - Por conta do emitente");
        EXPECT_EQ(f.RgFretePorConta->ItemIndex(), 0);
        EXPECT_EQ(f.LblPedidos->text(), "60");
        // 3 unserved units at 8 each.
        EXPECT_EQ(f.LblTotProdutos->text(), "24,00");

        // These cases run in one sale and in this order; each row states the result after all
        // those before it, so they cannot be reordered or dropped singly. Orders 61 and 62 add an
        // item each, and payment and freight follow the order taken last. A refusal changes
        // nothing, so the later rows repeat the values left by 62.
        const struct {
            const char* numero;
            QString mensagem;
            int linhas;
            const char* pagamento;
            const char* frete;
            int fretePorConta;
            const char* pedidos;
        } casos[] = {
            {"60", "O pedido 60 já foi carregado nesta venda.", 1, "0 - Pagamento à Vista", "0 - Por conta do emitente", 0, "60"},
            {"61", {}, 2, "1 - Pagamento à Prazo", "1 - Por conta do destinatário/remetente", 1, "60,61"},
            {"62", {}, 3, "1 - Pagamento à Prazo", "9 - Sem frete", 2, "60,61,62"},
            {"99", "Pedido não encontrado ou atendido.", 3, "1 - Pagamento à Prazo", "9 - Sem frete", 2, "60,61,62"},
            {"63", "Pedido não encontrado ou atendido.", 3, "1 - Pagamento à Prazo", "9 - Sem frete", 2, "60,61,62"},
            {"64", "Pedido não encontrado ou atendido ou pertence a outro local.", 3, "1 - Pagamento à Prazo",
             "9 - Sem frete", 2, "60,61,62"},
            {"65", "O pedido escolhido não tem produtos associados.", 3, "1 - Pagamento à Prazo", "9 - Sem frete", 2,
             "60,61,62"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.numero);
            script.clearMessages();
            digitaESai(f.Edt_pedido2, QString::fromLatin1(c.numero));
            // An empty message in the table means that no message at all may appear.
            EXPECT_EQ(script.texts(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
            EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), c.linhas);
            EXPECT_EQ(f.CbFormadePagamento->currentText(), c.pagamento);
            EXPECT_EQ(f.CbxFrete2->currentText(), c.frete);
            EXPECT_EQ(f.RgFretePorConta->ItemIndex(), c.fretePorConta);
            EXPECT_EQ(f.LblPedidos->text(), c.pedidos);
        }
        // Item numbers run on across orders, and the refusals since order 62 used none up: its
        // item is still the last, with number 3.
        f.ClientDataSetProdutos->last();
        EXPECT_EQ(f.ClientDataSetProdutos->fieldByName("ITEM").asInteger(), 3);
        EXPECT_EQ(f.ClientDataSetProdutos->fieldByName("NPEDIDO").asInteger(), 62);

        // Another CNPJ than the first order's ends the sale: the form closes, nothing saved.
        script.clearMessages();
        // No sai() follows, because this refusal closes the form by itself and abreVenda() can
        // return.
        digitaESai(f.Edt_pedido2, "66");
        EXPECT_EQ(script.texts(), QStringList{"CNPJ diferente do primeiro. Reiniciar o processo."});
    });
    EXPECT_EQ(conta("select count(*) from CABVENDAS"), 0);
    EXPECT_EQ(conta("select count(*) from MERCVENDAS"), 0);
}

TEST_F(PedidosVendaTest, TheOrderLookupListsTheStoresPendingOrdersAndThePickIsTakenIn)
{
    tdb.exec("update PARAMETROS set MOSTRAPEDIDOS = 'N'");
    principal->AbreParametros();
    // This first sale is opened before any order exists, to get the message for an empty lookup.
    abreVenda([&](TFrm_DetalhesCabVendas& f) {
        EXPECT_TRUE(f.BtnPedido->isEnabled());
        f.BtnPedido->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados pedidos pendentes."});
        sai(f);
    });
    pedido(70, 3, "001");
    item(70, "P2", 4, 1, 8);
    // Belongs to another client and has no items, yet should be listed: the lookup goes by store
    // and state, whichever client is in the sale.
    pedido(71, 4, "001");
    pedido(72, 3, "002");
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO) values (73, 3, '001', 'A')");
    // Drops the messages of the first sale, its closing question included.
    script.clearMessages();
    abreVenda([&](TFrm_DetalhesCabVendas& f) {
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Pedidos de venda em aberto");
            EXPECT_TRUE(t.spdIncluir->isHidden());
            QStringList numeros;
            for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                numeros << t.IBQuery1->fieldByName("NPEDIDO").asString();
            // Sorted so that the check does not depend on the query's own row order.
            numeros.sort();
            EXPECT_EQ(numeros, (QStringList{"70", "71"}));
            // The loop above left the cursor at the end. Escolha() takes the current row, so the
            // wanted one is made current first.
            ASSERT_TRUE(t.IBQuery1->locate("NPEDIDO", 70));
            t.Escolha();
        });
        f.BtnPedido->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(f.Edt_pedido2->text(), "70");
        // Leaving the order edit took the order in.
        EXPECT_EQ(f.LblPedidos->text(), "70");
        EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
        // Opening the item tab ends the intake.
        f.Mercadorias->click();
        for (QWidget* w : std::initializer_list<QWidget*>{f.Edt_cliente, f.BtnCliente, f.Edt_pedido2, f.BtnPedido})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        sai(f);
    });
}

TEST_F(PedidosVendaTest, AUserTiedToARepresentativeFindsOnlyThatRepresentativesActiveClients)
{
    // Ties user ANA to representative R2; the row has to exist before the sale is opened.
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', 'R2')");
    tdb.exec("update PARAMETROS set MOSTRAPEDIDOS = 'N'");
    principal->AbreParametros();
    abreVenda([&](TFrm_DetalhesCabVendas& f) {
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Clientes");
            EXPECT_FALSE(t.spdIncluir->isHidden());
            QStringList codigos;
            for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                codigos << t.IBQuery1->fieldByName("CDCLIE").asString();
            codigos.sort();
            // The sort is on text, which puts "11" before "4". R2 also has client 10, left out
            // because its STATUS is 'I'.
            EXPECT_EQ(codigos, (QStringList{"11", "4"}));
            ASSERT_TRUE(t.IBQuery1->locate("CDCLIE", 11));
            t.Escolha();
        });
        f.BtnCliente->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(f.Edt_cliente->text(), "11");
        sai(f);
    });
}

// A user tied to representative R2 types an order of R1's client: answered as the chooser would,
// nothing taken in; the order lookup lists only the orders of R2's clients.
TEST_F(PedidosVendaTest, AUserTiedToARepresentativeTakesInOnlyThatRepresentativesOrders)
{
    // The store's generic client, which a new sale starts with, is R2's too.
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', 'R2');"
             "update CLIENTES set CDCOM = 'R2' where CDCLIE = 1");
    // With 'N' the order edit and its lookup are used, the two ways in that this test compares.
    tdb.exec("update PARAMETROS set MOSTRAPEDIDOS = 'N'");
    principal->AbreParametros();
    // Pending, in the right store and with 3 units unserved, so the representative is the one
    // reason for refusing it.
    pedido(70, 3, "001", ", CDCOM", ", 'R1'");
    item(70, "P2", 4, 1, 8);
    pedido(71, 4, "001", ", CDCOM", ", 'R2'");
    item(71, "P1", 2, 0, 9);
    abreVenda([&](TFrm_DetalhesCabVendas& f) {
        digitaESai(f.Edt_pedido2, "70");
        // The same text as for an order that does not exist, so the reply does not reveal that
        // order 70 belongs to someone else.
        EXPECT_EQ(script.texts(), QStringList{"Pedido não encontrado ou atendido."});
        EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 0);
        // Still the generic client and its representative, not the order's R1.
        EXPECT_EQ(f.Edt_cliente->text(), "1");
        EXPECT_EQ(f.Edt_CdCom->text(), "R2");
        EXPECT_EQ(f.LblPedidos->text(), "");

        // Removes the refusal just checked, since the pick that follows is expected to raise no
        // message.
        script.clearMessages();
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            QStringList numeros;
            for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                numeros << t.IBQuery1->fieldByName("NPEDIDO").asString();
            EXPECT_EQ(numeros, QStringList{"71"});
            ASSERT_TRUE(t.IBQuery1->locate("NPEDIDO", 71));
            t.Escolha();
        });
        f.BtnPedido->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(script.texts(), QStringList{});
        // The sale still held the generic client, and the order's own client replaces it. The
        // refused order 70 left nothing behind that would count as a first order.
        EXPECT_EQ(f.Edt_cliente->text(), "4");
        EXPECT_EQ(f.LblPedidos->text(), "71");
        EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
        sai(f);
    });
}

} // namespace
