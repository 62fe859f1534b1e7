// The EFD ICMS/IPI file of a month of the store's own notes, exported as the lists' buttons export
// them: the sales, a sales return (an entry of the store's own issue), a purchase return (an exit
// of its own issue) beside two purchases. Each own note is in block C with its key and the figures
// its export kept, whatever the register says after it; a cancelled note with its key only; a note
// exported without a key named; the settlement adds every note, and the next month takes its credit.
#include "tests/fiscal/AmbienteNfe200.h"

#include "core/Documentos.h"
#include "db/MemTable.h"
#include "fiscal/efd/CarregaTxt.h"
#include "fiscal/efd/FormasEfd.h"
#include "fiscal/nfe/EscritoresNfe.h"
#include "fiscal/nfe/NotaConsignacaoNfe.h"
#include "fiscal/nfe/NotaDevolucaoCompraNfe.h"
#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"
#include "platform/ReportText.h"
#include "fiscal/efd/VerificadorEfd.h"
#include "tests/fiscal/LinhasEfd.h"

#include <QRegularExpression>

namespace {

using linhasefd::campo;
using linhasefd::comCodigo;
using linhasefd::daNota;

// A key of a note of the store (RJ, its CNPJ) issued this month, with its check digit.
QString ChaveDaLoja(int numero)
{
    const QString semDigito = QStringLiteral("33") + QDate::currentDate().toString(QStringLiteral("yyMM")) +
                              QStringLiteral("12345678000195") + QStringLiteral("55001") +
                              QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("1") +
                              QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
    return semDigito + QString::number(DigitoChaveNfe(semDigito));
}

// A supplier's note (SP) with its check digit.
QString ChaveDoFornecedor(int numero)
{
    const QString semDigito = QStringLiteral("35") + QDate::currentDate().toString(QStringLiteral("yyMM")) +
                              QStringLiteral("11222333000181") + QStringLiteral("55001") +
                              QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("1") +
                              QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
    return semDigito + QString::number(DigitoChaveNfe(semDigito));
}

class EfdNotasPropriasTest : public AmbienteNfe200 {
protected:
    EfdNotasPropriasTest()
    {
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        // A store of the regular regime, its profile and accountant registered; a client in SP
        // beside the fixture's one in RJ; a supplier; a second product.
        sql(QStringLiteral(
                "update LOJA set TP1 = '3', PERFIL = 'A', IND_ATIV = '1', CONT_NOME = 'CARLA CONTADORA',"
                " CONT_CPF = '123.456.789-09', CONT_CRC = 'RJ-098765/O-1', CONT_CODCID = 1,"
                " CONT_EMAIL = 'carla@contab.com.br' where CDLOJA = '001';"
                "insert into OPFISCAL (CFOP, DESCROP) values ('6102', 'VENDA DE MERCADORIA FORA DO ESTADO');"
                "insert into OPFISCAL (CFOP, DESCROP) values ('1202', 'DEVOLUCAO DE VENDA');"
                "insert into OPFISCAL (CFOP, DESCROP) values ('5.202', 'DEVOLUCAO DE COMPRA');"
                "insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
                "insert into CLIENTES (CDCLIE, NOME, TIPO, CGC, INSCEST, INDIEDEST, LOGRADOURO, ENDRES, NUMERO, BAIRES, CIDRES,"
                " ESTRES, CEPRES, CONSUMIDOR) values (11, 'BETA COMERCIO LTDA', 'J', '11444777000161', '110042490114', '1',"
                " 'RUA', 'DOIS', '2', 2, 2, 'SP', '01001000', 'N');"
                "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, INSCEST, CGC, LOGRADOURO, ENDERECO, NUMERO, CDBAI, CDCID,"
                " CDUF, CEP) values (20, 'QUIMICA FORNECEDORA SA', 'QF', 'F', '110042490115', '11222333000181', 'AV', 'PAULISTA',"
                " '500', 2, 2, 'SP', '01310100');"
                "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('B1', 'BASE', 'UN');"
                "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
                " ('B1', '11111111', '00', '101', '0', '', '');"
                // The month's purchases: 2 x 100,00 at 12 % (the item without a CFOP of its own),
                // 1 x 95,00 at 12 %.
                "insert into CABCOMPRAS (CDLOJA, CDFRN, NDOCUM, SERIE, CHV_NFE, DTEMISSAO, DTENTR, TOTALNOTA, SUBTOTALNF, CFOP, TIPO)"
                " values ('001', 20, '900', '1', '%1', '%3', '%3', 200, 200, '5102', '1');"
                "insert into MERCCOMPRAS (CDLOJA, CDFRN, NDOCUM, ITEM, CDMRC, COR, QUANTFAT, PRUNIT, PERCICMS) values"
                " ('001', 20, '900', 1, 'B1', '', 2, 100, 12);"
                "insert into CABCOMPRAS (CDLOJA, CDFRN, NDOCUM, SERIE, CHV_NFE, DTEMISSAO, DTENTR, TOTALNOTA, SUBTOTALNF, CFOP, TIPO)"
                " values ('001', 20, '901', '1', '%2', '%3', '%3', 95, 95, '5102', '0');"
                "insert into MERCCOMPRAS (CDLOJA, CDFRN, NDOCUM, ITEM, CDMRC, COR, QUANTFAT, PRUNIT, PERCICMS, CFOP) values"
                " ('001', 20, '901', 1, 'B1', '', 1, 95, 12, '5102');"
                // The return of one unit of purchase 900.
                "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL, CFOP, ICMS, TOTBOLETO, NFE) values"
                " ('001', 8, 20, '900', '%3', '5.202', 12, 100, 0);"
                "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA) values (8, 'B1', '', 1, 100, '001');"
                // The return of one unit of sale 801.
                "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, NFE) values"
                " ('001', 7, 10, '801', '%3', '1202', '0', 50, 0);"
                "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS, NBOLETOVENDA) values"
                " (7, '001', 1, 'A1', '1L', 1, 50, '1202', 18, 801)")
                .arg(ChaveDoFornecedor(900), ChaveDoFornecedor(901), hoje));
        vende(801, 10, "5102", 2, 50, 18);
        vende(802, 11, "6102", 1, 100, 12);
        vende(803, 10, "5102", 1, 30, 18);
        vende(804, 10, "5102", 1, 40, 18);
    }

