// The sale header with real widgets on a real database, opened as the sales list opens it (its
// caption gives the mode): where a new sale starts by the order parameter, the code checks and
// what the client brings, the client condition of a user tied to a representative, the refusal of
// a sale with a received instalment, the instalments generated from typed terms with the save
// button following the flags, the note windows, and a close that leaves the database as it was.
#include "tests/registers/AmbienteCadastros.h"
#include "tests/support/ReleTeste.h"
#include "tests/support/StatusPintado.h"

#include "core/CurencyEdit.h"
#include "core/RegistroLido.h"
#include "core/Unt_FrameSalvaESai.h"
#include "products/EscolhaLocal.h"
#include "core/Unt_FrameBase.h"
#include "db/MemTable.h"
#include "finance/RegrasFinanceiras.h"
#include "returns/DevolucaoVenda.h"
#include "tests/returns/CabecalhoDevolucaoTeste.h"
#include "sales/ExclusaoVenda.h"
#include "db/BrLocale.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UntAjuda.h"
#include "partners/Unt_ConsultaVendasClientes.h"
#include "sales/FICHAVND1.h"
#include "sales/LancamentoVenda.h"
#include "sales/Unt_ConsultaParcelasCabVendas.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "sales/Unt_DetalhesParcVendas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QTest>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QLabel>
#include <QProcess>

#include <csignal>
#include <sys/types.h>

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
            // The client lookup is open to a new sale.
            EXPECT_TRUE(f.BtnCliente->isVisibleTo(&f));
            EXPECT_TRUE(f.BtnCliente->isEnabled());
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            // "Não" keeps it open.
            script.answer(ui::Button::No);
            f.Sair->click();
            EXPECT_TRUE(f.isVisible());
            sai(f);
        });
    }
}

// The client lookup lists the clients as they were read (by code): the name typed on its grid
// still finds the row, and Enter takes it.
TEST_F(DetalhesCabVendasTest, TheClientLookupFindsTheNameTypedThoughTheListIsInCodeOrder)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.LblComoPesquisar->text(),
                      "Lista em ordem de código: digite o começo do texto ou do nome para ir à linha. Para pesquisar em "
                      "outra coluna, clique no título dela.");
            EXPECT_EQ(t.IBQuery1->fieldByName(QStringLiteral("NOME")).asString(), "CONSUMIDOR FINAL");
            t.DBGrid->setFocus();
            QTest::keyClicks(t.DBGrid, QStringLiteral("jo"));
            EXPECT_EQ(t.IBQuery1->fieldByName(QStringLiteral("NOME")).asString(), "JOSE");
            // A code typed goes on finding the code (Backspace takes the letters back).
            QTest::keyClick(t.DBGrid, Qt::Key_Backspace);
            QTest::keyClick(t.DBGrid, Qt::Key_Backspace);
            QTest::keyClicks(t.DBGrid, QStringLiteral("3"));
            EXPECT_EQ(t.IBQuery1->fieldByName(QStringLiteral("NOME")).asString(), "MARIA DA SILVA ME");
            QTest::keyClick(t.DBGrid, Qt::Key_Backspace);
            QTest::keyClicks(t.DBGrid, QStringLiteral("jos"));
            QTest::keyClick(t.DBGrid, Qt::Key_Return);
        });
        QTest::mouseClick(f.BtnCliente, Qt::LeftButton);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(f.Edt_cliente->text(), "4");
        sai(f);
    });
}

// The tab "Reservado" shows no caption beside nothing: the edits the sale keeps hidden go with
// their captions. Its freight is the sale's, however it came, and typed there it is the sale's.
TEST_F(DetalhesCabVendasTest, TheReservedTabShowsOnlyTheFreightAndItIsTheSalesFreight)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        QTabBar* abas = f.PageControl1->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(f.PageControl1->indexOf(f.TabReservado)).center());
        QStringList rotulos;
        for (QLabel* l : f.TabReservado->findChildren<QLabel*>())
            if (l->isVisibleTo(&f) && !l->text().trimmed().isEmpty())
                rotulos << l->text();
        EXPECT_EQ(rotulos, QStringList{"Frete R$"});
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(f.PageControl1->indexOf(f.TabDados)).center());
        digitaESai(f.Edt_Frete, "2,00");
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(f.PageControl1->indexOf(f.TabReservado)).center());
        EXPECT_EQ(f.Edt_Frete1->text(), "2,00");
        // Passing through it changes nothing.
        f.Edt_Frete1->setFocus();
        QTest::keyClick(f.Edt_Frete1, Qt::Key_Tab);
        EXPECT_EQ(f.Edt_Frete->text(), "2,00");
        // A stored freight brought in by the code shows there too.
        f.Edt_Frete->setText(QStringLiteral("4,50"));
        EXPECT_EQ(f.Edt_Frete1->text(), "4,50");
        digitaESai(f.Edt_Frete1, "3,25");
        EXPECT_EQ(f.Edt_Frete->text(), "3,25");
        EXPECT_EQ(f.LblTotalNota->text(), "3,25");
        sai(f);
    });
}

// Leaving the client by a click on another field runs its exit and leaves the focus where the
// clerk clicked: the next keys are that field's, not the sale date's. Enter still goes on to the date.
TEST_F(DetalhesCabVendasTest, AClickOutOfTheClientKeepsTheFocusWhereTheClerkClicked)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        const QDate data = f.Dtp_Venda->date();
        f.activateWindow();
        QCoreApplication::processEvents();
        f.Edt_cliente->setFocus();
        f.Edt_cliente->selectAll();
        QTest::keyClick(f.Edt_cliente, Qt::Key_Backspace);
        digita(f.Edt_cliente, "3");
        QTest::mouseClick(f.Edt_CdMpg, Qt::LeftButton);
        // The focus a click gives (the offscreen platform moves none itself).
        f.Edt_CdMpg->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.LblCliente->text(), "MARIA");
        EXPECT_EQ(QApplication::focusWidget(), f.Edt_CdMpg);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        digita(f.Edt_CdMpg, "bol");
        EXPECT_EQ(f.Edt_CdMpg->text().toUpper(), "BOL");
        EXPECT_EQ(f.Dtp_Venda->date(), data);
        digitaESai(f.Edt_cliente, "3");
        EXPECT_EQ(QApplication::focusWidget(), f.Dtp_Venda);
        sai(f);
    });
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
            {f.Edt_CdCom, "R9",
             "O código do representante não foi encontrado ou então pode estar como inativo.\r"
             "Cadastre-o em Cadastros > Representantes.",
             false, "R1"},
            {f.Edt_Transportador, "9", "O código do transportador não foi encontrado.", true, "8"},
            {f.Edt_CfOp1, "6999", "Operação não cadastrada.", true, "5102"},
            {f.Edt_CdMpg, "CHQ",
             "O código do meio de pagamento não foi encontrado.\rCadastre-o em Tabelas > Vendas > Meios de pagamento.", true,
             "DIN"},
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
        const char* origem = "null";   // an agency sale of the same number and note posted "T"
    } casos[] = {{"null", "null", "R", true},   {"null", "''", "R", true}, {"123", "'123'", "R", true},
                 {"123", "'999'", "R", false},  {"null", "null", "A", false}, {"123", "'123'", "R", false, "'T'"}};
    int numero = 50;
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'PARAFUSO')");
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nf) + "/" + c.ntitulo + "/" + c.situacao + "/" + c.origem);
        ++numero;
        // The stored item loads with the sale and gives its products total.
        tdb.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, NF, TOTBOLETO, SUBTOTAL, PEDIDOS, OBS, PRAZO1)"
                                " values ('001', %1, 'V', 3, '2024-01-10', %2, 100, 100, '7,9', 'Entregar no portão', 30);"
                                "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, TIPOOPER, TBOLETO)"
                                " values ('001', %1, 1, 'P1', 'AZ', 4, 25, 0, 'V', 'V');"
                                "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO, SITUACAO, VLTIT, ORIGEM)"
                                " values (%1, '001', %1, %3, '%4', 100, %5)")
                     .arg(numero)
                     .arg(QLatin1String(c.nf), QLatin1String(c.ntitulo), QLatin1String(c.situacao), QLatin1String(c.origem)));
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
                if (!c.recusa)
                    script.onForm<TFrm_ConsultaParcelasCabVendas>([](TFrm_ConsultaParcelasCabVendas& l) {
                        EXPECT_EQ(l.LblTotParcelas->text(), "100,00");
                        l.close();
                    });
                f.Parcelas->click();
                EXPECT_EQ(script.pendingForms(), 0);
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
            // The list hands the header its stored row.
            [&](TFrm_DetalhesCabVendas& f) { f.AbreDocumento(*dm->Qr_CabVendas); });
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
        script.clearMessages();
        digitaESai(f.Edt_Desconto, "5");
        EXPECT_EQ(script.texts(), QStringList{"Você alterou o valor da venda. Entre em vencimentos para mudar os valores das parcelas."});
        EXPECT_EQ(f.LblTotalNota->text(), "95,00");
        EXPECT_TRUE(f.ValoresAlterados);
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

