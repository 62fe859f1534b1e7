// The layout-4.00 NF-e text of an other movement on a real database: the frame (number, the stamps
// of the movement and of its own stock rows, the member's folder and message), and the records as
// the state's program reads them, with the recipient's indicator, the ICMS codes and the totals as
// the sums of what the items carry.
#include "tests/fiscal/AmbienteNfe.h"

#include "core/VXSystem.h"
#include "db/MemTable.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/EscritoresNfe.h"
#include "fiscal/nfe/NotaOutraMovimentacaoNfe.h"
#include "platform/Caminhos.h"
#include "tests/fiscal/CasosRegistroIcms.h"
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
            // A store of the normal regime: its products' CST records (a Simples store's are its CSOSN).
            "update LOJA set TP1 = '3' where CDLOJA = '001';"
            "insert into LOJA (CDLOJA, RAZAO, ESTADO, CODCID, CODBAI, PROXNFE, PERCENTUAL, TP1) values"
            " ('002', 'FILIAL DOIS', 'RJ', 1, 1, 7, 3.5, '3');"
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

    nfe::ArquivoNfe notaMov(nfe::EscritorNfe escritor = nfe::EscritorNfe::Pardumix)
    {
        nfe::NotaOutraMovimentacaoNfe n(escritor, banco.db(), {QStringLiteral("001"), 200}, &relogio);
        return conferido(n.monta(QStringLiteral("42")));
    }
    QString recusaMov(nfe::EscritorNfe escritor = nfe::EscritorNfe::Pardumix)
    {
        nfe::NotaOutraMovimentacaoNfe n(escritor, banco.db(), {QStringLiteral("001"), 200}, &relogio);
        try {
            n.confere();
        } catch (const ErroDeEntrada& e) {
            return e.mensagem();
        }
        return QString();
    }
    QStringList linhas(const char* tag, nfe::EscritorNfe escritor = nfe::EscritorNfe::Pardumix)
    {
        return registros(notaMov(escritor), QLatin1String(tag));
    }
    // The line after the item's "N": its ICMS record.
    QString icmsDoItem(nfe::EscritorNfe escritor)
    {
        const QStringList l = notaMov(escritor).linhas();
        return l.value(static_cast<int>(l.indexOf(QStringLiteral("N|"))) + 1);
    }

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
        {ModeloNfeVenda::Simples400, "C/TOLVARNFE/TODASEMPRESAS/NF_E", "C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::SubLimite, "C/TOLVARNFE/TODASEMPRESAS/NF_E", "C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::Nova310, "C/TOLVARNFE/TODASEMPRESAS/NF_E", "C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::Antiga310, "C/tolvar/Sistema/NF_E", "\rC:\\tolvar\\Sistema\\NF_E"},
    };
    PastaExe = QStringLiteral("C:\\tolvar\\Sistema\\");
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
        EXPECT_TRUE(bytes.startsWith("NOTAFISCAL|1|\r\nA|")) << bytes.left(30).toStdString();
        EXPECT_TRUE(bytes.contains("\r\nB|33||OUTRA SAIDA DE MERCADORIA|"));
        EXPECT_TRUE(bytes.endsWith("RIO DE JANEIRO - RJ|\r\n"));
    }
    // Issued by another store: its counter moves, the current store's rows are stamped.
    banco.exec(QStringLiteral("update CABVENDAS set NFE = 0, CDLOJA3 = '002' where NBOLETO = 200"));
    exporta(ModeloNfeVenda::SimplesPardumix);
    EXPECT_EQ(gravado(sql), (QStringList{"LOJA 001 42", "LOJA 002 8", "NFE 8", "P1 8", "P2 8", "P3 c", "P4 d"}));
}

