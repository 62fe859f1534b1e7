/*
 * Seeds a database and a main window for tests that send goods out on consignment. The constructor
 * commits the movement types on the window's own transaction, puts the window on store 001,
 * inserts the rows and clears the messages. A test can then work from the bare stock or call
 * consignacaoGravada, which posts and commits a consignment. It compares saldos before and after.
 */
#pragma once
// What the consignment window tests share: the main window on store 001, a consignee and a
// store to send to, products with distinct prices, taxes and stock rows, a representative, a
// carrier and an operation; and a consignment stored through the posting service.
#include "tests/registers/AmbienteCadastros.h"

#include "consign/LancamentoConsignacao.h"
#include "tests/consign/ConsignacaoTeste.h"
#include "stock/LancamentoEstoque.h"

#include <QComboBox>

class AmbienteConsignacao : public AmbienteCadastros {
protected:
    AmbienteConsignacao()
    {
        SemeiaTiposDeMovimentacao(dm->IBTransactionQuiroval);
        dm->IBTransactionQuiroval.commitRetaining();
        // The clear makes index 0 certain to be store 001, whatever entries the combo held before.
        principal->ComboEmpresa->clear();
        principal->ComboEmpresa->addItem("001   -  MATRIZ");
        principal->ComboEmpresa->setCurrentIndex(0);
        // Some rows exist to be refused: P3's stock row is inactive and supplier 4 has type F, not
        // the T of a carrier. C01's PERCICMS of 17.5 is the rate the editor proposes for that
        // destination.
        tdb.exec("insert into LOJA (CDLOJA, STATUS, TLOJA, FANTASIA, RAZAO, PERCICMS) values ('001', 'A', 'P', 'MATRIZ', 'MATRIZ LTDA', 7);"
                 "insert into LOJA (CDLOJA, STATUS, TLOJA, FANTASIA, RAZAO, PERCICMS) values ('002', 'A', 'P', 'FILIAL', 'FILIAL LTDA', 12);"
                 "insert into LOJA (CDLOJA, STATUS, TLOJA, FANTASIA, RAZAO, PERCICMS) values ('C01', 'A', 'C', 'CONSIGNADO UM', 'JOANA SILVA', 17.5);"
                 "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, CFOP, STATUS, VENDASN) values ('P1', 'CANETA AZUL', 2.5, '5102', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, CFOP, STATUS, VENDASN) values ('P2', 'LAPIS PRETO', 1.75, '5949', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, CFOP, STATUS, VENDASN) values ('P3', 'BORRACHA', 0.9, '5102', 'A', 'S');"
                 "insert into IMPOSTOMERC (CDMRC, ICMSVENDA) values ('P1', 18);"
                 "insert into IMPOSTOMERC (CDMRC, ICMSVENDA) values ('P2', 4);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', '', '001', 'A', 20);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'CX', '001', 'A', 7);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P2', '', '001', 'A', 10);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P3', '', '001', 'I', 5);"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R07', '001', 'RITA', 'A');"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5917', 'REMESSA EM CONSIGNACAO', 4);"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA', 1);"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (3, 'TRANSPORTES RAPIDOS', 'RAPIDO', 'T');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (4, 'PAPELARIA CENTRAL', 'PAPELARIA', 'F')");
        script.clearMessages();
    }
    // One text per stock row, such as "P1||001|20". The empty colour sorts before CX, and tests
    // rely on this order when they pick rows by index.
    QStringList saldos()
    {
        return gravado("select CDMRC, COR, LOJA, SDATEST from MERLOJ order by CDMRC, COR, LOJA");
    }
    // A consignment of store 001 to C01 stored and committed: P1 5 × 2,50 and P2 3 × 1,75.
    int consignacaoGravada(const char* situacao = "P")
    {
        ConsignacaoTeste c;
        c.data = QDate::currentDate().addDays(-2);
        c.origem = "001";
        c.destino = "C01";
        c.nf = 777;
        c.representante = "R07";
        c.icms = 12;
        c.cfop = "5917";
        c.obs = "MOSTRUARIO DA FEIRA";
        c.situacao = situacao;
        c.usuario = "ANA";
        // The items are given no ICMS and no CFOP, so a test can tell them from items added later
        // through the dialog.
        ItemConsignacao a, b;
        a.produto = "P1";
        a.quantidade = 5;
        a.custo = 2.5;
        b.produto = "P2";
        b.quantidade = 3;
        b.custo = 1.75;
        // Posting also moves the stock: P1 at 001 goes from 20 to 15, and C01 gets 5.
        const int n = GravaConsignacao(dm->IBTransactionQuiroval, c, {a, b});
        dm->IBTransactionQuiroval.commitRetaining();
        return n;
    }
};
