// The sale header with real widgets on a real database, opened as the sales list opens it (its
// caption gives the mode): where a new sale starts by the order parameter, the code checks and
// what the client brings, the client condition of a user tied to a representative, the refusal of
// a sale with a received instalment, the instalments generated from typed terms with the save
// button following the flags, the note windows, and a close that leaves the database as it was.
#include "tests/registers/AmbienteCadastros.h"

#include "core/CurencyEdit.h"
#include "core/Unt_FrameBase.h"
#include "db/MemTable.h"
#include "platform/BrLocale.h"
#include "sales/FICHAVND1.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>

namespace {

class DetalhesCabVendasTest : public AmbienteCadastros {
protected:
    DetalhesCabVendasTest()
    {
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into PARAMETROS (CDLOJA, MOSTRAPEDIDOS, CLIENTESDIVERSOS, CDMPGVENDA, CODCONTAVENDA, GERARFINANCEIRO)"
                 " values ('001', 'N', 1, 'DIN', 7, 'V');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, CDGER, PERCCOMIS) values ('R1', '001', 'ROBERTO', 'A', 'G1', 5);"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('G1', '001', 'GERALDO', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R2', '001', 'RITA', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R9', '001', 'RUBENS', 'I');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (1, 'CONSUMIDOR FINAL', 'CONSUMIDOR', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM, INDIEDEST, ICMS, ESTRES)"
                 " values (3, 'MARIA DA SILVA ME', 'MARIA', 'A', 'R1', '2', 12, 'SP');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM) values (4, 'JOSE', 'JOSE', 'A', 'R2');"
                 "insert into OPFISCAL (CFOP, DESCROP) values ('5102', 'VENDA DE MERCADORIA');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, TELEFONE, CELULAR)"
                 " values (8, 'TRANSPORTES RAPIDO LTDA', 'RAPIDO', 'T', '1133334444', '11999998888');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('DIN', 'DINHEIRO');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BOL', 'BOLETO')");
        principal->AbreParametros();
        script.clearMessages();
    }
    ~DetalhesCabVendasTest() override { LiberaFichasVenda(); }

    // Opens the header as the sales list does: the global instance, the caption with the store box,
    // the date the instalments start from, modally; `drive` closes it.
    void abreVenda(bool inclusao, std::function<void(TFrm_DetalhesCabVendas&)> drive,
                   std::function<void(TFrm_DetalhesCabVendas&)> preenche = {})
    {
        CriaFichasVenda();
        auto* f = Frm_DetalhesCabVendas = new TFrm_DetalhesCabVendas;
        QPointer<TFrm_DetalhesCabVendas> guarda(f);
        f->setWindowTitle((inclusao ? QStringLiteral("Inclusão de vendas da empresa: ")
                                    : QStringLiteral("Alteração de vendas da empresa: "))
                          + principal->ComboEmpresa->currentText());
        if (preenche)
            preenche(*f);
        f->DataBaseVencimentos = f->Dtp_Venda->date();
        script.onForm<TFrm_DetalhesCabVendas>(std::move(drive));
        ui::modal(f);
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guarda.isNull()) << "the header frees itself when it closes";
    }
    // Sair, answered "Sim".
    void sai(TFrm_DetalhesCabVendas& f)
    {
        script.answer(ui::Button::Yes);
        f.Sair->click();
        EXPECT_EQ(script.lastText(), " Desejar sair sem salvar ?");
    }
    // Replaces an edit's text as a clerk does, and leaves it with Enter.
    static void digitaESai(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        digita(e, texto);
        enter(e);
    }
    static void digitaData(QDateEdit* d, const QString& ddmmaaaa)
    {
        d->setFocus();
        d->setSelectedSection(QDateTimeEdit::DaySection);
        digita(d, ddmmaaaa);
    }
    // The stored sale on the list's current row: the shared query on it, as the list keeps it.
    void vendaNaLista(int numero)
    {
        Query& q = *dm->Qr_CabVendas;
        q.close();
        q.setSql(QStringLiteral("select * from CABVENDAS where NBOLETO = :N"));
        q.setParam(QStringLiteral("N"), numero);
        q.open();
        ASSERT_FALSE(q.eof());
    }
    // One order line as the order intake brings it in.
    static void linhaDoPedido(TFrm_DetalhesCabVendas& f, double quantidade, double preco)
    {
        MemTable& t = *f.ClientDataSetProdutos;
        t.append();
        t.fieldByName("ITEM") = f.ProximoItem++;
        t.fieldByName("cdmrc") = QStringLiteral("P1");
        t.fieldByName("DESCRMERC") = QStringLiteral("PARAFUSO");
        t.fieldByName("QUANTIDADE") = quantidade;
        t.fieldByName("PRUNIT") = preco;
        t.fieldByName("DESCONTO") = 0.0;
        t.fieldByName("TIPOOPER") = QStringLiteral("V");
        t.post();
    }
    QStringList parcelas(TFrm_DetalhesCabVendas& f)
    {
        QStringList r;
        MemTable& t = *f.ClientDataSetParcelas;
        for (t.first(); !t.eof(); t.next())
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(t.fieldByName("NPARCELA").asString(), t.fieldByName("VALOR").displayText(),
                          br::date(t.fieldByName("DTVENC").asDate()), t.fieldByName("CDMPG").asString(),
                          t.fieldByName("DESCRMEIO").asString(), t.fieldByName("CODCONTA").asString(),
                          t.fieldByName("HISTORICO").asString());
        return r;
    }
};