namespace {

// The instalment list on the header's instalments, driven as a clerk does: its closing check
// against the note total, the instalment form's refusals and what it stores, and the removal.
class ParcelasVendasTest : public DetalhesCabVendasTest {
protected:
    ParcelasVendasTest()
    {
        tdb.exec("insert into CONTA (CODCONTA, CDLOJA, TIPO, DESCRCONTA) values (7, '001', 'Caixa', 'CAIXA');"
                 "insert into CONTA (CODCONTA, CDLOJA, TIPO, DESCRCONTA) values (8, '002', 'Banco', 'BANCO OUTRA LOJA');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('CHP', 'CHEQUE PRE');"
                 "update PARAMETROS set CHEQUEVISTA = 'CHV', CHEQUEPRE = 'CHP'");
        principal->AbreParametros();
        script.clearMessages();
    }
    // A new sale of 100,00 with the terms 0, 30 and 60, made into instalments without the list.
    void vendaDeCem(TFrm_DetalhesCabVendas& f)
    {
        linhaDoPedido(f, 4, 25);
        f.TotalizaProdutos();
        for (int i = 0; i < 3; ++i)
            digitaESai(f.Edt_prazo[i], QStringList{"0", "30", "60"}[i]);
        f.ListaParcelas = {};
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        f.ListaParcelas = MostraParcelasDaVenda;
        script.clearMessages();
    }
    // The list shown by "Vencimentos", driven by `drive`.
    void naLista(TFrm_DetalhesCabVendas& f, std::function<void(TFrm_ConsultaParcelasCabVendas&)> drive)
    {
        script.onForm<TFrm_ConsultaParcelasCabVendas>(std::move(drive));
        f.Parcelas->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    static void salva(TFrm_DetalhesParcVendas& p) { p.TFrame21->Btn_Salvar->click(); }
};

TEST_F(ParcelasVendasTest, ClosingTheListComparesTheInstalmentsWithTheNoteTotal)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        vendaDeCem(f);
        // 33,34 + 33,33 + 33,33 make the 100,00: confirmed without a message.
        naLista(f, [&](TFrm_ConsultaParcelasCabVendas& l) {
            EXPECT_EQ(l.windowTitle(), "Parcelas da venda nº 0");
            EXPECT_EQ(l.TFrameBase1->Label1->text(), "Recebimentos da venda ");
            EXPECT_EQ(l.LblTotNota->text(), "100,00");
            EXPECT_EQ(l.LblTotParcelas->text(), "100,00");
            l.TFrameBase1->TbFechar->click();
        });
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        EXPECT_TRUE(f.VencimentosConferidos);
        EXPECT_TRUE(f.Salvar->isVisibleTo(&f));

        // The first changed to 33,33: three times 33,33 do not make the total.
        naLista(f, [&](TFrm_ConsultaParcelasCabVendas& l) {
            script.onForm<TFrm_DetalhesParcVendas>([&](TFrm_DetalhesParcVendas& p) {
                EXPECT_EQ(p.windowTitle(), "Alteração de Parcelas de Venda");
                EXPECT_FALSE(p.Edt_Parcela->isEnabled());
                EXPECT_EQ(p.Edt_Valor->text(), "33,34");
                EXPECT_EQ(p.LblMeio->text(), "DINHEIRO");
                EXPECT_EQ(p.LblConta->text(), "CAIXA");
                EXPECT_FALSE(p.RgCheque->isVisible());
                digitaESai(p.Edt_Valor, "33,33");
                salva(p);
            });
            l.TFrameBase1->TbAlterar->click();
            EXPECT_EQ(l.LblTotParcelas->text(), "99,99");
            l.TFrameBase1->TbFechar->click();
        });
        EXPECT_EQ(script.texts(), QStringList{"O total da nota está diferente do total das parcelas."});
        EXPECT_FALSE(f.VencimentosConferidos);
        EXPECT_TRUE(f.ValoresAlterados);
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));

        // An instalment without a means: warned first, and the total is still checked (now 100,00).
        script.clearMessages();
        script.answer(ui::Button::Yes);   // "Você mudou os valores..."
        naLista(f, [&](TFrm_ConsultaParcelasCabVendas& l) {
            MemTable& t = *f.ClientDataSetParcelas;
            t.last();
            t.edit();
            t.fieldByName("CDMPG") = QString();
            t.post();
            l.TFrameBase1->TbFechar->click();
        });
        EXPECT_EQ(script.texts(), (QStringList{"Você mudou os valores. O sistema irá mudar os vencimentos. Deseja continuar ?",
                                               "Você não informou os meios de pagamento."}));
        EXPECT_TRUE(f.VencimentosConferidos);
        EXPECT_EQ(f.ClientDataSetParcelas->recordCount(), 3) << "made again, not appended";

        // The save's check: an instalment without an account or without a means.
        script.clearMessages();
        EXPECT_FALSE(f.VerificaVencimentos());
        EXPECT_EQ(script.lastText(), "Vá em vencimentos e informe o meio de pagamento.");
        MemTable& t = *f.ClientDataSetParcelas;
        t.first();
        t.edit();
        t.fieldByName("CODCONTA") = QVariant();
        t.post();
        EXPECT_FALSE(f.VerificaVencimentos());
        EXPECT_EQ(script.lastText(), "Vá em vencimentos e informe a conta corrente.");
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName("CODCONTA") = 7;
            t.fieldByName("CDMPG") = QStringLiteral("DIN");
            t.post();
        }
        script.clearMessages();
        EXPECT_TRUE(f.VerificaVencimentos());
        t.emptyTable();
        EXPECT_FALSE(f.VerificaVencimentos());
        EXPECT_TRUE(script.texts().isEmpty());
        sai(f);
    });
}

TEST_F(ParcelasVendasTest, TheInstalmentFormRefusesWhatCannotBeStoredAndTheListRemovesOne)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        vendaDeCem(f);
        naLista(f, [&](TFrm_ConsultaParcelasCabVendas& l) {
            script.onForm<TFrm_DetalhesParcVendas>([&](TFrm_DetalhesParcVendas& p) {
                EXPECT_EQ(p.windowTitle(), "Inclusão de Parcelas de Venda");
                EXPECT_EQ(p.Dtp_Venc->date(), QDate::currentDate());
                // A number already used is emptied on leaving it.
                digitaESai(p.Edt_Parcela, "2");
                EXPECT_EQ(script.lastText(), "Este número de parcela já foi cadastrado.");
                EXPECT_EQ(p.Edt_Parcela->text(), "");
                // Each refusal in turn, nothing written.
                const struct {
                    QLineEdit* campo;
                    const char* texto;
                    const char* mensagem;
                } passos[] = {
                    {p.Edt_Parcela, "a", "Informe a conta corrente.\rUma conta nova se cadastra em Cadastros > Contas correntes / Caixa."},
                    {p.Edt_Conta, "7", "Informe o valor."},
                    {p.Edt_Valor, "1234,50", "O número da parcela deve ser um número inteiro."},
                    {p.Edt_Parcela, "4", "Informe o meio de pagamento."},
                    {p.Edt_Meio, "zzz",
                     "O código do meio de pagamento não foi encontrado.\rCadastre-o em Tabelas > Vendas > Meios de pagamento."},
                };
                for (const auto& passo : passos) {
                    SCOPED_TRACE(passo.mensagem);
                    digitaESai(passo.campo, QLatin1String(passo.texto));
                    script.clearMessages();
                    salva(p);
                    EXPECT_EQ(script.lastText(), passo.mensagem);
                    EXPECT_EQ(f.ClientDataSetParcelas->recordCount(), 3);
                }
                EXPECT_EQ(p.Edt_Parcela->text(), "4");
                EXPECT_EQ(p.Edt_Meio->text(), "ZZZ");
                digitaESai(p.Edt_Meio, "din");
                digitaESai(p.Edt_Historico, "sinal");
                salva(p);
            });
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(l.LblTotParcelas->text(), "1.334,50");

            // Deleting the second of 1, 2, 3, 4 leaves 1, 3, 4.
            QTest::mouseClick(l.Dbg_Grid->viewport(), Qt::LeftButton, {},
                              l.Dbg_Grid->visualRect(l.Dbg_Grid->model()->index(1, 0)).center());
            script.answer(ui::Button::Yes);
            l.TFrameBase1->TbExcluir->click();
            EXPECT_EQ(script.lastText(), "Deseja excluir a parcela 2 ?");
            EXPECT_EQ(l.LblTotParcelas->text(), "1.301,17");
            l.close();   // the title bar: the closing check too
        });
        MemTable& t = *f.ClientDataSetParcelas;
        QStringList numeros;
        for (t.first(); !t.eof(); t.next())
            numeros << t.fieldByName("NPARCELA").asString();
        EXPECT_EQ(numeros, (QStringList{"1", "3", "4"}));
        t.last();
        EXPECT_DOUBLE_EQ(t.fieldByName("VALOR").asFloat(), 1234.5);
        EXPECT_EQ(t.fieldByName("HISTORICO").asString(), "SINAL");
        EXPECT_EQ(t.fieldByName("TIPOCHEQUE").asInteger(), -1);
        EXPECT_EQ(t.fieldByName("CDLOJA").asString(), "001");
        EXPECT_FALSE(f.VencimentosConferidos) << "closed by the title bar on totals that differ";
        sai(f);
    });
}

// The clerk leaves the list by keys: "Fechar" by its Alt key, Esc, or the title bar's close; each
// runs the closing check, so that on totals that agree the header shows its save. The bar's
// buttons all lie inside its width.
TEST_F(ParcelasVendasTest, EveryWayOutOfTheListRunsTheClosingCheck)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        vendaDeCem(f);
        const std::pair<const char*, std::function<void(TFrm_ConsultaParcelasCabVendas&)>> saidas[] = {
            {"Alt do Fechar", [](TFrm_ConsultaParcelasCabVendas& l) {
                 l.activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
                 ASSERT_EQ(l.TFrameBase1->TbFechar->Atalho(), QLatin1Char('F'));
                 QTest::keyClick(&l, Qt::Key_F, Qt::AltModifier);
             }},
            {"Esc", [](TFrm_ConsultaParcelasCabVendas& l) { QTest::keyClick(l.Dbg_Grid, Qt::Key_Escape); }},
            {"fechar da janela", [](TFrm_ConsultaParcelasCabVendas& l) { l.close(); }},
        };
        for (const auto& [como, sai] : saidas) {
            SCOPED_TRACE(como);
            f.VencimentosConferidos = false;
            f.Salvar->hide();
            bool fechada = false;
            naLista(f, [&](TFrm_ConsultaParcelasCabVendas& l) {
                for (TBotaoPainel* b : {l.TFrameBase1->TbIncluir, l.TFrameBase1->TbAlterar, l.TFrameBase1->TbExcluir,
                                        l.TFrameBase1->TbFechar})
                    EXPECT_TRUE(l.TFrameBase1->rect().contains(b->geometry())) << b->objectName().toStdString();
                QPointer<TFrm_ConsultaParcelasCabVendas> viva(&l);
                sai(l);
                QCoreApplication::processEvents();
                // The list frees itself when it closes.
                fechada = !viva || !viva->isVisible();
            });
            EXPECT_TRUE(fechada);
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            EXPECT_TRUE(f.VencimentosConferidos);
            EXPECT_TRUE(f.Salvar->isVisibleTo(&f));
        }
        sai(f);
    });
}

