// The NF-e export of a sale on a real database: the number taken or reused under the row lock, the
// stamps on the sale, its receivables and its own "51" movements, the file named after the number in
// the writer's folder, the closing message, and nothing kept (no number, no stamp, no file) when any
// step fails.
#include "tests/fiscal/AmbienteNfe.h"

#include "core/VXSystem.h"
#include "db/DbError.h"
#include "db/MemTable.h"
#include "fiscal/nfe/EscritoresNfe.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "platform/Caminhos.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ExportacaoNfeTest : public AmbienteNfe {
protected:
    ExportacaoNfeTest()
    {
        caminhos::defineRaiz(raiz.path());
        PastaExe = QStringLiteral("C:\\tolvar\\Sistema\\");
        for (const char* p : {"C/TOLVARNFE/TODASEMPRESAS/NF_E", "C/TOLVARCORVA/TODASEMPRESAS/NF_E",
                              "C/TOLVARFANDRO/TODASEMPRESAS/NF_E", "C/TOLVARNFEPARDUMIX/TODASEMPRESAS/NF_E",
                              "C/tolvar/Sistema/NF_E"})
            QDir(raiz.path()).mkpath(QLatin1String(p));
        banco.exec(QStringLiteral(
            "insert into LOJA (CDLOJA, RAZAO, ESTADO, CODCID, CODBAI, PROXNFE) values ('002', 'FILIAL DOIS', 'RJ', 1, 1, 7);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CFOP, TIPO, NFE, TOTBOLETO) values"
            " ('001', 101, 'V', 10, '5102', '1', null, 80);"
            "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO) values (1, '001', 100, 'A');"
            "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO) values (2, '001', 100, 'B');"
            "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO) values (3, '001', 101, 'C');"
            "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO) values (4, '002', 100, 'D');"
            // Agency sale 100 of the same store, its own note 88 on its commission.
            "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, NTITULO, ORIGEM) values (5, '001', 100, '88', 'T');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('A1', '51', '001', '100', 'm1');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('A2', '51', '001', '100', 'm2');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('A3', '03', '001', '100', 'm3');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('A4', '51', '002', '100', 'm4');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('A5', '51', '001', '101', 'm5')"));
        venda({{QStringLiteral("TOTBOLETO"), 1234.5}});
        cliente({{QStringLiteral("FANTASIA"), QStringLiteral("ACME FANTASIA INDUSTRIAL DE TESTES")}});
        item(1);
        item(2, {{QStringLiteral("CDLOJA"), QStringLiteral("001")}, {QStringLiteral("NBOLETO"), 101}});
    }
    ~ExportacaoNfeTest() override { caminhos::defineRaiz(QString()); }

    QString pasta(const char* relativa) const { return raiz.path() + QLatin1Char('/') + QLatin1String(relativa); }
    QString arquivo42() const { return pasta("C/TOLVARNFE/TODASEMPRESAS/NF_E/42.TXT"); }
    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The export as the list's button runs it (after its question), on the list's row of the sale,
    // read by the list query of `db`; errors told as the list tells them.
    void exporta(ModeloNfeVenda modelo, int nboleto = 100, Database* db = nullptr)
    {
        Database& conexao = db ? *db : banco.db();
        Query lista(conexao);
        lista.setSql(QStringLiteral("select * from CABVENDAS where CDLOJA = '001' and TBOLETO = 'V' order by NBOLETO"));
        lista.open();
        ASSERT_TRUE(lista.locate(QStringLiteral("NBOLETO"), nboleto));
        exportaNaLista(modelo, lista);
    }
    void exportaNaLista(ModeloNfeVenda modelo, Query& lista)
    {
        Query empresa(lista.database());
        MemTable produtos;
        VendaParaNfe dados{lista, empresa, produtos, nullptr};
        protegido([&] { nfe::GeraNfeVenda(modelo, dados); });
    }
    // What another workstation reads of the numbering, the stamps and the audit.
    QStringList estado()
    {
        return gravado(QStringLiteral("select 'LOJA ' || CDLOJA || ' ' || coalesce(PROXNFE, -1) from LOJA"
                                      " union all select 'VENDA ' || NBOLETO || ' ' || coalesce(NFE, -1) from CABVENDAS"
                                      " union all select 'TITULO ' || SEQUENCIA || ' ' || NTITULO from CONTASARECEBER"
                                      " union all select 'MOV ' || CDMRC || ' ' || NF from LANCAMOVIM"
                                      " union all select 'AUDIT ' || OBS from USUARIOFEZ"));
    }

    QTemporaryDir raiz;
    UiScript script;
};

