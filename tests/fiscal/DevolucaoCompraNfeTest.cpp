// The NF-e text of a purchase return on a real database, with the file read back: the number taken
// once and stamped on the return and on its own "53" exits in one commit with the file, the
// supplier as recipient, the return's date, CFOP and rate on every item, the item discount, the
// "202" group with its IPI fields, the totals worked out over the items and no carrier.
#include "tests/fiscal/AmbienteNfe.h"

#include "core/VXSystem.h"
#include "fiscal/nfe/NotaDevolucaoCompraNfe.h"
#include "platform/Caminhos.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DevolucaoCompraNfeTest : public AmbienteNfe {
protected:
    DevolucaoCompraNfeTest()
    {
        caminhos::defineRaiz(raiz.path());
        PastaExe = QStringLiteral("C:\\tolvar\\Sistema\\");
        QDir(raiz.path()).mkpath(QStringLiteral("C/tolvar/Sistema/NF_E"));
        banco.exec(QStringLiteral(
            "insert into OPFISCAL (CFOP, DESCROP) values ('5.202', 'DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, INSCEST, CGC, CPF, LOGRADOURO, ENDERECO, NUMERO,"
            " COMPLEMENTO, CDBAI, CDCID, CDUF, CEP, TELEFONE) values (20, 'QUIMICA FORNECEDORA SA', 'QF', 'F', '99887766',"
            " '11222333000181', '', ' AV ', 'PAULISTA', '500', 'GALPAO 3', 2, 2, 'SP', '013101009', '1133334444');"
            "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, NF1, DTDEVOL, CFOP, ICMS, TOTBOLETO, NFE) values"
            " ('001', 7, 20, '900', '77', '2024-05-10', '5.202', 12, 130, 0);"
            "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL, CFOP, TOTBOLETO, NFE) values"
            " ('001', 8, 20, '901', '2024-05-11', '5.202', 55.5, 0);"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('B1', 'BASE', 'UN');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('C1', 'CLORO', 'KG');"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('B1', '11111111', '00', '0', '01', '01');"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS, ICMSSUBSTITUICAO) values"
            " ('C1', '22222222', '202', '0', '', '', 18);"
            "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, CDLOJA) values (7, 'B1', '', 5, 20, 1, '001');"
            "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA) values (7, 'C1', 'AZ', 3, 10, '001');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('B1', '53', '001', '7', '77');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('C1', '53', '001', '7', '77');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('B1', '03', '001', '7', 'v3');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('B1', '54', '001', '7', 'v4');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('B1', '53', '002', '7', 'v5')"));
    }
    ~DevolucaoCompraNfeTest() override { caminhos::defineRaiz(QString()); }

    QString arquivo(int numero) const
    {
        return raiz.path() + QStringLiteral("/C/tolvar/Sistema/NF_E/%1.TXT").arg(numero);
    }
    QStringList linhas(int numero) const
    {
        QFile f(arquivo(numero));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString texto = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
        return texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // The export as the list's button runs it, on the list's row of the return.
    void exporta(int nboleto = 7)
    {
        Query lista(banco.db());
        lista.setSql(QStringLiteral("select * from CABDEVCOMPRAS where CDLOJA = '001' order by NBOLETO"));
        lista.open();
        ASSERT_TRUE(lista.locate(QStringLiteral("NBOLETO"), nboleto));
        protegido([&] { nfe::GeraNfeDevolucaoCompra(lista, QStringLiteral("001")); });
        EXPECT_EQ(lista.fieldByName(QStringLiteral("NBOLETO")).asInteger(), nboleto) << "the list stays on the return";
    }
    QStringList estado()
    {
        return gravado(QStringLiteral("select 'LOJA ' || CDLOJA || ' ' || coalesce(PROXNFE, -1) from LOJA"
                                      " union all select 'DEV ' || NBOLETO || ' ' || coalesce(NFE, -1) from CABDEVCOMPRAS"
                                      " union all select 'MOV ' || CDMRC || ' ' || CDMOVIM || ' ' || LOJAORG || ' ' || NF"
                                      " from LANCAMOVIM"));
    }
    static QStringList comTag(const QStringList& linhas, const QString& tag)
    {
        QStringList r;
        for (const QString& l : linhas)
            if (l.section(QLatin1Char('|'), 0, 0) == tag)
                r << l;
        return r;
    }

    QTemporaryDir raiz;
    UiScript script;
};

TEST_F(DevolucaoCompraNfeTest, TheFirstExportNumbersAndStampsTheReturnAndItsOwnExitsAndAReexportReusesTheNumber)
{
    exporta();
    EXPECT_EQ(script.lastText(),
              QStringLiteral("Arquivo :    < 42.TXT  >    gerado na pasta \rC:\\tolvar\\Sistema\\NF_E"));
    const QStringList numerado = {"LOJA 001 42",       "DEV 7 42",           "DEV 8 0",          "MOV B1 53 001 42",
                                  "MOV C1 53 001 42",  "MOV B1 03 001 v3",   "MOV B1 54 001 v4", "MOV B1 53 002 v5"};
    EXPECT_EQ(estado(), numerado);
    EXPECT_EQ(linhas(42).value(0), "NOTAFISCAL|1");
    QFile::remove(arquivo(42));
    banco.exec(QStringLiteral("update LANCAMOVIM set NF = 'x' where CDMOVIM = '53' and LOJAORG = '001'"));
    exporta();
    EXPECT_EQ(estado(), numerado) << "the same number, the exits stamped again";
    EXPECT_TRUE(QFile::exists(arquivo(42)));

    // A folder that cannot be made (a file holds its name): nothing numbered, no file.
    const QString nfe = raiz.path() + QStringLiteral("/C/tolvar/Sistema/NF_E");
    QDir(nfe).removeRecursively();
    {
        QFile ocupa(nfe);
        ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    }
    const QStringList antes = estado();
    exporta(8);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(script.lastText(),
              "A pasta C:\\tolvar\\Sistema\\NF_E\\ não existe e não pôde ser criada: a Nf-e não foi gerada.");
    // A missing folder is made by the export.
    QFile::remove(nfe);
    exporta(8);
    EXPECT_TRUE(QFile::exists(arquivo(43)));
}