TEST_F(ParcelasVendasTest, AChequeMeansAsksForItsKindOnlyWhenClearingDaysAreSet)
{
    for (const bool dias : {true, false}) {
        SCOPED_TRACE(dias);
        tdb.exec(QStringLiteral("update PARAMETROS set DIASCHEQUESUPERIOR = %1").arg(dias ? "2" : "null"));
        principal->AbreParametros();
        abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
            vendaDeCem(f);
            naLista(f, [&](TFrm_ConsultaParcelasCabVendas& l) {
                script.onForm<TFrm_DetalhesParcVendas>([&](TFrm_DetalhesParcVendas& p) {
                    digitaESai(p.Edt_Parcela, "9");
                    digitaESai(p.Edt_Meio, "CHP");
                    EXPECT_TRUE(p.RgCheque->isVisible());
                    EXPECT_EQ(p.LblMeio->text(), "CHEQUE PRE");
                    digitaESai(p.Edt_Conta, "7");
                    digitaESai(p.Edt_Valor, "10");
                    script.clearMessages();
                    salva(p);
                    if (dias) {
                        EXPECT_EQ(script.lastText(), "O tipo do cheque não foi informado.");
                        EXPECT_EQ(f.ClientDataSetParcelas->recordCount(), 3);
                        QTest::mouseClick(p.RgCheque->Item(1), Qt::LeftButton);
                        salva(p);
                    }
                });
                l.TFrameBase1->TbIncluir->click();
                l.TFrameBase1->TbFechar->click();
            });
            MemTable& t = *f.ClientDataSetParcelas;
            t.last();
            EXPECT_EQ(t.fieldByName("NPARCELA").asInteger(), 9);
            EXPECT_EQ(t.fieldByName("TIPOCHEQUE").asInteger(), dias ? 1 : -1);
            sai(f);
        });
    }
}

} // namespace

namespace {

// The item tab: the totals, the substitution and percentage, the remove and marking commands, the
// stock colours; and the value, date and lookup edits of the header.
class ItensVendaTest : public DetalhesCabVendasTest {
protected:
    ItensVendaTest()
    {
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'PARAFUSO');"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P2', 'PORCA');"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P3', 'ARRUELA');"
                 "insert into IMPOSTOMERC (CDMRC, ESPECIETRIB, ICMSSUBSTITUICAO) values ('P2', '202', 30);"
                 "insert into IMPOSTOMERC (CDMRC, ESPECIETRIB) values ('P3', '102');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P1', 'CX', '001', 10);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P2', 'CX', '001', 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P2', 'CX', '002', 50);"
                 "insert into MENSAGENSNF (CODIGO, DESCR1, DESCR2, DESCR3, DESCR4, DESCR5)"
                 " values ('A', 'A1', 'A2', 'A3', 'A4', 'A5');"
                 "insert into MENSAGENSNF (CODIGO, DESCR1, DESCR2, DESCR3, DESCR4, DESCR5)"
                 " values ('B', 'B1', 'B2', 'B3', 'B4', 'B5')");
    }
    struct Item {
        const char* produto;
        double quantidade;
        double preco;
        double desconto;
        double disponivel;
        int icms;
    };
    static void itens(TFrm_DetalhesCabVendas& f, std::initializer_list<Item> linhas)
    {
        MemTable& t = *f.ClientDataSetProdutos;
        for (const Item& i : linhas) {
            t.append();
            t.fieldByName("ITEM") = f.ProximoItem++;
            t.fieldByName("cdmrc") = QLatin1String(i.produto);
            t.fieldByName("Cor") = QStringLiteral("CX");
            t.fieldByName("QUANTIDADE") = i.quantidade;
            t.fieldByName("PRUNIT") = i.preco;
            t.fieldByName("DESCONTO") = i.desconto;
            t.fieldByName("Disponivel") = i.disponivel;
            t.fieldByName("ICMS") = i.icms;
            t.post();
        }
        t.first();
        f.TotalizaProdutos();
    }
    static QStringList linhas(TFrm_DetalhesCabVendas& f)
    {
        QStringList r;
        MemTable& t = *f.ClientDataSetProdutos;
        for (t.first(); !t.eof(); t.next())
            r << t.fieldByName("ITEM").asString() + ' ' + t.fieldByName("cdmrc").asString() + ' '
                     + t.fieldByName("Selecionado").asString();
        return r;
    }
    static void linhaDaGrade(TFrm_DetalhesCabVendas& f, int linha)
    {
        QTest::mouseClick(f.Dbg_Grid->viewport(), Qt::LeftButton, {},
                          f.Dbg_Grid->visualRect(f.Dbg_Grid->model()->index(linha, 1)).center());
    }
};

TEST_F(ItensVendaTest, TheTotalsTakeTheTypedValuesAndTheSubstitutionAndPercentageFollowTheItems)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        f.Mercadorias->click();
        itens(f, {{"P1", 2, 10, 1, 10, 0}, {"P3", 1, 5, 0, 10, 0}, {"P1", 1, -4, 0, 10, 0}, {"P1", 1, 3, -2, 10, 0}});
        EXPECT_EQ(f.LblTotProdutos->text(), "26,00") << "a negative price or discount counts 0";
        // The grid's lines are the header's: a negative price or discount counts 0 there too.
        MemTable& t = *f.ClientDataSetProdutos;
        t.moveTo(2);
        EXPECT_DOUBLE_EQ(t.fieldByName("Total").asFloat(), 0);
        t.moveTo(3);
        EXPECT_DOUBLE_EQ(t.fieldByName("Total").asFloat(), 3);
        t.last();
        t.remove();
        t.last();
        t.remove();
        f.TotalizaProdutos();
        EXPECT_EQ(f.LblTotProdutos->text(), "23,00");

        f.PageControl1->setCurrentIndex(0);
        for (auto [e, texto] : {std::pair{f.Edt_ValSeguro, "1"}, {f.Edt_ValOutrasDesp, "0,50"}, {f.edt_ValIpi, "4"}})
            digitaESai(e, QLatin1String(texto));
        EXPECT_EQ(f.Edt_ValOutrasDesp->text(), "0,50");
        digitaESai(f.Edt_BaseIcms, "");
        EXPECT_EQ(f.Edt_BaseIcms->text(), "0,00");
        script.clearMessages();
        digitaESai(f.Edt_Desconto, "3");
        EXPECT_EQ(script.texts(), QStringList{"Você alterou o valor da venda. Entre em vencimentos para mudar os valores das parcelas."});
        digitaESai(f.Edt_Frete, "10");
        EXPECT_EQ(f.Edt_Frete1->text(), "10,00");
        digitaESai(f.Edt_Strib, "2");
        EXPECT_EQ(f.LblTotalNota->text(), "37,50");

        // After an item change: substitution of the "202" product on its base as the note writes it
        // (180,00 less its share 18,00 of the header discount, plus its shares 1,46, 0,15 and 0,07 of
        // the freight, insurance and other expenses typed above, and 0,58 of the IPI, which this client,
        // no ICMS contributor, bears in the base: 164,26 at 30 % less the own 18 %), the percentage on
        // the products.
        digitaESai(f.Edt_Strib, "0");
        t.emptyTable();
        f.ProximoItem = 1;
        itens(f, {{"P2", 2, 100, 10, 10, 18}, {"P3", 1, 1054.5, 0, 10, 18}});
        digitaESai(f.Edt_PercDesconto, "10");
        f.EditaProdutos();
        EXPECT_EQ(f.Edt_Strib->text(), "19,71");
        EXPECT_EQ(f.Edt_Valor->text(), "1.234,50");
        EXPECT_EQ(f.Edt_Desconto->text(), "123,45");
        EXPECT_FALSE(f.Edt_Desconto->isEnabled());
        EXPECT_TRUE(f.ProdutosEditados);
        EXPECT_TRUE(f.ValoresAlterados);
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        EXPECT_FALSE(f.LblAviso->isHidden());
        // A header figure typed again computes the substitution again: with no freight, insurance
        // or other expenses, 162,58 gives 48,77 - 29,26.
        for (TCurencyEdit* e : {f.Edt_Frete, f.Edt_ValSeguro, f.Edt_ValOutrasDesp})
            digitaESai(e, "0");
        EXPECT_EQ(f.Edt_Strib->text(), "19,51");
        digitaESai(f.Edt_PercDesconto, "0");
        f.EditaProdutos();
        EXPECT_TRUE(f.Edt_Desconto->isEnabled());
        sai(f);
    });
}

// The substitution goes into the sale's total for every code that retains it in the store's regime, as
// the note declares it in vNF: 2 x 50,00 at an own 12 % and a substitution 18 % is 6,00. The header's
// ICMS base and value are the own ICMS of the codes whose record declares it (vBC, vICMS), 100,00 at
// 12 %, and nothing for the others.
TEST_F(ItensVendaTest, TheSubstitutionOfEveryCodeThatRetainsItIsInTheTotal)
{
    const struct {
        const char* tp1;
        const char* cst;
        const char* csosn;
        const char* substituicao;
        const char* total;
        const char* base;
        const char* icms;
    } casos[] = {
        {"3", "10", "102", "6,00", "106,00", "100,00", "12,00"},   // the normal regime's CST 10
        {"2", "10", "102", "6,00", "106,00", "100,00", "12,00"},   // over the sub-limit, the CST too
        {"1", "00", "201", "6,00", "106,00", "0,00", "0,00"},      // a Simples store's CSOSN 201
        {"1", "00", "203", "6,00", "106,00", "0,00", "0,00"},      // and 203
        {"1", "00", "500", "0,00", "100,00", "0,00", "0,00"},      // retained before: none on this sale
        {"1", "10", "102", "0,00", "100,00", "0,00", "0,00"},      // a Simples store declares its CSOSN, not the CST
        {"3", "00", "202", "0,00", "100,00", "100,00", "12,00"},   // a normal-regime store declares its CST
        {"1", "00", "900", "0,00", "100,00", "100,00", "12,00"},   // CSOSN 900 declares its own ICMS
        {"3", "40", "102", "0,00", "100,00", "0,00", "0,00"},      // an exempt CST none
    };
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P4', 'PRESILHA');"
             "insert into IMPOSTOMERC (CDMRC, ICMSSUBSTITUICAO) values ('P4', 18)");
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("TP1 ") + c.tp1 + " CST " + c.cst + " CSOSN " + c.csosn);
        tdb.exec(QStringLiteral("update LOJA set TP1 = '%1'; update IMPOSTOMERC set CST = '%2', ESPECIETRIB = '%3' where CDMRC = 'P4'")
                     .arg(QLatin1String(c.tp1), QLatin1String(c.cst), QLatin1String(c.csosn)));
        abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
            f.Mercadorias->click();
            itens(f, {{"P4", 2, 50, 0, 10, 12}});
            f.EditaProdutos();
            EXPECT_EQ(f.Edt_Strib->text(), QLatin1String(c.substituicao));
            EXPECT_EQ(f.LblTotalNota->text(), QLatin1String(c.total));
            EXPECT_EQ(f.Edt_BaseIcms->text(), QLatin1String(c.base));
            EXPECT_EQ(f.Edt_ValIcms->text(), QLatin1String(c.icms));
            sai(f);
        });
    }
}

