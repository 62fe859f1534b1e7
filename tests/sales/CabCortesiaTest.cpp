// The other-movement header with real widgets on a real database, walked as a clerk does from the
// list: the stock each movement code moves (and the "Não" that moves none), what the header
// stores, the change of a stored movement undoing what it posted, the code checks and their
// messages, the client condition of a user tied to a representative, the deletion of a stored
// item, and saves that fail leaving the database as it was.
#include "tests/sales/AmbienteCortesia.h"
#include "tests/support/ReleTeste.h"

#include "core/ErroAplicacao.h"
#include "core/NotasEmitidas.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "fiscal/nfe/ChavesNfe.h"
#include "sales/OutrasMovimentacoes.h"
#include "stock/LancamentoEstoque.h"
#include "tests/purchases/NotaXmlTeste.h"

namespace {

// Drives the other-movement header mostly from its list, and in two tests calls the save
// underneath it directly, then compares the tables with what should be there. Forms and questions
// are modal, so a test first queues a form handler or an answer in `script` and then clicks; the
// handler runs inside the click. Movement numbers leave the nested handlers through captured
// variables and key the later queries. Stock checks start from 100 units of P1/AZ in store 001,
// and `tudo()` taken before and after a refused or failed step shows that nothing stayed behind.
class CabCortesiaTest : public AmbienteCortesia {
protected:
    // A movement of code 55 with P1/AZ x5 and P3/UN x10 saved through the list; its number.
    int incluiDoisItens()
    {
        // Stays 0 unless the innermost handler runs and the save gives the movement a number,
        // since the label itself shows 0 until then. A caller that gets 0 has no stored movement.
        // After a good run P1/AZ stands at 95 and P3/UN at 40.
        int numero = 0;
        naListaCortesias([&](TFrm_ConsCabCortesias& l) {
            abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
                codigos(f, QStringLiteral("55"));
                incluiItem(f, QStringLiteral("P1"), QStringLiteral("AZ"), QStringLiteral("5"));
                incluiItem(f, QStringLiteral("P3"), QStringLiteral("UN"), QStringLiteral("10"));
                salva(f);
                // The number exists on the form only after the save, so the label has to be read
                // after `salva` and while the form is still alive inside its handler.
                numero = f.LblBoleto->text().toInt();
            });
        });
        return numero;
    }
};

// One way of saving five units of P1/AZ, with the balance and the number of ledger rows it must
// leave. The code gives the direction, and `movimenta` says whether stock moves at all.
struct CasoPostagem {
    const char* codigo;
    // False picks the choice that moves no stock, which the header stores as APAGACORT 1; true
    // stores 0.
    bool movimenta;
    const char* saldo;
    int linhasRazao;
};

// Joins the shared fixture to the parameter interface, so each case gets a newly built fixture and
// its expected balance can count from the starting stock instead of from the case before it.
class CabCortesiaPostagemTest : public CabCortesiaTest, public ::testing::WithParamInterface<CasoPostagem> {};

TEST_P(CabCortesiaPostagemTest, TheMovementCodeDecidesTheWayTheStockMoves)
{
    const CasoPostagem c = GetParam();
    const int numero = gravaMovimento(QString::fromLatin1(c.codigo), QStringLiteral("5"), c.movimenta);
    // Stops here when nothing was saved, because the queries below would look for movement 0 and
    // fail with misleading differences.
    ASSERT_GT(numero, 0);
    EXPECT_EQ(saldo("P1", "AZ"), c.saldo);
    EXPECT_EQ(saldo("P1", "AZ", "002"), "30") << "another store's stock is not touched";
    const QStringList linhas = razao();
    ASSERT_EQ(linhas.size(), c.linhasRazao) << linhas.join('\n').toStdString();
    // The guard keeps `linhas[0]` from being read when the case expects an empty ledger. The
    // number fills both places marked %2: movement 7 of code 55 would give
    // P1|AZ|001|55|5|7|3|11|OUTRAMOV/001/7, where 3 is the client and 11 the representative.
    if (c.linhasRazao)
        EXPECT_EQ(linhas[0], QStringLiteral("P1|AZ|001|%1|5|%2|3|11|OUTRAMOV/001/%2").arg(QLatin1String(c.codigo)).arg(numero));
    // APAGACORT is the reverse of `movimenta`. The header keeps the movement code even when no
    // stock moves, so a stored 55 does not by itself mean that five units left.
    EXPECT_EQ(gravado(QStringLiteral("select TBOLETO, TIPO, APAGACORT, CDMOVIM, USUARIOCAD from CABVENDAS where NBOLETO = %1")
                          .arg(numero)),
              QStringList{QStringLiteral("C|O|%1|%2|ANA").arg(c.movimenta ? "0" : "1", QLatin1String(c.codigo))});
}

// From 100 units, codes 55 and 57 take five out and leave 95, while 02 brings five in and leaves
// 105. The last case repeats 55 without movement, so the balance stays at 100 and the ledger gets
// no row; it shows that the choice overrides the code's direction.
INSTANTIATE_TEST_SUITE_P(Codigos, CabCortesiaPostagemTest,
                         ::testing::Values(CasoPostagem{"55", true, "95", 1}, CasoPostagem{"02", true, "105", 1},
                                           CasoPostagem{"57", true, "95", 1}, CasoPostagem{"55", false, "100", 0}));