TEST_F(OutraMovimentacaoNfeTest, IdentificationWithDepartureAndReferencedKeys)
{
    EXPECT_EQ(linhas("B"), QStringList{"B|33||OUTRA SAIDA DE MERCADORIA|55|0|42|2024-03-10T14:05:09-03:00||1|1|3304557|1|1||1|"
                                       "1|1|3|0|0|4.00|||"});
    movimento({{QStringLiteral("HORASAIDA"), QStringLiteral("1430")}, {QStringLiteral("TIPONFE"), QStringLiteral("0")},
               {QStringLiteral("FIMEMISSAO"), QStringLiteral("4")},
               {QStringLiteral("CHAVENFEREFERENCIA1"), QStringLiteral("33240312345678000195550000000001231000000123")},
               {QStringLiteral("CHAVENFEREFERENCIA3"), QStringLiteral("33240312345678000195550000000003331000000333")},
               // An issuer with an alphanumeric CNPJ, its key kept in lower case.
               {QStringLiteral("CHAVENFEREFERENCIA4"), QStringLiteral("33240312abc34501de35550000000004441000000444")}});
    EXPECT_EQ(linhas("B"), QStringList{"B|33||OUTRA SAIDA DE MERCADORIA|55|0|42|2024-03-10T14:05:09-03:00|"
                                       "2024-03-05T14:30:00-03:00|0|1|3304557|1|1||1|4|1|3|0|0|4.00|||"});
    EXPECT_EQ(linhas("BA02"), (QStringList{"BA02|33240312345678000195550000000001231000000123|",
                                           "BA02|33240312345678000195550000000003331000000333|",
                                           "BA02|33240312ABC34501DE35550000000004441000000444|"}));
    // The regime of the store's register.
    EXPECT_EQ(linhas("C"), QStringList{"C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||3|"});
    loja({{"TP1", "1"}});
    imposto("P1", {{"ESPECIETRIB", "102"}});
    imposto("P2", {{"ESPECIETRIB", "102"}});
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
        // No contributor: 4.00 writes no registration, whatever the register keeps.
        {"person", {{"TIPO", "F"}}, {}, "E|ACME INDUSTRIA LTDA|9|||||", "E03|12345678909|", "1"},
        {"company kept as exempt", {{"INDIEDEST", "1"}, {"INSCEST", "ISENTO"}}, {}, "E|ACME INDUSTRIA LTDA|9|||||",
         "E02|98765432000110|", "1"},
        {"company with a registration", {{"INDIEDEST", nulo}, {"INSCEST", "123"}}, {}, "E|ACME INDUSTRIA LTDA|1|123||||",
         "E02|98765432000110|", "1"},
        {"company without", {{"INDIEDEST", nulo}, {"INSCEST", ""}, {"ESTRES", "SP"}}, {}, "E|ACME INDUSTRIA LTDA|9|||||",
         "E02|98765432000110|", "2"},
        {"supplier of goods", {}, {{"CLIFOR", "F"}, {"CDFRN", 20}}, "E|FORNECEDORA LTDA|1|456|||f@forn.com.br|",
         "E02|11222333000144|", "2"},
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
    EXPECT_EQ(linhas("E03"), QStringList{"E03|12345678909|"});
    altera("FORNEC", "CDFRN = 20", {{"INDIEDEST", "7"}});
    EXPECT_EQ(recusaMov(), QStringLiteral("O fornecedor 20 (FORNECEDORA LTDA) tem o indicador de inscrição estadual \"7\", "
                                          "que a Nf-e não aceita (1, 2 ou 9): a Nf-e não foi gerada."));
}