TEST_F(ItensVendaTest, RemovingRenumbersAndSelectingKeepsTheMarkedItemsAsTheStockAllows)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        f.Mercadorias->click();
        f.BtnProdExc->click();
        EXPECT_EQ(script.lastText(), "Arquivo vazio.");
        itens(f, {{"P1", 1, 1, 0, 10, 0}, {"P2", 1, 1, 0, 10, 0}, {"P3", 1, 1, 0, 10, 0}, {"P1", 2, 1, 0, 10, 0}});
        linhaDaGrade(f, 1);
        script.answer(ui::Button::Yes);
        f.BtnProdExc->click();
        EXPECT_EQ(script.lastText(), "Deseja excluir o item  2 ?");
        EXPECT_EQ(linhas(f), (QStringList{"1 P1 ", "2 P3 ", "3 P1 "}));
        EXPECT_EQ(f.LblTotProdutos->text(), "4,00");

        // "Seleciona" keeps the marked rows with their numbers.
        script.clearMessages();
        f.btn3->click();
        EXPECT_EQ(script.texts(), QStringList{"Nenhum produto do pedido foi selecionado."});
        linhaDaGrade(f, 0);
        f.BitBtn5->click();
        linhaDaGrade(f, 2);
        f.BitBtn5->click();
        f.btn3->click();
        EXPECT_EQ(linhas(f), (QStringList{"1 P1 X", "3 P1 X"}));

        // "Marcar todos": with the stock moved a row above its stock stays unmarked, told; without, all marked.
        f.ClientDataSetProdutos->emptyTable();
        f.ProximoItem = 1;
        itens(f, {{"P1", 2, 1, 0, 10, 0}, {"P2", 5, 1, 0, 1, 0}, {"P3", 3, 1, 0, 0, 0}});
        script.clearMessages();
        f.BitBtn7->click();
        const QString acima = "Disponível menor que quantidade solicitada.\nVerifique e altere quantidade solicitada";
        EXPECT_EQ(script.texts(), (QStringList{acima, acima})) << "P2 has 1 here, P3 no stock row";
        EXPECT_EQ(linhas(f), (QStringList{"1 P1 X", "2 P2 ", "3 P3 "}));
        // "Marcar" marks a row above its stock anyway, after the message.
        linhaDaGrade(f, 1);
        script.clearMessages();
        f.BitBtn5->click();
        EXPECT_EQ(script.texts(), QStringList{acima});
        f.BitBtn8->click();
        EXPECT_EQ(linhas(f), (QStringList{"1 P1 ", "2 P2 ", "3 P3 "}));
        f.rg1->Item(1)->click();   // "Movimentar produtos ?" "Não"
        EXPECT_EQ(f.rg1->ItemIndex(), 1);
        script.clearMessages();
        f.BitBtn7->click();
        EXPECT_TRUE(script.texts().isEmpty());
        EXPECT_EQ(linhas(f), (QStringList{"1 P1 X", "2 P2 X", "3 P3 X"}));
        linhaDaGrade(f, 0);
        f.btn2->click();
        EXPECT_EQ(linhas(f).first(), "1 P1 ");

        // The text colour by the available stock of each row: enough blue, less black, none red.
        QAbstractItemModel* m = f.Dbg_Grid->model();
        QStringList cores;
        for (int r = 0; r < 3; ++r)
            cores << m->data(m->index(r, 0), Qt::ForegroundRole).value<QColor>().name();
        EXPECT_EQ(cores, (QStringList{"#0000ff", "#000000", "#ff0000"}));
        sai(f);
    });
}

TEST_F(ItensVendaTest, TheExitDateTheMessageLookupAndTheClientHistory)
{
    tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('002', 'LOJA DOIS');"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM) values ('001', 10, 'V', '2024-01-05', 3, 'R1');"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE) values ('002', 11, 'V', '2024-02-05', 3);"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE) values ('001', 12, 'V', '2024-02-06', 4);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE) values ('001', 10, 1, 'P1', 2);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE) values ('002', 11, 1, 'P2', 3);"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE) values ('001', 12, 1, 'P3', 4)");
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        script.clearMessages();
        digitaESai(f.Dt_Saida, "31022024");
        EXPECT_EQ(script.texts(), QStringList{"Data de saída incorreta."});
        EXPECT_TRUE(QString(f.Dt_Saida->text()).remove('/').trimmed().isEmpty());
        script.clearMessages();
        digitaESai(f.Dt_Saida, "29022024");
        EXPECT_TRUE(script.texts().isEmpty());

        // The client's items of every store; none for a client without sales.
        digitaESai(f.Edt_cliente, "3");
        script.onForm<TFrm_ConsultaVendasClientes>([&](TFrm_ConsultaVendasClientes& h) {
            EXPECT_EQ(h.windowTitle(), "Venda de: MARIA");
            QStringList produtos;
            Query& q = *dm->Qr_Mercv1;
            for (q.first(); !q.eof(); q.next())
                produtos << q.fieldByName("CDMRC").asString() + '/' + q.fieldByName("CDLOJA").asString();
            produtos.sort();
            EXPECT_EQ(produtos, (QStringList{"P1/001", "P2/002"}));
            h.close();
        });
        QTest::mouseClick(f.ImgHistorico, Qt::LeftButton);
        EXPECT_EQ(script.pendingForms(), 0);
        digitaESai(f.Edt_cliente, "1");
        script.clearMessages();
        QTest::mouseClick(f.ImgHistorico, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});

        // The message lookup: the second row's first four texts.
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.IBQuery1->recordCount(), 2);
            QTest::keyClick(t.DBGrid, Qt::Key_Down);
            QTest::keyClick(t.DBGrid, Qt::Key_Return);
        });
        f.BitBtn3->click();
        EXPECT_EQ((QStringList{f.Edt_Obs1->text(), f.Edt_Obs2->text(), f.Edt_Obs3->text(), f.Edt_Obs4->text()}),
                  (QStringList{"B1", "B2", "B3", "B4"}));

        // The representative lookup writes the code and the name.
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Representantes");
            EXPECT_EQ(t.IBQuery1->recordCount(), 3) << "the active ones";
            QTest::keyClick(t.DBGrid, Qt::Key_Down);
            QTest::keyClick(t.DBGrid, Qt::Key_Return);
        });
        f.BtnComis->click();
        EXPECT_EQ(f.Edt_CdCom->text(), "R1");
        EXPECT_EQ(f.LblComis->text(), "ROBERTO");

        // F2 in the client edit: the help of a new sale.
        script.onForm<TFrmAjuda>([&](TFrmAjuda& a) {
            EXPECT_EQ(a.windowTitle(), "Tela de ajuda: Cadastro de vendas ");
            EXPECT_TRUE(a.Texto->toPlainText().contains("cria uma conta a receber para cada parcela"));
            a.close();
        });
        f.Edt_cliente->setFocus();
        QTest::keyClick(f.Edt_cliente, Qt::Key_F2);
        EXPECT_EQ(script.pendingForms(), 0);
        sai(f);
    });
}

} // namespace