TEST_F(CabCortesiaTest, TheHeaderStoresItsTotalsDefaultsAndTheClientsRate)
{
    int numero = 0;
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
            EXPECT_EQ(f.LblBoleto->text(), "0");
            EXPECT_EQ(f.Dtp_Venda->date(), QDate::currentDate());
            codigos(f, QStringLiteral("55"));
            EXPECT_EQ(f.LblCliente->text(), "MARIA DA SILVA ME");
            EXPECT_EQ(f.Edt_Icms->text(), "12") << "the client check brings the client's ICMS";
            // A rate typed with a decimal keeps it and is proposed to the items with it (the save's
            // client check gives the header the client's rate again).
            digitaESai(f.Edt_Icms, QStringLiteral("12,5"));
            EXPECT_EQ(f.Edt_Icms->text(), "12,50");
            EXPECT_EQ(f.LblDsMotivo->text(), "BRINDE");
            EXPECT_EQ(f.LblComis->text(), "ROBERTO");
            // The IPI value is typed on the first item alone, so the total shows whether an item's
            // own tax is added once: 4 x 2,50 gives 10,00, plus 1,50 makes 11,50, and the second
            // item's 3,60 brings it to 15,10.
            incluiItem(f, QStringLiteral("P1"), QStringLiteral("AZ"), QStringLiteral("4"),
                       [&](TFrm_DetalhesMercCortesia& d) { digitaESai(d.Edt_IpiValor, QStringLiteral("1,50")); });
            incluiItem(f, QStringLiteral("P3"), QStringLiteral("UN"), QStringLiteral("3"));
            // 4 x 2,50 + 1,50 + 3 x 1,20
            EXPECT_EQ(f.LblTotal->text(), "15,10");
            // Empties the four amounts before two of them are typed again. The two weights stay
            // blank, and the query below expects them stored as 0.000 and not as null.
            for (TCurencyEdit* e : {f.Edt_Frete, f.Edt_Ipi, f.Edt_Pbruto, f.Edt_Pliquido})
                digitaESai(e, QString());
            digitaESai(f.Edt_Frete, QStringLiteral("2,00"));
            digitaESai(f.Edt_Ipi, QStringLiteral("1,50"));
            salva(f);
            numero = f.LblBoleto->text().toInt();
        });
    });
    // Freight and the other expenses do not raise TOTBOLETO, which stays at the items' 15.10.
    // SUBTOTAL is 11.60, the total less 2.00 and 1.50. The brackets around HORASAIDA make its four
    // blanks visible, as an untyped time is stored as blanks while an untyped departure date is
    // null.
    EXPECT_EQ(gravado(QStringLiteral("select TOTBOLETO, SUBTOTAL, FRETE, OUTRASDESP, PBRUTO, PLIQUIDO, DTSAIDA, "
                                     "'[' || HORASAIDA || ']', FIMEMISSAO, ICMS, CLIFOR, TIPONFE, CONTAFRETE, CDLOJA "
                                     "from CABVENDAS where NBOLETO = %1")
                          .arg(numero)),
              QStringList{"15.10|11.60|2.000|1.50|0.000|0.000|<null>|[    ]|1|12.00|C|1|0|001"});
    // The items keep the 12.50 proposed when they were added, although the header above is back at
    // the client's 12.00. Header and item rates may therefore differ in the same stored movement.
    EXPECT_EQ(gravado(QStringLiteral("select ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, IPIVALOR, CFOP, ICMS, TBOLETO, TIPOOPER "
                                     "from MERCVENDAS where NBOLETO = %1 order by ITEM")
                          .arg(numero)),
              (QStringList{"1|P1|AZ|4|2.50|1.50|5910|12.50|C|C", "2|P3|UN|3|1.20|0.00|<null>|12.50|C|C"}));
}