TEST_F(OutraMovimentacaoNfeTest, TheItemsProductAndTaxRecords)
{
    EXPECT_EQ(linhas("I"), QStringList{"I|P1|SEM GTIN|PARAFUSO Embalagem : CX|73181500||5949|PC|2.0000|15.0000|30.00|SEM GTIN|"
                                       "PC|2.0000|15.0000|||||1||||"});
    struct Caso {
        const char* codigo;
        const char* regime;   // the store's: its CSOSN (1) or its CST (3)
        QVariantMap item;
        const char* linha;
    };
    const Caso casos[] = {
        {"00", "3", {}, "N02|0|00|3|30.00|18.00|5.40|||"},
        // The substitution's 18 % of 30,00 less the own 7 %; the credit of 2,5 % on 30,00 only to a
        // contributor that buys to resell, its own record N10e: under 5.949 the same item is a 202.
        {"201", "1", {{"ICMS", 7}, {"CFOP", "5.102"}}, "N10e|0|201|4|0.00||30.00|18.00|3.30||||2.50|0.75|"},
        {"201", "1", {{"ICMS", 7}}, "N10f|0|202|4|0.00||30.00|18.00|3.30||||"},
        {"900", "1", {{"QUANTIDADE", 0}, {"VBC", 50}}, "N10h|0|900|3|50.00|0.00|18.00|9.00||||||||||||"},
        {" 40", "3", {}, "N06|0|40|||"},
        {"101", "1", {{"CFOP", "5.102"}}, "N10c|0|101|2.50|0.75|"},
        {"101", "1", {}, "N10d|0|102|"},
        {"90", "3", {}, "N10|0|90|3|30.00||18.00|5.40|||||||||||||||"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        loja({{"PERCENTUAL", 2.5}, {"TP1", QString::fromLatin1(c.regime)}});
        banco.exec(QStringLiteral("delete from MERCVENDAS"));
        item2(c.item);
        imposto("P1", {{"ESPECIETRIB", QString::fromLatin1(c.codigo)}, {"ICMSSUBSTITUICAO", 18}});
        const nfe::ArquivoNfe a = notaMov();
        const QStringList l = a.linhas();
        const int n = static_cast<int>(l.indexOf(QStringLiteral("N|")));
        ASSERT_GT(n, 0);
        EXPECT_EQ(l.value(n + 1), QLatin1String(c.linha));
    }
    loja({{"TP1", "3"}});
    imposto("P1", {{"ESPECIETRIB", "77"}});
    EXPECT_EQ(recusaMov(), QStringLiteral("O produto P1 (PARAFUSO) tem a situação tributária do ICMS \"77\", para a qual a Nf-e "
                                          "de uma loja do regime normal ou acima do sublimite não tem registro: escolha o "
                                          "código no campo \"CST\" da aba \"ICMS / IPI\" do cadastro do produto e gere de "
                                          "novo: a Nf-e não foi gerada."));
    // A Simples store's product kept with a CST: no CSOSN record stands for it.
    loja({{"TP1", "1"}});
    imposto("P1", {{"ESPECIETRIB", "00"}});
    EXPECT_EQ(recusaMov(), QStringLiteral("O produto P1 (PARAFUSO) tem a situação tributária do ICMS \"00\", para a qual a Nf-e "
                                          "de uma loja do Simples Nacional não tem registro: escolha o código no campo "
                                          "\"CSOSN\" da aba \"ICMS / IPI\" do cadastro do produto e gere de novo: a Nf-e "
                                          "não foi gerada."));
    loja({{"TP1", "3"}});
    // An empty unit of sale: the product's unit.
    imposto("P1", {{"ESPECIETRIB", "00"}});
    altera("MERCVENDAS", "NBOLETO = 200", {{"UNIDADE", ""}, {"IPIVALOR", 4.5}});
    const nfe::ArquivoNfe a = notaMov();
    EXPECT_EQ(a.registro("I").campo(7), QStringLiteral("UN"));
    // The IPI returned in full, its value in UA03 in the free issuer's layout.
    EXPECT_EQ(registros(a, "UA"), QStringList{"UA|100.00|"});
    EXPECT_EQ(registros(a, "UA03"), QStringList{"UA03|4.50|"});
}

TEST_F(OutraMovimentacaoNfeTest, PisAndCofinsByTheOperationsSwitches)
{
    struct Caso {
        const char* usaPis;
        const char* tipoPis;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"N", "01", {"Q|", "Q05|99|0.00|", "Q10|0.0000|0.0000|"}},
        {"S", "01", {"Q|", "Q02|01|30.00|0.65|0.20|"}},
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
    // The products are the items' (TOTBOLETO holds the IPI returned); the IPI the item returns in
    // vIPIDevol, no W12a.
    altera("MERCVENDAS", "NBOLETO = 200", {{"IPIVALOR", 4.5}});
    EXPECT_EQ(linhas("W02"), QStringList{"W02|30.00|5.40|0.00|0.00|0.00|0.00|0.00|0.00|30.00|0.00|0.00|0.00|0.00|0.00|"
                                         "4.50|0.00|0.00|0.00|34.50|0.00|"});
    EXPECT_TRUE(linhas("W12a").isEmpty());
    // An item of code 40 at rate 18 carries no ICMS value, so it adds none.
    item(2, {{"NBOLETO", 200}, {"TBOLETO", "C"}, {"CDMRC", "P2"}, {"QUANTIDADE", 1}, {"PRUNIT", 100}, {"ICMS", 18}});
    EXPECT_EQ(notaMov().registro("W02").campo(2), QStringLiteral("5.40"));

    EXPECT_EQ(linhas("X"), QStringList{"X|0|"});
    movimento({{"CONTAFRETE", "1"}, {"CDTRANSPORTADOR", "30"}, {"QTDE", 2}, {"ESPECIE", "CX"}, {"PLIQUIDO", 4.25},
               {"PBRUTO", 5}, {"OBS", "  LEVAR\r\nAO CLIENTE  "}});
    const nfe::ArquivoNfe a = notaMov();
    const QStringList l = a.linhas();
    const int x = static_cast<int>(l.indexOf(QStringLiteral("X|1|")));
    ASSERT_GT(x, 0);
    EXPECT_EQ(l.mid(x + 1, 5), (QStringList{"X03|TRANSPORTES VELOZ|999|RUA A 1 GALPAO|SAO PAULO|SP|", "X04|55666777000188|",
                                            "X26|2|CX|||4.250|5.000|", "YA||", "YA01||90|0.00|"}));
    EXPECT_EQ(l.last(), QStringLiteral("Z||LEVAR  AO CLIENTE ") + nfe::AvisoConsumidorRj() + QLatin1Char(' ') +
                            nfe::AvisoAssembleiaRj() + QLatin1Char('|'));
    EXPECT_EQ(l.size(), static_cast<int>(a.registros().size())) << "the memo's line break stays inside Z";
}

// ------------------------------------------------------------------ the 3.10 writers

TEST_F(OutraMovimentacaoNfeTest, The310WritersIdentificationRecipientItemsAndTotals)
{
    using nfe::EscritorNfe;
    movimento({{"TIPO", "O"}, {"HORASAIDA", "1430"},
               {"CHAVENFEREFERENCIA2", "33240312345678000195550000000002221000000222"}});
    imposto("P1", {{"ESPECIETRIB", " 40"}});
    const nfe::ArquivoNfe antiga = notaMov(EscritorNfe::Nfe310);
    const QStringList l = antiga.linhas();
    EXPECT_EQ(l.value(1), QStringLiteral("A|3.10|NFe||"));
    EXPECT_EQ(antiga.registro("B").linha(), QStringLiteral("B|33||OUTRA SAIDA DE MERCADORIA|1|55|0|42|2024-03-10T14:05:09-03:00||"
                                                           "1|1|3304557|1|1||1|1|1|3|0|3.10.23|||"));
    EXPECT_TRUE(registros(antiga, "BA02").isEmpty());
    EXPECT_EQ(antiga.registro("I").linha(), QStringLiteral("I|P1||PARAFUSO Embalagem : CX|73181500||5949|UN|2.0000|15.0000|"
                                                           "30.00||UN|2.0000|15.0000|||||1||||"));
    // 3.10 has no returned IPI: products and total are the items'.
    EXPECT_EQ(registros(antiga, "W02"), QStringList{"W02|0.00|0.00|0.00|0.00|0.00|30.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|30.00|0.00|"});
    EXPECT_TRUE(registros(antiga, "W12a").isEmpty());
    EXPECT_TRUE(registros(antiga, "X26").isEmpty());
    EXPECT_TRUE(registros(antiga, "YA").isEmpty());
    EXPECT_EQ(l.last(), QStringLiteral("Z||") + nfe::AvisoConsumidorRj() + QLatin1Char(' ') + nfe::AvisoAssembleiaRj() +
                            QLatin1Char('|'));
    movimento({{"TIPO", "0"}});
    EXPECT_EQ(linhas("B", EscritorNfe::Nfe310).value(0).section(u'|', 4, 4), QStringLiteral("0"));

    // GeraNfeTxt310Nova: its keys, its I with three empty fields, the base with the item's freight.
    imposto("P1", {{"ESPECIETRIB", "00"}});
    altera("MERCVENDAS", "NBOLETO = 200", {{"PRUNIT", 10}, {"FRETE", 1}});
    movimento({{"TOTBOLETO", 20}});
    const nfe::ArquivoNfe nova = notaMov(EscritorNfe::Nfe310Nova);
    EXPECT_EQ(registros(nova, "BA02"), QStringList{"BA02|33240312345678000195550000000002221000000222|"});
    EXPECT_EQ(nova.registro("I").linha(), QStringLiteral("I|P1||PARAFUSO Embalagem : CX|73181500||5949|UN|2.0000|10.0000|"
                                                         "20.00||UN|2.0000|10.0000|1.00||||1||||"));
    // 2 x 10,00 and 1,00 of freight on the item: 21,00, and its ICMS on that same base; the freight
    // declared on the item and in W02, and in the note's total.
    EXPECT_EQ(registros(nova, "N02"), QStringList{"N02|0|00|3|21.00|18.00|3.78|"});
    EXPECT_EQ(registros(nova, "W02"),
              QStringList{"W02|21.00|3.78|0.00|0.00|0.00|20.00|1.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|21.00|0.00|"})
        << "the tax fields carry the items' values";
    EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(nova.linhas(), nova.layout())));
    EXPECT_EQ(registros(nova, "X26").size(), 1);
    EXPECT_TRUE(nova.linhas().last().startsWith(QStringLiteral("Z||LEVAR AO CLIENTE ")));

    // A Simples store's CSOSN has its record in both 3.10 writers.
    struct Caso {
        EscritorNfe escritor;
        const char* codigo;
        const char* linha;   // its start
    };
    const Caso casos[] = {
        {EscritorNfe::Nfe310Nova, "900", "N10h|0|900|3|21.00|0.00|18.00|3.78|||||||||"},
        {EscritorNfe::Nfe310, "900", "N10h|0|900|3|"},
        {EscritorNfe::Nfe310Nova, "201", "N10f|0|202|4|"},   // no credit under 5.949
        {EscritorNfe::Nfe310, "203", "N10f|0|203|4|"},
    };
    loja({{"TP1", "1"}});   // the CSOSN of a Simples store
    imposto("P2", {{"ESPECIETRIB", "102"}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(static_cast<int>(c.escritor)));
        imposto("P1", {{"ESPECIETRIB", c.codigo}});
        EXPECT_TRUE(icmsDoItem(c.escritor).startsWith(QLatin1String(c.linha))) << icmsDoItem(c.escritor).toStdString();
    }
}