TEST_F(DetalhesCabVendasTest, ANewSaleStartsOnTheOrderNumberOrOnTheClientAsTheParameterSays)
{
    for (const char* mostra : {"S", "N", ""}) {
        SCOPED_TRACE(mostra);
        tdb.exec(QStringLiteral("update PARAMETROS set MOSTRAPEDIDOS = '%1'").arg(QLatin1String(mostra)));
        principal->AbreParametros();
        const bool escolhe = QLatin1String(mostra) == QLatin1String("S");
        script.clearMessages();
        abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
            EXPECT_EQ(f.LblBoleto->text(), "0");
            EXPECT_EQ(f.Edt_cliente->text(), "1");
            EXPECT_EQ(f.LblCliente->text(), "CONSUMIDOR");
            EXPECT_EQ(f.Edt_pedido2->isVisibleTo(&f), !escolhe);
            EXPECT_EQ(f.BtnPedido->isVisibleTo(&f), !escolhe);
            EXPECT_EQ(QApplication::focusWidget(), escolhe ? static_cast<QWidget*>(f.Edt_cliente) : f.Edt_pedido2);
            EXPECT_EQ(f.Edt_cliente->x(), escolhe ? f.Edt_pedido2->x() : 112);
            EXPECT_EQ(f.BtnCliente->x(), escolhe ? 84 : 184);
            EXPECT_EQ(f.Lblfinanceiro->text(), "O financeiro está configurado para ser gerado ao gravar a venda.");
            EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
            EXPECT_EQ(f.ProximoItem, 1);
            EXPECT_EQ(f.CbxFrete2->currentText(), "1 - Por conta do destinatário/remetente");
            EXPECT_EQ(f.CbFormadePagamento->currentText(), "0 - Pagamento à Vista");
            EXPECT_EQ(f.LblTotalNota->text(), "0,00");
            // Openers of windows still to come stay in place, disabled.
            EXPECT_TRUE(f.BtnCliente->isVisibleTo(&f));
            EXPECT_FALSE(f.BtnCliente->isEnabled());
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            // "Não" keeps it open.
            script.answer(ui::Button::No);
            f.Sair->click();
            EXPECT_TRUE(f.isVisible());
            sai(f);
        });
    }
}