// A stored item's rate and quantity with decimals come back into its form as the clerk types them
// and are saved again as they were (the rate's stored text "12.5" was no number to the reader and
// went back as 0; the quantity was shown whole, and 2,5 went back as 3).
TEST_F(CabCortesiaTest, AStoredItemsRateAndQuantityWithDecimalsKeepThemWhenTheItemIsAltered)
{
    int numero = 0;
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
            codigos(f, QStringLiteral("55"));
            digitaESai(f.Edt_Icms, QStringLiteral("12,5"));
            incluiItem(f, QStringLiteral("P1"), QStringLiteral("AZ"), QStringLiteral("2,5"));
            salva(f);
            numero = f.LblBoleto->text().toInt();
        });
    });
    // Fixes what the first save stored before the item is opened again. Without it, a wrong value
    // at the end could come from the inclusion as well as from the change.
    ASSERT_EQ(gravado(QStringLiteral("select QUANTIDADE, ICMS from MERCVENDAS where NBOLETO = %1").arg(numero)),
              QStringList{"2.5|12.50"});
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        // The change button works on the list's current row, so the movement has to be located
        // first. A failed ASSERT inside a handler leaves that handler alone, not the whole test,
        // and the checks after it still run.
        ASSERT_TRUE(l.Qr_CabCortesia->locate(QStringLiteral("NBOLETO"), numero));
        abreCabecalho(script, l, false, [&](TFrm_CabCortesia& f) {
            ASSERT_TRUE(f.ClientDataSet->locate(QStringLiteral("cdmrc"), QStringLiteral("P1")));
            script.onForm<TFrm_DetalhesMercCortesia>([&](TFrm_DetalhesMercCortesia& d) {
                EXPECT_EQ(d.Edt_Icms->text(), "12,50");
                EXPECT_EQ(d.Edt_Qtde->text(), "2,50");
                // Changes a field that has nothing to do with the rate or the quantity. Both are
                // then written back just as the form loaded them, which is the round trip under
                // test; typing them again would hide a loss on loading.
                digitaESai(d.Edt_Frete, QStringLiteral("1,00"));
                d.Btn_SalvarGrp->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            EXPECT_EQ(script.pendingForms(), 0);
            salva(f);
        });
    });
    EXPECT_EQ(gravado(QStringLiteral("select QUANTIDADE, FRETE, ICMS from MERCVENDAS where NBOLETO = %1").arg(numero)),
              QStringList{"2.5|1.00|12.50"});

    // A rate typed in the item with its decimal comma keeps it (the comma was refused: 1725).
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        ASSERT_TRUE(l.Qr_CabCortesia->locate(QStringLiteral("NBOLETO"), numero));
        abreCabecalho(script, l, false, [&](TFrm_CabCortesia& f) {
            ASSERT_TRUE(f.ClientDataSet->locate(QStringLiteral("cdmrc"), QStringLiteral("P1")));
            script.onForm<TFrm_DetalhesMercCortesia>([&](TFrm_DetalhesMercCortesia& d) {
                // Here the rate itself is typed, so this pass covers reading a decimal comma from
                // the clerk, where the pass above covered reading the stored value.
                digitaESai(d.Edt_Icms, QStringLiteral("17,25"));
                EXPECT_EQ(d.Edt_Icms->text(), "17,25");
                d.Btn_SalvarGrp->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            EXPECT_EQ(script.pendingForms(), 0);
            salva(f);
        });
    });
    EXPECT_EQ(gravado(QStringLiteral("select ICMS from MERCVENDAS where NBOLETO = %1").arg(numero)), QStringList{"17.25"});
}

TEST_F(CabCortesiaTest, AnUnknownCodePostsAsAnExitAndAProductWithoutItsColourRowOnlyWritesTheLedger)
{
    // A code MOVIM lacks and a colour without a MERLOJ row reach the save only from a stored
    // document, so the save is called as the form calls it.
    Transaction& t = dm->IBTransactionQuiroval;
    // No number is set, so the save treats the movement as new and returns the number it gave. The
    // header's 88 is the code MOVIM lacks, and APAGACORT 0 asks for stock to move, the same value
    // the form stores for a moving movement.
    GravacaoOutraMovimentacao g;
    g.loja = QStringLiteral("001");
    g.colunas = {{QStringLiteral("DTVND"), QDate::currentDate()}, {QStringLiteral("CDCLIE"), 3},
                 {QStringLiteral("CDCOM"), QStringLiteral("11")}, {QStringLiteral("CDMOVIM"), QStringLiteral("88")},
                 {QStringLiteral("APAGACORT"), QStringLiteral("0")}};
    // The first item has a stock row and drops from 100 to 95. The second has a colour without
    // one, so its two units can appear only in the ledger.
    g.itens = {ItemOutraMovimentacao{1, QStringLiteral("P1"), QStringLiteral("AZ"), 5, 2.5},
               ItemOutraMovimentacao{2, QStringLiteral("P1"), QStringLiteral("XX"), 2, 2.5}};
    g.usuario = QStringLiteral("ANA");
    // The save works inside the caller's transaction and leaves the commit to it.
    // `commitRetaining` makes the rows visible to the checks and keeps the same transaction usable
    // for the deletion further down.
    const int numero = GravaOutraMovimentacao(t, g);
    t.commitRetaining();
    EXPECT_EQ(saldo("P1", "AZ"), "95");
    // The save must not create a stock row for the unknown colour; a new row would show up here as
    // a count of 1.
    EXPECT_EQ(gravado("select count(*) from MERLOJ where COR = 'XX'"), QStringList{"0"});
    EXPECT_EQ(razao(), (QStringList{QStringLiteral("P1|AZ|001|88|5|%1|3|11|OUTRAMOV/001/%1").arg(numero),
                                    QStringLiteral("P1|XX|001|88|2|%1|3|11|OUTRAMOV/001/%1").arg(numero)}));
    // Its deletion takes back the exit it posted, the code still missing.
    ExcluiOutraMovimentacao(t, QStringLiteral("001"), numero);
    t.commitRetaining();
    EXPECT_EQ(saldo("P1", "AZ"), "100");
    EXPECT_TRUE(razao().isEmpty());
}

// A first save and the change made to it, both of five units. `saldo1` is the balance after the
// first, `saldo2` and `razao2` are the balance and the ledger codes left after the second.
struct CasoAlteracao {
    const char* codigo1;
    bool movimenta1;
    const char* codigo2;
    bool movimenta2;
    const char* saldo1;
    const char* saldo2;
    const char* razao2;   // the ledger's codes after the change
};

class CabCortesiaAlteracaoTest : public CabCortesiaTest, public ::testing::WithParamInterface<CasoAlteracao> {};