// The substitution retained before, in every writer and regime that has its record: the product's
// retained base (CUSTOSUBST, not its cost) and ICMS of one unit times the quantity, and in 4.00 the
// rate the final consumer bore between them, which the schema requires.
TEST_F(OutraMovimentacaoNfeTest, TheRetainedSubstitutionIsTheProductsUnitBaseTimesTheQuantityWithItsRate)
{
    using nfe::EscritorNfe;
    altera("MERCAD", "CDMRC = 'P1'", {{"CUSTO", 7}});
    imposto("P1", {{"CUSTOSUBST", 25}, {"VLRICMSST", 4.5}, {"ICMSSUBSTITUICAO", 18}});
    const struct {
        EscritorNfe escritor;
        const char* regime;   // LOJA.TP1
        const char* codigo;
        const char* inicio;   // the record's first fields
    } casos[] = {
        {EscritorNfe::Nfe400, "3", "60", "N08|0|60|50.00|18.00|9.00|"},
        {EscritorNfe::SubLimite, "2", "60", "N08|0|60|50.00|18.00|9.00|"},
        {EscritorNfe::Pardumix, "3", "60", "N08|0|60|50.00|18.00|9.00|"},
        {EscritorNfe::Pardumix, "1", "500", "N10g|0|500|50.00|18.00|9.00|"},
        {EscritorNfe::Corvanti, "1", "500", "N10g|0|500|50.00|18.00|9.00|"},
        {EscritorNfe::Nfe310Nova, "3", "60", "N08|0|60|50.00|9.00|"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(static_cast<int>(c.escritor)));
        loja({{"TP1", c.regime}});
        imposto("P1", {{"CST", QString::fromLatin1(c.codigo).size() == 2 ? QVariant(c.codigo) : QVariant()},
                       {"ESPECIETRIB", c.codigo}});
        const nfe::ArquivoNfe a = notaMov(c.escritor);
        EXPECT_TRUE(icmsDoItem(c.escritor).startsWith(QLatin1String(c.inicio))) << icmsDoItem(c.escritor).toStdString();
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(a.linhas(), a.layout())));
    }
}