TEST_F(DetalhesCabVendasTest, TheCodesAreCheckedAndTheClientBringsItsIndicatorRateRepresentativeAndManager)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        digitaESai(f.Edt_cliente, "3");
        EXPECT_EQ(f.LblCliente->text(), "MARIA");
        EXPECT_EQ(f.lblest->text(), " UF: SP");
        EXPECT_EQ(f.Cbx_IndIeDest->currentIndex(), 1);
        EXPECT_EQ(f.Edt_Icms->text(), "12");
        EXPECT_EQ(f.Edt_CdCom->text(), "R1");
        EXPECT_EQ(f.LblComis->text(), "ROBERTO");
        EXPECT_EQ(f.Edt_CdGer->text(), "G1");
        EXPECT_EQ(f.lblgerente->text(), "GERALDO");
        EXPECT_EQ(f.Edt_PercComis->text(), "5,00");
        EXPECT_EQ(f.lbldescontocliente->text(), "Desconto percentual do cliente 0 %");
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();

        // Codes that exist fill their labels.
        digitaESai(f.Edt_Transportador, "8");
        EXPECT_EQ(f.LblNome->text(), "TRANSPORTES RAPIDO LTDA");
        EXPECT_EQ(f.lblTelTransp->text(), "Tel.:1133334444 - 11999998888");
        digitaESai(f.Edt_CfOp1, "5102");
        EXPECT_EQ(f.LblOperacao1->text(), "VENDA DE MERCADORIA");
        digitaESai(f.Edt_CdMpg, "bol");
        EXPECT_EQ(f.LblMpg->text(), "BOLETO");
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();

        // Each code that is not found: its message, the focus back on it; the CFOP is emptied.
        const struct {
            QLineEdit* edit;
            const char* texto;
            const char* mensagem;
            bool falso;
            const char* valido;
        } casos[] = {
            {f.Edt_cliente, "77", "O código do cliente não foi encontrado.", false, "3"},
            {f.Edt_CdCom, "R9", "O código do representante não foi encontrado ou então pode estar como inativo.", false, "R1"},
            {f.Edt_Transportador, "9", "O código do transportador não foi encontrado.", true, "8"},
            {f.Edt_CfOp1, "6999", "Operação não cadastrada.", true, "5102"},
            {f.Edt_CdMpg, "CHQ", "O código do meio de pagamento não foi encontrado.", true, "DIN"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem);
            script.clearMessages();
            digitaESai(c.edit, QString::fromUtf8(c.texto));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            // Leaving the client goes on to the sale date, found or not.
            EXPECT_EQ(QApplication::focusWidget(), c.edit == f.Edt_cliente ? static_cast<QWidget*>(f.Dtp_Venda) : c.edit);
            if (c.edit == f.Edt_CfOp1)
                EXPECT_EQ(f.Edt_CfOp1->text(), "");
            else
                EXPECT_EQ(f.Descricoesf2(), !c.falso);
            script.clearMessages();
            digitaESai(c.edit, QString::fromUtf8(c.valido));
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        }
        // The hidden codes the code sets: installer, supplier and the store of the NF-e.
        const struct {
            QLineEdit* edit;
            const char* mensagem;
            bool falso;
        } ocultos[] = {
            {f.Edt_CdInst, "O código do instalador não foi encontrado ou então pode estar como inativo.", false},
            {f.Edt_CdFrn, "O código do fornecedor não foi encontrado.", false},
            {f.edt_cdloja3, "A empresa não foi cadastrada.", true},
        };
        for (const auto& c : ocultos) {
            SCOPED_TRACE(c.mensagem);
            script.clearMessages();
            c.edit->setText(QStringLiteral("77"));
            EXPECT_EQ(f.Descricoesf2(), !c.falso);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            c.edit->clear();
        }
        script.clearMessages();
        EXPECT_TRUE(f.Descricoesf2());
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        sai(f);
    });
}

