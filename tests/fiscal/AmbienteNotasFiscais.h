/*
 * Seeds the rows a paper note is printed from and gives tests helpers to add more headers and
 * items. The constructor registers the windows, selects store 001, then inserts the registers, the
 * print layout, thirty products and finally the header of note 123. A note is built in two steps:
 * insereNota or insereNotaOutra writes a header, and insereItens fills the item table it is told
 * to, tied to the header by store, sale and note number. Nothing here computes totals; the header
 * amounts are constants and do not follow the items.
 */
#pragma once
// What the paper-note tests share: store 001 (SP) and 002 (RJ) with their parameters, a print
// layout whose fields stand at distinct positions, a client, products, a carrier, the sale 900
// and its pending note 123 (header only; the items each test needs).
#include "tests/registers/AmbienteCadastros.h"

#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "fiscal/ImpressaoNotaFiscal.h"
#include "fiscal/JanelasNotasFiscais.h"
#include "fiscal/ListaNotasFiscais.h"
#include "db/BrLocale.h"

#include <QComboBox>

class AmbienteNotasFiscais : public AmbienteCadastros {
protected:
    AmbienteNotasFiscais()
    {
        RegistraJanelasNotasFiscais();
        // Begins with the code of the first store inserted below; choosing it makes 001 the store
        // selected in the main window.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // The two stores differ in their counters (123 and 500 against 40 and 90) and in their
        // ICMS rates, so a value read for the wrong store shows up. Client 50 is of type J in SP:
        // ICMS_VENDA_PJ gives 18 from store 001 and 7 from store 002. Both PARAMETROS rows carry
        // MODELOIMPRESSORA 7, the SEQ of the single layout inserted further down. Counter 123 of
        // store 001 is also the number of the pending note, so change the two together.
        tdb.exec(
            "insert into LOJA (CDLOJA, ESTADO, RAZAO) values ('001', 'SP', 'LOJA UM');"
            "insert into LOJA (CDLOJA, ESTADO, RAZAO) values ('002', 'RJ', 'LOJA DOIS');"
            "insert into PARAMETROS (CDLOJA, MODELOIMPRESSORA, REGISTROSNOTAFISCAL, TIPONOTA, TIPONOTACFOP, GERARFINANCEIRO, "
            "NUMERONOTAFISCAL, NOTAFISCAL2) values ('001', 7, 10, '2', 'N', 'V', 123, '500');"
            "insert into PARAMETROS (CDLOJA, MODELOIMPRESSORA, REGISTROSNOTAFISCAL, TIPONOTA, TIPONOTACFOP, GERARFINANCEIRO, "
            "NUMERONOTAFISCAL, NOTAFISCAL2) values ('002', 7, 10, '2', 'N', 'V', 40, '90');"
            "insert into CONFIG (SEQPROD, NFNUMERO) values (1, 'S');"
            "insert into ICMS (ESTADO_ORG, ESTADO_DEST, ICMS_VENDA_PJ, ICMS_VENDA_PF) values ('SP', 'SP', 18, 12);"
            "insert into ICMS (ESTADO_ORG, ESTADO_DEST, ICMS_VENDA_PJ, ICMS_VENDA_PF) values ('RJ', 'SP', 7, 4);"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('BOL', 'BOLETO', 'R', '1101');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('DEP', 'DEPOSITO', 'C', '1102');"
            "insert into CONTA (CODCONTA, TIPO, DESCRCONTA, CDLOJA) values (5, 'B', 'BANCO CINCO', '001');"
            "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
            "insert into CIDADE (CODCID, CIDADE) values (2, 'CAMPINAS');"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5102', 'VENDA DE MERCADORIA');"
            "insert into CLIENTES (CDCLIE, NOME, TIPO, CGC, ESTRES, BAIRES, CIDRES, CEPRES, FONERES, INSCEST, LOGRADOURO, "
            "ENDRES, NUMERO, COMPLEMENTO) values (50, 'ACME COMERCIO LTDA', 'J', '11222333000181', 'SP', 1, 2, '13010000', "
            "'1932320000', '123456789', 'RUA', 'DAS FLORES', '10', 'SALA 2');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC, LOGRADOURO, ENDERECO, NUMERO, CDCID, CDUF, INSCEST) "
            "values (77, 'TRANSPORTES RAPIDOS SA', 'RAPIDOS', 'T', '33444555000100', 'AV', 'BRASIL', '500', 2, 'SP', '998877');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCOM, DESCACRES) values ('001', 900, 'V', 50, '07', 0);");
        // Two parallel lists: the name at one index belongs to the value at the same index.
        QStringList colunas, valores;
        // The element type is spelt out because nested braces alone give a range-for nothing to
        // deduce from. Tests can tell a printed field by where it lands, so a new field needs a
        // position that no other field of its part uses.
        for (auto [coluna, valor] : std::initializer_list<std::pair<const char*, int>>{
                 {"TAMBANDAACIMA", 300}, {"TAMBANDAPRODUTOS", 15}, {"TAMBANDABAIXO", 250},
                 {"NUMERONOTACIMAESQ", 700}, {"NUMERONOTACIMAALT", 10}, {"XSAIDAESQ", 600}, {"XSAIDAALT", 30},
                 {"XENTRADAESQ", 500}, {"XENTRADAALT", 30}, {"NATOPERESQ", 20}, {"NATOPERALT", 60},
                 {"CFOPESQ", 260}, {"CFOPALT", 60}, {"NOMERAZAO1ESQ", 96}, {"NOMERAZAO1ALT", 48},
                 {"CNPJ1ESQ", 500}, {"CNPJ1ALT", 90}, {"DTEMISSAOESQ", 680}, {"DTEMISSAOALT", 90},
                 {"END1ESQ", 20}, {"END1ALT", 110}, {"BAIRRO1ESQ", 400}, {"BAIRRO1ALT", 110},
                 {"CEP1ESQ", 560}, {"CEP1ALT", 110}, {"MUN1ESQ", 22}, {"MUN1ALT", 130}, {"FAX1ESQ", 300},
                 {"FAX1ALT", 130}, {"UF1ESQ", 440}, {"UF1ALT", 130}, {"INSC1ESQ", 480}, {"INSC1ALT", 130},
                 {"DTSAIDAESQ", 680}, {"DTSAIDAALT", 110}, {"HRSAIDAESQ", 680}, {"HRSAIDAALT", 130},
                 {"CODPRODESQ", 5}, {"CODPRODALT", 1}, {"DESCRPRODESQ", 60}, {"DESCRPRODALT", 2},
                 {"PRODUTOCFOPESQ", 300}, {"PRODUTOCFOPALT", 2}, {"CLASSFISCESQ", 330}, {"CLASSFISCALT", 2},
                 {"PERCICMSESQ", 660}, {"PERCICMSALT", 2}, {"PERCIPIESQ", 700}, {"PERCIPIALT", 2},
                 {"SITTRIBESQ", 360}, {"SITTRIBALT", 2}, {"UNIDADEESQ", 390}, {"UNIDADEALT", 2},
                 {"QUANTPRODESQ", 420}, {"QUANTPRODALT", 2}, {"VALORUNITESQ", 520}, {"VALORUNITALT", 2},
                 {"VLRTOTALPRODESQ", 640}, {"VLRTOTALPRODALT", 2}, {"BASEICMSESQ", 10}, {"BASEICMSALT", 20},
                 {"VALORICMSESQ", 150}, {"VALORICMSALT", 20}, {"BASECALCICMSSUBSTESQ", 300},
                 {"BASECALCICMSSUBSTALT", 20}, {"VALORICMSSUBSTESQ", 450}, {"VALORICMSSUBSTALT", 20},
                 {"VALORTOTALESQ", 600}, {"VALORTOTALALT", 20}, {"VALORFRETEESQ", 10}, {"VALORFRETEALT", 45},
                 {"VALORSEGUROESQ", 150}, {"VALORSEGUROALT", 45}, {"OUTRASDESPACESSESQ", 300},
                 {"OUTRASDESPACESSALT", 45}, {"VALORTOTALIPIESQ", 450}, {"VALORTOTALIPIALT", 45},
                 {"VALORTOTALNOTAESQ", 700}, {"VALORTOTALNOTAALT", 45}, {"NOMETRANSPESQ", 10},
                 {"NOMETRANSPALT", 80}, {"FRETECONTATRANSPESQ", 400}, {"FRETECONTATRANSPALT", 80},
                 {"PLACAESQ", 450}, {"PLACAALT", 80}, {"UF1TRANSPESQ", 520}, {"UF1TRANSPALT", 80},
                 {"CNPJTRANSPESQ", 600}, {"CNPJTRANSPALT", 80}, {"ENDTRANSPESQ", 10}, {"ENDTRANSPALT", 100},
                 {"MUNICTRANSPESQ", 400}, {"MUNICTRANSPALT", 100}, {"UF2TRANSPESQ", 520}, {"UF2TRANSPALT", 100},
                 {"INSCTRANSPESQ", 600}, {"INSCTRANSPALT", 100}, {"QUANTESQ", 10}, {"QUANTALT", 120},
                 {"ESPECIEESQ", 100}, {"ESPECIEALT", 120}, {"MARCAESQ", 200}, {"MARCAALT", 120},
                 {"NUMEROESQ", 300}, {"NUMEROALT", 120}, {"PESOBRUTOESQ", 500}, {"PESOBRUTOALT", 120},
                 {"PESOLIQESQ", 620}, {"PESOLIQALT", 120}, {"DADOSCOMPL1ESQ", 10}, {"DADOSCOMPL1ALT", 140},
                 {"NUMERONOTABAIXOESQ", 720}, {"NUMERONOTABAIXOALT", 230}, {"FORMAPAG1ESQ", 400},
                 {"FORMAPAG1ALT", 140}, {"FORMAPAG2ESQ", 400}, {"FORMAPAG2ALT", 155}, {"FORMAPAG3ESQ", 400},
                 {"FORMAPAG3ALT", 170}, {"FORMAPAG4ESQ", 400}, {"FORMAPAG4ALT", 185}, {"FORMAPAG5ESQ", 400},
                 {"FORMAPAG5ALT", 200}, {"FORMAPAG6ESQ", 400}, {"FORMAPAG6ALT", 215}}) {
            // Name and value are appended in the same pass, which keeps the two joined lists
            // aligned: TAMBANDAACIMA is the first column of %1 and 300 the first value of %2.
            colunas << QString::fromLatin1(coluna);
            valores << QString::number(valor);
        }
        // SEQ 7 is what MODELOIMPRESSORA of both stores refers to. The three parts have fonts of
        // different name and size (Arial 9, Courier 8, Tahoma 7), so a text's font tells which
        // part it was printed in.
        tdb.exec(QStringLiteral("insert into CONFIGURANOTAFISCAL (SEQ, MODELOIMPRESSORA, NOMEFONTEPARTECIMA, TAMANHOFONTEPARTECIMA, "
                                "NOMEFONTEPRODUTOS, TAMANHOFONTEPRODUTOS, NOMEFONTEPARTEBAIXO, TAMANHOFONTEPARTEBAIXO, %1) "
                                "values (7, 'MATRICIAL', 'Arial', 9, 'Courier', 8, 'Tahoma', 7, %2)")
                     .arg(colunas.join(','), valores.join(',')));
        QStringList produtos;
        // Codes are padded to two digits, P01 to P30, and insereItens builds its product codes the
        // same way; both must change together. Each product weighs 2 gross and 1.5 net, so ten
        // units of one come to 20 and 15.
        for (int i = 1; i <= 30; ++i)
            produtos << QStringLiteral("insert into MERCAD (CDMRC, DESCRMERC, CDUND, PESOB, PESOLIQ) values ('P%1', 'PRODUTO %1', "
                                       "'UN', 2, 1.5)")
                            .arg(i, 2, 10, QLatin1Char('0'));
        tdb.exec(produtos.join(';'));
        // Comes last because the header refers to client 50, carrier 77 and sale 900, all inserted
        // above. It has no items until a test calls insereItens.
        insereNota(123);
        // Forgets messages raised during setup, so that a test's checks start from an empty list.
        script.clearMessages();
    }