// ------------------------------------------------------------------ the Simples variants

// A Simples store's other movement in every writer: CRT 1 and the CSOSN records of its products,
// never a CST record, which the authority refuses from a Simples issuer.
TEST_F(OutraMovimentacaoNfeTest, ASimplesStoresMovementWritesItsCsosnRecordsInEveryWriter)
{
    using nfe::EscritorNfe;
    loja({{"TP1", "1"}, {"PERCENTUAL", 2}});
    imposto("P1", {{"CST", "00"}, {"ESPECIETRIB", "101"}});
    imposto("P2", {{"CST", "40"}, {"ESPECIETRIB", "101"}});
    // Goods for resale to a contributor, who takes the credit.
    item2({{"CDMRC", "P2"}, {"COR", "UN"}}, 2);
    altera("MERCVENDAS", "NBOLETO = 200", {{"CFOP", "5.102"}});
    for (EscritorNfe e : {EscritorNfe::Pardumix, EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia,
                          EscritorNfe::Nfe310Nova, EscritorNfe::Nfe310}) {
        SCOPED_TRACE(static_cast<int>(e));
        const nfe::ArquivoNfe a = notaMov(e);
        EXPECT_EQ(a.registro("C").campo(7), QStringLiteral("1"));
        EXPECT_EQ(registros(a, "N10c"), QStringList({"N10c|0|101|2.00|0.60|", "N10c|0|101|2.00|0.60|"}));
        for (const char* cst : {"N02", "N03", "N06", "N08", "N10"})
            EXPECT_TRUE(registros(a, QLatin1String(cst)).isEmpty()) << cst;
    }
}