TEST_F(DetalhesCabVendasTest, AUserTiedToARepresentativeTypesOnlyThatRepresentativesClients)
{
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', 'R2')");
    tdb.exec("update PARAMETROS set CLIENTESDIVERSOS = 4");
    principal->AbreParametros();
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        EXPECT_EQ(f.LblCliente->text(), "JOSE");
        EXPECT_EQ(f.Edt_CdCom->text(), "R2");
        // Maria is R1's client: to this user she is no client, and brings nothing.
        digitaESai(f.Edt_cliente, "3");
        EXPECT_EQ(script.texts(), QStringList{"O código do cliente não foi encontrado."});
        EXPECT_EQ(f.LblCliente->text(), "");
        EXPECT_EQ(f.lblest->text(), " UF: ");
        EXPECT_EQ(f.Cbx_IndIeDest->currentIndex(), 2);
        EXPECT_EQ(f.Edt_CdCom->text(), "R2");
        EXPECT_EQ(f.LblComis->text(), "RITA");
        EXPECT_EQ(f.Edt_Icms->text(), "0");
        sai(f);
    });
}

TEST_F(DetalhesCabVendasTest, AStoredSaleWithAReceivedInstalmentRefusesItsItemsAndInstalments)
{
    // Without a paper note the sale and its receivables hold no note number: that is one note too.
    const struct {
        const char* nf;
        const char* ntitulo;
        const char* situacao;
        bool recusa;
    } casos[] = {{"null", "null", "R", true},   {"null", "''", "R", true}, {"123", "'123'", "R", true},
                 {"123", "'999'", "R", false},  {"null", "null", "A", false}};
    int numero = 50;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nf) + "/" + c.ntitulo + "/" + c.situacao);
        ++numero;
        tdb.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, NF, TOTBOLETO, SUBTOTAL, PEDIDOS, OBS)"
                                " values ('001', %1, 'V', 3, '2024-01-10', %2, 100, 100, '7,9', 'Entregar no portão');"
                                "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO, SITUACAO, VLTIT)"
                                " values (%1, '001', %1, %3, '%4', 100)")
                     .arg(numero)
                     .arg(QLatin1String(c.nf), QLatin1String(c.ntitulo), QLatin1String(c.situacao)));
        vendaNaLista(numero);
        abreVenda(
            false,
            [&](TFrm_DetalhesCabVendas& f) {
                EXPECT_EQ(f.TemParcelaQuitada, c.recusa);
                EXPECT_EQ(f.LblPedidos->text(), "7,9");
                EXPECT_EQ(Frm_fichaVnd1->Texto(), "Entregar no portão");
                EXPECT_EQ(QApplication::focusWidget(), f.Dtp_Venda);
                EXPECT_EQ(f.PrazosOriginais.value(0), "30");
                script.clearMessages();
                f.Mercadorias->click();
                f.Parcelas->click();
                if (c.recusa) {
                    EXPECT_EQ(script.texts(), (QStringList{"Esta venda já tem nota fiscal ou parcela quitada.",
                                                           "Esta venda já tem nota fiscal ou parcela quitada."}));
                    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabDados);
                    EXPECT_EQ(f.ClientDataSetParcelas->recordCount(), 0);
                } else {
                    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
                    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabProdutos);
                    EXPECT_EQ(parcelas(f), QStringList{"1 100,00 09/02/2024 DIN DINHEIRO 7 VENDA DE PRODUTOS"});
                }
                sai(f);
            },
            [&](TFrm_DetalhesCabVendas& f) {
                // The list fills the header from the stored row.
                f.LblBoleto->setText(QString::number(numero));
                f.Edt_cliente->setText("3");
                f.Dtp_Venda->setDate(QDate(2024, 1, 10));
                f.Edt_prazo[0]->setText("30");
                f.Edt_Valor->setValue(100);
                f.LblTotalNota->setText("100,00");
            });
    }
}

