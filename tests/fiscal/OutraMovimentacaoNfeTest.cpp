// The layout-4.00 NF-e text of an other movement on a real database: the frame (number, the stamps
// of the movement and of its own stock rows, the member's folder and message), and the records as
// the state's program reads them, with the recipient's indicator, the ICMS codes and the totals as
// the sums of what the items carry.
#include "tests/fiscal/AmbienteNfe.h"

#include "db/MemTable.h"
#include "fiscal/nfe/EscritoresNfe.h"
#include "fiscal/nfe/NotaOutraMovimentacaoNfe.h"
#include "platform/Caminhos.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class OutraMovimentacaoNfeTest : public AmbienteNfe {
protected:
    OutraMovimentacaoNfeTest()
    {
        caminhos::defineRaiz(raiz.path());
        banco.exec(QStringLiteral(
            "insert into LOJA (CDLOJA, RAZAO, ESTADO, CODCID, CODBAI, PROXNFE, PERCENTUAL) values"
            " ('002', 'FILIAL DOIS', 'RJ', 1, 1, 7, 3.5);"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5949', ' OUTRA SAIDA DE MERCADORIA ');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('P1', 'PARAFUSO', 'UN');"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('P1', '73181500', '00', '0', '01', '04');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('P2', 'PORCA', 'CX');"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC) values ('P2', '73181600', ' 40', '0');"
            "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO, INSCEST, CGC, CPF, EMAIL, LOGRADOURO, ENDERECO, NUMERO, CDBAI, CDCID,"
            " CDUF, CEP, TELEFONE) values (20, 'FORNECEDORA', 'FORNECEDORA LTDA', 'F', '456', '11222333000144', '', 'f@forn.com.br',"
            " 'AV', ' BRASIL ', ' 9 ', 2, 2, 'SP', '01310100', '1133334444');"
            "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, INSCEST, CGC, LOGRADOURO, ENDERECO, NUMERO, COMPLEMENTO,"
            " CDCID, CDUF) values (30, 'VELOZ', ' TRANSPORTES VELOZ ', ' 999 ', '55666777000188XX', 'RUA', 'A', '1', 'GALPAO', 2, 'SP');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDMOVIM, CFOP, TIPONFE, FIMEMISSAO, DTSAIDA,"
            " HORASAIDA, TOTBOLETO, OUTRASDESP, CONTAFRETE, NFE, OBS) values ('001', 200, 'C', 10, '15', '5949', '1', '1',"
            " '2024-03-05', '    ', 34.5, 4.5, '0', 0, '  LEVAR AO CLIENTE  ');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('P1', '15', '001', '200', 'a');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('P2', '15', '001', '200', 'b');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('P3', '03', '001', '200', 'c');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('P4', '15', '002', '200', 'd')"));
        item2({});
    }
    ~OutraMovimentacaoNfeTest() override { caminhos::defineRaiz(QString()); }

    // The movement's first item: 2 x 15 of P1 in CX, unit PC, CFOP 5.949, ICMS 18, then the changes.
    void item2(const QVariantMap& mudancas, int numero = 1)
    {
        QVariantMap v{{QStringLiteral("NBOLETO"), 200},         {QStringLiteral("TBOLETO"), QStringLiteral("C")},
                      {QStringLiteral("CDMRC"), QStringLiteral("P1")}, {QStringLiteral("COR"), QStringLiteral("CX")},
                      {QStringLiteral("QUANTIDADE"), 2},          {QStringLiteral("PRUNIT"), 15},
                      {QStringLiteral("UNIDADE"), QStringLiteral("PC")}, {QStringLiteral("CFOP"), QStringLiteral("5.949")},
                      {QStringLiteral("ICMS"), 18}};
        for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
            v.insert(it.key(), it.value());
        item(numero, v);
    }
    void movimento(const QVariantMap& v) { altera(QStringLiteral("CABVENDAS"), QStringLiteral("NBOLETO = 200"), v); }
    void imposto(const char* produto, const QVariantMap& v)
    {
        altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = '%1'").arg(QLatin1String(produto)), v);
    }

    nfe::ArquivoNfe notaMov()
    {
        nfe::NotaOutraMovimentacaoNfe n(nfe::EscritorNfe::Pardumix, banco.db(), {QStringLiteral("001"), 200}, &relogio);
        return n.monta(QStringLiteral("42"));
    }
    QString recusaMov()
    {
        nfe::NotaOutraMovimentacaoNfe n(nfe::EscritorNfe::Pardumix, banco.db(), {QStringLiteral("001"), 200}, &relogio);
        try {
            n.confere();
        } catch (const ErroDeEntrada& e) {
            return e.mensagem();
        }
        return QString();
    }
    QStringList linhas(const char* tag) { return registros(notaMov(), QLatin1String(tag)); }

    void exporta(ModeloNfeVenda modelo)
    {
        Query lista(banco.db());
        lista.setSql(QStringLiteral("select * from CABVENDAS where TBOLETO = 'C' order by NBOLETO"));
        lista.open();
        Query empresa(banco.db());
        MemTable produtos;
        VendaParaNfe dados{lista, empresa, produtos, nullptr};
        protegido([&] { nfe::GeraNfeOutraMovimentacao(modelo, dados); });
    }

    QTemporaryDir raiz;
    UiScript script;
};