TEST_F(OutraMovimentacaoNfeTest, TheSimplesWritersIssuerHazardTextsAndPayment)
{
    using nfe::EscritorNfe;
    altera("MERCAD", "CDMRC = 'P1'", {{"ONU", "1789"}, {"ONUSUB", "8"}, {"IMPRIMIRNFR", "S"}, {"NOMECONTROLADO", " ACIDO "},
                                      {"RISCO", "8"}, {"GRUPOEMB", "II"}, {"CONCENTRACAO", 33}, {"DENSIDADE", 1.16},
                                      {"NCM1", "28061020"}});
    // The store's regime, not the writer's: a store of the normal regime is no Simples issuer.
    EXPECT_EQ(linhas("C", EscritorNfe::Nfe400), QStringList{"C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||3|"});
    EXPECT_EQ(linhas("C", EscritorNfe::SubLimite), QStringList{"C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||3|"});
    // A store in RJ, a recipient in SP: the UN classes, and the hazard text after one blank.
    cliente({{"ESTRES", "SP"}});
    EXPECT_EQ(linhas("H", EscritorNfe::Nfe400), QStringList{"H|1|ONU Class 1789  Sub-Class 8 Risco 8 Grupo Emb. II Nome "
                                                            "controlado: ACIDO  Concentracao: 33  Densidade :1,16  NCM: 28061020|"});
    EXPECT_EQ(linhas("H", EscritorNfe::SubLimite), QStringList{"H|1|ONU Class 1789  Sub-Class 8|"});
    loja({{"ESTADO", "SP"}});
    EXPECT_EQ(linhas("H", EscritorNfe::Nfe400), QStringList{"H|1||"});
    // Rio de Janeiro's notices are that state's law: a store in SP closes its text without them.
    for (EscritorNfe e : {EscritorNfe::Nfe400, EscritorNfe::SubLimite}) {
        const QString z = linhas("Z", e).join(QLatin1Char('\n'));
        EXPECT_FALSE(z.contains(QStringLiteral("PROCON-RJ")) || z.contains(QStringLiteral("ALERJ"))) << z.toStdString();
    }
    EXPECT_EQ(linhas("YA", EscritorNfe::Nfe400), QStringList{"YA||"});
    EXPECT_EQ(linhas("YA01", EscritorNfe::Nfe400), QStringList{"YA01||90|0.00|"});
    EXPECT_EQ(linhas("Y", EscritorNfe::SubLimite), QStringList{"Y||"});
    EXPECT_EQ(linhas("YA", EscritorNfe::SubLimite), QStringList{"YA||90|0.00|||||"}) << "no payment is neither in cash nor on terms";
    EXPECT_TRUE(linhas("W12a", EscritorNfe::SubLimite).isEmpty());
    // The general layout's W02, read by its positions.
    altera("MERCVENDAS", "NBOLETO = 200", {{"IPIVALOR", 4.5}});
    EXPECT_EQ(notaMov(EscritorNfe::SubLimite).registro("W02").campo(15), QStringLiteral("4.50")) << "vIPIDevol";
    altera("MERCVENDAS", "NBOLETO = 200", {{"IPIVALOR", 0}});
    // The sub-limit writer: the CST with a store of regime "2", its I line with five empty fields.
    loja({{"TP1", "2"}});
    imposto("P1", {{"CST", "90"}, {"ESPECIETRIB", "101"}});
    EXPECT_EQ(icmsDoItem(EscritorNfe::SubLimite), QStringLiteral("N10|0|90|3|30.00||18.00|5.40|||||||||||||||"));
    EXPECT_EQ(notaMov(EscritorNfe::SubLimite).registro("I").linha(),
              QStringLiteral("I|P1|SEM GTIN|PARAFUSO Embalagem : CX|73181500|||5949|PC|2.0000|15.0000|30.00|SEM GTIN|PC|"
                             "2.0000|15.0000|||||1||||"));
    // Every writer writes the code of the store's regime: the CST of a store over the sub-limit.
    EXPECT_EQ(icmsDoItem(EscritorNfe::Nfe400), QStringLiteral("N10|0|90|3|30.00||18.00|5.40|||||||||||||||"));
    EXPECT_EQ(linhas("C", EscritorNfe::Nfe400), QStringList{"C|LUMBRANO QUIMICA LTDA|LUMBRANO|77123456||||2|"});
    loja({{"TP1", "1"}});
    imposto("P2", {{"ESPECIETRIB", "102"}});
    imposto("P1", {{"ESPECIETRIB", "500"}});
    // The substitution retained before is a Simples store's code as any other: every writer has its record.
    for (EscritorNfe e : {EscritorNfe::Nfe400, EscritorNfe::SubLimite})
        EXPECT_TRUE(icmsDoItem(e).startsWith(QStringLiteral("N10g|0|500|"))) << icmsDoItem(e).toStdString();
}