TEST_F(DevolucaoCompraNfeTest, TheNoteGoesToTheSupplierDatedByTheReturnWithItsItemsAndTotals)
{
    exporta();
    const QStringList l = linhas(42);
    EXPECT_EQ(comTag(l, "B"),
              QStringList{"B|33||DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO|0|55|0|42|2024-05-10|2024-05-10||1|3304557|1|1||1|1|3|2.2.14"});
    EXPECT_EQ(comTag(l, "E"), QStringList{"E|QUIMICA FORNECEDORA SA|99887766|"});
    EXPECT_EQ(comTag(l, "E02"), QStringList{"E02|11222333000181"});
    EXPECT_EQ(comTag(l, "E05"), QStringList{"E05|AV PAULISTA|500|GALPAO 3|BELA VISTA|3550308|SAO PAULO|SP|01310100|1058|BRASIL|1133334444|"});
    EXPECT_EQ(comTag(l, "I"), QStringList({"I|B1||BASE|11111111||5202|UN|5.0000|20.0000|100.00||UN|5.0000|20.0000|||5.00||1",
                                           "I|C1||CLORO|22222222||5202|KG|3.0000|10.0000|30.00||KG|3.0000|10.0000|||||1"}));
    const int h = l.indexOf(QStringLiteral("H|1"));
    ASSERT_GE(h, 0);
    EXPECT_EQ(l.mid(h, 15), QStringList({"H|1", l[h + 1], "M", "N", "N02|0|00|3|95.00|12.00|11.40|", "Q", "Q02|01|95.00|0.65|0.62",
                                         "S", "S02|01|95.00|3.00|2.85", "H|2", l[h + 10], "M", "N",
                                         "N10f|0|202|4|0.00||30.00|18.00|1.80|O|0||||999|O08|53|", "W"}));
    // The substitution's 18 % of 30,00 less the return's own 12 %, and the note's total grown by it.
    EXPECT_EQ(comTag(l, "W02"), QStringList{"W02|95.00|11.40|30.00|1.80|135.00|0.00|0.00|5.00|0.00|0.00|0.62|2.85|0.00|131.80"});
    EXPECT_EQ(l.mid(l.size() - 2, 1), QStringList{"X|0"});
    EXPECT_TRUE(comTag(l, "X03").isEmpty());
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("Z||PROCON-RJ")));
}

TEST_F(DevolucaoCompraNfeTest, TheRecipientAndIdentificationFollowTheirRows)
{
    struct Caso {
        const char* nome;
        const char* prepara;
        const char* tag;
        const char* linha;
    };
    const Caso casos[] = {
        {"fornecedor só com CPF", "update FORNEC set CGC = '', CPF = '12345678909'", "E03", "E03|12345678909"},
        {"natureza de 60 caracteres",
         "update OPFISCAL set DESCROP = 'DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO EM OPERACAO INTERNA'", "B",
         "B|33||DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO EM OPERAC|0|55|0|42|2024-05-10|2024-05-10||1|3304557|1|1||1|1|3|2.2.14"},
        {"ICMS vazio", "update CABDEVCOMPRAS set ICMS = null", "N02", "N02|0|00|3|95.00|0.00|0.00|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QString::fromUtf8(c.prepara));
        nfe::NotaDevolucaoCompraNfe nota(banco.db(), QStringLiteral("001"), 7);
        QStringList l = conferido(nota.monta(QStringLiteral("42"))).linhas();
        EXPECT_EQ(comTag(l, QString::fromLatin1(c.tag)), QStringList{QString::fromUtf8(c.linha)});
    }
}

TEST_F(DevolucaoCompraNfeTest, AReturnWithoutItemsCarriesItsTotalAndAnUnknownIcmsCodeStopsBeforeAnyNumber)
{
    nfe::NotaDevolucaoCompraNfe vazia(banco.db(), QStringLiteral("001"), 8);
    const QStringList l = conferido(vazia.monta(QStringLiteral("43"))).linhas();
    EXPECT_TRUE(comTag(l, "H").isEmpty());
    EXPECT_TRUE(comTag(l, "I").isEmpty());
    EXPECT_EQ(comTag(l, "W02"), QStringList{"W02|0.00|0.00|0.00|0.00|55.50|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|55.50"});

    banco.exec(QStringLiteral("update IMPOSTOMERC set ESPECIETRIB = '77' where CDMRC = 'C1'"));
    const QStringList antes = estado();
    exporta();
    EXPECT_EQ(script.lastText(), "O produto C1 (CLORO) tem a situação tributária do ICMS \"77\", para a qual a Nf-e não tem "
                                 "registro: a Nf-e não foi gerada.");
    EXPECT_EQ(estado(), antes);
    EXPECT_FALSE(QFile::exists(arquivo(42)));
}

} // namespace