TEST_F(ExportacaoNfeTest, ANewNumberStampsTheSaleItsReceivablesAndItsOwnMovementsAndAReexportReusesIt)
{
    const QStringList antes = estado();
    exporta(ModeloNfeVenda::Simples400);
    EXPECT_EQ(script.lastText(),
              QStringLiteral("Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"));
    const QStringList numerado = estado();
    EXPECT_TRUE(numerado.contains("LOJA 001 42"));
    EXPECT_TRUE(numerado.contains("LOJA 002 7"));
    EXPECT_TRUE(numerado.contains("VENDA 100 42"));
    EXPECT_TRUE(numerado.contains("VENDA 101 -1")) << "another sale keeps its state";
    for (const char* s : {"TITULO 1 42", "TITULO 2 42", "TITULO 3 C", "TITULO 4 D", "TITULO 5 88", "MOV A1 42", "MOV A2 42", "MOV A3 m3",
                          "MOV A4 m4", "MOV A5 m5"})
        EXPECT_TRUE(numerado.contains(QLatin1String(s))) << s;
    EXPECT_EQ(numerado.size(), antes.size());
    const QByteArray primeiro = le(arquivo42());
    EXPECT_TRUE(primeiro.contains("\r\nB|33||VENDA DE MERCADORIA|55|0|42|"));

    // Again: the same number, the movements stamped again, the file replaced.
    banco.exec(QStringLiteral("update LANCAMOVIM set NF = 'x' where CDMRC = 'A1';"
                              "update CONTASARECEBER set NTITULO = 'y' where SEQUENCIA = 1"));
    QFile f(arquivo42());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("velho");
    f.close();
    exporta(ModeloNfeVenda::Simples400);
    const QStringList reexportado = estado();
    EXPECT_TRUE(reexportado.contains("LOJA 001 42"));
    EXPECT_TRUE(reexportado.contains("MOV A1 42"));
    EXPECT_TRUE(reexportado.contains("TITULO 1 y")) << "the receivables of a numbered sale stay as they are";
    // The same note again (its issue time aside): the old content is gone.
    EXPECT_EQ(le(arquivo42()).size(), primeiro.size());
    EXPECT_TRUE(le(arquivo42()).startsWith("NOTAFISCAL|1|\r\n"));
    EXPECT_EQ(QDir(pasta("C/TOLVARNFE/TODASEMPRESAS/NF_E")).entryList(QDir::Files), QStringList{"42.TXT"});
}

// Every store numbers from its own counter into the same folder: while store 001's 42.TXT waits for
// the issuing program, store 002's note 42 is refused, nothing is taken and the waiting file stays.
TEST_F(ExportacaoNfeTest, AnotherStoresWaitingFileIsNeverReplaced)
{
    exporta(ModeloNfeVenda::Simples400);
    const QByteArray primeiro = le(arquivo42());
    ASSERT_TRUE(primeiro.contains("\r\nC02|12345678000195|\r\n"));
    banco.exec(QStringLiteral("update LOJA set PROXNFE = 41, CGC = '98.765.432/0001-10' where CDLOJA = '002';"
                              "update CABVENDAS set CDLOJA3 = '002' where NBOLETO = 101"));
    banco.db().defaultTransaction().commitRetaining();
    const QStringList antes = estado();
    script.clearMessages();
    exporta(ModeloNfeVenda::Simples400, 101);
    EXPECT_EQ(script.lastText(), QStringLiteral("O arquivo 42.TXT de outra nota ainda está na pasta "
                                                "C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\: a NF-e não foi gerada."));
    EXPECT_EQ(estado(), antes) << "no number, no stamp";
    EXPECT_EQ(le(arquivo42()), primeiro);
    EXPECT_EQ(QDir(pasta("C/TOLVARNFE/TODASEMPRESAS/NF_E")).entryList(QDir::Files), QStringList{"42.TXT"});

    // Once the issuing program took the file, the same export goes through.
    QFile::remove(arquivo42());
    exporta(ModeloNfeVenda::Simples400, 101);
    EXPECT_TRUE(estado().contains("LOJA 002 42"));
    EXPECT_TRUE(le(arquivo42()).contains("\r\nC02|98765432000110|\r\n"));
}