// Every writer of an other movement, for a store of each regime, writes each code's record of the
// product, or refuses the movement naming the code.
TEST_F(OutraMovimentacaoNfeTest, EveryWriterWritesTheRecordOfEachCodeOfTheStoresRegime)
{
    using nfe::EscritorNfe;
    altera("MERCVENDAS", "NBOLETO = 200", {{"CFOP", "5.102"}});
    for (const nfe::RegimeNfe regime : kRegimesNfe) {
        loja({{"TP1", nfe::CrtDoRegime(regime)}});
        for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia,
                                           EscritorNfe::SubLimite, EscritorNfe::Pardumix, EscritorNfe::Nfe310Nova,
                                           EscritorNfe::Nfe310}) {
            for (const CasoRegistroIcms& c : kCasosRegistroIcms) {
                SCOPED_TRACE(QStringLiteral("regime %1 writer %2 code \"%3\"")
                                 .arg(static_cast<int>(regime))
                                 .arg(static_cast<int>(escritor))
                                 .arg(QLatin1String(c.codigo))
                                 .toStdString());
                // The CST column holds two characters; without a CST the code field is read.
                const QString codigo = QLatin1String(c.codigo);
                imposto("P1", {{"CST", codigo.size() <= 2 ? QVariant(codigo) : QVariant()}, {"ESPECIETRIB", codigo}});
                const QString esperado = c.registro(regime);
                const QString recusa = recusaMov(escritor);
                if (esperado.isEmpty()) {
                    EXPECT_TRUE(recusa.contains(QLatin1Char('"') + QLatin1String(c.codigo).trimmed() + QLatin1Char('"')))
                        << recusa.toStdString();
                    continue;
                }
                EXPECT_TRUE(recusa.isEmpty()) << recusa.toStdString();
                if (recusa.isEmpty())
                    EXPECT_TRUE(icmsDoItem(escritor).startsWith(esperado + QStringLiteral("|0|"))) << icmsDoItem(escritor).toStdString();
            }
        }
    }
}

