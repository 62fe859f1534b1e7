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
#include "fiscal/nfe/ChavesNfe.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FichaEfdNfe.h"
#include "fiscal/nfe/NotaConsignacaoNfe.h"
#include "fiscal/nfe/NotaDevolucaoCompraNfe.h"
#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"
#include "platform/ReportText.h"
#include "fiscal/efd/VerificadorEfd.h"
#include "returns/DevolucaoVenda.h"
#include "tests/fiscal/LinhasEfd.h"
#include "tests/purchases/NotaXmlTeste.h"

#include <QRegularExpression>

#include <functional>

namespace {

using linhasefd::campo;
using linhasefd::comCodigo;
using linhasefd::daNota;

// A key of a note of the store (RJ, its CNPJ), series 1.
QString ChaveDaLoja(int numero)
{
    return ChaveNfeDoMesTeste(QStringLiteral("33"), QStringLiteral("12345678000195"), 1, numero);
}

// A supplier's note (SP).
QString ChaveDoFornecedor(int numero)
{
    return ChaveNfeDoMesTeste(QStringLiteral("35"), QStringLiteral("11222333000181"), 1, numero);
}

// The key the issuing program gives the store's note of that number, series 0 as the lists export
// it: the one the key rule records.
QString ChaveEmitida(int numero)
{
    return ChaveNfeDoMesTeste(QStringLiteral("33"), QStringLiteral("12345678000195"), 0, numero);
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
    // The sales list's button of the free issuer's 4.00, on the sale's row; the other movements
    // list's, on the movement's.
    void exportaVenda(int nboleto) { exportaDaLista("V", nboleto); }
    void exportaMovimentacao(int nboleto) { exportaDaLista("C", nboleto); }
    void exportaDaLista(const char* tboleto, int nboleto)
    {
        Query lista(banco.db());
        lista.setSql(QStringLiteral("select * from CABVENDAS where CDLOJA = '001' and TBOLETO = :T order by NBOLETO"));
        lista.setParam(QStringLiteral("T"), QLatin1String(tboleto));
        lista.open();
        ASSERT_TRUE(lista.locate(QStringLiteral("NBOLETO"), nboleto));
        Query empresa(banco.db());
        MemTable produtos;
        VendaParaNfe dados{lista, empresa, produtos, nullptr};
        protegido([&] {
            if (QLatin1String(tboleto) == QLatin1String("C"))
                nfe::GeraNfeOutraMovimentacao(ModeloNfeVenda::Simples400, dados);
            else
                nfe::GeraNfeVenda(ModeloNfeVenda::Simples400, dados);
        });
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

    // The clerk records the key of an exported note through its list (the key rule).
    void registraChave(NotaEmitida tipo, int numero, int nfe)
    {
        protegido([&] {
            nfe::RegistraChaveNfe(banco.db().defaultTransaction(), {tipo, QStringLiteral("001"), numero},
                                  {ChaveEmitida(nfe), QString(), QDateTime(), QByteArray()});
        });
        banco.db().defaultTransaction().commitRetaining();
    }
    // An authorised file kept for sale 801's key, as an installation that read it before.
    void xmlAutorizadoDaVenda801(const QString& chave, const QString& xml)
    {
        Query q(banco.db());
        q.setSql(QStringLiteral("insert into NFEAUTORIZADA (CHV_NFE, DOCUMENTO, CDLOJA, NUMERO, XML) values (:C, 'VENDA', '001', 801, :X)"));
        q.setParam(QStringLiteral("C"), chave);
        q.setParam(QStringLiteral("X"), xml.toUtf8());
        q.execSql();
        banco.db().defaultTransaction().commitRetaining();
    }
    // The cancellation events the issuing program wrote, read with "XML autorizados".
    QStringList cancela(std::initializer_list<int> notas)
    {
        QTemporaryDir pasta;
        for (int n : notas) {
            QFile f(QDir(pasta.path()).filePath(QStringLiteral("%1-can.xml").arg(n)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(CancelamentoNotaXml(ChaveEmitida(n)));
        }
        return nfe::LeXmlsAutorizadosNfe(banco.db().defaultTransaction(), pasta.path()).naoRegistrados;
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

// A Simples store's item keeps the origin's digit and its whole CSOSN ("0102"): the EFD declares it
// in table B's other situations (090), not as the CST 10 a code cut to three characters would read.
TEST_F(EfdNotasPropriasTest, ASimplesItemKeepsItsWholeCodeAndTheEfdDeclaresItsSituation)
{
    sql(QStringLiteral("update LOJA set TP1 = '1' where CDLOJA = '001';"
                       "update IMPOSTOMERC set ESPECIETRIB = '102' where CDMRC = 'A1'"));
    exportaVenda(801);
    ASSERT_EQ(gravado("select CST || ' ' || CFOP from NFEEFDANALITICO where NDOC = 801"), QStringList{"0102 5102"})
        << script.texts().join('|').toStdString();
    gravaChave("CABVENDAS", 801, 42);

    const QStringList nota = daNota(gera(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1)), ChaveDaLoja(42));
    ASSERT_EQ(nota.size(), 2) << nota.join('\n').toStdString();
    EXPECT_EQ(campo(nota[1], 2), "090") << nota[1].toStdString();
    EXPECT_EQ(campo(nota[1], 3), "5102");
}

// The other movements are the store's own notes too: an exit to a supplier and an entry from a
// client, each exported through its list, are in block C with their key and the figures their export
// kept, and their ICMS goes to the debits or the credits as their CFOP says.
TEST_F(EfdNotasPropriasTest, TheOtherMovementsAreDeclaredAsIssuedOutOrInAsTheirNotesSay)
{
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    sql(QStringLiteral(
            "insert into OPFISCAL (CFOP, DESCROP) values ('5949', 'OUTRA SAIDA');"
            "insert into OPFISCAL (CFOP, DESCROP) values ('1949', 'OUTRA ENTRADA');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CLIFOR, CDFRN, CDMOVIM, CFOP, TIPONFE, FIMEMISSAO, DTVND, DTSAIDA,"
            " HORASAIDA, CONTAFRETE, NFE) values ('001', 300, 'C', 'F', 20, '15', '5949', '1', '1', '%1', '%1', '    ', '0', 0);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CLIFOR, CDCLIE, CDMOVIM, CFOP, TIPONFE, FIMEMISSAO, DTVND, DTSAIDA,"
            " HORASAIDA, NFE) values ('001', 301, 'C', 'C', 11, '16', '1949', '0', '1', '%1', '%1', '    ', 0)")
            .arg(hoje));
    item(1, {{QStringLiteral("NBOLETO"), 300}, {QStringLiteral("TBOLETO"), QStringLiteral("C")}, {QStringLiteral("QUANTIDADE"), 2},
             {QStringLiteral("PRUNIT"), 25}, {QStringLiteral("ICMS"), 18}, {QStringLiteral("CFOP"), QStringLiteral("5.949")}});
    item(1, {{QStringLiteral("NBOLETO"), 301}, {QStringLiteral("TBOLETO"), QStringLiteral("C")}, {QStringLiteral("QUANTIDADE"), 1},
             {QStringLiteral("PRUNIT"), 40}, {QStringLiteral("ICMS"), 7}, {QStringLiteral("CFOP"), QStringLiteral("1949")}});
    exportaMovimentacao(300);
    exportaMovimentacao(301);
    ASSERT_EQ(gravado("select NBOLETO || ' ' || NFE from CABVENDAS where TBOLETO = 'C' order by NBOLETO"),
              (QStringList{"300 42", "301 43"}))
        << script.texts().join('|').toStdString();
    gravaChave("CABVENDAS", 300, 42);
    gravaChave("CABVENDAS", 301, 43);
    // The register changes after the export: the notes keep their figures.
    sql(QStringLiteral("update MERCVENDAS set ICMS = 0, CFOP = '5102' where TBOLETO = 'C'"));

    const QDate inicio(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QStringList arquivo = gera(inicio);
    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    const QString dia = efd::DataEfd(QDate::currentDate());
    const QStringList saida = daNota(arquivo, ChaveDaLoja(42));
    ASSERT_EQ(saida.size(), 2) << arquivo.join('\n').toStdString();
    // An exit to the supplier, without payment, the freight the issuer's.
    EXPECT_EQ(saida[0].section(QLatin1Char('|'), 2, 22),
              "1|0|F20|55|00|1|42|" + ChaveDaLoja(42) + "|" + dia + "|" + dia + "|50,00|9|0,00|0,00|50,00|0|0,00|0,00|0,00|50,00|9,00");
    EXPECT_EQ(saida[1], "|C190|000|5949|18,00|50,00|50,00|9,00|0,00|0,00|0,00|0,00||");
    // An entry from the client.
    const QStringList entrada = daNota(arquivo, ChaveDaLoja(43));
    ASSERT_EQ(entrada.size(), 2);
    EXPECT_EQ(entrada[0].section(QLatin1Char('|'), 2, 22),
              "0|0|C11|55|00|1|43|" + ChaveDaLoja(43) + "|" + dia + "|" + dia + "|40,00|9|0,00|0,00|40,00|1|0,00|0,00|0,00|40,00|2,80");
    EXPECT_EQ(entrada[1], "|C190|000|1949|7,00|40,00|40,00|2,80|0,00|0,00|0,00|0,00||");
    // Debits 9,00; credits the purchases' 24,00 and 11,40 and the entry's 2,80: 29,20 carried.
    EXPECT_EQ(comCodigo(arquivo, "E110"),
              QStringList{"|E110|9,00|0,00|0,00|0,00|38,20|0,00|0,00|0,00|0,00|0,00|0,00|0,00|29,20|0,00|"});
    QStringList participantes;
    for (const QString& l : comCodigo(arquivo, "0150"))
        participantes << campo(l, 2);
    participantes.sort();
    EXPECT_EQ(participantes, (QStringList{"C11", "F20"}));
}

// A note is the store's where the store issued it: a sale kept under another store of the group
// that names this one as its issuer is in this store's file, and not in the other's.
TEST_F(EfdNotasPropriasTest, ASaleIsDeclaredInTheFileOfTheStoreThatIssuedItsNote)
{
    sql(QStringLiteral("insert into LOJA (CDLOJA, RAZAO, FANTASIA, INSCEST, CGC, ENDERECO, NUMERO, CODBAI, CODCID, ESTADO, CEP,"
                       " PROXNFE, TP1, PERFIL, IND_ATIV, CONT_NOME, CONT_CPF, CONT_CRC, CONT_CODCID, CONT_EMAIL) values ('002',"
                       " 'FILIAL LTDA', 'FILIAL', '99887766', '98.765.432/0001-10', 'RUA B', 45, 2, 2, 'SP', '24020-070', 90, '3',"
                       " 'A', '1', 'CARLA CONTADORA', '123.456.789-09', 'RJ-098765/O-1', 1, 'carla@contab.com.br');"
                       "update CABVENDAS set CDLOJA3 = '002' where NBOLETO = 802"));
    exportaVenda(801);
    exportaVenda(802);
    gravaChave("CABVENDAS", 801, 42);
    sql(QStringLiteral("update CABVENDAS set CHV_NFE = '%1' where NBOLETO = 802").arg(ChaveDaLoja(90)));
    const QDate inicio(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QStringList daLoja = gera(inicio);
    EXPECT_FALSE(daNota(daLoja, ChaveDaLoja(42)).isEmpty());
    EXPECT_TRUE(daNota(daLoja, ChaveDaLoja(90)).isEmpty());

    efd::CarregaTxt g(banco.db(), QStringLiteral("002"), inicio, inicio.addMonths(1).addDays(-1));
    g.vencimentoIcms = inicio.addMonths(1).addDays(9);
    g.codigoReceita = QStringLiteral("046-2");
    const QString caminho = raiz.filePath(QStringLiteral("efd-002.txt"));
    g.Gera(caminho);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList daFilial = report::fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
    daFilial.removeAll(QString());
    EXPECT_TRUE(daNota(daFilial, ChaveDaLoja(42)).isEmpty());
    ASSERT_EQ(daNota(daFilial, ChaveDaLoja(90)).size(), 2);
    EXPECT_EQ(daNota(daFilial, ChaveDaLoja(90)).value(1), "|C190|000|6102|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||");
}

// A sale exported before its figures were kept is read from the authorised XML recorded with its
// key, on the note's day of issue; one without that file is read as the writer builds it now, and
// the log says so for that note.
TEST_F(EfdNotasPropriasTest, ASaleExportedBeforeIsReadFromItsAuthorisedXmlElseByTodaysWriterAndTold)
{
    exportaVenda(801);
    exportaVenda(802);
    gravaChave("CABVENDAS", 801, 42);
    gravaChave("CABVENDAS", 802, 43);
    const QDate inicio(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QDate venda = inicio.addDays(1), emissao = inicio.addDays(2);
    // As an installation that exported them before: no kept figures; the sale's day is not the
    // note's. The XML of 801 says 18 % on 100,00 and the item now says nothing.
    sql(QStringLiteral("delete from NFEEFDANALITICO; delete from NFEEFD;"
                       "update CABVENDAS set DTVND = '%1', DTSAIDA = '%1' where NBOLETO in (801, 802);"
                       "update MERCVENDAS set ICMS = 0 where NBOLETO = 801")
            .arg(venda.toString(Qt::ISODate)));
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
        "<infNFe versao=\"4.00\" Id=\"NFe%1\"><ide><tpNF>1</tpNF><dhEmi>%2T10:00:00-03:00</dhEmi>"
        "<dhSaiEnt>%2T11:00:00-03:00</dhSaiEnt></ide>"
        "<det nItem=\"1\"><prod><cProd>A1</cProd><CFOP>5102</CFOP><vProd>100.00</vProd></prod><imposto><ICMS><ICMS00>"
        "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS></ICMS00></ICMS>"
        "<PIS><PISAliq><CST>01</CST><vBC>100.00</vBC><pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISAliq></PIS></imposto></det>"
        "<total><ICMSTot><vBC>100.00</vBC><vICMS>18.00</vICMS><vProd>100.00</vProd><vNF>100.00</vNF></ICMSTot></total>"
        "<transp><modFrete>1</modFrete></transp><pag><detPag><indPag>1</indPag><tPag>15</tPag><vPag>100.00</vPag></detPag></pag>"
        "</infNFe></NFe></nfeProc>")
                            .arg(ChaveDaLoja(42), emissao.toString(Qt::ISODate));
    xmlAutorizadoDaVenda801(ChaveDaLoja(42), xml);

    const QStringList arquivo = gera(inicio);
    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    const QStringList doXml = daNota(arquivo, ChaveDaLoja(42));
    ASSERT_EQ(doXml.size(), 2) << arquivo.join('\n').toStdString();
    EXPECT_EQ(doXml[0].section(QLatin1Char('|'), 2, 26), "1|0|C10|55|00|1|42|" + ChaveDaLoja(42) + "|" + efd::DataEfd(emissao) +
                                                             "|" + efd::DataEfd(emissao) +
                                                             "|100,00|1|0,00|0,00|100,00|1|0,00|0,00|0,00|100,00|18,00|0,00|0,00|"
                                                             "0,00|1,65");
    EXPECT_EQ(doXml[1], "|C190|000|5102|18,00|100,00|100,00|18,00|0,00|0,00|0,00|0,00||");
    // 802 has no file: its items as they are, on the sale's day, and told.
    const QStringList atual = daNota(arquivo, ChaveDaLoja(43));
    ASSERT_EQ(atual.size(), 2);
    EXPECT_EQ(atual[0].section(QLatin1Char('|'), 10, 11), efd::DataEfd(venda) + "|" + efd::DataEfd(venda));
    EXPECT_EQ(atual[1], "|C190|000|6102|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(progresso.filter(QStringLiteral("sem os valores guardados")),
              QStringList{QStringLiteral("Venda 802 (chave %1) sem os valores guardados na exportação nem o XML autorizado: "
                                         "declarada pelos dados atuais da venda")
                              .arg(ChaveDaLoja(43))});
}

// Each item of an exported note is kept as its records declared it, whatever its row says later; the
// authorised XML recorded for the note's key is what the note declared, the kept item telling which
// of the document's rows it came from. A purchase return and an other movement keep theirs alike.
TEST_F(EfdNotasPropriasTest, EachItemIsKeptAsIssuedAndTheAuthorisedXmlIsWhatTheNoteDeclared)
{
    const auto texto = [](const nfe::ItemEmitidoNfe& i) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9%10 %11 %12 %13 %14")
            .arg(i.numero)
            .arg(i.item)
            .arg(i.codigo, i.cor, i.unidade, i.cfop, i.quantidade.toString(), i.preco.toString(), i.origem, i.codigoIcms,
                 i.aliquota.toString(), nfe::TextoDecimalNfe(i.valores.vProd), nfe::TextoDecimalNfe(i.valores.vBC),
                 nfe::TextoDecimalNfe(i.valores.vICMS))
            .toStdString();
    };
    const auto itens = [&](const nfe::DocumentoNfe& d) {
        std::vector<std::string> r;
        for (const nfe::ItemEmitidoNfe& i : nfe::ItensEmitidosNfe(banco.db(), d))
            r.push_back(texto(i));
        return r;
    };
    const nfe::DocumentoNfe venda{QStringLiteral("001"), 801, QStringLiteral("V"), QStringLiteral("A venda 801")};
    EXPECT_TRUE(itens(venda).empty());
    exportaVenda(801);
    const std::vector<std::string> emitido{"1 801 A1 1L UN 5102 2.0000 50.0000 000 18.00 100.00 100.00 18.00"};
    EXPECT_EQ(itens(venda), emitido);
    // The row changed after the note: the note's item stays as it was issued.
    sql(QStringLiteral("update MERCVENDAS set PRUNIT = 60, ICMS = 12, UNIDADE = 'CX' where NBOLETO = 801"));
    EXPECT_EQ(itens(venda), emitido);
    const std::optional<nfe::ItemEmitidoNfe> doItem =
        nfe::ItemEmitidoDoDocumentoNfe(banco.db(), venda, 801, QStringLiteral("a1"), QString());
    ASSERT_TRUE(doItem);
    EXPECT_EQ(texto(*doItem), emitido.front());
    EXPECT_FALSE(nfe::ItemEmitidoDoDocumentoNfe(banco.db(), venda, 0, QStringLiteral("A1"), QStringLiteral("5L")));
    EXPECT_EQ(texto(*nfe::ItemEmitidoDoDocumentoNfe(banco.db(), venda, 0, QStringLiteral("A1"), QStringLiteral("1l"))),
              emitido.front());

    // The authorised file says 12 % with a discount: that is the note.
    gravaChave("CABVENDAS", 801, 42);
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
        "<infNFe versao=\"4.00\" Id=\"NFe%1\"><ide><tpNF>1</tpNF><dhEmi>%2T10:00:00-03:00</dhEmi></ide>"
        "<det nItem=\"1\"><prod><cProd>A1</cProd><xProd>ACIDO Embalagem :1L</xProd><CFOP>5102</CFOP><uCom>UN</uCom>"
        "<qCom>2.0000</qCom><vUnCom>50.0000000000</vUnCom><vProd>100.00</vProd><vDesc>10.00</vDesc></prod><imposto><ICMS>"
        "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>90.00</vBC><pICMS>12.0000</pICMS><vICMS>10.80</vICMS>"
        "</ICMS00></ICMS></imposto></det><transp><modFrete>9</modFrete></transp></infNFe></NFe></nfeProc>")
                            .arg(ChaveDaLoja(42), QDate::currentDate().toString(Qt::ISODate));
    xmlAutorizadoDaVenda801(ChaveDaLoja(42), xml);
    const std::vector<nfe::ItemEmitidoNfe> autorizados = nfe::ItensEmitidosNfe(banco.db(), venda);
    ASSERT_EQ(autorizados.size(), 1u);
    EXPECT_EQ(texto(autorizados.front()), "1 801 A1 1L UN 5102 2.0000 50.0000 000 12.00 100.00 90.00 10.80");
    EXPECT_EQ(nfe::TextoDecimalNfe(autorizados.front().valores.vDesc), QStringLiteral("10.00"));

    // The purchase return and an other movement, through their lists.
    exportaDevolucao("CABDEVCOMPRAS", 8);
    nfe::DocumentoNfe devolucao{QStringLiteral("001"), 8, QString(), QStringLiteral("A devolução 8")};
    devolucao.tabela = QStringLiteral("CABDEVCOMPRAS");
    EXPECT_EQ(itens(devolucao), std::vector<std::string>{"1 0 B1  UN 5202 1.0000 100.0000 000 12.00 100.00 100.00 12.00"})
        << script.texts().join('|').toStdString();
}

// A month of sale 801 (18,00 debit) and a purchase (24,00 credit), with a sales return (9,00), a
// purchase return (12,00) and a consignment (12,00) whose notes were each cancelled: every
// cancelled note is declared with its key only and takes nothing of the settlement; the returned
// units are free again; the authorised sale is not exported again and its kept figures stay; a
// return of it once its note is cancelled is refused naming it.
TEST_F(EfdNotasPropriasTest, ACancelledNoteOfEveryKindIsDeclaredCancelledAndTheAuthorisedOneStaysAsIssued)
{
    sql(QStringLiteral(
            "delete from MERCCOMPRAS where NDOCUM = '901'; delete from CABCOMPRAS where NDOCUM = '901';"
            "insert into LOJA (CDLOJA, RAZAO, FANTASIA, INSCEST, CGC, ENDERECO, NUMERO, CODBAI, CODCID, ESTADO, CEP, PROXNFE)"
            " values ('002', 'FILIAL NITEROI LTDA', 'FILIAL', '99887766', '98.765.432/0001-10', 'RUA DA CONCEICAO', 45, 2, 2,"
            " 'SP', '24020-070', 90);"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5917', 'REMESSA EM CONSIGNACAO');"
            "insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, CFOP, CONTAFRETE, SITUACAO, NFE) values"
            " (5, '%1', '001', '002', '5917', '0', 'P', 0);"
            "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO, ICMS, CFOP) values ('5', 'A1', 1, 0, 100, 12,"
            " '5917')")
            .arg(QDate::currentDate().toString(Qt::ISODate)));
    exportaVenda(801);
    registraChave(NotaEmitida::Venda, 801, 42);
    exportaDevolucao("CABDEVVENDAS", 7);
    exportaDevolucao("CABDEVCOMPRAS", 8);
    Query lista(banco.db());
    lista.setSql(QStringLiteral("select * from CABCONSIG order by NDOCUM"));
    lista.open();
    ASSERT_TRUE(lista.locate(QStringLiteral("NDOCUM"), 5));
    protegido([&] { nfe::GeraNfeConsignacao(lista, QStringLiteral("001")); });
    ASSERT_EQ(gravado("select 'V ' || NBOLETO || ' ' || NFE from CABVENDAS where NFE > 0 union all select 'DV ' || NFE from"
                      " CABDEVVENDAS union all select 'DC ' || NFE from CABDEVCOMPRAS union all select 'CG ' || NFE from CABCONSIG"),
              (QStringList{"V 801 42", "DV 43", "DC 44", "CG 45"}))
        << script.texts().join('|').toStdString();
    registraChave(NotaEmitida::DevolucaoVenda, 7, 43);
    registraChave(NotaEmitida::DevolucaoCompra, 8, 44);
    registraChave(NotaEmitida::Consignacao, 5, 45);
    const auto resto = [&] {
        return QuantidadeADevolver(banco.db().defaultTransaction(), QStringLiteral("001"), QStringLiteral("801"), 10,
                                   QStringLiteral("A1"), QStringLiteral("1L"), 0)
            .resto;
    };
    EXPECT_EQ(resto(), 1) << "the return holds one of the two units sold";
    EXPECT_EQ(cancela({43, 44, 45}), QStringList());
    EXPECT_EQ(resto(), 2) << "the cancelled return holds none";

    // The authorised sale: the register changes and a second export is refused, its kept figures as issued.
    const auto guardado = [&] {
        return gravado("select NDOC || ' ' || CST || ' ' || ALIQUOTA || ' ' || VLBC || ' ' || VLICMS from NFEEFDANALITICO"
                       " where TABELA = 'CABVENDAS' union all select NDOC || ' ' || QUANTIDADE || ' ' || PRECO || ' ' ||"
                       " VLICMS from NFEEFDITEM where TABELA = 'CABVENDAS'");
    };
    const QStringList emitida{"801 000 18.00 100.00 18.00", "801 2.0000 50.0000 18.00"};
    EXPECT_EQ(guardado(), emitida);
    // Even a register the writer would now refuse (a code with no ICMS record) is told as the note authorised.
    sql(QStringLiteral("update IMPOSTOMERC set CST = '77', ESPECIETRIB = '777' where CDMRC = 'A1';"
                       "update MERCVENDAS set ICMS = 0, PRUNIT = 60 where NBOLETO = 801"));
    QFile::remove(arquivo(42));
    script.clearMessages();
    exportaVenda(801);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("A NF-e 42 desta venda já foi autorizada (chave %1): ela não é gerada "
                                                         "de novo e nada foi gravado. Para corrigi-la, emita uma carta de "
                                                         "correção ou cancele-a no programa emissor.")
                                              .arg(ChaveEmitida(42))});
    EXPECT_FALSE(QFile::exists(arquivo(42)));
    EXPECT_EQ(guardado(), emitida);

    const QDate inicio(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QStringList arquivoEfd = gera(inicio);
    EXPECT_EQ(verificador.Verifica(arquivoEfd), QStringList());
    EXPECT_EQ(daNota(arquivoEfd, ChaveEmitida(42)).value(1), "|C190|000|5102|18,00|100,00|100,00|18,00|0,00|0,00|0,00|0,00||");
    const struct {
        int nota;
        const char* operacao;
    } canceladas[] = {{43, "0"}, {44, "1"}, {45, "1"}};
    for (const auto& c : canceladas)
        EXPECT_EQ(daNota(arquivoEfd, ChaveEmitida(c.nota)),
                  QStringList{QStringLiteral("|C100|%1|0||55|02|0|%2|%3").arg(QLatin1String(c.operacao)).arg(c.nota).arg(
                                  ChaveEmitida(c.nota)) +
                              QString(21, QLatin1Char('|'))})
            << c.nota;
    EXPECT_EQ(comCodigo(arquivoEfd, "E110"),
              QStringList{"|E110|18,00|0,00|0,00|0,00|24,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,00|0,00|"});
    EXPECT_TRUE(comCodigo(arquivoEfd, "E116").isEmpty());

    // The sale's note cancelled too: a return of it has no note to reference (a new return: the
    // cancelled one's own number is spent).
    EXPECT_EQ(cancela({42}), QStringList());
    sql(QStringLiteral("insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, CFOP, TIPO, TOTBOLETO, NFE) values"
                       " ('001', 9, 10, '801', '%1', '1202', '0', 50, 0);"
                       "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS, NBOLETOVENDA)"
                       " values (9, '001', 1, 'A1', '1L', 1, 50, '1202', 18, 801)")
            .arg(QDate::currentDate().toString(Qt::ISODate)));
    script.clearMessages();
    exportaDevolucao("CABDEVVENDAS", 9);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("A venda 801 teve a NF-e cancelada (chave %1): a devolução 9 não pode "
                                                         "referenciá-la, e a Nf-e da devolução não foi gerada.")
                                              .arg(ChaveEmitida(42))});
}

// A note cancelled at the authority spent its number: exporting its document again is refused with
// what to do, no number is taken, no file written, and the document keeps its cancelled note's key
// and figures for the books.
TEST_F(EfdNotasPropriasTest, ADocumentWhoseNoteWasCancelledIsNotExportedAgainUnderThatNumber)
{
    exportaVenda(801);
    registraChave(NotaEmitida::Venda, 801, 42);
    exportaDevolucao("CABDEVVENDAS", 7);
    registraChave(NotaEmitida::DevolucaoVenda, 7, 43);
    ASSERT_EQ(cancela({43, 42}), QStringList());
    const auto estado = [&] {
        return gravado("select 'V ' || NFE || ' ' || CHV_NFE || ' ' || CANCELADO from CABVENDAS where NBOLETO = 801 union all"
                       " select 'DV ' || NFE || ' ' || CHV_NFE || ' ' || CANCELADO from CABDEVVENDAS union all"
                       " select 'P ' || PROXNFE from LOJA where CDLOJA = '001' union all"
                       " select 'F ' || TABELA || ' ' || NDOC || ' ' || VLOPER || ' ' || VLICMS from NFEEFDANALITICO");
    };
    const QStringList antes = estado();
    ASSERT_EQ(antes.size(), 5) << antes.join('|').toStdString();
    const struct {
        const char* documento;
        int nota;
        std::function<void()> exporta;
    } casos[] = {
        {"desta venda", 42, [&] { exportaVenda(801); }},
        {"desta devolução", 43, [&] { exportaDevolucao("CABDEVVENDAS", 7); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        QFile::remove(arquivo(c.nota));
        script.clearMessages();
        c.exporta();
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_EQ(script.texts()[0], QStringLiteral("A NF-e %1 %2 foi cancelada (chave %3): o número de uma nota cancelada não é "
                                                    "usado de novo e nada foi gravado. Para emitir a nota destas mercadorias, "
                                                    "lance um novo documento e gere a NF-e dele.")
                                         .arg(c.nota)
                                         .arg(QString::fromUtf8(c.documento), ChaveEmitida(c.nota)))
            << script.texts()[0].toStdString();
        EXPECT_FALSE(QFile::exists(arquivo(c.nota)));
        EXPECT_EQ(estado(), antes);
    }
}

// A product registered under the editor's numbered code goes out in the unit the register names,
// in every note and in the EFD alike; 0190 declares the units the file refers to and no other.
TEST_F(EfdNotasPropriasTest, EveryNoteAndTheEfdWriteTheUnitOfTheOneRule)
{
    sql(QStringLiteral("insert into UNIDADE (CDUND, DESCRUND) values ('000', 'UN');"
                       "insert into UNIDADE (CDUND, DESCRUND) values ('CX', 'CAIXA');"
                       "update MERCAD set CDUND = '000'; update MERCVENDAS set UNIDADE = null"));
    exportaVenda(801);
    registraChave(NotaEmitida::Venda, 801, 42);
    exportaDevolucao("CABDEVVENDAS", 7);
    exportaDevolucao("CABDEVCOMPRAS", 8);
    const auto unidades = [&](const nfe::DocumentoNfe& d) {
        QStringList r;
        for (const nfe::ItemEmitidoNfe& i : nfe::ItensEmitidosNfe(banco.db(), d))
            r << i.codigo + QLatin1Char(' ') + i.unidade;
        return r;
    };
    nfe::DocumentoNfe venda{QStringLiteral("001"), 801, QStringLiteral("V"), QStringLiteral("A venda 801")};
    nfe::DocumentoNfe devolucao{QStringLiteral("001"), 7, QString(), QStringLiteral("A devolução 7")};
    devolucao.tabela = QStringLiteral("CABDEVVENDAS");
    nfe::DocumentoNfe devolucaoCompra{QStringLiteral("001"), 8, QString(), QStringLiteral("A devolução 8")};
    devolucaoCompra.tabela = QStringLiteral("CABDEVCOMPRAS");
    EXPECT_EQ(unidades(venda), QStringList{"A1 UN"});
    EXPECT_EQ(unidades(devolucao), QStringList{"A1 UN"}) << script.texts().join('|').toStdString();
    EXPECT_EQ(unidades(devolucaoCompra), QStringList{"B1 UN"});
    EXPECT_TRUE(bytes(43).contains("|A1|SEM GTIN|")) << "the return's note written";
    EXPECT_FALSE(bytes(43).contains("|000|"));

    const QStringList arquivoEfd = gera(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_EQ(verificador.Verifica(arquivoEfd), QStringList());
    EXPECT_EQ(comCodigo(arquivoEfd, "0190"), QStringList{"|0190|UN|UNIDADE|"});
    QStringList unidades0200, unidadesC170;
    for (const QString& l : comCodigo(arquivoEfd, "0200"))
        unidades0200 << campo(l, 2) + QLatin1Char(' ') + campo(l, 6);
    for (const QString& l : comCodigo(arquivoEfd, "C170"))
        unidadesC170 << campo(l, 3) + QLatin1Char(' ') + campo(l, 6);
    // The purchases' product (the store's own notes carry no C170).
    EXPECT_EQ(unidades0200, QStringList{"B1 UN"});
    EXPECT_FALSE(unidadesC170.isEmpty());
    for (const QString& u : unidadesC170)
        EXPECT_TRUE(u.endsWith(QLatin1String(" UN"))) << u.toStdString();
}

// An other movement exported before the export kept its figures is declared as a sale is: by its
// authorised XML, else as its writer builds it now, told in the log; one without its key is named.
TEST_F(EfdNotasPropriasTest, AnOtherMovementExportedBeforeIsDeclaredAndToldAsASaleIs)
{
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    sql(QStringLiteral(
            "insert into OPFISCAL (CFOP, DESCROP) values ('5949', 'OUTRA SAIDA');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CLIFOR, CDFRN, CDMOVIM, CFOP, TIPONFE, FIMEMISSAO, DTVND, DTSAIDA,"
            " HORASAIDA, CONTAFRETE, NFE) values ('001', 300, 'C', 'F', 20, '15', '5949', '1', '1', '%1', '%1', '    ', '0', 0);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CLIFOR, CDFRN, CDMOVIM, CFOP, TIPONFE, FIMEMISSAO, DTVND, DTSAIDA,"
            " HORASAIDA, CONTAFRETE, NFE) values ('001', 302, 'C', 'F', 20, '15', '5949', '1', '1', '%1', '%1', '    ', '0', 0);"
            "insert into OPFISCAL (CFOP, DESCROP) values ('1949', 'OUTRA ENTRADA');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CLIFOR, CDCLIE, CDMOVIM, CFOP, TIPONFE, FIMEMISSAO, DTVND, DTSAIDA,"
            " HORASAIDA, NFE) values ('001', 303, 'C', 'C', 11, '16', '1949', '0', '1', '%1', '%1', '    ', 0)")
            .arg(hoje));
    item(1, {{QStringLiteral("NBOLETO"), 303}, {QStringLiteral("TBOLETO"), QStringLiteral("C")}, {QStringLiteral("QUANTIDADE"), 1},
             {QStringLiteral("PRUNIT"), 40}, {QStringLiteral("ICMS"), 7}, {QStringLiteral("CFOP"), QStringLiteral("1949")}});
    for (int movimento : {300, 302})
        item(1, {{QStringLiteral("NBOLETO"), movimento}, {QStringLiteral("TBOLETO"), QStringLiteral("C")},
                 {QStringLiteral("QUANTIDADE"), 2}, {QStringLiteral("PRUNIT"), 25}, {QStringLiteral("ICMS"), 18},
                 {QStringLiteral("CFOP"), QStringLiteral("5949")}});
    exportaMovimentacao(300);
    exportaMovimentacao(302);
    exportaMovimentacao(303);
    ASSERT_EQ(gravado("select NBOLETO || ' ' || NFE from CABVENDAS where TBOLETO = 'C' order by NBOLETO"),
              (QStringList{"300 42", "302 43", "303 44"}))
        << script.texts().join('|').toStdString();
    registraChave(NotaEmitida::OutraMovimentacao, 300, 42);
    // The entry from the client, cancelled.
    registraChave(NotaEmitida::OutraMovimentacao, 303, 44);
    EXPECT_EQ(cancela({44}), QStringList());
    // As an installation that exported them before the figures were kept.
    sql(QStringLiteral("delete from NFEEFDITEM; delete from NFEEFDANALITICO; delete from NFEEFD"));

    const QStringList arquivo = gera(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    const QStringList nota = daNota(arquivo, ChaveEmitida(42));
    ASSERT_EQ(nota.size(), 2) << arquivo.join('\n').toStdString();
    EXPECT_EQ(nota[0].section(QLatin1Char('|'), 2, 4), "1|0|F20");
    EXPECT_EQ(nota[1], "|C190|000|5949|18,00|50,00|50,00|9,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(progresso.filter(QStringLiteral("sem os valores guardados")),
              QStringList{QStringLiteral("Movimentação 300 (chave %1) sem os valores guardados na exportação nem o XML "
                                         "autorizado: declarada pelos dados atuais da movimentação")
                              .arg(ChaveEmitida(42))});
    EXPECT_EQ(semChave, QStringList{"movimentação 302 (" + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + ")"});
    EXPECT_EQ(daNota(arquivo, ChaveEmitida(44)),
              QStringList{"|C100|0|0||55|02|0|44|" + ChaveEmitida(44) + QString(21, QLatin1Char('|'))})
        << "an entry, cancelled: its key only";
}

} // namespace