    void vende(int numero, int cliente, const char* cfop, double quantidade, double preco, double icms)
    {
        sql(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CFOP, DTVND, DTSAIDA, HORASAIDA, TIPO, NFE,"
                           " TOTBOLETO) values ('001', %1, 'V', %2, '%3', '%4', '%4', '    ', '1', 0, %5)")
                .arg(numero)
                .arg(cliente)
                .arg(QLatin1String(cfop), QDate::currentDate().toString(Qt::ISODate))
                .arg(quantidade * preco));
        item(numero, {{QStringLiteral("NBOLETO"), numero},
                      {QStringLiteral("QUANTIDADE"), quantidade},
                      {QStringLiteral("PRUNIT"), preco},
                      {QStringLiteral("ICMS"), icms},
                      {QStringLiteral("CFOP"), QLatin1String(cfop)}});
    }
    // The sales list's button of the free issuer's 4.00, on the sale's row.
    void exportaVenda(int nboleto)
    {
        Query lista(banco.db());
        lista.setSql(QStringLiteral("select * from CABVENDAS where CDLOJA = '001' and TBOLETO = 'V' order by NBOLETO"));
        lista.open();
        ASSERT_TRUE(lista.locate(QStringLiteral("NBOLETO"), nboleto));
        Query empresa(banco.db());
        MemTable produtos;
        VendaParaNfe dados{lista, empresa, produtos, nullptr};
        protegido([&] { nfe::GeraNfeVenda(ModeloNfeVenda::Simples400, dados); });
    }
    void exportaDevolucao(const char* tabela, int nboleto)
    {
        Query lista(banco.db());
        lista.setSql(QStringLiteral("select * from %1 where CDLOJA = '001' order by NBOLETO").arg(QLatin1String(tabela)));
        lista.open();
        ASSERT_TRUE(lista.locate(QStringLiteral("NBOLETO"), nboleto));
        protegido([&] {
            if (QLatin1String(tabela) == QLatin1String("CABDEVVENDAS"))
                nfe::GeraNfeDevolucaoVenda(lista, QStringLiteral("001"));
            else
                nfe::GeraNfeDevolucaoCompra(lista, QStringLiteral("001"));
        });
    }
    // The key the clerk records of an exported note.
    void gravaChave(const char* tabela, int nboleto, int numero)
    {
        sql(QStringLiteral("update %1 set CHV_NFE = '%2' where CDLOJA = '001' and NBOLETO = %3")
                .arg(QLatin1String(tabela), ChaveDaLoja(numero))
                .arg(nboleto));
    }