TEST_P(CabCortesiaAlteracaoTest, AChangeUndoesWhatTheStoredMovementPostedAsStored)
{
    const CasoAlteracao c = GetParam();
    const int numero = gravaMovimento(QString::fromLatin1(c.codigo1), QStringLiteral("5"), c.movimenta1);
    EXPECT_EQ(saldo("P1", "AZ"), c.saldo1);
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        ASSERT_TRUE(l.Qr_CabCortesia->locate(QStringLiteral("NBOLETO"), numero));
        abreCabecalho(script, l, false, [&](TFrm_CabCortesia& f) {
            EXPECT_EQ(f.ClientDataSet->recordCount(), 1);
            // The code is replaced and the stock choice is set explicitly in each case, so by the
            // time of the save the form no longer shows what was posted. The undoing has to work
            // from the stored movement.
            digitaESai(f.Edt_Motivo, QString::fromLatin1(c.codigo2));
            f.rg1->Item(c.movimenta2 ? 0 : 1)->click();
            salva(f);
        });
    });
    EXPECT_EQ(saldo("P1", "AZ"), c.saldo2);
    QStringList codigos;
    // The fourth field of a ledger row, index 3, is the movement code. Joining the codes shows
    // both a posting that was not removed, as in "55,02", and one that was made twice.
    for (const QString& r : razao())
        codigos << r.section(QLatin1Char('|'), 3, 3);
    EXPECT_EQ(codigos.join(QLatin1Char(',')), QLatin1String(c.razao2));
    EXPECT_EQ(gravado(QStringLiteral("select count(*) from MERCVENDAS where NBOLETO = %1").arg(numero)), QStringList{"1"});
}

// In the first case the exit of 5 is given back, 95 to 100, and the entry then makes 105; undoing
// it with the new code would go to 90 and end at 95. In the third nothing had been posted, so
// undoing something anyway would end at 110 instead of 105. The last removes an entry, 105 to 100,
// and posts nothing new.
INSTANTIATE_TEST_SUITE_P(Mudancas, CabCortesiaAlteracaoTest,
                         ::testing::Values(CasoAlteracao{"55", true, "02", true, "95", "105", "02"},
                                           CasoAlteracao{"55", false, "55", false, "100", "100", ""},
                                           CasoAlteracao{"55", false, "02", true, "100", "105", "02"},
                                           CasoAlteracao{"02", true, "55", false, "105", "100", ""}));

TEST_F(CabCortesiaTest, EachCodeIsCheckedWithItsMessageAndSaleCfopsAndLaterDatesAreRefused)
{
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
            // Pairs each code field with a value its table lacks and the message for it. The
            // pointers belong to the open header, so the table can be built and used only inside
            // this handler.
            const struct {
                QLineEdit* edit;
                const char* valor;
                const char* mensagem;
            } casos[] = {
                {f.edt_cdloja3, "9", "A empresa não foi cadastrada."},
                {f.Edt_Transportador, "9", "O código do transportador não foi encontrado."},
                {f.Edt_cliente, "77", "O código do cliente não foi encontrado."},
                {f.Edt_CdCom, "99", "O código do representante não foi encontrado."},
                {f.Edt_CfOp, "1999", "O código do CFOP não foi encontrado."},
                {f.Edt_Motivo, "98", "O código da movimentacão não foi encontrado."},
                {f.Edt_CdFrn, "77", "O código do fornecedor não foi encontrado."},
            };
            for (const auto& c : casos) {
                SCOPED_TRACE(c.mensagem);
                script.clearMessages();
                digitaESai(c.edit, QString::fromLatin1(c.valor));
                // Compares the whole list of messages, not the last one, so a check that speaks
                // twice or sets off another field's check fails too.
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
                EXPECT_TRUE(c.edit->hasFocus());
                // Removes the refused code before the next field is tried, so that it is not left
                // behind to be checked again as the focus moves on and add a message to the next
                // case.
                c.edit->clear();
            }
            // Found codes fill their labels.
            digitaESai(f.edt_cdloja3, QStringLiteral("002"));
            EXPECT_EQ(f.lbllocal->text(), "FILIAL");
            digitaESai(f.Edt_Transportador, QStringLiteral("8"));
            EXPECT_EQ(f.LblNome->text(), "TRANSPORTES RAPIDO LTDA");
            digitaESai(f.Edt_CdFrn, QStringLiteral("9"));
            EXPECT_EQ(f.LblFornecedor->text(), "FORJA");

            for (const char* cfop : {"5102", "6102", "5119", "6119", "5405", "6405"}) {
                SCOPED_TRACE(cfop);
                // Registers the CFOP first, because an unknown one would be refused as not found
                // and the check for sale codes would not be reached. The matching clause updates a
                // code that already exists instead of inserting it twice.
                tdb.exec(QStringLiteral("update or insert into OPFISCAL (CFOP, DESCROP) values ('%1', 'VENDA') matching (CFOP)")
                             .arg(QLatin1String(cfop)));
                script.clearMessages();
                digitaESai(f.Edt_CfOp, QString::fromLatin1(cfop));
                EXPECT_EQ(script.lastText(), "CFOP de  venda não pode ser utilizado por esta rotina.");
                EXPECT_TRUE(f.Edt_CfOp->hasFocus());
            }
            script.clearMessages();
            // The counterpart of the six refused codes: another registered CFOP passes without a
            // message and fills its label, so the refusal does not hit every code.
            digitaESai(f.Edt_CfOp, QStringLiteral("5949"));
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            EXPECT_EQ(f.LblOperacao->text(), "OUTRA SAIDA");

            f.Dtp_Venda->setFocus();
            // One day ahead is the smallest date the check must refuse. The date goes back to
            // today afterwards, or it would still stand in the form when the save's own checks are
            // tried below.
            f.Dtp_Venda->setDate(QDate::currentDate().addDays(1));
            enter(f.Dtp_Venda);
            EXPECT_EQ(script.lastText(), "A data da movimentação não pode ser maior do que a data do sistema.");
            EXPECT_TRUE(f.Dtp_Venda->hasFocus());
            f.Dtp_Venda->setDate(QDate::currentDate());

            // The save's own checks, in order.
            const struct {
                QLineEdit* limpa;
                const char* mensagem;
            } obrigatorios[] = {{f.Edt_CdCom, "Informe o representante."},
                                {f.Edt_cliente, "O cliente não foi informado."},
                                {f.Edt_Motivo, "O Tipo de movimentação não foi informado."},
                                {nullptr, "Não tem produtos cadastrados."}};
            for (const auto& o : obrigatorios) {
                codigos(f, QStringLiteral("55"));
                if (o.limpa)
                    o.limpa->clear();
                script.clearMessages();
                f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), QString::fromUtf8(o.mensagem));
            }
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            EXPECT_EQ(script.lastText(), "Esta movimentação está sem produtos. Deseja sair ?");
        });
    });
    EXPECT_EQ(gravado("select count(*) from CABVENDAS"), QStringList{"0"});
}