TEST_F(DetalhesCabVendasTest, TypedTermsGiveTheInstalmentsAndTheSaveButtonFollowsTheirConfirmation)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        QStringList listas;
        f.ListaParcelas = [&](TFrm_DetalhesCabVendas& h, const QString& caption) {
            listas << caption;
            h.VencimentosConferidos = true;
        };
        // No items yet: no instalments.
        f.Parcelas->click();
        EXPECT_EQ(script.lastText(), "Antes de inserir os vencimentos, insira os produtos.");
        EXPECT_TRUE(listas.isEmpty());

        // A sale date after today is refused and keeps the focus.
        script.clearMessages();
        digitaData(f.Dtp_Venda, br::date(QDate::currentDate().addDays(1)).remove('/'));
        enter(f.Dtp_Venda);
        EXPECT_EQ(script.lastText(), "A data da venda não pode ser maior do que a data do sistema.");
        EXPECT_EQ(QApplication::focusWidget(), f.Dtp_Venda);

        digitaData(f.Dtp_Venda, "10012024");
        enter(f.Dtp_Venda);
        EXPECT_EQ(f.Dtp_Venda->date(), QDate(2024, 1, 10));
        EXPECT_TRUE(f.DataAlterada);
        linhaDoPedido(f, 4, 25);
        f.TotalizaProdutos();
        EXPECT_EQ(f.LblTotProdutos->text(), "100,00");
        EXPECT_EQ(f.LblTotalNota->text(), "100,00");
        // A percentage discount takes the money discount's place: zeroed and disabled; 0 gives it back.
        digitaESai(f.Edt_Desconto, "5");
        EXPECT_EQ(f.LblTotalNota->text(), "100,00");   // the money discount's own exit comes with the totals
        digitaESai(f.Edt_PercDesconto, "10");
        EXPECT_FALSE(f.Edt_Desconto->isEnabled());
        EXPECT_EQ(f.Edt_Desconto->text(), "0,00");
        EXPECT_EQ(f.LblTotalNota->text(), "100,00");
        digitaESai(f.Edt_PercDesconto, "0");
        EXPECT_TRUE(f.Edt_Desconto->isEnabled());
        for (int i = 0; i < 3; ++i)
            digitaESai(f.Edt_prazo[i], QStringList{"0", "30", "60"}[i]);
        EXPECT_TRUE(f.PrazosAlterados);

        script.clearMessages();
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        EXPECT_EQ(script.texts(), QStringList{"Você mudou a data de emissão. O sistema irá incluir novos vencimentos. Deseja continuar ?"});
        EXPECT_EQ(parcelas(f), (QStringList{"1 33,34 10/01/2024 DIN DINHEIRO 7 VENDA DE PRODUTOS",
                                            "2 33,33 09/02/2024 DIN DINHEIRO 7 VENDA DE PRODUTOS",
                                            "3 33,33 10/03/2024 DIN DINHEIRO 7 VENDA DE PRODUTOS"}));
        EXPECT_EQ(listas, QStringList{"Parcelas da venda nº 0"});
        EXPECT_EQ(f.DataBaseVencimentos, QDate(2024, 1, 10));
        EXPECT_TRUE(f.Salvar->isVisibleTo(&f));
        EXPECT_FALSE(f.DataAlterada || f.PrazosAlterados || f.ValoresAlterados);

        // A term left unchanged keeps the save; a changed one hides it until confirmed again. (The
        // terms as an order brought them are the snapshot the order intake takes.)
        f.PrazosOriginais = f.PrazosDigitados;
        enter(f.Edt_prazo[1]);
        EXPECT_TRUE(f.Salvar->isVisibleTo(&f));
        digitaESai(f.Edt_prazo[1], "45");
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        EXPECT_FALSE(f.VencimentosConferidos);
        // Refused, nothing changes.
        script.clearMessages();
        script.answer(ui::Button::No);
        f.Parcelas->click();
        EXPECT_EQ(script.texts(), QStringList{"Você mudou os prazos de pagamento, o sistema vai incluir novos vencimentos. Deseja continuar ?"});
        EXPECT_EQ(f.ClientDataSetParcelas->recordCount(), 3);
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        // Accepted: made again from the terms, with a payment means of the header.
        digitaESai(f.Edt_CdMpg, "BOL");
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        EXPECT_EQ(parcelas(f), (QStringList{"1 33,34 10/01/2024 BOL BOLETO 7 VENDA DE PRODUTOS",
                                            "2 33,33 24/02/2024 BOL BOLETO 7 VENDA DE PRODUTOS",
                                            "3 33,33 10/03/2024 BOL BOLETO 7 VENDA DE PRODUTOS"}));
        EXPECT_TRUE(f.Salvar->isVisibleTo(&f));

        // No term: one instalment of the whole total due that day, term 1 set to "0"; and with
        // term 1 blank the first instalment generated carries the cent.
        for (QLineEdit* e : f.Edt_prazo)
            digitaESai(e, "");
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        EXPECT_EQ(parcelas(f), QStringList{"1 100,00 10/01/2024 BOL BOLETO 7 VENDA DE PRODUTOS"});
        EXPECT_EQ(f.Edt_prazo[0]->text(), "0");
        digitaESai(f.Edt_prazo[0], "");
        digitaESai(f.Edt_prazo[1], "2");
        digitaESai(f.Edt_prazo[2], "3");
        digitaESai(f.Edt_prazo[4], "5");
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        EXPECT_EQ(parcelas(f), (QStringList{"2 33,34 12/01/2024 BOL BOLETO 7 VENDA DE PRODUTOS",
                                            "3 33,33 13/01/2024 BOL BOLETO 7 VENDA DE PRODUTOS",
                                            "5 33,33 15/01/2024 BOL BOLETO 7 VENDA DE PRODUTOS"}));
        sai(f);
    });
}