TEST_F(OutraMovimentacaoNfeTest, EachMemberNumbersStampsOnlyTheMovementsOwnRowsAndWritesItsFolder)
{
    struct Caso {
        ModeloNfeVenda modelo;
        const char* pasta;
        const char* mensagem;
    };
    const Caso casos[] = {
        {ModeloNfeVenda::SimplesPardumix, "C/TOLVARNFEPARDUMIX/TODASEMPRESAS/NF_E", "C:\\TOLVARNFEPARDUMIX\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::SimplesCorvanti, "C/TOLVARCORVA/TODASEMPRESAS/NF_E", "C:\\TOLVARCORVA\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::SimplesFandrovia, "C/TOLVARFANDRO/TODASEMPRESAS/NF_E", "C:\\TOLVARFANDRO\\TODASEMPRESAS\\NF_E\\"},
    };
    const QString sql = QStringLiteral("select 'LOJA ' || CDLOJA || ' ' || PROXNFE from LOJA union all select 'NFE ' || NFE"
                                       " from CABVENDAS where NBOLETO = 200 union all select CDMRC || ' ' || NF from LANCAMOVIM");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        QDir(raiz.path()).mkpath(QLatin1String(c.pasta));
        banco.exec(QStringLiteral("update LANCAMOVIM set NF = 'x' where CDMRC = 'P1'"));
        exporta(c.modelo);
        EXPECT_EQ(script.lastText(), QStringLiteral("Arquivo :    < 42.TXT  >    gerado na pasta ") + QString::fromUtf8(c.mensagem));
        EXPECT_EQ(gravado(sql), (QStringList{"LOJA 001 42", "LOJA 002 7", "NFE 42", "P1 42", "P2 42", "P3 c", "P4 d"}));
        const QByteArray bytes = [&] {
            QFile f(raiz.path() + QLatin1Char('/') + QLatin1String(c.pasta) + QStringLiteral("/42.TXT"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        EXPECT_TRUE(bytes.startsWith("NOTAFISCAL|1\r\nA|4.00|NFe\r\nB|33||OUTRA SAIDA DE MERCADORIA|55|0|42|"));
        EXPECT_TRUE(bytes.endsWith("RIO DE JANEIRO - RJ\r\n"));
    }
    // Issued by another store: its counter moves, the current store's rows are stamped.
    banco.exec(QStringLiteral("update CABVENDAS set NFE = 0, CDLOJA3 = '002' where NBOLETO = 200"));
    exporta(ModeloNfeVenda::SimplesPardumix);
    EXPECT_EQ(gravado(sql), (QStringList{"LOJA 001 42", "LOJA 002 8", "NFE 8", "P1 8", "P2 8", "P3 c", "P4 d"}));
}

TEST_F(OutraMovimentacaoNfeTest, IdentificationWithDepartureAndReferencedKeys)
{
    EXPECT_EQ(linhas("B"), QStringList{"B|33||OUTRA SAIDA DE MERCADORIA|55|0|42|2024-03-10T14:05:09-03:00||1|1|3304557|1|1||1|"
                                       "1|1|3|0|4.00"});
    movimento({{QStringLiteral("HORASAIDA"), QStringLiteral("1430")}, {QStringLiteral("TIPONFE"), QStringLiteral("0")},
               {QStringLiteral("FIMEMISSAO"), QStringLiteral("4")},
               {QStringLiteral("CHAVENFEREFERENCIA1"), QStringLiteral("33240312345678000195550000000001231000000123")},
               {QStringLiteral("CHAVENFEREFERENCIA3"), QStringLiteral("33240312345678000195550000000003331000000333")}});
    EXPECT_EQ(linhas("B"), QStringList{"B|33||OUTRA SAIDA DE MERCADORIA|55|0|42|2024-03-10T14:05:09-03:00|"
                                       "2024-03-05T14:30:00-03:00|0|1|3304557|1|1||1|4|1|3|0|4.00"});
    EXPECT_EQ(linhas("BA02"), (QStringList{"BA02|33240312345678000195550000000001231000000123",
                                           "BA02|33240312345678000195550000000003331000000333"}));
    EXPECT_EQ(linhas("C"), QStringList{"C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||1|"});
}

// The recipient: the client by its kind, indicator and registration, or the supplier by its
// indicator and registration alone.
TEST_F(OutraMovimentacaoNfeTest, TheRecipientsIndicatorAndDocument)
{
    struct Caso {
        const char* nome;
        QVariantMap cliente, movimento;
        const char* e;
        const char* documento;
        const char* idDest;
    };
    const QVariant nulo;
    const Caso casos[] = {
        {"person", {{"TIPO", "F"}}, {}, "E|ACME INDUSTRIA LTDA|9|88765432|", "E03|12345678909", "1"},
        {"company with a registration", {{"INDIEDEST", nulo}, {"INSCEST", "123"}}, {}, "E|ACME INDUSTRIA LTDA|1|123|",
         "E02|98765432000110", "1"},
        {"company without", {{"INDIEDEST", nulo}, {"INSCEST", ""}, {"ESTRES", "SP"}}, {}, "E|ACME INDUSTRIA LTDA|2|",
         "E02|98765432000110", "2"},
        {"supplier of goods", {}, {{"CLIFOR", "F"}, {"CDFRN", 20}}, "E|FORNECEDORA LTDA|1|456| | |f@forn.com.br",
         "E02|11222333000144", "2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        cliente(c.cliente.isEmpty() ? QVariantMap{{"TIPO", "J"}} : c.cliente);
        movimento(c.movimento.isEmpty() ? QVariantMap{{"CLIFOR", nulo}} : c.movimento);
        const nfe::ArquivoNfe a = notaMov();
        EXPECT_EQ(registros(a, "E"), QStringList{QLatin1String(c.e)});
        EXPECT_EQ(a.registro(QLatin1String(c.documento).left(3)).linha(), QLatin1String(c.documento));
        EXPECT_EQ(a.registro("B").campo(10), QLatin1String(c.idDest));
        cliente({{"TIPO", "J"}, {"INDIEDEST", "1"}, {"INSCEST", "88765432"}, {"ESTRES", "RJ"}});
    }
    EXPECT_EQ(linhas("E05"), QStringList{"E05|AV BRASIL|9||BELA VISTA|3550308|SAO PAULO|SP|01310100|1058|BRASIL|1133334444|"})
        << "still the supplier";
    // A supplier without CNPJ but with a CPF; an indicator the layout has no E record for.
    altera("FORNEC", "CDFRN = 20", {{"CGC", ""}, {"CPF", "12345678909"}});
    EXPECT_EQ(linhas("E03"), QStringList{"E03|12345678909"});
    altera("FORNEC", "CDFRN = 20", {{"INDIEDEST", "7"}});
    EXPECT_EQ(recusaMov(), QStringLiteral("O fornecedor 20 (FORNECEDORA LTDA) tem o indicador de inscrição estadual \"7\", "
                                          "que a Nf-e não aceita (1, 2 ou 9): a Nf-e não foi gerada."));
}

TEST_F(OutraMovimentacaoNfeTest, TheItemsProductAndTaxRecords)
{
    EXPECT_EQ(linhas("I"), QStringList{"I|P1|SEM GTIN|PARAFUSO Embalagem : CX|73181500||5949|PC|2.0000|15.0000|30.00|SEM GTIN|"
                                       "PC|2.0000|15.0000|||||1"});
    struct Caso {
        const char* codigo;
        QVariantMap item;
        const char* linha;
    };
    const Caso casos[] = {
        {"00", {}, "N02|0|00|3|30.00|18.00|5.40|"},
        {"201", {{"ICMS", 7}}, "N10f|0|201|4|100.00||30.00|7.00|2.10|O|0||||999|O08|53|"},
        {"900", {{"QUANTIDADE", 0}, {"VBC", 50}}, "N10h|0|900|3|50.00|00|18.00|9.00"},
        {" 40", {}, "N06|0| 40"},
        {"101", {}, "N10c|0|101|2.50|0.75"},
        {"90", {}, "N10|0|90|3||30.00|18.00|5.40|||||||"},
    };
    loja({{"PERCENTUAL", 2.5}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        banco.exec(QStringLiteral("delete from MERCVENDAS"));
        item2(c.item);
        imposto("P1", {{"ESPECIETRIB", QString::fromLatin1(c.codigo)}});
        const nfe::ArquivoNfe a = notaMov();
        const QStringList l = a.linhas();
        const int n = static_cast<int>(l.indexOf(QStringLiteral("N")));
        ASSERT_GT(n, 0);
        EXPECT_EQ(l.value(n + 1), QLatin1String(c.linha));
    }
    imposto("P1", {{"ESPECIETRIB", "77"}});
    EXPECT_EQ(recusaMov(), QStringLiteral("O produto P1 (PARAFUSO) tem a situação tributária do ICMS \"77\", para a qual a Nf-e "
                                          "não tem registro: a Nf-e não foi gerada."));
    // An empty unit of sale: the product's unit.
    imposto("P1", {{"ESPECIETRIB", "00"}});
    altera("MERCVENDAS", "NBOLETO = 200", {{"UNIDADE", ""}, {"IPIVALOR", 4.5}});
    const nfe::ArquivoNfe a = notaMov();
    EXPECT_EQ(a.registro("I").campo(7), QStringLiteral("UN"));
    EXPECT_EQ(registros(a, "UA"), QStringList{"UA|30.00|100.00|2.0000|4.50"});
}

TEST_F(OutraMovimentacaoNfeTest, PisAndCofinsByTheOperationsSwitches)
{
    struct Caso {
        const char* usaPis;
        const char* tipoPis;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"N", "01", {"Q", "Q05|99|0.00", "Q10|0.0000|0.0000"}},
        {"S", "01", {"Q", "Q02|01|30.00|0.65|0.20"}},
        {"S", "04", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.usaPis) + c.tipoPis);
        altera("OPFISCAL", "CFOP = '5949'", {{"USAPIS", c.usaPis}});
        imposto("P1", {{"TIPOPIS", c.tipoPis}});
        const nfe::ArquivoNfe a = notaMov();
        QStringList q;
        for (const nfe::RegistroNfe& r : a.registros())
            if (!r.linhaVazia() && r.tag().startsWith(u'Q'))
                q << r.linha();
        EXPECT_EQ(q, c.esperado);
    }
}

TEST_F(OutraMovimentacaoNfeTest, TotalsAreTheSumsOfTheItemsAndTheClosingRecords)
{
    EXPECT_EQ(linhas("W02"), QStringList{"W02|30.00|5.40|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|34.50|0.00|0.00|0.00|0.00|"
                                         "0.00|4.50|0.00|0.00|0.00|34.50|0.00|"});
    EXPECT_EQ(linhas("W12a"), QStringList{"W12a|4.50|"});
    // An item of code 40 at rate 18 carries no ICMS value, so it adds none.
    item(2, {{"NBOLETO", 200}, {"TBOLETO", "C"}, {"CDMRC", "P2"}, {"QUANTIDADE", 1}, {"PRUNIT", 100}, {"ICMS", 18}});
    EXPECT_EQ(notaMov().registro("W02").campo(2), QStringLiteral("5.40"));

    EXPECT_EQ(linhas("X"), QStringList{"X|0"});
    movimento({{"CONTAFRETE", "1"}, {"CDTRANSPORTADOR", "30"}, {"QTDE", 2}, {"ESPECIE", "CX"}, {"PLIQUIDO", 4.25},
               {"PBRUTO", 5}, {"OBS", "  LEVAR\r\nAO CLIENTE  "}});
    const nfe::ArquivoNfe a = notaMov();
    const QStringList l = a.linhas();
    const int x = static_cast<int>(l.indexOf(QStringLiteral("X|1")));
    ASSERT_GT(x, 0);
    EXPECT_EQ(l.mid(x + 1, 5), (QStringList{"X03|TRANSPORTES VELOZ|999|RUA A 1 GALPAO|SAO PAULO|SP", "X04|55666777000188",
                                            "X26|2|CX|||4.250|5.000", "YA|", "YA01||90|0.00|"}));
    EXPECT_EQ(l.last(), QStringLiteral("Z||LEVAR  AO CLIENTE ") + nfe::AvisoConsumidorRj() + QLatin1Char(' ') +
                            nfe::AvisoAssembleiaRj());
    EXPECT_EQ(l.size(), static_cast<int>(a.registros().size())) << "the memo's line break stays inside Z";
}

} // namespace