TEST_F(CabCortesiaTest, AUserTiedToARepresentativeTypesAndLooksUpOnlyThatRepresentativesClients)
{
    // Ties the user ANA, the one these movements are stored under, to representative 12. Client 3
    // is then outside her reach and client 4 within it, both when the code is typed and in the
    // lookup.
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', '12')");
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
            digitaESai(f.Edt_cliente, QStringLiteral("3"));
            EXPECT_EQ(script.lastText(), "O código do cliente não foi encontrado.");
            EXPECT_TRUE(f.LblCliente->text().isEmpty());
            EXPECT_EQ(f.Edt_Icms->text(), "") << "another representative's client brings no rate";
            digitaESai(f.Edt_cliente, QStringLiteral("4"));
            EXPECT_EQ(f.LblCliente->text(), "JOSE SOUZA");
            // The lookup must offer client 4 alone. If typing and looking up followed different
            // conditions, the clerk could pick a client that the field refuses when typed.
            EXPECT_EQ(oferecidosNaPesquisa("CDCLIE", [&] { f.BtnCliente->click(); }), QStringList{"4"});
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
    });
}

TEST_F(CabCortesiaTest, DeletingAStoredItemGivesItsStockBackAndRewritesTheHeaderAtOnce)
{
    const int numero = incluiDoisItens();
    ASSERT_EQ(saldo("P1", "AZ"), "95");
    ASSERT_EQ(saldo("P3", "UN"), "40");
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        ASSERT_TRUE(l.Qr_CabCortesia->locate(QStringLiteral("NBOLETO"), numero));
        abreCabecalho(script, l, false, [&](TFrm_CabCortesia& f) {
            // Two items are stored, so the next number is 3. The rest of the test follows this
            // counter, which moves forward even when the item that took a number is deleted before
            // it is saved.
            EXPECT_EQ(f.ProximoItem, 3);
            // The stored P1 (item 1) goes at once.
            ASSERT_TRUE(f.ClientDataSet->locate(QStringLiteral("cdmrc"), QStringLiteral("P1")));
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            EXPECT_EQ(script.lastText(), "Deseja excluir PARAFUSO ?");
            // Read while the editor is still open and before any save, which proves that deleting
            // a stored item commits at once: the 5 units are back, the ledger keeps P3's row
            // alone, and the totals fall to 10 x 1,20 = 12.00.
            EXPECT_EQ(saldo("P1", "AZ"), "100");
            EXPECT_EQ(gravado(QStringLiteral("select ITEM, CDMRC from MERCVENDAS where NBOLETO = %1").arg(numero)),
                      QStringList{"2|P3"});
            EXPECT_EQ(gravado(QStringLiteral("select CDMRC, CDMOVIM from LANCAMOVIM")), QStringList{"P3|55"});
            EXPECT_EQ(gravado(QStringLiteral("select TOTBOLETO, SUBTOTAL from CABVENDAS where NBOLETO = %1").arg(numero)),
                      QStringList{"12.00|12.00"});
            // An item added now and deleted again touches no table.
            const QStringList antes = tudo();
            incluiItem(f, QStringLiteral("P1"), QStringLiteral("VM"), QStringLiteral("2"));
            EXPECT_EQ(f.ClientDataSet->fieldByName(QStringLiteral("item")).asInteger(), 3)
                << "after the highest stored number, never a stored one again";
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            // Item 3 lived only in the form's dataset, so deleting it must leave the tables equal
            // to the snapshot taken after the first deletion.
            EXPECT_EQ(tudo(), antes);
            // Added again, it is saved beside the stored item 2 under a number of its own.
            incluiItem(f, QStringLiteral("P1"), QStringLiteral("VM"), QStringLiteral("2"));
            salva(f);
            EXPECT_TRUE(f.LblBoleto->text() == QString::number(numero));
        });
    });
    // The item added again has number 4, not 3, because the deleted unsaved item had used 3 up.
    // Gaps in ITEM are therefore normal, and code that reads the items must not expect them to run
    // without breaks.
    EXPECT_EQ(gravado(QStringLiteral("select ITEM, CDMRC, COR from MERCVENDAS where NBOLETO = %1 order by ITEM").arg(numero)),
              (QStringList{"2|P3|UN", "4|P1|VM"}));
    EXPECT_EQ(saldo("P1", "VM"), "38");
    EXPECT_EQ(saldo("P3", "UN"), "40");
}

