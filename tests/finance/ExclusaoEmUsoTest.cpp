// The deletion of a register's row while another workstation works on the same database: what it
// begins to use the row for while "Deseja excluir ...?" waits (a product put in a store, a client
// in the city, a receivable under the means, a payables' cheque of the same number), a row it
// deletes or holds meanwhile, and the plain deletion when nothing happened.
#include "tests/finance/AmbienteFinancas.h"

#include "finance/ConsultaCheques.h"
#include "products/AberturaProduto.h"
#include "products/Produtos.h"
#include "products/TabelasProdutos.h"
#include "tests/support/Linhas.h"

namespace {

// One deletion to try and its expected outcome. kCasos fills these fields by position, so a field
// added or moved here has to be moved in each of its rows too.
struct CasoExclusao {
    const char* nome;
    const char* entrada;       // menu entry; null: the cheque list of account 4
    // Compared whole with the first message shown, so it carries the register's own wording:
    // "Deseja Excluir" for products, cities and means, "Deseja excluir" for cheques and stores.
    const char* pergunta;
    const char* outraEstacao;  // done at another workstation while the question waits; null: nothing
    // When true, the open transaction still holds the row while the deletion runs, which is how
    // the "sendo alterado" refusal is reached; a committed update would not hold it.
    bool segura;               // the other workstation keeps it uncommitted until the deletion ended
    const char* recusa;        // null: the row is deleted
    // The query has no where clause and its rows are counted: one after a refusal, none after a
    // deletion. That is why CidadeExcluidaNoutraEstacao inserts SUMARE after deleting CAMPINAS:
    // the one row left shows that the deletion did not take another city instead.
    const char* linha;         // the row, as a third workstation reads it
};

const CasoExclusao kCasos[] = {
    {"ProdutoPostoNumaLoja", "Produtos", "Deseja Excluir PARAFUSO ?",
     "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('10', '', '001', 'A')", false,
     "Existem empresas com este produto. A exclusão não será realizada.", "select CDMRC from MERCAD"},
    {"ProdutoNumPedidoDeVenda", "Produtos", "Deseja Excluir PARAFUSO ?",
     "insert into MERCPEDVENDAS (CDMRC, COR, QTPEDIDA) values ('10', '', 2)", false,
     "Existem pedidos de venda com este produto. A exclusão não será realizada.", "select CDMRC from MERCAD"},
    {"ProdutoLivre", "Produtos", "Deseja Excluir PARAFUSO ?", nullptr, false, nullptr, "select CDMRC from MERCAD"},
    {"CidadeDeUmCliente", "Cidades", "Deseja Excluir CAMPINAS ?",
     "insert into CLIENTES (CDCLIE, NOME, CIDENTR) values (1, 'ANA', 7)", false,
     "Existem clientes com esta cidade. A exclusão não será realizada.", "select CIDADE from CIDADE"},
    {"CidadeExcluidaNoutraEstacao", "Cidades", "Deseja Excluir CAMPINAS ?",
     "delete from CIDADE where CODCID = 7; insert into CIDADE (CODCID, CIDADE, ESTADO) values (8, 'SUMARE', 'SP')", false,
     "Este registro foi excluído em outra estação e não pôde ser gravado.", "select CIDADE from CIDADE"},
    {"CidadeEmAlteracaoNoutraEstacao", "Cidades", "Deseja Excluir CAMPINAS ?",
     "update CIDADE set ESTADO = 'MG' where CODCID = 7", true,
     "Este registro está sendo alterado em outra estação.\rAguarde um instante e grave de novo.",
     "select CIDADE from CIDADE"},
    {"CidadeLivre", "Cidades", "Deseja Excluir CAMPINAS ?", nullptr, false, nullptr, "select CIDADE from CIDADE"},
    {"MeioNumTituloAReceber", "MeiosPagamento", "Deseja Excluir BOLETO ?",
     "insert into CONTASARECEBER (SEQUENCIA, CDMPG) values (1, 'BOL')", false,
     "Existem contas a receber com este meio de pagamento. A exclusão não será realizada.", "select CDMPG from MEIOPGTO"},
    {"MeioLivre", "MeiosPagamento", "Deseja Excluir BOLETO ?", nullptr, false, nullptr, "select CDMPG from MEIOPGTO"},
    // The register's cheque deleted there, and the payables issued one of the same number.
    {"ChequeEmitidoPeloContasAPagar", nullptr, "Deseja excluir o Cheque 000020 ?",
     "delete from CHEQUE where CDCC = 4 and CHEQUE = '000020';"
     "insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (4, '000020', '2026-12-02', 75, 'P')", false,
     "Este cheque foi emitido pelo contas a pagar e não pode ser deletado.", "select CHEQUE from CHEQUE"},
    {"ChequeLivre", nullptr, "Deseja excluir o Cheque 000020 ?", nullptr, false, nullptr, "select CHEQUE from CHEQUE"},
    {"LojaComUmProduto", "Empresas", "Deseja excluir LOJA CENTRO ?",
     "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('10', '', '001', 'A')", false,
     "Existem produtos cadastrados nesta empresa. A exclusão não será realizada.", "select CDLOJA from LOJA"},
    {"LojaLivre", "Empresas", "Deseja excluir LOJA CENTRO ?", nullptr, false, nullptr, "select CDLOJA from LOJA"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoExclusao. Without it a failure would print the struct's raw bytes instead of the case name.
void PrintTo(const CasoExclusao& c, std::ostream* os)
{
    *os << c.nome;
}

// WithParamInterface supplies GetParam(), because the test base class already comes from
// AmbienteFinancas and must not be inherited a second time through TestWithParam.
class ExclusaoEmUsoTest : public AmbienteFinancas, public ::testing::WithParamInterface<CasoExclusao> {
protected:
    ExclusaoEmUsoTest()
    {
        RegistraJanelasTabelasProdutos();
        Produto("10").descricao("PARAFUSO").tipo("P").status("A").unidade("UN").grava(tdb);
        // These keys are the ones kCasos names: city 7, means BOL, account 4 with cheque 000020,
        // store 001, and product 10 above. Change one and the other workstation's statement no
        // longer touches the row under deletion. The account names store 001 as well, yet
        // LojaLivre expects that store to be deleted.
        tdb.exec("insert into CIDADE (CODCID, CIDADE, ESTADO) values (7, 'CAMPINAS', 'SP');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('010102', 'CHEQUE A VISTA');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, CDPLAN) values ('BOL', 'BOLETO', '010102');"
                 "insert into CONTA (CODCONTA, CONTA, DESCRCONTA, TIPO, AGENCIA, CDBANCO, CDLOJA) "
                 "values (4, '4455-1', 'ITAU MOVIMENTO', 'Banco', '0321', '341', '001');"
                 "insert into CHEQUE (CDCC, CHEQUE, DATA, VALOR, STATUS) values (4, '000020', '2026-12-01', 60, 'E');"
                 "insert into LOJA (CDLOJA, TLOJA, STATUS, RAZAO, FANTASIA) values ('001', 'P', 'A', 'LOJA CENTRO LTDA', 'LOJA CENTRO');"
                 "insert into PARAMETROS (CDLOJA) values ('001')");
    }
    // The value assigned here lives outside the fixture, so it is cleared before the next test
    // builds its own.
    ~ExclusaoEmUsoTest() override { EditorDeProduto() = nullptr; }

    // The list of the case, handed to `drive`, which closes it.
    void naListaDoCaso(const CasoExclusao& c, std::function<void(TListaCadastro&)> drive)
    {
        if (c.entrada) {
            naLista<TListaCadastro>(QString::fromUtf8(c.entrada), std::move(drive));
            return;
        }
        // The cheque list belongs to an account and has no menu entry in the table, so it is
        // created here for account 4, the one that owns cheque 000020.
        auto* l = Frm_ConsultaCheques = new TFrm_ConsultaCheques(4);
        l->setWindowTitle(QStringLiteral("Cheques da conta: ITAU MOVIMENTO"));
        // Queued before ui::modal, which returns only once the window is closed. Capturing drive
        // by reference is therefore sound: it is still alive when the handler runs.
        script.onForm<TFrm_ConsultaCheques>([&](TFrm_ConsultaCheques& lista) { drive(lista); });
        ui::modal(l);
        // Zero means the handler met its window; otherwise the checks inside drive would have been
        // skipped without a failure.
        EXPECT_EQ(script.pendingForms(), 0);
        // Qt does not deliver deferred deletions through a plain processEvents, so they are sent
        // explicitly and the closed window is gone before the test goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(ExclusaoEmUsoTest, WhatAnotherWorkstationDidDuringTheQuestionKeepsTheRow)
{
    const CasoExclusao& c = GetParam();
    // Declared outside the lambda so that an uncommitted change stays open after the list is
    // closed, until the rollback below.
    std::unique_ptr<Database> outra;
    naListaDoCaso(c, [&](TListaCadastro& l) {
        // The callback runs while the question waits, so its change comes too late for a check
        // made before asking. A refusal after the Yes shows that the deletion looks again.
        script.answer(ui::Button::Yes, [&] {
            if (!c.outraEstacao)
                return;
            outra = tdb.connectAgain();
            // Statements run one by one, split at each semicolon: the cheque case gives a delete
            // and an insert. A value containing a semicolon would be cut in two.
            for (const QString& sql : QString::fromUtf8(c.outraEstacao).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                outra->execute(sql);
            if (!c.segura)
                outra->defaultTransaction().commit();
        });
        QTest::mouseClick(l.TFrameBase1->TbExcluir, Qt::LeftButton);
        QStringList esperado{QString::fromUtf8(c.pergunta)};
        if (c.recusa)
            esperado << QString::fromUtf8(c.recusa);
        // The whole list is compared, so the order counts too: the question first, then the
        // refusal, and nothing more when the deletion goes through.
        EXPECT_EQ(script.texts(), esperado);
        EXPECT_EQ(script.pendingAnswers(), 0);
        l.close();
    });
    // Ends the transaction that held the row, so the update to 'MG' is dropped before the table is
    // read.
    if (outra && c.segura)
        outra->defaultTransaction().rollback();
    EXPECT_EQ(gravado(QString::fromUtf8(c.linha)).size(), c.recusa ? 1 : 0);
    // A refused deletion must leave no entry in USUARIOFEZ either; what a completed one writes
    // there is not checked here.
    if (c.recusa) {
        EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
    }
}

// The last argument names each test after nome, as in
// Registros/ExclusaoEmUsoTest.WhatAnotherWorkstationDidDuringTheQuestionKeepsTheRow/CidadeLivre.
// The names must therefore be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Registros, ExclusaoEmUsoTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoExclusao>& info) { return std::string(info.param.nome); });

} // namespace