    QStringList gera(const QDate& inicio)
    {
        efd::CarregaTxt g(banco.db(), QStringLiteral("001"), inicio, inicio.addMonths(1).addDays(-1));
        g.vencimentoIcms = inicio.addMonths(1).addDays(9);
        g.codigoReceita = QStringLiteral("046-2");
        QStringList log;
        g.progresso = [&](const QString& l) { log << l; };
        const QString caminho = raiz.filePath(QStringLiteral("efd.txt"));
        g.Gera(caminho);
        banco.db().defaultTransaction().commitRetaining();
        semChave = g.NotasSemChave();
        progresso = log;
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList linhas = report::fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
        linhas.removeAll(QString());
        return linhas;
    }

    const VerificadorEfd verificador{QStringLiteral(TOLVAR_SOURCE_DIR "/fiscal/efd/dados/efd-icms-ipi.json")};
    QStringList semChave, progresso;
};

TEST_F(EfdNotasPropriasTest, EveryOwnNoteOfTheMonthIsDeclaredAsIssuedAndTheSettlementAddsThemAll)
{
    // The sales and returns exported through their lists' buttons, numbered 42 on; the clerk
    // records each key but the last sale's (the return references its sale's), and the third
    // sale is cancelled.
    for (int venda : {801, 802, 803, 804})
        exportaVenda(venda);
    gravaChave("CABVENDAS", 801, 42);
    gravaChave("CABVENDAS", 802, 43);
    gravaChave("CABVENDAS", 803, 44);
    exportaDevolucao("CABDEVVENDAS", 7);
    exportaDevolucao("CABDEVCOMPRAS", 8);
    ASSERT_EQ(gravado("select 'V ' || NBOLETO || ' ' || NFE from CABVENDAS union all select 'DV ' || NBOLETO || ' ' || NFE from"
                      " CABDEVVENDAS union all select 'DC ' || NBOLETO || ' ' || NFE from CABDEVCOMPRAS"),
              (QStringList{"V 100 0", "V 801 42", "V 802 43", "V 803 44", "V 804 45", "DV 7 46", "DC 8 47"}))
        << script.texts().join('|').toStdString();
    gravaChave("CABDEVVENDAS", 7, 46);
    gravaChave("CABDEVCOMPRAS", 8, 47);
    sql(QStringLiteral("update CABVENDAS set CANCELADO = 'S' where NBOLETO = 803"));
    // After the export the register changes: the product's situation, the items' rates and the
    // store's regime. The notes already issued keep their figures.
    sql(QStringLiteral("update IMPOSTOMERC set CST = '40', ESPECIETRIB = '400' where CDMRC = 'A1';"
                       "update MERCVENDAS set ICMS = 0;"
                       "update LOJA set TP1 = '1' where CDLOJA = '001'"));

    const QDate inicio(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QStringList arquivo = gera(inicio);
    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    const QString hoje = efd::DataEfd(QDate::currentDate());

    // Each note as its export kept it: the sales on terms, the returns without payment, the freight
    // as each note's transport mode.
    struct Caso {
        const char* nota;
        int numero;
        QString c100;   // IND_OPER to VL_ICMS
        QStringList c190;
    };
    const Caso casos[] = {
        {"sale in the state", 42, "1|0|C10|55|00|1|42|" + ChaveDaLoja(42) + "|" + hoje + "|" + hoje +
                                      "|100,00|1|0,00|0,00|100,00|1|0,00|0,00|0,00|100,00|18,00",
         {"|C190|000|5102|18,00|100,00|100,00|18,00|0,00|0,00|0,00|0,00||"}},
        {"sale to another state", 43, "1|0|C11|55|00|1|43|" + ChaveDaLoja(43) + "|" + hoje + "|" + hoje +
                                          "|100,00|1|0,00|0,00|100,00|1|0,00|0,00|0,00|100,00|12,00",
         {"|C190|000|6102|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||"}},
        {"sales return, an entry of the store's own issue", 46,
         "0|0|C10|55|00|1|46|" + ChaveDaLoja(46) + "|" + hoje + "|" + hoje + "|50,00|9|0,00|0,00|50,00|1|0,00|0,00|0,00|50,00|9,00",
         {"|C190|000|1202|18,00|50,00|50,00|9,00|0,00|0,00|0,00|0,00||"}},
        {"purchase return, an exit of the store's own issue", 47,
         "1|0|F20|55|00|1|47|" + ChaveDaLoja(47) + "|" + hoje + "|" + hoje +
             "|100,00|9|0,00|0,00|100,00|0|0,00|0,00|0,00|100,00|12,00",
         {"|C190|000|5202|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||"}},
    };
    for (const Caso& c : casos) {
        const QStringList nota = daNota(arquivo, ChaveDaLoja(c.numero));
        ASSERT_FALSE(nota.isEmpty()) << c.nota;
        EXPECT_EQ(nota.value(0).section(QLatin1Char('|'), 2, 22), c.c100) << c.nota;
        EXPECT_EQ(nota.mid(1), c.c190) << c.nota;
    }
    EXPECT_EQ(daNota(arquivo, ChaveDaLoja(44)), QStringList{"|C100|1|0||55|02|1|44|" + ChaveDaLoja(44) + QString(21, QLatin1Char('|'))})
        << "a cancelled note: its situation and key only";
    // The note exported without its key is named, in the log too.
    EXPECT_EQ(semChave, QStringList{"venda 804 (NF-e 45 de " + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + ")"});
    EXPECT_TRUE(progresso.contains(QStringLiteral("Nota sem chave de acesso, fora do bloco C: ") + semChave.value(0)));

    // The purchases: the item kept without a CFOP is entered under the header's, and the notes'
    // ICMS is their items'.
    EXPECT_EQ(daNota(arquivo, ChaveDoFornecedor(900)).value(2), "|C190|000|1102|12,00|200,00|200,00|24,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(daNota(arquivo, ChaveDoFornecedor(901)).value(2), "|C190|000|1102|12,00|95,00|95,00|11,40|0,00|0,00|0,00|0,00||");
    // Debits 18,00 + 12,00 + 12,00; credits 24,00 + 11,40 + 9,00: 2,40 carried over.
    EXPECT_EQ(comCodigo(arquivo, "E110"),
              QStringList{"|E110|42,00|0,00|0,00|0,00|44,40|0,00|0,00|0,00|0,00|0,00|0,00|0,00|2,40|0,00|"});
    EXPECT_TRUE(comCodigo(arquivo, "E116").isEmpty());
    QStringList participantes;
    for (const QString& l : comCodigo(arquivo, "0150"))
        participantes << campo(l, 2);
    participantes.sort();
    EXPECT_EQ(participantes, (QStringList{"C10", "C11", "F20"}));

    // The next month starts from the credit carried.
    const QStringList seguinte = gera(inicio.addMonths(1));
    EXPECT_EQ(verificador.Verifica(seguinte), QStringList());
    EXPECT_EQ(comCodigo(seguinte, "E110"),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|2,40|0,00|0,00|0,00|2,40|0,00|"});
    EXPECT_TRUE(comCodigo(seguinte, "C100").isEmpty());
}

// A consignment to another store of the group is an exit of the store's own issue whose
// participant is that store, declared in block 0 with its own register's data.
TEST_F(EfdNotasPropriasTest, AConsignmentIsDeclaredWithTheStoreItWentToAsItsParticipant)
{
    sql(QStringLiteral(
            "insert into LOJA (CDLOJA, RAZAO, FANTASIA, INSCEST, CGC, ENDERECO, NUMERO, COMPLEMENTO, CODBAI, CODCID, ESTADO, CEP,"
            " PROXNFE) values ('002', 'FILIAL NITEROI LTDA', 'FILIAL', '99887766', '98.765.432/0001-10', 'RUA DA CONCEICAO', 45,"
            " 'LOJA 3', 2, 2, 'SP', '24020-070', 90);"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5917', 'REMESSA EM CONSIGNACAO');"
            "insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, CFOP, CONTAFRETE, SITUACAO, NFE) values"
            " (5, '%1', '001', '002', '5917', '0', 'P', 0);"
            "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO, ICMS, CFOP) values ('5', 'A1', 4, 0, 25, 12, '5917')")
            .arg(QDate::currentDate().toString(Qt::ISODate)));
    Query lista(banco.db());
    lista.setSql(QStringLiteral("select * from CABCONSIG order by NDOCUM"));
    lista.open();
    ASSERT_TRUE(lista.locate(QStringLiteral("NDOCUM"), 5));
    protegido([&] { nfe::GeraNfeConsignacao(lista, QStringLiteral("001")); });
    ASSERT_EQ(gravado("select NFE from CABCONSIG"), QStringList{"42"}) << script.texts().join('|').toStdString();
    sql(QStringLiteral("update CABCONSIG set CHV_NFE = '%1' where NDOCUM = 5").arg(ChaveDaLoja(42)));

    const QStringList arquivo = gera(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    const QStringList nota = daNota(arquivo, ChaveDaLoja(42));
    ASSERT_FALSE(nota.isEmpty());
    EXPECT_EQ(nota.value(0).section(QLatin1Char('|'), 2, 4), "1|0|L002");
    // 4 x 25,00 at 12 %.
    EXPECT_EQ(nota.mid(1), QStringList{"|C190|000|5917|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||"});
    EXPECT_EQ(comCodigo(arquivo, "0150").filter(QStringLiteral("|L002|")),
              QStringList{"|0150|L002|FILIAL NITEROI LTDA|01058|98765432000110||99887766|3550308||RUA DA CONCEICAO|45|LOJA 3|"
                          "BELA VISTA|"});
}

// Every export of a note writes its kept figures again, in its own transaction: a second export
// of the same sale after its items changed keeps the new figures once, and a failed export keeps
// none.
TEST_F(EfdNotasPropriasTest, AReexportReplacesTheKeptFiguresAndAFailedOneKeepsNone)
{
    exportaVenda(801);
    const auto guardado = [&] {
        return gravado("select TABELA || ' ' || TBOLETO || ' ' || NDOC || ' ' || CST || ' ' || CFOP || ' ' || ALIQUOTA || ' ' ||"
                       " VLOPER || ' ' || VLBC || ' ' || VLICMS from NFEEFDANALITICO order by NDOC, SEQ");
    };
    EXPECT_EQ(guardado(), QStringList{"CABVENDAS V 801 000 5102 18.00 100.00 100.00 18.00"});
    sql(QStringLiteral("update MERCVENDAS set PRUNIT = 60 where NBOLETO = 801"));
    exportaVenda(801);
    EXPECT_EQ(guardado(), QStringList{"CABVENDAS V 801 000 5102 18.00 120.00 120.00 21.60"});
    // A return whose sale has no key is refused: nothing of it is kept.
    exportaDevolucao("CABDEVVENDAS", 7);
    EXPECT_EQ(guardado(), QStringList{"CABVENDAS V 801 000 5102 18.00 120.00 120.00 21.60"}) << script.texts().join('|').toStdString();
    EXPECT_EQ(gravado("select count(*) from NFEEFD"), QStringList{"1"});
}

} // namespace
