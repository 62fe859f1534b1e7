/*
 * Prepares the database and main window for billing report tests on top of the stock report
 * fixture, and lets a test add its own sales. The constructor fills the registers; a test then
 * calls venda, and parcela for its payments, before opening a report. Both write SQL text straight
 * through tdb, so no sales screen takes part. With the window open, marco or periodo types the
 * dates.
 */
#pragma once
// What the billing report tests share: the stores "001" and "002", the billing reports in the menu,
// the registers their filters name (representatives, clients, places, activity, CFOP, users) and a
// sale written straight into CABVENDAS.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "reports/JanelasFaturamento.h"

#include <QDate>

class AmbienteFaturamento : public AmbienteRelatoriosEstoque {
protected:
    AmbienteFaturamento()
    {
        RegistraRelatoriosFaturamento();
        // Clients 15 and 16 differ in state, city, district and activity, so a filter on one of
        // these separates their sales. Installer I2 has a null percentage beside the 5 of I1.
        tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, GERENTE) values ('001', '001', 'ANA REPRESENTANTE', 'N');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, GERENTE) values ('002', '001', 'BRUNO VENDAS', 'S');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, GERENTE) values ('007', '001', 'CARLA SETE', 'N');"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into ESTADO (CDEST, DESCREST) values ('MG', 'MINAS GERAIS');"
                 "insert into CIDADE (CODCID, CIDADE) values (31, 'CAMPINAS');"
                 "insert into CIDADE (CODCID, CIDADE) values (32, 'UBERLANDIA');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (41, 'CENTRO');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (42, 'JARDIM');"
                 "insert into RAMO (CDRAT, DESCRRAT) values ('R1', 'COMERCIO');"
                 "insert into RAMO (CDRAT, DESCRRAT) values ('R2', 'INDUSTRIA');"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA DE MERCADORIA', 4);"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('6102', 'VENDA FORA DO ESTADO', 4);"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, ESTRES, CIDRES, BAIRES, CDRAT, STATUS)"
                 " values (15, 'MERCADO QUINZE LTDA', 'MERCADO QUINZE', 'SP', 31, 41, 'R1', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, ESTRES, CIDRES, BAIRES, CDRAT, STATUS)"
                 " values (16, 'PADARIA DEZESSEIS ME', 'PADARIA 16', 'MG', 32, 42, 'R2', 'A');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'DISTRIBUIDORA SETE LTDA', 'DISTRIB SETE', 'F');"
                 "insert into INSTALADOR (CDINST, CDLOJA, NOMEINST, PERCCOMIS) values ('I1', '001', 'IVO INSTALADOR', 5);"
                 "insert into INSTALADOR (CDINST, CDLOJA, NOMEINST, PERCCOMIS) values ('I2', '001', 'JOAO SEM TAXA', null);"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('1', 'DINHEIRO');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('2', 'CARTAO');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('3', 'CHEQUE');"
                 "insert into USUARIO (USUARIO, DTCADASTRO, SENHA) values ('ANA', '2024-01-02', 'hash-da-ana');"
                 "insert into USUARIO (USUARIO, DTCADASTRO, SENHA) values ('BETO', '2024-01-03', 'hash-do-beto')");
        // The base constructor has already added store 001 and made it current; appending here
        // leaves that selection alone.
        principal->ComboEmpresa->addItem(QStringLiteral("002   -  LOJA DOIS"));
        principal->NomeEmpresa = QStringLiteral("LOJA EXEMPLO");
        script.clearMessages();
    }

    // Values of one sale, pasted into the SQL as they stand. loja and data are bare because the
    // statement quotes them; the other text fields carry their own quotes, so that they can also
    // be given as "null".
    struct Venda {
        int nboleto;
        const char* loja = "001";
        const char* data = "2024-03-10";
        const char* total = "100";
        const char* perccomis = "null";
        const char* cdcom = "'001'";
        const char* terminal = "'1'";
        int cdclie = 15;
        const char* cfop = "'5102'";
        const char* nfe = "null";
        const char* fechamento = "''";
        const char* usuario = "'ANA'";
        const char* tboleto = "'V'";
        const char* frete = "null";
        const char* cdfrn = "null";
        const char* cdinst = "null";
        const char* cancelado = "null";
    };
    // Writes the sale's header, then its single item. A total of "100" with a freight of "20"
    // gives a unit price of 80; with a null freight, coalesce keeps it at 100.
    void venda(const Venda& v)
    {
        // %1 stands twice, so sale 3 also gets NPEDTALAO 'T3', while NF becomes 3 + 500 = 503.
        // Each arg call fills the lowest markers still open, so the arguments must follow the
        // marker numbers; a marker added in the middle means renumbering those after it.
        tdb.exec(QStringLiteral("insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, PERCCOMIS, CDCOM, TERMINAL,"
                                " CDCLIE, CFOP, NFE, FECHAMENTO, USUARIOCAD, NPEDTALAO, NF, FRETE, CDFRN, CDINST, CANCELADO)"
                                " values (%1, '%2', %3, '%4', %5, %6, %7, %8, %9, %10, %11, %12, %13, 'T%1', %14, %15, %16, %17, %18)")
                     .arg(v.nboleto)
                     .arg(QString::fromLatin1(v.loja), QString::fromLatin1(v.tboleto), QString::fromLatin1(v.data),
                          QString::fromLatin1(v.total), QString::fromLatin1(v.perccomis), QString::fromLatin1(v.cdcom),
                          QString::fromLatin1(v.terminal))
                     .arg(v.cdclie)
                     .arg(QString::fromLatin1(v.cfop), QString::fromLatin1(v.nfe), QString::fromLatin1(v.fechamento),
                          QString::fromLatin1(v.usuario))
                     .arg(v.nboleto + 500)
                     .arg(QString::fromLatin1(v.frete), QString::fromLatin1(v.cdfrn), QString::fromLatin1(v.cdinst),
                          QString::fromLatin1(v.cancelado)));
        // Its goods: one item of the total less the freight, the base of its commission.
        tdb.exec(QStringLiteral("insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO)"
                                " values ('%1', %2, 1, %3, 'P1', '', 1, %4 - coalesce(%5, 0), 0)")
                     .arg(QString::fromLatin1(v.loja))
                     .arg(v.nboleto)
                     .arg(QString::fromLatin1(v.tboleto), QString::fromLatin1(v.total), QString::fromLatin1(v.frete)));
    }
    // An instalment of a sale (by its number) paid by a means of payment.
    void parcela(int nboleto, int numero, const char* meio, const char* valor, const char* loja = "001")
    {
        // The store must be the sale's own: for a sale written with loja "002", the default would
        // put the instalment under store 001. meio is quoted here, valor is not.
        tdb.exec(QStringLiteral("insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('%1', %2, %3, '%4', %5)")
                     .arg(QString::fromLatin1(loja))
                     .arg(nboleto)
                     .arg(numero)
                     .arg(QString::fromLatin1(meio), QString::fromLatin1(valor)));
    }
    // The period typed into the two date pickers.
    template <class Janela>
    static void periodo(Janela& f, const QDate& inicio, const QDate& fim)
    {
        // The pickers are reached by member name, so different window classes can share this.
        // digitaData also checks that the typed date was taken.
        digitaData(f.Dtp_Data1, inicio);
        digitaData(f.Dtp_Data2, fim);
    }
    // The whole of March 2024, which holds the default sale date of 10 March.
    static void marco(auto& f) { periodo(f, QDate(2024, 3, 1), QDate(2024, 3, 31)); }
};