namespace {

// The save as the clerk makes it: an order typed in, its items marked, the weights and package
// typed, the instalments made; the checks in their order; the commission-only save of a sale
// with a received instalment; the change of a stored sale's instalments; a failure half-way.
class SalvarVendaTest : public DetalhesCabVendasTest {
protected:
    SalvarVendaTest()
    {
        tdb.exec("update MEIOPGTO set FINMEIO = 'R', CDPLAN = '0101030001' where CDMPG = 'BOL';"
                 "update MEIOPGTO set FINMEIO = 'C', CDPLAN = '0101010001' where CDMPG = 'DIN';"
                 "update PARAMETROS set CDMPGVENDA = 'BOL';"
                 "insert into CONTA (CODCONTA, CDLOJA, TIPO, DESCRCONTA) values (7, '001', 'Caixa', 'CAIXA');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM, LIMCRED) values (5, 'PEDRO LTDA', 'PEDRO', 'A', 'R1', 1000);"
                 "insert into MERCAD (CDMRC, DESCRMERC, CFOP) values ('P1', 'PARAFUSO', '5102');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CFOP) values ('P2', 'PORCA', '5102');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, PEDCLIE, STATUS) values ('P1', 'AZUL', '001', 40, 0, 10, 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, VNDPER, PEDCLIE, STATUS) values ('P2', 'AZUL', '001', 40, 0, 0, 'A');"
                 "insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO, PRAZO1, CDCOM, MEIOPGTO) values (60, 3, '001', 'P', 0, 'R1', 'BOL');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, SITUACAO)"
                 " values (60, 'P1', 'AZUL', 10, 4, 20, 0, 'P');"
                 "insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO, PRAZO1, CDCOM, MEIOPGTO) values (61, 5, '001', 'P', 0, 'R1', 'BOL');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, SITUACAO)"
                 " values (61, 'P1', 'AZUL', 10, 0, 20, 0, 'P');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, SITUACAO)"
                 " values (61, 'P2', 'AZUL', 5, 0, 20, 0, 'P');"
                 // A flag that makes the item insert fail, for the failure half-way.
                 "create table FALHA_VENDA_TESTE (X integer);"
                 "create exception EX_FALHA_VENDA_TESTE 'falha no meio da venda';");
        Query gatilho(tdb.db());
        gatilho.setSql("create trigger TG_FALHA_VENDA_TESTE for MERCVENDAS before insert as begin "
                       "if (exists (select 1 from FALHA_VENDA_TESTE)) then exception EX_FALHA_VENDA_TESTE; end");
        gatilho.execSql();
        tdb.db().defaultTransaction().commit();
        principal->AbreParametros();
        script.clearMessages();
    }
    // The order typed in, every item marked, the weights and the package typed, the instalments
    // made from the order's terms and confirmed.
    void preparaVenda(TFrm_DetalhesCabVendas& f, const char* pedido, bool pacote = true)
    {
        digitaESai(f.Edt_pedido2, QString::fromLatin1(pedido));
        f.Mercadorias->click();
        f.BitBtn7->click();
        f.PageControl1->setCurrentWidget(f.TabDados);
        digitaESai(f.Edt_Pbruto, "1,500");
        digitaESai(f.Edt_Pliquido, "1,250");
        if (pacote) {
            digitaESai(f.Edt_Transportador, "8");
            digitaESai(f.edt_QtdeVolume, "2");
            digitaESai(f.edt_EspecieVolume, "CAIXA");
            digitaESai(f.edt_MarcaVolume, "TOLVAR");
            digitaESai(f.edt_NumeroVolume, "1-2");
        }
        f.ListaParcelas = [](TFrm_DetalhesCabVendas& h, const QString&) { h.VencimentosConferidos = true; };
        f.Parcelas->click();
        script.clearMessages();
    }
    // Salvar with the confirmation answered.
    void salva(TFrm_DetalhesCabVendas& f, bool confirma = true)
    {
        script.answer(confirma ? ui::Button::Yes : ui::Button::No);
        f.Salvar->click();
    }
    // A stored sale of store 001 with one item of 100,00 and the instalments given (value,
    // situation of its receivable), opened in change mode as the list fills it.
    void vendaGravada(int numero, const QList<QPair<int, const char*>>& parcelas)
    {
        tdb.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DTVND, TOTBOLETO, SUBTOTAL, "
                                "NPEDIDO, PEDIDOS, CFOP, PBRUTO, PLIQUIDO, PERCCOMIS, OBS1, PRAZO1, PRAZO2, PRAZO3, CDTRANSPORTADOR, "
                                "QTDE, ESPECIE, EMBALAGEMMARCA, EMBALAGEMNUMERACAO)"
                                " values ('001', %1, 'V', 3, 'R1', '2024-01-10', 100, 100, 60, '60', '5102', 1, 1, 5, 'ORIGINAL', 0, 30, 60,"
                                " '8', 1, 'CAIXA', 'TOLVAR', '1');"
                                "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, TIPOOPER, TBOLETO, CFOP)"
                                " values ('001', %1, 1, 'P1', 'AZUL', 5, 20, 0, 'V', 'V', '5102')")
                     .arg(numero));
        int n = 0;
        for (const auto& [valor, situacao] : parcelas) {
            ++n;
            tdb.exec(QStringLiteral("insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, CODCONTA, DTVENC, DTITULO, VALOR, HISTORICO)"
                                    " values ('001', %1, %2, 'BOL', 7, '2024-02-10', '2024-01-10', %3, 'VENDA DE PRODUTOS');"
                                    "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, VLTIT, SITUACAO, CDCLIE, DTVNC, ORIGEM)"
                                    " values (gen_id(gen_finan, 1), '001', %1, %2, %3, '%4', 3, '2024-02-10', 'V')")
                         .arg(numero).arg(n).arg(valor).arg(QLatin1String(situacao)));
        }
        vendaNaLista(numero);
    }
    // The third term cleared and the instalments made again from the two left, confirmed.
    void duasParcelas(TFrm_DetalhesCabVendas& f)
    {
        digitaESai(f.Edt_prazo[2], "");
        f.ListaParcelas = [](TFrm_DetalhesCabVendas& h, const QString&) { h.VencimentosConferidos = true; };
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        ASSERT_TRUE(f.Salvar->isVisibleTo(&f));
    }
    // The stored sale handed to the header as the list hands its current row.
    void abreGravada(int numero, std::function<void(TFrm_DetalhesCabVendas&)> drive)
    {
        abreVenda(false, std::move(drive), [this, numero](TFrm_DetalhesCabVendas& f) {
            ASSERT_EQ(dm->Qr_CabVendas->fieldByName("NBOLETO").asInteger(), numero);
            f.AbreDocumento(*dm->Qr_CabVendas);
        });
    }
};

// A new sale's items bring its values from nothing; with no instalment made yet there is none to
// change, so the instalments are made from the order's terms without the question about values.
TEST_F(SalvarVendaTest, ANewSalesItemsAreNotAskedAboutAsChangedValues)
{
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        digitaESai(f.Edt_pedido2, "60");
        f.Mercadorias->click();
        f.BitBtn7->click();
        f.PageControl1->setCurrentWidget(f.TabDados);
        ASSERT_TRUE(f.ClientDataSetParcelas->isEmpty());
        int listas = 0;
        f.ListaParcelas = [&](TFrm_DetalhesCabVendas& h, const QString&) {
            ++listas;
            h.VencimentosConferidos = true;
        };
        script.clearMessages();
        QTest::mouseClick(f.Parcelas, Qt::LeftButton);
        for (const QString& t : script.texts())
            EXPECT_FALSE(t.startsWith("Você mudou")) << t.toStdString();
        EXPECT_EQ(listas, 1) << "the instalments are shown";
        EXPECT_FALSE(f.ClientDataSetParcelas->isEmpty()) << "made from the order's terms";
        sai(f);
    });
}

TEST_F(SalvarVendaTest, ASaleFromAnOrderIsSavedWholeInOneCommitAndAFailureHalfWayLeavesNothing)
{
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // First the item insert fails: nothing of the save stays and the form keeps what was typed.
    tdb.exec("insert into FALHA_VENDA_TESTE (X) values (1)");
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        preparaVenda(f, "60");
        EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
        salva(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.LblBoleto->text(), "0");
        EXPECT_FALSE(f.LblStatus->isVisible());
        EXPECT_TRUE(script.lastText().contains("aconteceu um erro no programa")) << script.lastText().toStdString();
        EXPECT_EQ(f.Edt_Pbruto->text(), "1,500");
        for (const char* sql : {"select count(*) from CABVENDAS", "select count(*) from MERCVENDAS",
                                "select count(*) from LANCAMOVIM", "select count(*) from CONTASARECEBER",
                                "select count(*) from PARCVENDAS"})
            EXPECT_EQ(gravado(sql), QStringList{"0"}) << sql;
        EXPECT_EQ(gravado("select QTATEND, SITUACAO from MERCPEDVENDAS where NPEDIDO = 60"), QStringList{"4|P"});

        // Mended, the same form saves: the number is the insert's own.
        tdb.exec("delete from FALHA_VENDA_TESTE");
        script.clearMessages();
        salva(f);
        EXPECT_EQ(script.texts(), QStringList{"Confirma a gravação ?"});
    });
    const QStringList numero = gravado("select NBOLETO from CABVENDAS");
    ASSERT_EQ(numero.size(), 1);
    EXPECT_EQ(gravado("select gen_id(GEN_BOLETOVENDAS, 0) from rdb$database"), numero);
    EXPECT_EQ(gravado("select CDLOJA, TBOLETO, CDCLIE, NPEDIDO, PEDIDOS, CDCOM, CFOP, PBRUTO, PLIQUIDO, SUBTOTAL, TOTBOLETO, "
                      "CDTRANSPORTADOR, QTDE, ESPECIE, EMBALAGEMMARCA, EMBALAGEMNUMERACAO, NFE, USUARIOCAD, PRAZO1, ICMS from CABVENDAS"),
              QStringList{"001|V|3|60|60|R1|5102|1.500|1.250|120.00|120.00|8|2|CAIXA|TOLVAR|1-2|0|ANA|0|12.00"})
        << "the header's rate is the client's";
    EXPECT_EQ(gravado("select QTATEND, SITUACAO from MERCPEDVENDAS where NPEDIDO = 60"), QStringList{"10|A"});
    EXPECT_EQ(gravado("select SITUACAO from CABPEDVENDAS where NPEDIDO = 60"), QStringList{"A"});
    EXPECT_EQ(gravado("select CDMOVIM, QUANTIDADE, NDCASS from LANCAMOVIM"), QStringList{"51|6|" + numero[0]});
    EXPECT_EQ(gravado("select SDATEST, VNDPER, PEDCLIE, DTULVND from MERLOJ where CDMRC = 'P1'"),
              QStringList{"34|6|4|" + hoje});
    EXPECT_EQ(gravado("select DATULTVND from MERCAD where CDMRC = 'P1'"), QStringList{hoje});
    EXPECT_EQ(gravado("select ULTCMP from CLIENTES where CDCLIE = 3"), QStringList{hoje});
    EXPECT_EQ(gravado("select NBOLETO, ITEM, CDMRC, QUANTIDADE, NPEDIDO from MERCVENDAS"),
              QStringList{numero[0] + "|1|P1|6|60"});
    EXPECT_EQ(gravado("select NBOLETO, VLTIT, SITUACAO, ORIGEM, CDMPG from CONTASARECEBER"),
              QStringList{numero[0] + "|120.00|A|V|BOL"});
    EXPECT_EQ(gravado("select NBOLETO, NPARCELA, VALOR from PARCVENDAS"), QStringList{numero[0] + "|1|120.00"});
}