    // A pending note of the sale 900 in store 001 (or the store given).
    void insereNota(int nf, const char* status = "P", const char* loja = "001", int nboleto = 900)
    {
        // The amounts agree with each other: 1500 of products + 80 freight + 30 insurance + 10.40
        // other expenses = 1620.40, and 18% of the 1500 base is 270, the SP to SP rate. They stay
        // the same for another store or sale. Each arg() fills the lowest marker left, so the
        // calls must keep the order store, sale, note, status.
        tdb.exec(QStringLiteral("insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, STATUS, CDCLIE, CFOP, E_S, DTEMISSAO, DTSAIDA, "
                                "HRSAIDA, TOTPRODUTOS, VALTOTNOTA, VALFRETE, VALSEGURO, OUTRASDESP, BASEICMS, VALORICMS, "
                                "CD_TRANSPORTADOR, CONTAFRETE, PLACAVEIC, OBS1) values ('%1', %2, %3, '%4', 50, '5102', 'S', "
                                "'2026-12-10', '2026-12-11', '08:30:00', 1500, 1620.40, 80, 30, 10.40, 1500, 270, '77', 'E', "
                                "'ABC1234', 'PRIMEIRA OBSERVACAO')")
                     .arg(QString::fromLatin1(loja))
                     .arg(nboleto)
                     .arg(nf)
                     .arg(QString::fromLatin1(status)));
    }
    // Counterpart of insereNota for CABNOTAFISCALOUT. Being a separate table, it can hold a note
    // with the same store, sale and number as one in CABNOTAFISCAL.
    void insereNotaOutra(int nf, const char* status = "P", const char* loja = "001", int nboleto = 900)
    {
        // Sets no freight, insurance, ICMS or carrier, so the total equals the products, 700. The
        // amount, the issue date and the observation differ from those of insereNota, which shows
        // from which table a note was read.
        tdb.exec(QStringLiteral("insert into CABNOTAFISCALOUT (CDLOJA, NBOLETO, NF, STATUS, CDCLIE, CFOP, E_S, DTEMISSAO, "
                                "TOTPRODUTOS, VALTOTNOTA, OBS1) values ('%1', %2, %3, '%4', 50, '5102', 'S', '2026-12-12', 700, "
                                "700, 'OBSERVACAO DA OUTRA NOTA')")
                     .arg(QString::fromLatin1(loja))
                     .arg(nboleto)
                     .arg(nf)
                     .arg(QString::fromLatin1(status)));
    }
    // Items P01... of note 123: quantity 10 + i, discount 0,05 a unit, the prices given (else 1).
    void insereItens(int n, const QList<double>& precos = {}, const char* tabela = "MERCNOTAFISCAL", int nf = 123,
                     const char* loja = "001")
    {
        // insereItens(3, {20, 5.5}) gives P01 10 x 20.00, P02 11 x 5.50 and P03 12 x 1.00, since a
        // missing price falls back to 1. Prices are written with two decimals and a point, as SQL
        // needs. Product codes start over after P30, so item 31 is P01 again and stays within the
        // registered products. The sale is fixed at 900, so the header must belong to that sale,
        // and a second call for the same note numbers its items from 1 again.
        QStringList sql;
        for (int i = 0; i < n; ++i)
            sql << QStringLiteral("insert into %1 (CDLOJA, NBOLETO, NF, ITEM, CDMRC, CFOP, DESCONTO, PRUNIT, QUANTIDADE, "
                                  "SITTRIBUTARIA) values ('%2', 900, %3, %4, 'P%5', '5102', 0.05, %6, %7, '000')")
                       .arg(QString::fromLatin1(tabela), QString::fromLatin1(loja))
                       .arg(nf)
                       .arg(i + 1)
                       .arg((i % 30) + 1, 2, 10, QLatin1Char('0'))
                       .arg(QString::number(precos.value(i, 1.0), 'f', 2))
                       .arg(10 + i);
        // With n = 0 there is no statement to run, and the note is left with its header alone.
        if (!sql.isEmpty())
            tdb.exec(sql.join(';'));
    }
};