// A stored item of a movement whose note is in force is part of what the authority holds: the
// clerk's deletion is refused with the note and its key, and the item, its stock and the header stay.
TEST_F(CabCortesiaTest, AStoredItemOfAMovementWhoseNoteIsInForceIsNotDeleted)
{
    const int numero = incluiDoisItens();
    // Gives the store the same CGC digits that go into the key below, and the movement the note
    // number 12 that the refusal must quote.
    tdb.exec(QStringLiteral("update LOJA set CGC = '11.222.333/0001-81' where CDLOJA = '001';"
                            "update CABVENDAS set NFE = 12 where TBOLETO = 'C' and NBOLETO = %1")
                 .arg(numero));
    const QString chave = ChaveNotaXml("11222333000181", 12, "2612", 0);
    Transaction& t = tdb.db().defaultTransaction();
    // Ties the key to this movement by kind, store and number. The commit that follows lets the
    // editor see it, and the snapshot is taken after that, so it already holds the note and
    // differs only if the refused deletion writes something.
    nfe::RegistraChaveNfe(t, {NotaEmitida::OutraMovimentacao, QStringLiteral("001"), numero},
                          {chave, QString(), QDateTime(), QByteArray()});
    t.commitRetaining();
    const QStringList antes = tudo();
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        ASSERT_TRUE(l.Qr_CabCortesia->locate(QStringLiteral("NBOLETO"), numero));
        abreCabecalho(script, l, false, [&](TFrm_CabCortesia& f) {
            ASSERT_TRUE(f.ClientDataSet->locate(QStringLiteral("cdmrc"), QStringLiteral("P1")));
            // Yes is queued so that a declined question cannot be the reason the item stays; what
            // keeps it has to be the note.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            EXPECT_EQ(script.lastText(), QStringLiteral("A NF-e 12 da outra movimentação %1 foi autorizada (chave %2) e está em "
                                                        "vigor: cancele-a no programa emissor e registre o cancelamento antes de "
                                                        "excluir.")
                                             .arg(numero)
                                             .arg(chave));
            EXPECT_TRUE(f.ClientDataSet->locate(QStringLiteral("cdmrc"), QStringLiteral("P1"))) << "the item still shown";
            EXPECT_EQ(tudo(), antes);
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
    });
    EXPECT_EQ(saldo("P1", "AZ"), "95");
}

// Another desk changes the movement while this editor shows it; this editor then takes a stored
// item out at once. The deletion keeps as read only the totals and the stamp it wrote, so the
// other desk's change still refuses this editor's save instead of being written over; a movement
// whose deletion met a change of those columns is refused at the deletion itself.
TEST_F(CabCortesiaTest, AnItemDeletedAtOnceDoesNotMakeAnotherDesksChangeLookRead)
{
    // Both rounds change OBS elsewhere, but the second also changes the user and time stamp. The
    // deletion rewrites the totals and the stamp, so it notices only the second change; in the
    // first round it goes through and the save is what refuses.
    for (const bool naExclusao : {false, true}) {
        SCOPED_TRACE(naExclusao ? "refused at the deletion" : "refused at the save");
        const int numero = incluiDoisItens();
        const QString p1Antes = saldo("P1", "AZ");
        naListaCortesias([&](TFrm_ConsCabCortesias& l) {
            ASSERT_TRUE(l.Qr_CabCortesia->locate(QStringLiteral("NBOLETO"), numero));
            abreCabecalho(script, l, false, [&](TFrm_CabCortesia& f) {
                {
                    // A second connection with its own transaction plays the other desk. It
                    // commits after this editor has read the movement and before the deletion, the
                    // order that makes the editor's copy stale.
                    auto outra = tdb.connectAgain();
                    Transaction b(*outra);
                    b.start();
                    ExecutaSql(b,
                               naExclusao ? QStringLiteral("update CABVENDAS set USUARIOALT = 'CARLOS', DATAALT = current_timestamp, "
                                                           "OBS = 'DA OUTRA' where TBOLETO = 'C' and NBOLETO = %1").arg(numero)
                                          : QStringLiteral("update CABVENDAS set OBS = 'DA OUTRA' where TBOLETO = 'C' and NBOLETO = %1")
                                                .arg(numero),
                               {});
                    b.commit();
                }
                ASSERT_TRUE(f.ClientDataSet->locate(QStringLiteral("cdmrc"), QStringLiteral("P1")));
                script.answer(ui::Button::Yes);
                script.clearMessages();
                f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
                if (naExclusao) {
                    EXPECT_EQ(script.lastText(), RegistroLido::MensagemAlterado());
                    EXPECT_EQ(saldo("P1", "AZ"), p1Antes) << "nothing of the refused deletion stays";
                } else {
                    EXPECT_EQ(script.lastText(), "Deseja excluir PARAFUSO ?");
                }
                digitaESai(f.Edt_Horasaida, QStringLiteral("1030"));
                script.clearMessages();
                f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                // The save must refuse in both rounds. After the deletion that went through, this
                // holds only if the editor refreshed just the columns it wrote itself; reading the
                // whole row again would take in the other desk's OBS and let the save overwrite
                // it.
                EXPECT_EQ(script.lastText(), RegistroLido::MensagemAlterado()) << script.texts().join('|').toStdString();
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            });
        });
        EXPECT_EQ(gravado(QStringLiteral("select OBS from CABVENDAS where TBOLETO = 'C' and NBOLETO = %1").arg(numero)),
                  QStringList{"DA OUTRA"});
    }
}