TEST_F(ExportacaoNfeTest, TheIssuingStoreOfTheSaleGivesTheNumberAndTheSaleStaysUnderTheCurrentStore)
{
    venda({{QStringLiteral("CDLOJA3"), QStringLiteral("002")}});
    exporta(ModeloNfeVenda::SimplesPardumix);
    const QStringList e = estado();
    EXPECT_TRUE(e.contains("LOJA 002 8"));
    EXPECT_TRUE(e.contains("LOJA 001 41"));
    EXPECT_TRUE(e.contains("VENDA 100 8"));
    EXPECT_TRUE(e.contains("TITULO 1 8"));
    EXPECT_TRUE(e.contains("MOV A1 8"));
    EXPECT_TRUE(e.contains("MOV A4 m4"));
    EXPECT_TRUE(QFile::exists(pasta("C/TOLVARNFEPARDUMIX/TODASEMPRESAS/NF_E/8.TXT")));
}

// Each writer: its file's folder, its layout line and its message.
TEST_F(ExportacaoNfeTest, EveryWriterWritesItsFolderAndTellsIt)
{
    struct Caso {
        ModeloNfeVenda modelo;
        const char* arquivo;
        const char* layout;
        const char* mensagem;
    };
    const Caso casos[] = {
        {ModeloNfeVenda::Simples400, "C/TOLVARNFE/TODASEMPRESAS/NF_E", "A|4.00|NFe|", "C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::SimplesCorvanti, "C/TOLVARCORVA/TODASEMPRESAS/NF_E", "A|4.00|NFe|",
         "C:\\TOLVARCORVA\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::SimplesFandrovia, "C/TOLVARFANDRO/TODASEMPRESAS/NF_E", "A|4.00|NFe|",
         "C:\\TOLVARFANDRO\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::SubLimite, "C/TOLVARNFE/TODASEMPRESAS/NF_E", "A|4.00|NFe||", "C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::SimplesPardumix, "C/TOLVARNFEPARDUMIX/TODASEMPRESAS/NF_E", "A|4.00|NFe|",
         "C:\\TOLVARNFEPARDUMIX\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::Nova310, "C/TOLVARNFE/TODASEMPRESAS/NF_E", "A|3.10|NFe||", "C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"},
        {ModeloNfeVenda::Antiga310, "C/tolvar/Sistema/NF_E", "A|3.10|NFe||", "C:\\tolvar\\Sistema\\NF_E"},
    };
    cliente({{QStringLiteral("NOME"), QStringLiteral("Padaria São João")}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        exporta(c.modelo);
        EXPECT_EQ(script.lastText(), QStringLiteral("Arquivo :    < 42.TXT  >    gerado na pasta ") + QString::fromUtf8(c.mensagem));
        const QString caminho = pasta(c.arquivo) + QStringLiteral("/42.TXT");
        const QByteArray bytes = le(caminho);
        EXPECT_TRUE(bytes.startsWith("NOTAFISCAL|1|\r\n" + QByteArray(c.layout) + "\r\nB|")) << bytes.left(40).toStdString();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_FALSE(bytes.endsWith("\r\n\r\n"));
        EXPECT_TRUE(bytes.contains("E|Padaria S\xE3o Jo\xE3o|"));
        EXPECT_FALSE(bytes.contains("\xC3")) << "one byte a character, no UTF-8";
        QFile::remove(caminho);
    }
    EXPECT_TRUE(estado().contains("LOJA 001 42")) << "one number for all of them";
}

// A failure anywhere before the commit keeps nothing: no number, no stamp, no file, no temporary
// file, no audit row; the error is told and no success message follows.
TEST_F(ExportacaoNfeTest, AFailureKeepsNeitherNumberNorStampsNorFile)
{
    const QStringList antes = estado();
    const QString nfe = pasta("C/TOLVARNFE/TODASEMPRESAS/NF_E");
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<void()> desfaz;
        const char* mensagem;
    };
    const Caso casos[] = {
        // A file holds the folder's name: the folder cannot be made.
        {"folder that cannot be made",
         [&] {
             QDir(nfe).removeRecursively();
             QFile arquivo(nfe);
             ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
         },
         [&] {
             QFile::remove(nfe);
             QDir().mkpath(nfe);
         },
         "A pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\ não existe e não pôde ser criada: a Nf-e não foi gerada."},
        {"a failed statement after the stamps",
         [&] {
             banco.exec(QStringLiteral("create exception EX_TESTE_NFE 'falha de teste'"));
             Query gatilho(banco.db());
             gatilho.setParamCheck(false);
             gatilho.setSql(QStringLiteral("create trigger TG_TESTE_NFE for MERCVENDAS before update as begin exception "
                                           "EX_TESTE_NFE; end"));
             gatilho.execSql();
             banco.db().defaultTransaction().commitRetaining();
         },
         [&] { banco.exec(QStringLiteral("drop trigger TG_TESTE_NFE;drop exception EX_TESTE_NFE")); }, "falha de teste"},
        {"the file's name taken by a folder", [&] { QDir(nfe).mkdir(QStringLiteral("42.TXT")); },
         [&] { QDir(nfe).rmdir(QStringLiteral("42.TXT")); }, "O arquivo C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\42.TXT não pôde"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        script.clearMessages();
        exporta(ModeloNfeVenda::SubLimite);
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_TRUE(script.lastText().contains(QString::fromUtf8(c.mensagem))) << script.lastText().toStdString();
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(QDir(nfe).entryList(QDir::Files | QDir::Hidden), QStringList());
        c.desfaz();
    }
    // The same export, now sound: the audit row names the sale and its client.
    exporta(ModeloNfeVenda::SubLimite);
    EXPECT_TRUE(estado().contains(QStringLiteral("AUDIT Gerou a nota do espelho 100, do cliente ACME FANTASIA INDUST,  "
                                                 "no valor de R$ 1.234,50")))
        << estado().join(u'\n').toStdString();
}

TEST_F(ExportacaoNfeTest, ASaleWithoutItemsIsRefusedAndKeepsNothing)
{
    banco.exec(QStringLiteral("delete from MERCVENDAS where NBOLETO = 100"));
    const QStringList antes = estado();
    exporta(ModeloNfeVenda::Simples400);
    EXPECT_EQ(script.lastText(), QStringLiteral("A venda 100 não tem itens: a Nf-e não foi gerada."));
    EXPECT_EQ(estado(), antes);
    EXPECT_FALSE(QFile::exists(arquivo42()));
}

// Two workstations: the row lock decides, never the list row as it was last read.
TEST_F(ExportacaoNfeTest, TwoWorkstationsNeverNumberOneSaleTwiceAndTwoSalesGetTwoNumbers)
{
    auto outra = banco.connectAgain();
    outra->open();
    // The other workstation holds the sale (its export under way): this one takes nothing.
    {
        Query trava(*outra);
        trava.setSql(QStringLiteral("select NFE from CABVENDAS where CDLOJA = '001' and NBOLETO = 100 with lock"));
        trava.open();
        const QStringList antes = estado();
        exporta(ModeloNfeVenda::Simples400);
        EXPECT_TRUE(script.lastText().contains(QStringLiteral("A venda 100 está sendo exportada ou alterada em outra estação")))
            << script.lastText().toStdString();
        EXPECT_EQ(estado(), antes);
        trava.close();
        outra->defaultTransaction().rollback();
    }
    // This list was read before the other workstation numbered the sale: the export reuses its number.
    Query lista(banco.db());
    lista.setSql(QStringLiteral("select * from CABVENDAS where CDLOJA = '001' and TBOLETO = 'V' order by NBOLETO"));
    lista.open();
    banco.db().defaultTransaction().commitRetaining();
    exporta(ModeloNfeVenda::Simples400, 100, outra.get());
    ASSERT_TRUE(lista.locate(QStringLiteral("NBOLETO"), 100));
    ASSERT_EQ(lista.fieldByName(QStringLiteral("NFE")).asInteger(), 0) << "the stale row";
    exportaNaLista(ModeloNfeVenda::Simples400, lista);
    EXPECT_TRUE(estado().contains("VENDA 100 42"));
    EXPECT_TRUE(estado().contains("LOJA 001 42"));
    // The second sale, from the other workstation: the next number.
    exporta(ModeloNfeVenda::Simples400, 101, outra.get());
    EXPECT_TRUE(estado().contains("VENDA 101 43"));
    EXPECT_TRUE(QFile::exists(pasta("C/TOLVARNFE/TODASEMPRESAS/NF_E/43.TXT")));
}

} // namespace
