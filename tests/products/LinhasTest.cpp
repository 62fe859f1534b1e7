// The tests' row builders write rows the system's own look-ups find as a clerk's register would
// have left them.
#include "core/ConfereCodigos.h"
#include "db/Query.h"
#include "products/Unt_pesquisaPreco.h"
#include "tests/support/Linhas.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

// Writes rows with the builders and reads them back through the program's own price query, so a
// builder that left out something the query needs would fail here.
TEST(LinhasTest, AProductAndItsStoreRowsAreWhatThePriceQueryReads)
{
    TestDatabase tdb;
    Produto("000123").descricao("PARAFUSO").preco1(12.5).status("A").grava(tdb);
    // The first colour of the store counts; another store's row does not.
    ProdutoNaLoja("000123", "001", "AZUL").saldo(40).pedidosClientes(15).pedidosFornecedor(6).grava(tdb);
    ProdutoNaLoja("000123", "001", "VERDE").saldo(99).grava(tdb);
    ProdutoNaLoja("000123", "002").saldo(7).grava(tdb);

    const PrecoDoProduto p = PesquisaPrecoProduto(tdb.db(), "000123", "001");
    EXPECT_TRUE(p.cadastrado);
    EXPECT_EQ(p.descricao, "PARAFUSO");
    EXPECT_DOUBLE_EQ(p.preco, 12.5);
    // 40 is the balance of AZUL alone; adding the store's colours would give 139, and adding the
    // other store as well 146.
    EXPECT_DOUBLE_EQ(p.estoque, 40);
    EXPECT_DOUBLE_EQ(p.pedidosClientes, 15);
    EXPECT_DOUBLE_EQ(p.pedidosCompra, 6);
    EXPECT_DOUBLE_EQ(PesquisaPrecoProduto(tdb.db(), "000123", "002").estoque, 7);

    // The colour left out is the empty one the table gives by default.
    Query cor(tdb.db());
    cor.setSql("select CDMRC, COR, LOJA, STATUS from MERLOJ where LOJA = '002'");
    // COR comes back empty and STATUS as null: the two are told apart in the row's text.
    EXPECT_EQ(LinhasDaConsulta(cor), QStringList{"000123||002|<null>"});
}

// Each kind of record is written once with its fields given and once with only its number, to show
// which values the builder fills in by itself.
TEST(LinhasTest, ClientsAndSuppliersAreFoundByTheCodeLookups)
{
    TestDatabase tdb;
    Cliente(7, "ARANDU COMERCIO").fantasia("ARANDU").status("A").grava(tdb);
    Cliente(8).grava(tdb);
    Fornecedor(5, "TRANSLOG LTDA").fantasia("TRANSLOG").tipo("T").grava(tdb);
    Fornecedor(6).grava(tdb);

    QLineEdit cliente, outroCliente, fornecedor, outroFornecedor;
    QLabel nomeCliente, nomeOutroCliente, nomeFornecedor, nomeOutroFornecedor;
    cliente.setText("7");
    outroCliente.setText("8");
    fornecedor.setText("5");
    outroFornecedor.setText("6");
    // The entry keeps pointers to the edit and the label, so both must outlive the look-up call.
    // The search is by number: the typed "7" is matched with the key 7.
    const auto codigo = [](QLineEdit& e, QLabel& l, const char* campo, const char* chave, const char* tabela) {
        CodigoConferido c;
        c.edit = &e;
        c.rotulo = &l;
        c.campo = campo;
        c.chave = chave;
        c.tabela = tabela;
        c.busca = BuscaCodigo::Numero;
        return c;
    };
    MostraDescricoes({codigo(cliente, nomeCliente, "FANTASIA", "CDCLIE", "CLIENTES"),
                      codigo(outroCliente, nomeOutroCliente, "NOME", "CDCLIE", "CLIENTES"),
                      codigo(fornecedor, nomeFornecedor, "FANTASIAFORNEC", "CDFRN", "FORNEC"),
                      codigo(outroFornecedor, nomeOutroFornecedor, "RAZAO", "CDFRN", "FORNEC")},
                     tdb.db());
    EXPECT_EQ(nomeCliente.text(), "ARANDU");
    // A client written without a name gets one made from its number.
    EXPECT_EQ(nomeOutroCliente.text(), "CLIENTE 8");
    EXPECT_EQ(nomeFornecedor.text(), "TRANSLOG");
    EXPECT_EQ(nomeOutroFornecedor.text(), "FORNECEDOR 6");

    Query linhas(tdb.db());
    linhas.setSql("select CDFRN, RAZAO, FANTASIAFORNEC, TIPO, STATUS from FORNEC order by CDFRN");
    // A supplier given only by number has the same made-up text as company and trade name, while
    // kind and status stay null. Supplier 5 also has a null status, as none was set.
    EXPECT_EQ(LinhasDaConsulta(linhas),
              (QStringList{"5|TRANSLOG LTDA|TRANSLOG|T|<null>", "6|FORNECEDOR 6|FORNECEDOR 6|<null>|<null>"}));
}