// Two workstations bring order 60 into a sale; the other one saves while this clerk answers the
// confirmation: this save is refused with the order intake's message and writes nothing, and the
// order is served once, by the other sale.
TEST_F(SalvarVendaTest, AnOrderSoldAtAnotherWorkstationDuringTheConfirmationIsNotSoldTwice)
{
    auto vendeNaOutraEstacao = [&] {
        auto outra = tdb.connectAgain();
        Transaction& t = outra->defaultTransaction();
        Query cab(*outra, t);
        cab.setSql("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, PEDIDOS) "
                   "values ('001', 900, 'V', 3, current_date, '60')");
        cab.execSql();
        VendaLancada v;
        v.loja = QStringLiteral("001");
        v.numero = 900;
        v.data = QDate::currentDate();
        v.cliente = 3;
        v.dePedidos = true;
        v.comNumeroPedido = true;
        v.gerarFinanceiro = false;
        v.usuario = QStringLiteral("CAIXA");
        ItemVendaLancado i;
        i.item = 1;
        i.produto = QStringLiteral("P1");
        i.cor = QStringLiteral("AZUL");
        i.loja = QStringLiteral("001");
        i.pedido = 60;
        i.quantidade = 6;
        i.preco = 20;
        i.cfop = QStringLiteral("5102");
        v.itens = {i};
        LancaVenda(t, v);
        t.commit();
    };
    // The sales' numbers are the generator's, which no rollback gives back.
    const QString sorteador = QStringLiteral("select gen_id(GEN_BOLETOVENDAS, 0) from RDB$DATABASE");
    const QStringList numeroAntes = gravado(sorteador);
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        preparaVenda(f, "60");
        ASSERT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
        script.answer(ui::Button::Yes, vendeNaOutraEstacao);
        f.Salvar->click();
        EXPECT_EQ(script.texts(), (QStringList{"Confirma a gravação ?", "Pedido não encontrado ou atendido."}));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.LblBoleto->text(), "0");
        sai(f);
    });
    // Only the other workstation's sale: its one item, its one stock exit, the order served once;
    // the refused sale drew no number.
    EXPECT_EQ(gravado(sorteador), numeroAntes);
    EXPECT_EQ(gravado("select NBOLETO from CABVENDAS"), QStringList{"900"});
    EXPECT_EQ(gravado("select NBOLETO, QUANTIDADE from MERCVENDAS"), QStringList{"900|6"});
    EXPECT_EQ(gravado("select CDMOVIM, QUANTIDADE, NDCASS from LANCAMOVIM"), QStringList{"51|6|900"});
    EXPECT_EQ(gravado("select QTATEND, SITUACAO from MERCPEDVENDAS where NPEDIDO = 60"), QStringList{"10|A"});
    EXPECT_EQ(gravado("select SDATEST, VNDPER, PEDCLIE from MERLOJ where CDMRC = 'P1'"), QStringList{"34|6|4"});
    EXPECT_EQ(gravado("select count(*) from CONTASARECEBER"), QStringList{"0"});
    EXPECT_EQ(gravado("select count(*) from PARCVENDAS"), QStringList{"0"});
}

TEST_F(SalvarVendaTest, TheChecksRefuseInTheirOrderAndWriteNothing)
{
    // Open receivables of 800,00 due this month for client 5, more in another month and a received one.
    const QDate hoje = QDate::currentDate();
    tdb.exec(QStringLiteral("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, VLTIT, SITUACAO, DTVNC) values (gen_id(gen_finan, 1), '001', 5, 800, 'A', '%1');"
                            "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, VLTIT, SITUACAO, DTVNC) values (gen_id(gen_finan, 1), '001', 5, 5000, 'A', '%2');"
                            "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, VLTIT, SITUACAO, DTVNC) values (gen_id(gen_finan, 1), '001', 5, 5000, 'R', '%1')")
                 .arg(QDate(hoje.year(), hoje.month(), 1).toString(Qt::ISODate),
                      QDate(hoje.year(), hoje.month(), 1).addMonths(1).toString(Qt::ISODate)));
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        // Order 61: two items of client 5 (limit 1.000,00), 300,00 in all.
        digitaESai(f.Edt_pedido2, "61");
        ASSERT_EQ(f.ClientDataSetProdutos->recordCount(), 2);
        EXPECT_EQ(f.LblTotalNota->text(), "300,00");
        const QString avisosPacote[] = {"O campo TRANSPORTADOR está em branco.", "O campo QTDE. Volumes está em branco.",
                                        "O campo ESPECIE está em branco.", "O campo MARCA está em branco.",
                                        "O campo NUMERAÇÃO está em branco."};
        auto recusa = [&](const QStringList& textos, QWidget* foco) {
            script.clearMessages();
            f.Salvar->click();
            EXPECT_EQ(script.texts(), textos);
            if (foco)
                EXPECT_EQ(QApplication::focusWidget(), foco);
            EXPECT_TRUE(f.isVisible());
        };
        // The instalments first: the save button shows only then.
        f.ListaParcelas = [](TFrm_DetalhesCabVendas& h, const QString&) { h.VencimentosConferidos = true; };
        f.Parcelas->click();
        ASSERT_TRUE(f.Salvar->isVisibleTo(&f));
        // The weight is refused before any package warning.
        digitaESai(f.Edt_Pbruto, "0,000");
        recusa({"Peso bruto tem que ser maior do que zero.\rInforme o peso da mercadoria com a embalagem, em quilos, no "
                "campo \"Peso Bruto\" da aba \"Dados da venda\"."},
               f.Edt_Pbruto);
        digitaESai(f.Edt_Pbruto, "2,000");
        recusa({"Peso líquido tem que ser maior do que zero.\rInforme o peso da mercadoria sem a embalagem, em quilos, no "
                "campo \"Peso Líquido\" da aba \"Dados da venda\"."},
               f.Edt_Pliquido);
        digitaESai(f.Edt_Pliquido, "1,800");
        // The package warnings stop nothing: one box for all the blanks, and only at the first try.
        const QString comPacote = QStringList(std::begin(avisosPacote), std::end(avisosPacote)).join('\r');
        // One item marked, one not; then none.
        f.Mercadorias->click();
        f.BitBtn5->click();
        recusa({comPacote, "Ainda existem produtos não selecionados. Clique no botão SELECIONA"}, f.Dbg_Grid);
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TabProdutos);
        f.BitBtn8->click();
        recusa({"Nenhum produto do pedido foi selecionado."}, f.Dbg_Grid);
        f.BitBtn7->click();
        // The credit limit: 800,00 open this month and 300,00 more pass 1.000,00.
        recusa({"O total da venda excedeu o limite de crédito assinalado para o cliente acima. "
                "O mesmo está cadastrado no valor de R$ 1.000,00."},
               nullptr);
        // Within the limit the question comes; "Não" writes nothing.
        tdb.exec("update CLIENTES set LIMCRED = 1100 where CDCLIE = 5");
        script.clearMessages();
        salva(f, false);
        EXPECT_EQ(script.texts(), QStringList{"Confirma a gravação ?"});

        // The CFOP first of all.
        digitaESai(f.Edt_CfOp1, "");
        recusa({"Entre com o CFOP."}, f.Edt_CfOp1);
        sai(f);
    });
    EXPECT_EQ(gravado("select count(*) from CABVENDAS"), QStringList{"0"});
    EXPECT_EQ(gravado("select sum(QTATEND) from MERCPEDVENDAS where NPEDIDO = 61"), QStringList{"0"});
}

TEST_F(SalvarVendaTest, AStoredSaleWithAReceivedInstalmentSavesOnlyItsCommission)
{
    vendaGravada(70, {{50, "R"}, {50, "A"}});
    abreGravada(70, [&](TFrm_DetalhesCabVendas& f) {
        EXPECT_TRUE(f.TemParcelaQuitada);
        digitaESai(f.Edt_CdCom, "R2");
        digitaESai(f.Edt_PercComis, "7,5");
        digitaESai(f.Edt_Obs1, "MUDADO");
        digitaESai(f.Edt_SitNfe, "100");
        script.clearMessages();
        f.Salvar->click();
        EXPECT_EQ(script.texts(),
                  QStringList{"Esta venda já tem parcela quitada por tanto só será gravado o percentual de comissão."});
    });
    EXPECT_EQ(gravado("select CDCOM, PERCCOMIS, SITNFE, OBS1, USUARIOALT from CABVENDAS"),
              QStringList{"R2|7.50|100|ORIGINAL|<null>"});
    EXPECT_EQ(gravado("select count(*) from PARCVENDAS"), QStringList{"2"});
}

TEST_F(SalvarVendaTest, AChangedStoredSaleRewritesItsInstalmentsAndOnlyItsOwnReceivables)
{
    vendaGravada(80, {{40, "A"}, {30, "A"}, {30, "A"}});
    // The stored rate comes back with its decimal and is saved with it.
    tdb.exec("update CABVENDAS set ICMS = 17.5 where NBOLETO = 80");
    vendaNaLista(80);
    // An agency sale of the same number keeps its receivable.
    tdb.exec("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, VLTIT, SITUACAO, ORIGEM) values (gen_id(gen_finan, 1), '001', 80, 9, 'A', 'T')");
    abreGravada(80, [&](TFrm_DetalhesCabVendas& f) {
        // The hidden rate as the list fills it from the stored sale.
        f.Edt_Icms->setText(QStringLiteral("17,50"));
        EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
        EXPECT_EQ(f.ClientDataSetParcelas->recordCount(), 3);
        EXPECT_EQ(f.ProximoItem, 2);
        // The items stay as posted: their commands are off.
        for (QPushButton* b : {f.BtnProdAlt, f.BtnProdExc, f.BitBtn5, f.btn2, f.btn3, f.BitBtn7, f.BitBtn8})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        // Two terms instead of three.
        digitaESai(f.Edt_prazo[2], "");
        f.ListaParcelas = [](TFrm_DetalhesCabVendas& h, const QString&) { h.VencimentosConferidos = true; };
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        EXPECT_EQ(f.ClientDataSetParcelas->recordCount(), 2);
        ASSERT_TRUE(f.Salvar->isVisibleTo(&f));
        script.clearMessages();
        const StatusPintado status(f.LblStatus);
        salva(f);
        EXPECT_EQ(script.lastText(), "Confirma a gravação ?");
        // The rewrite of the receivables is told on the status line before the posting goes on.
        EXPECT_TRUE(status.textos().contains("STATUS: Verificando contas a Receber.")) << status.textos().join(" / ").toStdString();
    });
    EXPECT_EQ(gravado("select NPARCELA, VALOR from PARCVENDAS where NBOLETO = 80 order by NPARCELA"),
              (QStringList{"1|50.00", "2|50.00"}));
    EXPECT_EQ(gravado("select VLTIT, ORIGEM from CONTASARECEBER where NBOLETO = 80 and SITUACAO = 'A' order by ORIGEM, PARCELA"),
              (QStringList{"9.00|T", "50.00|V", "50.00|V"}));
    EXPECT_EQ(gravado("select PRAZO3, USUARIOALT, ICMS from CABVENDAS"), QStringList{"<null>|ANA|17.50"});
    EXPECT_EQ(gravado("select ITEM, QUANTIDADE from MERCVENDAS"), QStringList{"1|5"});
}