TEST_F(DetalhesCabVendasTest, TheNoteWindowsKeepTheirTextAndClosingLeavesTheDatabaseAsItWas)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        script.onForm<TFrm_fichaVnd1>([&](TFrm_fichaVnd1& o) {
            EXPECT_EQ(o.windowTitle(), "Venda nº: 0");
            EXPECT_EQ(o.LblTitulo->text(), "Observações da venda ");
            digita(o.MemObs, "Entregar pela manhã");
            o.Btn_Sair->click();
        });
        f.PnlObservacao->click();
        script.onForm<TFrm_fichaVenda>([&](TFrm_fichaVenda& a) {
            EXPECT_EQ(a.LblTitulo->text(), "Acompanhamento de venda");
            digita(a.Acompanhamento, "Ligar dia 15");
            QTest::keyClick(a.Acompanhamento, Qt::Key_Escape);
            EXPECT_FALSE(a.isVisible());
        });
        f.BtnAcompanhamento->click();
        EXPECT_EQ(Frm_fichaVnd1->Texto(), "Entregar pela manhã");
        EXPECT_EQ(Frm_fichaVenda->Texto(), "Ligar dia 15");

        // Something the form wrote and did not commit.
        Query q(dm->DbQuiroval, dm->IBTransactionQuiroval);
        q.setSql("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE) values ('001', 90, 'V', 1)");
        q.execSql();
        dm->Qr_ParcVendas->setSql("select * from PARCVENDAS");
        dm->Qr_ParcVendas->open();
        script.answer(ui::Button::Yes);
        QTest::keyClick(f.Edt_cliente, Qt::Key_Escape);   // Esc asks, as Sair does
        EXPECT_EQ(script.lastText(), " Desejar sair sem salvar ?");
    });
    EXPECT_EQ(gravado("select count(*) from CABVENDAS"), QStringList{"0"});
    Query q(dm->DbQuiroval, dm->IBTransactionQuiroval);
    q.setSql("select count(*) from CABVENDAS");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0);
    EXPECT_FALSE(dm->Qr_ParcVendas->active());
    // The windows outlive the header: the save (and the list) find their text.
    ASSERT_TRUE(Frm_fichaVnd1);
    EXPECT_EQ(Frm_fichaVnd1->Texto(), "Entregar pela manhã");
}

} // namespace