// A workstation whose wire loses the answer of the movement's commit (the tests' server through the
// tests' relay): told that it may have been done; the same Salvar after the return finds the
// movement by its own stamp, and its stock is never posted twice.
using ServidorCabCortesia = PeloRele<CabCortesiaTest>;

TEST_F(ServidorCabCortesia, ADoubtfulInclusionSavedAgainIsPostedOnce)
{
    const QString antes = saldo("P1", "AZ");
    QStringList naQueda, depois;
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
            codigos(f, QStringLiteral("55"));
            incluiItem(f, QStringLiteral("P1"), QStringLiteral("AZ"), QStringLiteral("5"));
            // Clicks Salvar while the relay loses the answer to the commit, and returns the
            // messages shown at that moment. The server has done the work, but the form cannot
            // know it, so it has to stay open with its contents for the second attempt.
            naQueda = SalvaPerdendoAResposta(*dm, rele_, script, [&] { f.TFrameBotoesDeBaixo1->Btn_Salvar->click(); });
            ASSERT_TRUE(f.isVisible()) << "the editor keeps what was typed";
            // Both answers are queued before the second click because the two messages appear one
            // after the other within it: the notice that the earlier save was done, then the offer
            // to print.
            script.answer(ui::Button::Ok);   // the earlier save was done
            script.answer(ui::Button::No);   // "Deseja imprimir agora ?"
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            depois = script.texts();
            // A second save that went well closes the editor. If it is still open, it has to be
            // left here, or the modal window would keep the test from reaching the checks below.
            if (f.isVisible()) {
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            }
        });
    });
    EXPECT_EQ(naQueda, QStringList{MensagemGravacaoTalvezFeita()});
    EXPECT_EQ(depois, (QStringList{"A gravação anterior foi feita: nada foi gravado de novo.", "Deseja imprimir agora ?"}));
    EXPECT_EQ(gravado("select count(*) from CABVENDAS where TBOLETO = 'C'"), QStringList{"1"});
    EXPECT_EQ(gravado("select count(*) from MERCVENDAS"), QStringList{"1"});
    // Five units may leave once: 100 becomes 95, and a second posting would leave 90. The row
    // counts alone would miss stock moved twice under a single movement.
    EXPECT_EQ(saldo("P1", "AZ"), QString::number(antes.toInt() - 5));
}