TEST_F(SalvarVendaTest, AStoredSaleChangedElsewhereSinceItWasShownIsNotWrittenOver)
{
    vendaGravada(90, {{100, "A"}});
    abreGravada(90, [&](TFrm_DetalhesCabVendas& f) {
        digitaESai(f.Edt_prazo[2], "");
        f.ListaParcelas = [](TFrm_DetalhesCabVendas& h, const QString&) { h.VencimentosConferidos = true; };
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        ASSERT_TRUE(f.Salvar->isVisibleTo(&f));
        tdb.exec("update CABVENDAS set CDCOM = 'R2' where NBOLETO = 90");
        script.clearMessages();
        salva(f);
        EXPECT_EQ(script.texts(), (QStringList{"Confirma a gravação ?", RegistroLido::MensagemAlterado()}));
        EXPECT_TRUE(f.isVisible());
        sai(f);
    });
    EXPECT_EQ(gravado("select CDCOM, PRAZO3, USUARIOALT from CABVENDAS"), QStringList{"R2|60|<null>"});
    EXPECT_EQ(gravado("select NPARCELA, VALOR from PARCVENDAS"), QStringList{"1|100.00"});
    EXPECT_EQ(gravado("select count(*) from CONTASARECEBER where NBOLETO = 90"), QStringList{"1"});
}

// The sale is open here when the cashier, at another workstation, receives its first instalment:
// the change of its terms is refused with the guard's message, and the received title, its
// settlement's entry and the other instalments stay as they were.
TEST_F(SalvarVendaTest, AnInstalmentReceivedElsewhereWhileTheSaleIsOpenStopsItsChange)
{
    vendaGravada(95, {{40, "A"}, {30, "A"}, {30, "A"}});
    const QString primeira = gravado("select SEQUENCIA from CONTASARECEBER where NBOLETO = 95 and PARCELA = 1").value(0);
    abreGravada(95, [&](TFrm_DetalhesCabVendas& f) {
        EXPECT_FALSE(f.TemParcelaQuitada);
        {
            auto caixa = tdb.connectAgain();
            Transaction& t = caixa->defaultTransaction();
            LiquidaTituloReceber(t, primeira.toLongLong(), {QDate(2024, 2, 10), 4000, 7, QStringLiteral("RECEBIMENTO"), {}},
                                 {QStringLiteral("001"), QStringLiteral("CAIXA"), QDateTime::currentDateTime()});
            t.commit();
        }
        duasParcelas(f);
        script.clearMessages();
        salva(f);
        EXPECT_EQ(script.texts(),
                  (QStringList{"Confirma a gravação ?", MensagemBloqueioVenda(BloqueioVenda::ParcelaRecebida)}));
        EXPECT_TRUE(f.isVisible());
        sai(f);
    });
    EXPECT_EQ(gravado("select PARCELA, VLTIT, SITUACAO from CONTASARECEBER where NBOLETO = 95 order by PARCELA"),
              (QStringList{"1|40.00|R", "2|30.00|A", "3|30.00|A"}));
    EXPECT_EQ(gravado("select VALOR, VEIO, CCDELETA from MOVCCORRENTE"), QStringList{"40.00|R|" + primeira});
    EXPECT_EQ(gravado("select count(*) from PARCVENDAS where NBOLETO = 95"), QStringList{"3"});
    EXPECT_EQ(gravado("select PRAZO3, USUARIOALT from CABVENDAS where NBOLETO = 95"), QStringList{"60|<null>"});
}

// While "Confirma a gravação ?" waits, a clerk at another workstation saves a return that takes
// 11,75 off the sale's first instalment. The change of the terms would delete that receivable and
// post it again at full value: it is refused naming the return, the client owes what it owed after
// the return, and the return's discount still names its receivable. Once the return is deleted the
// same change saves.
TEST_F(SalvarVendaTest, AReturnDiscountingAnInstalmentWhileTheQuestionWaitsStopsTheChange)
{
    vendaGravada(97, {{40, "A"}, {30, "A"}, {30, "A"}});
    const qint64 primeira = gravado("select SEQUENCIA from CONTASARECEBER where NBOLETO = 97 and PARCELA = 1").value(0).toLongLong();
    const QString deve = QStringLiteral("select sum(VLTIT - coalesce(DESCONTO, 0)) from CONTASARECEBER where CDCLIE = 3 and SITUACAO = 'A'");
    const QString titulos = QStringLiteral("select SEQUENCIA, PARCELA, VLTIT, DESCONTO from CONTASARECEBER where NBOLETO = 97 order by PARCELA");
    int devolucao = 0;
    auto devolveNaOutraEstacao = [&] {
        auto balcao = tdb.connectAgain();
        Transaction& t = balcao->defaultTransaction();
        CabecalhoDevolucaoVenda c = CabecalhoDevolucaoTeste(QStringLiteral("97"), QDate::currentDate(), 3, QStringLiteral("BIA"));
        c.poe(QStringLiteral("TIPOCRED"), QStringLiteral("D"));
        c.poe(QStringLiteral("CFOP"), QStringLiteral("1202"));
        const ItemDevolucaoVenda i{1, "P1", "AZUL", 1, 2000, 0, "1202"};
        DescontoDevolucaoVenda d;
        d.sequencia = primeira;
        d.parcela = 1;
        d.obs = QStringLiteral("Devolução de venda ");
        d.valor = 1175;
        d.meio = QStringLiteral("BOL");
        d.vencimento = QDate(2024, 2, 10);
        devolucao = GravaDevolucaoVenda(t, c, {i}, {d});
        t.commit();
    };
    auto mudaPrazos = [&](TFrm_DetalhesCabVendas& f, std::function<void()> enquantoPergunta) {
        duasParcelas(f);
        script.clearMessages();
        script.answer(ui::Button::Yes, std::move(enquantoPergunta));
        f.Salvar->click();
    };
    abreGravada(97, [&](TFrm_DetalhesCabVendas& f) {
        mudaPrazos(f, devolveNaOutraEstacao);
        ASSERT_GT(devolucao, 0);
        EXPECT_EQ(script.texts(),
                  (QStringList{"Confirma a gravação ?", MensagemBloqueioVenda(BloqueioVenda::DescontoDevolucao, devolucao)}));
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("A devolução nº %1 desconta parcela desta venda.").arg(devolucao)))
            << script.lastText().toStdString();
        EXPECT_TRUE(f.isVisible());
        sai(f);
    });
    EXPECT_EQ(gravado(deve), QStringList{"88.25"});
    EXPECT_EQ(gravado(titulos), (QStringList{QStringLiteral("%1|1|40.00|11.75").arg(primeira), QStringLiteral("%1|2|30.00|<null>").arg(primeira + 1),
                                             QStringLiteral("%1|3|30.00|<null>").arg(primeira + 2)}));
    EXPECT_EQ(gravado("select D.VALORADESCONTAR, R.PARCELA from DEVTITULOSVENDAS D join CONTASARECEBER R on R.SEQUENCIA = D.SEQCONTASRECEBER"),
              QStringList{"11.75|1"});
    EXPECT_EQ(gravado("select count(*) from PARCVENDAS where NBOLETO = 97"), QStringList{"3"});
    EXPECT_EQ(gravado("select PRAZO3, USUARIOALT from CABVENDAS where NBOLETO = 97"), QStringList{"60|<null>"});

    // The return deleted, its credit given back: the change goes through.
    {
        Transaction& t = dm->IBTransactionQuiroval;
        ASSERT_TRUE(ExcluiDevolucaoVenda(t, QStringLiteral("001"), devolucao));
        t.commitRetaining();
    }
    vendaNaLista(97);
    abreGravada(97, [&](TFrm_DetalhesCabVendas& f) {
        mudaPrazos(f, {});
        EXPECT_EQ(script.texts(), QStringList{"Confirma a gravação ?"});
    });
    EXPECT_EQ(gravado(deve), QStringList{"100.00"});
    EXPECT_EQ(gravado("select count(*) from PARCVENDAS where NBOLETO = 97"), QStringList{"2"});
}

// A stored sale of 100,00 whose own open receivable of 100,00 is due in the sale's month, its
// client's limit 150,00: moving a due date saves, since the change replaces that receivable; an
// open receivable of another document that takes what the client will owe past the limit refuses.
TEST_F(SalvarVendaTest, AChangeIsJudgedOnWhatTheClientWillOweAfterIt)
{
    const QString recusa = QStringLiteral("O total da venda excedeu o limite de crédito assinalado para o cliente acima. "
                                          "O mesmo está cadastrado no valor de R$ 150,00.");
    const struct {
        const char* nome;
        int outro;                 // another open receivable of client 3 in January
        QStringList mensagens;
        const char* vencimento;    // the sale's receivable afterwards
    } casos[] = {
        {"within the limit once its own receivable is left out", 0, {"Confirma a gravação ?"}, "2024-01-10"},
        {"past the limit with another document's", 60, {recusa}, "2024-01-20"},
    };
    int numero = 96;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        vendaGravada(numero, {{100, "A"}});
        tdb.exec(QStringLiteral("update CLIENTES set LIMCRED = 150 where CDCLIE = 3;"
                                "update CONTASARECEBER set DTVNC = '2024-01-20' where NBOLETO = %1;"
                                "update PARCVENDAS set DTVENC = '2024-01-20' where NBOLETO = %1")
                     .arg(numero));
        if (c.outro)
            tdb.exec(QStringLiteral("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, VLTIT, SITUACAO, DTVNC, NBOLETO)"
                                    " values (gen_id(gen_finan, 1), '001', 3, %1, 'A', '2024-01-25', 7)")
                         .arg(c.outro));
        abreGravada(numero, [&](TFrm_DetalhesCabVendas& f) {
            // One term of 0 days: the instalment due on the sale date.
            digitaESai(f.Edt_prazo[2], "");
            digitaESai(f.Edt_prazo[1], "");
            f.ListaParcelas = [](TFrm_DetalhesCabVendas& h, const QString&) { h.VencimentosConferidos = true; };
            script.answer(ui::Button::Yes);
            f.Parcelas->click();
            ASSERT_EQ(f.ClientDataSetParcelas->recordCount(), 1);
            script.clearMessages();
            if (c.outro)
                f.Salvar->click();
            else
                salva(f);
            EXPECT_EQ(script.texts(), c.mensagens);
            if (f.isVisible())
                sai(f);
        });
        EXPECT_EQ(gravado(QStringLiteral("select VLTIT, DTVNC from CONTASARECEBER where NBOLETO = %1").arg(numero)),
                  QStringList{QStringLiteral("100.00|") + QLatin1String(c.vencimento)});
        ++numero;
    }
}