// The internal note of RJ: the poverty fund of the items of CFOP 1202 and 2202, the freight in the
// item and in the totals, and the substitution amount of N03 from its own base and rate.
TEST_F(OutraMovimentacaoNfeTest, TheSimplesWritersPovertyFundFreightAndSubstitution)
{
    using nfe::EscritorNfe;
    banco.exec(QStringLiteral("delete from MERCVENDAS"));
    item2({{"CFOP", "1202"}, {"PRUNIT", 40}, {"ICMS", 12}});
    movimento({{"TOTBOLETO", 80}, {"OUTRASDESP", 0}});
    const nfe::ArquivoNfe fcp = notaMov(EscritorNfe::Nfe400);
    EXPECT_EQ(registros(fcp, "H"), QStringList{"H|1|FCP - R$ : 1.60|"});
    EXPECT_EQ(registros(fcp, "N02"), QStringList{"N02|0|00|3|80.00|12.00|9.60|2.00|1.60|"});
    // The N02 records' poverty fund is the note's vFCP.
    EXPECT_EQ(registros(fcp, "W02"), QStringList{"W02|80.00|9.60|0.00|1.60|0.00|0.00|0.00|0.00|80.00|0.00|0.00|0.00|0.00|"
                                                 "0.00|0.00|0.00|0.00|0.00|80.00|0.00|"});
    // Not an FCP operation: rate and total 0.00.
    altera("MERCVENDAS", "NBOLETO = 200", {{"CFOP", "5949"}});
    const nfe::ArquivoNfe semFcp = notaMov(EscritorNfe::Nfe400);
    EXPECT_EQ(registros(semFcp, "N02"), QStringList{"N02|0|00|3|80.00|12.00|9.60|0.00|0.00|"});
    EXPECT_EQ(semFcp.registro("W02").campo(4), QStringLiteral("0.00"));
    EXPECT_EQ(registros(semFcp, "H"), QStringList{"H|1||"});

    // Code 10 on an FCP item: no FCP in H nor in the total, the substitution of its base and rate less
    // the item's own ICMS (16,00 - 9,60).
    altera("MERCVENDAS", "NBOLETO = 200", {{"CFOP", "1202"}});
    imposto("P1", {{"ESPECIETRIB", "10"}, {"ICMSSUBSTITUICAO", 20}});
    const nfe::ArquivoNfe st = notaMov(EscritorNfe::Nfe400);
    EXPECT_EQ(registros(st, "H"), QStringList{"H|1||"});
    EXPECT_EQ(registros(st, "N03"), QStringList{"N03|0|10|1|80.00|12.00|9.60||||5|||80.00|20.00|6.40||||"});
    EXPECT_EQ(st.registro("W02").campo(4), QStringLiteral("0.00"));

    // The item's freight in I, in the base and in W02: the sum of the items' freight, not the header's.
    imposto("P1", {{"ESPECIETRIB", "00"}});
    altera("MERCVENDAS", "NBOLETO = 200", {{"FRETE", 1.5}, {"CFOP", "5949"}});
    movimento({{"FRETE", 5}});
    const nfe::ArquivoNfe frete = notaMov(EscritorNfe::Nfe400);
    EXPECT_EQ(frete.registro("I").campo(15), QStringLiteral("1.50"));
    // The row's freight is the item's: 80,00 + 1,50.
    EXPECT_EQ(registros(frete, "N02"), QStringList{"N02|0|00|3|81.50|12.00|9.78|0.00|0.00|"});
    EXPECT_EQ(frete.registro("W02").campo(9), QStringLiteral("80.00"));
    EXPECT_EQ(frete.registro("W02").campo(10), QStringLiteral("1.50"));
    EXPECT_EQ(frete.registro("W02").campo(19), QStringLiteral("81.50"));
    EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(frete.linhas(), frete.layout())));
    altera("MERCVENDAS", "NBOLETO = 200", {{"FRETE", 0}});
    EXPECT_EQ(notaMov(EscritorNfe::Nfe400).registro("I").campo(15), QString());
}

} // namespace