TEST_F(CabCortesiaTest, ASaveThatFailsHalfwayLeavesTheDatabaseAsItWas)
{
    const int numero = gravaMovimento(QStringLiteral("55"), QStringLiteral("5"));
    ddl("create exception E_FALHA_CORTESIA 'falha forçada'");
    // Fails for P3 alone, so P1 can be posted before the error comes and there is real work to
    // roll back. The exception is created first because the trigger's body refers to it. Both come
    // after the stored movement and before the snapshot.
    ddl("create trigger T_FALHA_CORTESIA for LANCAMOVIM before insert as begin "
        "if (new.CDMRC = 'P3') then exception E_FALHA_CORTESIA; end");
    const QStringList antes = tudo();
    naListaCortesias([&](TFrm_ConsCabCortesias& l) {
        // A change: header rewritten, the stored posting undone, P1 and P3 posted; P3 fails.
        ASSERT_TRUE(l.Qr_CabCortesia->locate(QStringLiteral("NBOLETO"), numero));
        abreCabecalho(script, l, false, [&](TFrm_CabCortesia& f) {
            digitaESai(f.Edt_Motivo, QStringLiteral("02"));
            incluiItem(f, QStringLiteral("P3"), QStringLiteral("UN"), QStringLiteral("1"));
            script.clearMessages();
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_TRUE(script.lastText().contains("E_FALHA_CORTESIA") || script.lastText().contains("falha"))
                << script.texts().join('|').toStdString();
            // Compared while the editor is still open, so the failed save itself must have undone
            // its work; leaving the form cannot be what restored the tables.
            EXPECT_EQ(tudo(), antes);
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        // A new movement fails the same way and takes no number into the tables.
        abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
            codigos(f, QStringLiteral("55"));
            incluiItem(f, QStringLiteral("P1"), QStringLiteral("AZ"), QStringLiteral("1"));
            incluiItem(f, QStringLiteral("P3"), QStringLiteral("UN"), QStringLiteral("1"));
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            // The form must go on showing 0, since a number left in the label after the rollback
            // would name a movement that does not exist.
            EXPECT_EQ(f.LblBoleto->text(), "0");
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
    });
    EXPECT_EQ(tudo(), antes);
}


// The movement as this workstation read it is what its save writes over: a change or a deletion
// saved at another workstation since is refused under the row's lock, before the stored posting
// is undone, and nothing of this save stays.
TEST_F(CabCortesiaTest, AStaleHeaderIsRefused)
{
    const struct {
        // The statement another workstation commits between this one's reading and its save. Null
        // means that nobody interferes, the case that shows the check does not refuse an untouched
        // row.
        const char* outraEstacao;
        QString mensagem;
    } casos[] = {
        // Nothing changed elsewhere: the save goes through over the row as read.
        {nullptr, QString()},
        {"update CABVENDAS set CDMOVIM = '02' where TBOLETO = 'C'", RegistroLido::MensagemAlterado()},
        // A stored item deleted there rewrote the totals.
        {"update CABVENDAS set TOTBOLETO = 5, SUBTOTAL = 5 where TBOLETO = 'C'", RegistroLido::MensagemAlterado()},
        {"delete from CABVENDAS where TBOLETO = 'C'", RegistroLido::MensagemExcluido()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao ? c.outraEstacao : "nada");
        const int numero = gravaMovimento(QStringLiteral("55"), QStringLiteral("5"));
        ASSERT_GT(numero, 0);
        // This workstation reads the movement as its editor does, from the list's row.
        RegistroLido lido;
        {
            Query linha(tdb.db());
            linha.setSql(QStringLiteral("select CABVENDAS.*, MOVIM.DESCRMOVIM from CABVENDAS join MOVIM on MOVIM.CDMOVIM = "
                                        "CABVENDAS.CDMOVIM where CABVENDAS.NBOLETO = %1").arg(numero));
            linha.open();
            // Keeps the table, the key and the row as read, which the save later compares with the
            // stored row. The query also brings a column of MOVIM, as the list's row does, so what
            // is kept comes from a join and not from the plain table.
            lido.Guarda(QStringLiteral("CABVENDAS"),
                        {{QStringLiteral("CDLOJA"), QStringLiteral("001")}, {QStringLiteral("TBOLETO"), QStringLiteral("C")},
                         {QStringLiteral("NBOLETO"), numero}},
                        linha);
            linha.close();
        }
        if (c.outraEstacao) {
            auto outra = tdb.connectAgain();
            Transaction t(*outra);
            t.start();
            ExecutaSql(t, QString::fromLatin1(c.outraEstacao), {});
            t.commit();
        }
        // Taken after the other workstation's commit: a refused save must leave that change in
        // place, not bring back the state from before it.
        const QStringList antes = tudo();
        GravacaoOutraMovimentacao g;
        g.loja = QStringLiteral("001");
        g.numero = numero;
        g.colunas = {{QStringLiteral("DTVND"), QDate::currentDate()}, {QStringLiteral("CDCLIE"), 3},
                     {QStringLiteral("CDCOM"), QStringLiteral("11")}, {QStringLiteral("CDMOVIM"), QStringLiteral("55")},
                     {QStringLiteral("APAGACORT"), QStringLiteral("0")}, {QStringLiteral("OBS"), QStringLiteral("DESTA ESTACAO")}};
        g.itens = {ItemOutraMovimentacao{1, QStringLiteral("P1"), QStringLiteral("AZ"), 7, 2.5}};
        g.usuario = QStringLiteral("ANA");
        // The save gets a pointer, so `lido` has to outlive the call; it is declared in the loop's
        // body, outside the block that reads the row, for that reason.
        g.lido = &lido;
        Transaction t(tdb.db());
        t.start();
        if (!c.outraEstacao) {
            EXPECT_EQ(GravaOutraMovimentacao(t, g), numero);
            t.commit();
            // The stored 5 units are given back before the 7 of this save go out: 95, 100, 93.
            // Posting without undoing would leave 88. The total follows the new quantity, 7 x 2,50
            // = 17.50.
            EXPECT_EQ(saldo("P1", "AZ"), "93");
            EXPECT_EQ(gravado(QStringLiteral("select OBS, TOTBOLETO from CABVENDAS where NBOLETO = %1").arg(numero)),
                      QStringList{"DESTA ESTACAO|17.50"});
        } else {
            try {
                GravaOutraMovimentacao(t, g);
                ADD_FAILURE() << "a stale movement was saved";
            } catch (const ErroDeEntrada& e) {
                // A change and a deletion made elsewhere have different messages, so the text is
                // compared too and not just the fact of the refusal.
                EXPECT_EQ(e.mensagem(), c.mensagem);
            }
            // The refusal comes as an exception and the transaction belongs to the caller, so the
            // rollback is done here, before the tables are compared with the snapshot.
            t.rollback();
            EXPECT_EQ(tudo(), antes);
        }
        // The cases share one database, and the other workstation's statements hit every movement
        // of type C, so each round must start without the last one's rows. The stock is set back
        // by hand because these deletions bypass the code that would return it, and the balance
        // would otherwise start at 93 or 95.
        tdb.exec("delete from LANCAMOVIM; delete from MERCVENDAS; delete from CABVENDAS; update MERLOJ set SDATEST = 100 "
                 "where CDMRC = 'P1' and COR = 'AZ' and LOJA = '001'");
    }
}

} // namespace