TEST_F(SalvarVendaTest, WhereOrdersAreChosenTheSaleStoresTheFirstChosenOrder)
{
    tdb.exec("update PARAMETROS set MOSTRAPEDIDOS = 'S';"
             "insert into CABPEDVENDAS (NPEDIDO, CDCLIE, CDLOJA, SITUACAO, PRAZO1, CDCOM, MEIOPGTO) values (62, 5, '001', 'P', 0, 'R1', 'BOL');"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, SITUACAO)"
             " values (62, 'P2', 'AZUL', 1, 0, 20, 0, 'P')");
    principal->AbreParametros();
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        script.onForm<TFrm_EscolhaLocal>([&](TFrm_EscolhaLocal& w) {
            w.ChkLojas->setFocus();
            for (int linha : {1, 0}) {
                w.ChkLojas->setCurrentRow(linha);
                QTest::keyClick(w.ChkLojas->viewport(), Qt::Key_Space);
            }
            w.TFrame21->Btn_Salvar->click();
        });
        digitaESai(f.Edt_cliente, "5");
        ASSERT_EQ(script.pendingForms(), 0);
        EXPECT_FALSE(f.Edt_pedido2->isVisibleTo(&f));
        ASSERT_EQ(f.ClientDataSetProdutos->recordCount(), 3);
        f.Mercadorias->click();
        f.BitBtn7->click();
        f.PageControl1->setCurrentWidget(f.TabDados);
        digitaESai(f.Edt_CfOp1, "5102");
        digitaESai(f.Edt_Pbruto, "3,000");
        digitaESai(f.Edt_Pliquido, "2,500");
        for (QLineEdit* e : {f.Edt_Transportador, f.edt_QtdeVolume, f.edt_EspecieVolume, f.edt_MarcaVolume, f.edt_NumeroVolume})
            digitaESai(e, e == f.Edt_Transportador ? "8" : "3");
        f.ListaParcelas = [](TFrm_DetalhesCabVendas& h, const QString&) { h.VencimentosConferidos = true; };
        f.Parcelas->click();
        script.clearMessages();
        salva(f);
        EXPECT_EQ(script.texts(), QStringList{"Confirma a gravação ?"});
    });
    const QStringList pedidos = gravado("select PEDIDOS from CABVENDAS");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(gravado("select NPEDIDO from CABVENDAS"), QStringList{pedidos[0].section(',', 0, 0)});
    EXPECT_EQ(gravado("select NPEDIDO, SITUACAO from CABPEDVENDAS where NPEDIDO in (61, 62) order by NPEDIDO"),
              (QStringList{"61|A", "62|A"}));
    EXPECT_EQ(gravado("select count(*) from MERCVENDAS"), QStringList{"3"});
}

} // namespace

namespace {

// A workstation whose wire loses the answer of its sale's commit (the tests' private server
// reached through the tests' relay, which lets the request through and drops what comes back):
// told that it may have been done; the save made again after the return finds the sale by its own
// stamp, names it, and writes nothing twice.
class ServidorVenda : public SalvarVendaTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDatabase::servidor(), nullptr) << "this test needs the tests' Firebird server: TOLVAR_TESTE_SERVIDOR (ctest -L servidor)";
        SalvarVendaTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LigaPeloRele(dm->DbQuiroval, rele_));
    }
    void TearDown() override
    {
        dm->DbQuiroval.setCallObserver({});
        ParaORele(rele_);
        SalvarVendaTest::TearDown();
    }
    // Salvar, answered, with the commit's answer lost on the wire; then the wire back and the
    // check's ticks until it told the return. What the clerk was told at the loss.
    QStringList salvaPerdendoAResposta(TFrm_DetalhesCabVendas& f)
    {
        const pid_t rele = static_cast<pid_t>(rele_.processId());
        dm->DbQuiroval.setCallObserver([rele, armado = true](Database::Call c) mutable {
            if (armado && c == Database::Call::Commit) {
                armado = false;
                ::kill(rele, SIGUSR1);
            }
        });
        script.clearMessages();
        salva(f);
        dm->DbQuiroval.setCallObserver({});
        const QStringList naQueda = script.texts();
        script.clearMessages();
        ::kill(rele, SIGUSR2);
        for (int i = 0; i < 20 && script.texts().isEmpty(); ++i) {
            dm->Timer1Timer();
            QTest::qWait(100);
        }
        EXPECT_EQ(script.texts().size(), 1) << script.texts().join('|').toStdString();
        EXPECT_TRUE(script.texts().value(0).startsWith(QStringLiteral("Banco de dados reconectado\r")));
        script.clearMessages();
        return naQueda;
    }

    const QString talvez = QStringLiteral("Confirma a gravação ?|A conexão com o banco de dados foi perdida enquanto a gravação "
                                          "era confirmada: ela pode ter sido feita ou não.\rConfira ao voltar se a gravação foi feita.");
    QProcess rele_;
};

TEST_F(ServidorVenda, ANewSaleWhoseCommitsAnswerWasLostIsNamedAtTheNextSaveAndPostedOnce)
{
    bool fechou = false;
    QStringList depois;
    abreVenda(true, [&](TFrm_DetalhesCabVendas& f) {
        preparaVenda(f, "60");
        EXPECT_EQ(salvaPerdendoAResposta(f).join('|'), talvez);
        ASSERT_TRUE(f.isVisible()) << "the form stays with what was typed";
        EXPECT_EQ(f.LblBoleto->text(), "0");
        // The same Salvar again: no question, no checks meeting the sale's own stock and debt.
        f.Salvar->click();
        depois = script.texts();
        fechou = !f.isVisible();
        if (!fechou)
            sai(f);
    });
    const QStringList vendas = gravado("select NBOLETO from CABVENDAS");
    ASSERT_EQ(vendas.size(), 1) << "posted once";
    EXPECT_EQ(depois, QStringList{QStringLiteral("A venda %1 já está gravada: a gravação confirmada antes da queda da conexão "
                                                 "foi feita e nada foi gravado de novo.")
                                      .arg(vendas[0])});
    EXPECT_TRUE(fechou);
    EXPECT_EQ(gravado("select count(*) from MERCVENDAS"), QStringList{"1"});
    EXPECT_EQ(gravado("select QTATEND from MERCPEDVENDAS where NPEDIDO = 60"), QStringList{"10"});
    EXPECT_EQ(gravado("select count(*) from PARCVENDAS"), gravado("select count(*) from CONTASARECEBER"));
}

// A change whose commit's answer was lost is found by its own stamp too: named, and not refused as
// a sale changed at another workstation (its row no longer is the row as read).
TEST_F(ServidorVenda, AChangeWhoseCommitsAnswerWasLostIsNamedAndNotRefusedAsChangedElsewhere)
{
    vendaGravada(90, {{100, "A"}});
    QStringList depois;
    abreGravada(90, [&](TFrm_DetalhesCabVendas& f) {
        digitaESai(f.Edt_Obs1, "MUDADO");
        duasParcelas(f);
        EXPECT_EQ(salvaPerdendoAResposta(f).join('|'), talvez);
        ASSERT_TRUE(f.isVisible());
        f.Salvar->click();
        depois = script.texts();
        if (f.isVisible())
            sai(f);
    });
    EXPECT_EQ(depois, QStringList{QStringLiteral("A venda 90 já está gravada: a gravação confirmada antes da queda da conexão "
                                                 "foi feita e nada foi gravado de novo.")});
    EXPECT_EQ(gravado("select OBS1, PRAZO3, USUARIOALT from CABVENDAS"), QStringList{"MUDADO|<null>|ANA"});
    EXPECT_EQ(gravado("select NPARCELA, VALOR from PARCVENDAS"), (QStringList{"1|50.00", "2|50.00"}));
}

// The sale's save after the outage box (the server gone: the relay ended) is the save's own loss,
// each time, whatever of its checks meets it first; the editor keeps what was typed.
TEST_F(ServidorVenda, ASaveAfterTheOutageBoxSaysNothingOfItWasSavedEachTime)
{
    vendaGravada(90, {{100, "A"}});
    QStringList caixa, perdas;
    abreGravada(90, [&](TFrm_DetalhesCabVendas& f) {
        script.clearMessages();
        ParaORele(rele_);
        dm->Timer1Timer();
        caixa = script.texts();
        script.clearMessages();
        digitaESai(f.Edt_Obs1, "MUDADO");
        for (int i = 0; i < 2; ++i) {
            f.Salvar->click();
            EXPECT_TRUE(f.isVisible());
        }
        for (const QString& t : script.texts())
            if (t.startsWith(QStringLiteral("A conexão com o banco de dados")))
                perdas << t;
        EXPECT_EQ(f.Edt_Obs1->text(), "MUDADO");
        script.clearMessages();
        sai(f);
    });
    ASSERT_EQ(caixa.size(), 1) << caixa.join('|').toStdString();
    EXPECT_TRUE(caixa[0].startsWith(QStringLiteral("A conexão com o banco de dados foi perdida.\r")));
    const QString nadaSalvo = QStringLiteral("A conexão com o banco de dados foi perdida e nada desta gravação foi salvo.\r"
                                             "Verifique a rede e grave de novo.");
    EXPECT_EQ(perdas, (QStringList{nadaSalvo, nadaSalvo}));
    EXPECT_EQ(gravado("select OBS1 from CABVENDAS"), QStringList{"ORIGINAL"});
}

} // namespace
