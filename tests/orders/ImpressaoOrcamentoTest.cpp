// The quote document on a real database: the layout of one quote (letterhead, client, terms,
// items, total, notes), the options and the layout of the client's list, the PDF file in the pdf
// folder, the e-mail through a stand-in mail program, and the spreadsheet's cells and file.
#include "core/MAIN.h"
#include "core/VXSystem.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/EntradaTexto.h"
#include "orders/ImpressaoOrcamento.h"
#include "orders/PlanilhaOrcamento.h"
#include "orders/RegrasOrcamentos.h"
#include "platform/Caminhos.h"
#include "platform/Mail.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

namespace {

// Every test runs on its own database and its own temporary folder, because googletest builds a
// new fixture object for each test. The constructor points process-wide settings at that folder
// and the destructor puts them back, so a test that needs another global changed must restore it
// there as well.
class ImpressaoOrcamentoTest : public ::testing::Test {
protected:
    // The old PastaExe is saved in the initializer list, which runs before the body overwrites the
    // global.
    ImpressaoOrcamentoTest() : pastaExeAntes(PastaExe)
    {
        // From here a Windows path is looked up under the temporary folder, the drive letter
        // becoming a folder: C:\tolvar\Sistema\pdf is raiz/C/tolvar/Sistema/pdf on disk. The
        // Sistema folder is created by hand.
        caminhos::defineRaiz(raiz.path());
        QDir(raiz.path()).mkpath("C/tolvar/Sistema");
        PastaExe = "C:\\tolvar\\Sistema\\";
        // "update or insert ... matching" overwrites a row that already has the same code, so
        // these statements work whether or not the test database comes with such rows. Only
        // product 00123 is registered here: the other product codes used by the tests have no
        // MERCAD row, which is why their maker's code, notes and NCM print empty. The logo path
        // names a file that no test creates.
        tdb.exec("update or insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO') matching (CODBAI);"
                 "update or insert into CIDADE (CODCID, CIDADE) values (1, 'CAMPINAS') matching (CODCID);"
                 "update or insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO') matching (CDEST);"
                 "update or insert into LOJA (CDLOJA, RAZAO, FANTASIA, ENDERECO, NUMERO, COMPLEMENTO, CODBAI, CODCID,"
                 " ESTADO, CEP, CGC, TELEFONE, FAX, INSCEST, EMAIL, SLOGAN, CAMINHOLOGO, MENSAGEMPROMOCIONAL1)"
                 " values ('001', 'LUMBRANO QUIMICA LTDA', 'LUMBRANO', 'RUA DAS FLORES', 12, 'SALA 3', 1, 1, 'SP',"
                 " '13010100', '11222333000181', '1932345678', '1932345679', '123456789', 'vendas@lumbrano.com.br',"
                 " 'Qualidade sempre', 'C:\\tolvar\\logo.bmp', 'Promoção de dezembro') matching (CDLOJA);"
                 "insert into CLIENTES (CDCLIE, NOME, LOGRADOURO, ENDRES, NUMERO, CEPRES, BAIRES, CIDRES, ESTRES)"
                 " values (7, 'INDUSTRIA ALFA LTDA', 'RUA', 'DOS PINHEIROS', '45', '13020200', 1, 1, 'SP');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CDMRCFRN, OBS) values ('00123', 'ACIDO', 'FAB-9',"
                 " 'Pureza 99 grau técnico');"
                 "insert into IMPOSTOMERC (CDMRC, NCM) values ('00123', '28061020')");
    }
    // The members are destroyed after this body has run, so the globals stop pointing at the
    // temporary folder before QTemporaryDir deletes it. Without these resets a later test in the
    // same process would work with a folder and a mail program that are gone.
    ~ImpressaoOrcamentoTest() override
    {
        PastaExe = pastaExeAntes;
        caminhos::defineRaiz(QString());
        mail::setProgram(QString());
    }
    // The quotes are saved and read back through this one transaction, so a document sees what
    // orcamento() has just stored.
    Transaction& t() { return tdb.db().defaultTransaction(); }
    // The discount is an amount taken from each unit, not a percentage or a sum for the line:
    // quantity 3, price 10 and discount 1 give 3 × (10 − 1) = 27.
    static LinhaOrcamento linha(int item, const QString& produto, double qtde, double preco, double desconto = 0)
    {
        LinhaOrcamento l;
        l.item = l.seqCadastro = item;
        l.produto = produto;
        l.embalagem = "CX";
        l.descricao = "Produto " + produto;
        l.marca = "ALFA";
        l.prazoEntrega = "5 dias";
        l.quantidade = qtde;
        l.prUnit = preco;
        l.desconto = desconto;
        return l;
    }
    // A quote of the store 001 with the lines given; its number.
    int orcamento(const QList<LinhaOrcamento>& linhas, bool comCliente = true, const QString& obs1 = QString())
    {
        CabecalhoOrcamento c;
        c.data = QDate(2026, 5, 4);
        c.nomeCliente = "Alfa digitada";
        // Without the client code only the typed name identifies the client. With it, the document
        // prints the registered name and address and not "Alfa digitada".
        if (comCliente)
            c.cliente = 7;
        c.email = "compras@alfa.com.br";
        c.telefone = "1998887777";
        c.aosCuidados = "JOAO";
        c.referencia = "COTACAO 55";
        c.condicao = "30 DIAS";
        c.validade = "10 DIAS";
        c.fatMinimo = "500,00";
        c.ciffob = "C";
        // Freight 10 and discount 5 add a net 5 to the items of every quote made here, which
        // explains the totals expected below: 37 becomes 42, 100 becomes 105, and no items at all
        // gives 5.
        c.frete = 10;
        c.desconto = 5;
        c.representante = "R1";
        c.observacoes = obs1;
        c.prazos = {"30", "60"};
        // The number 0 stands for a quote that is not stored yet. Grava returns the number it was
        // stored under, and the tests use that number rather than assume one.
        const int n = TOrcamentosVenda(t()).Grava(0, c, linhas, "001", "ANA");
        // Commit retaining makes the quote permanent but keeps the transaction open, so the same
        // t() can go on reading without being started again.
        t().commitRetaining();
        return n;
    }
    // Gives one string for each printed band of that name, in page order, with its texts joined by
    // '|'. An expected string containing '|' therefore also checks that two texts are neighbours.
    // Callers take value(0), which is an empty string when the band was not printed, so the check
    // fails without an index out of range.
    static QStringList textos(const report::Document& doc, const QString& faixa)
    {
        QStringList out;
        for (const report::Page& p : doc.pages)
            for (const report::PrintedBand* b : p.bandsNamed(faixa))
                out << b->textList().join('|');
        return out;
    }
    // The stand-in mail program writes the arguments it got, NUL-separated.
    void programaEmail()
    {
        QFile f(raiz.filePath("email"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script empties the output file first and then appends each argument with a NUL after
        // it, so blanks and line breaks inside the message body cannot be mistaken for the end of
        // an argument. QString::arg replaces both places marked %1 with the same path.
        f.write(QStringLiteral("#!/bin/sh\n: > '%1'\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '%1'; done\nexit 0\n")
                    .arg(raiz.filePath("recebido")).toUtf8());
        // The script must be closed before it is run: this flushes its text, and Linux refuses to
        // execute a file still open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        mail::setProgram(f.fileName());
    }
    QStringList recebido() const
    {
        QFile f(raiz.filePath("recebido"));
        // A missing file means that the mail program was not started, and an empty list reports
        // it.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
        // The last argument is followed by a NUL too, so split() leaves an empty piece at the end:
        // "a", NUL, "b", NUL gives a, b and an empty string.
        out.removeLast();
        return out;
    }
    // The real place on disk of a path below C:\tolvar\Sistema, for opening files that the code
    // under test names in Windows form.
    QString sistema(const QString& resto) const { return raiz.path() + "/C/tolvar/Sistema" + resto; }

    TestDatabase tdb;
    QTemporaryDir raiz;
    QString pastaExeAntes;
};

// Line by line check of the default layout, with two items so that a registered product and an
// unregistered one are both printed.
TEST_F(ImpressaoOrcamentoTest, TheDocumentLaysOutTheQuoteItsItemsAndItsTotal)
{
    const int n = orcamento({linha(1, "00123", 3, 10, 1), linha(2, "P2", 2.5, 4)});
    TImpressaoOrcamento imp(t());
    ASSERT_TRUE(imp.Prepara(n, "001", {}));
    const report::Document& doc = imp.Relatorio().prepare();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& p = doc.pages[0];
    // The page size is in millimetres.
    EXPECT_EQ(p.size, QSizeF(215.9, 279.4));   // Letter
    EXPECT_EQ(p.bandNames().first(), "Cabecalho");
    const QString cab = textos(doc, "Cabecalho").value(0);
    EXPECT_TRUE(cab.contains("LUMBRANO QUIMICA LTDA|RUA DAS FLORES, 12 SALA 3 - CENTRO - CAMPINAS - SP - Cep : 13010-100"))
        << cab.toStdString();
    // The store's numbers are saved as bare digits and punctuated only for printing:
    // 11222333000181 becomes 11.222.333/0001-81.
    EXPECT_TRUE(cab.contains("CNPJ: 11.222.333/0001-81")) << cab.toStdString();
    EXPECT_TRUE(cab.contains("Telefone: (19)3234-5678 - Celular/Whatsapp: ")) << cab.toStdString();
    EXPECT_TRUE(cab.contains("Inscrição Estadual: 123456789|E-Mail: vendas@lumbrano.com.br")) << cab.toStdString();
    // The logo file is not there: the box stays empty.
    EXPECT_TRUE(p.bandsNamed("Cabecalho")[0]->pictures.empty() ||
                p.bandsNamed("Cabecalho")[0]->pictures[0].image.isNull());
    const QString titulo = textos(doc, "Titulo").value(0);
    for (const char* esperado : {"Data de emissão : 4 de maio de 2026", "Qualidade sempre", "C.C.: 7",
                                 "INDUSTRIA ALFA LTDA", "Proposta nº|" , "RUA DOS PINHEIROS, 45 - CENTRO CAMPINAS SP  CEP: 13020-200",
                                 "Ref.: COTACAO 55", "Rep.: R1", "A/C JOAO", "(19) 9888-7777", "E-mail: compras@alfa.com.br",
                                 "Cond. Pagto: 30 DIAS", "Validade: 10 DIAS", "Tipo Frete: CIF", "Fat. Mínimo:   R$ 500,00",
                                 "Item|Descrição|Unid|Qtde|Preço|Total R$|Entrega"})
        EXPECT_TRUE(titulo.contains(QString::fromUtf8(esperado))) << esperado << " in " << titulo.toStdString();
    // The caption and the number are separate texts of the band, hence the '|' between them.
    EXPECT_TRUE(titulo.contains("Proposta nº|" + QString::number(n)));
    // 3 × (10 − 1) = 27; 2,5 × 4 = 10; the total adds the freight and takes the discount.
    EXPECT_EQ(textos(doc, "Item"),
              (QStringList{"1|Produto 00123|CX|3|10,00|27,00|5 dias|Marca: ALFA|Cód.: FAB-9|Ref.: 00123|NCM: 28061020|"
                           "Pureza 99 grau técnico",
                           "2|Produto P2|CX|2,5|4,00|10,00|5 dias|Marca: ALFA|Cód.: |Ref.: P2|NCM: "}));
    // The items give 27 + 10 = 37; with 10 of freight and 5 of discount the total is 42.
    const QString sumario = textos(doc, "Sumario").value(0);
    EXPECT_TRUE(sumario.startsWith("Total R$|42,00|NOTAS IMPORTANTES: | SOMOS OPTANTES PELO SIMPLES NACIONAL.|"))
        << sumario.toStdString();
    EXPECT_TRUE(sumario.contains("pelo menos 60 dias")) << sumario.toStdString();
    EXPECT_TRUE(sumario.contains("Atenciosamente,|ANA|Promoção de dezembro")) << sumario.toStdString();
    // Decimal takes the digits and the number of decimal places: 4200 with 2 places is 42,00.
    EXPECT_EQ(imp.Total(), Decimal(4200, 2));
    // The column headings repeat only from the second page on; the footer counts the pages.
    EXPECT_TRUE(textos(doc, "Colunas").isEmpty());
    EXPECT_EQ(textos(doc, "Rodape"), QStringList{"www.tolvar.com.br|Página 1| de 1"});
    EXPECT_EQ(imp.NomeArquivo(), "Lumbrano Orcamento " + QString::number(n));
}

// One TImpressaoOrcamento is prepared twice with different quotes and options, so nothing from the
// first run may show in the second.
TEST_F(ImpressaoOrcamentoTest, OptionsAndTheClientListChangeOnlyWhatTheyName)
{
    const int semCliente = orcamento({}, false);
    const int comNotas = orcamento({linha(1, "00123", 1, 100)}, true, "Entrega em duas etapas");
    TImpressaoOrcamento imp(t());
    // No items and no client: the typed name, an empty code, an address of separators; the total
    // is the freight less the discount; the quote's notes are not there.
    ASSERT_TRUE(imp.Prepara(semCliente, "001", {}));
    const report::Document& d1 = imp.Relatorio().prepare();
    EXPECT_TRUE(textos(d1, "Item").isEmpty());
    const QString t1 = textos(d1, "Titulo").value(0);
    EXPECT_TRUE(t1.contains("C.C.: |Alfa digitada|")) << t1.toStdString();
    EXPECT_TRUE(t1.contains("Endereço:| ,  -     CEP: |")) << t1.toStdString();
    // No items, so 0 + 10 − 5 = 5.
    EXPECT_TRUE(textos(d1, "Sumario").value(0).startsWith("Total R$|5,00|NOTAS"));
    // The next quote with notes shows them; words and the client list's layout as asked.
    ASSERT_TRUE(imp.Prepara(comNotas, "001", {true, false, true}));
    const report::Document& d2 = imp.Relatorio().prepare();
    const QString s2 = textos(d2, "Sumario").value(0);
    // The item of 100 plus freight less discount is 105, and the words follow the figure. The
    // quote's own notes come right after them.
    EXPECT_TRUE(s2.startsWith("Total R$|105,00|Cento e cinco reais|Entrega em duas etapas|")) << s2.toStdString();
    EXPECT_TRUE(s2.contains("|Ítens não ofertados estão disponíveis e/ou não comercializarmos.|")) << s2.toStdString();
    // The client list's layout says 90 days where the default one says 60.
    EXPECT_TRUE(s2.contains("pelo menos 90 dias")) << s2.toStdString();
    const QString item = textos(d2, "Item").value(0);
    EXPECT_FALSE(item.contains("Cód.:")) << item.toStdString();
    // The item's words spell its own total of 100, not the quote's 105.
    EXPECT_TRUE(item.contains("|Cem reais|")) << item.toStdString();
    const QString t2 = textos(d2, "Titulo").value(0);
    EXPECT_TRUE(t2.contains("A|INDUSTRIA ALFA LTDA")) << t2.toStdString();
    EXPECT_TRUE(t2.contains("Att. Depto de Compras")) << t2.toStdString();
    // The item band is taller when the words print.
    EXPECT_NEAR(d2.pages[0].bandsNamed("Item")[0]->rect.height(), 12.7 + 4, 4.1);
    // A number that is not stored makes Prepara return false, so its result must be checked before
    // the report is used.
    EXPECT_FALSE(imp.Prepara(999, "001", {}));
}

// Forty items are enough to spill onto a second page; the exact number of pages is left open.
TEST_F(ImpressaoOrcamentoTest, TheColumnHeadingsRepeatFromTheSecondPageOn)
{
    QList<LinhaOrcamento> muitas;
    for (int i = 1; i <= 40; ++i)
        muitas << linha(i, "P" + QString::number(i), 1, 1);
    const int n = orcamento(muitas);
    TImpressaoOrcamento imp(t());
    ASSERT_TRUE(imp.Prepara(n, "001", {}));
    const report::Document& doc = imp.Relatorio().prepare();
    ASSERT_GE(doc.pages.size(), 2u);
    EXPECT_TRUE(doc.pages[0].bandsNamed("Colunas").empty());
    // Starts at the second page, since on the first one the headings are part of the Titulo band.
    for (size_t i = 1; i < doc.pages.size(); ++i) {
        ASSERT_EQ(doc.pages[i].bandsNamed("Colunas").size(), 1u) << i;
        EXPECT_EQ(doc.pages[i].bandsNamed("Colunas")[0]->textList().join('|'), "Item|Descrição|Unid|Qtde|Preço|Total R$|Entrega");
        EXPECT_EQ(doc.pages[i].bandsNamed("Cabecalho").size(), 1u);
    }
    // No item is lost or printed twice at a page break.
    EXPECT_EQ(textos(doc, "Item").size(), 40);
    EXPECT_TRUE(textos(doc, "Sumario").value(0).startsWith("Total R$|45,00|"));   // 40 + 10 − 5
    // Every run starts its total anew.
    imp.Relatorio().prepare();
    // A total carried over from the run before would show 80 + 10 − 5 = 85 here.
    EXPECT_TRUE(textos(imp.Relatorio().document(), "Sumario").value(0).startsWith("Total R$|45,00|"));
}

TEST_F(ImpressaoOrcamentoTest, FileNameGreetingAndBody)
{
    // The bare four letters in lower case give the same full word as the long name, so that word
    // is not simply copied from the store's name.
    EXPECT_EQ(NomePdfOrcamento("PARDUMIX COMERCIO", 12), "Pardumix Orcamento 12");
    EXPECT_EQ(NomePdfOrcamento("pard", 3), "Pardumix Orcamento 3");
    EXPECT_EQ(NomePdfOrcamento("LUMBRANO", 12), "Lumbrano Orcamento 12");
    // Both sides of each limit are tried: the greeting changes at 13:00 and at 19:00, and midnight
    // already counts as morning.
    const struct { QTime hora; const char* saudacao; } horas[] = {
        {QTime(0, 0), "Bom Dia"}, {QTime(12, 59), "Bom Dia"}, {QTime(13, 0), "Boa Tarde"},
        {QTime(18, 59), "Boa Tarde"}, {QTime(19, 0), "Boa Noite"}};
    for (const auto& h : horas)
        EXPECT_EQ(SaudacaoOrcamento(h.hora), h.saudacao) << h.hora.toString().toStdString();
    DadosEmailOrcamento d{12, "ALFA", "JOAO", "", "LUMBRANO", "ANA"};
    EXPECT_EQ(CorpoEmailOrcamento(d, QTime(13, 0)),
              "\nBoa Tarde\n \nÀ \nALFA\nAtt. Depto. de Compras\nA/c JOAO\n\nProposta nº 12\n\n"
              "Em anexo orçamento solicitado. \n\n\n\nLUMBRANO\nANA\n");
    // Number 0 and an empty contact each drop their whole line from the body, while a filled
    // reference adds one. The first body shows the reverse.
    d.numero = 0;
    d.aosCuidados.clear();
    d.referencia = "REF 1";
    EXPECT_EQ(CorpoEmailOrcamento(d, QTime(8, 0)),
              "\nBom Dia\n \nÀ \nALFA\nAtt. Depto. de Compras\nRef.: REF 1\n\nEm anexo orçamento solicitado. \n\n\n\n"
              "LUMBRANO\nANA\n");
}

TEST_F(ImpressaoOrcamentoTest, ThePdfIsWrittenAndMailedToTheCheckedRecipient)
{
    const int n = orcamento({linha(1, "00123", 3, 10, 1)});
    programaEmail();
    TImpressaoOrcamento imp(t());
    ASSERT_TRUE(imp.Prepara(n, "001", {}));
    const QString arquivo = "Lumbrano Orcamento " + QString::number(n) + ".pdf";
    {
        UiScript script;
        // The caller and the message box get the Windows form of the path, while the file itself
        // lies under the temporary folder.
        EXPECT_EQ(PdfDoOrcamento(imp, "pdf"), "C:\\tolvar\\Sistema\\pdf\\" + arquivo);
        EXPECT_EQ(script.texts(), QStringList{"Arquivo gravado em C:\\tolvar\\Sistema\\pdf\\" + arquivo});
        QFile pdf(sistema("/pdf/" + arquivo));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with the signature %PDF, so an empty or foreign file fails here.
        EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    }
    // A recipient that is not an address is refused and no mail goes; Cancel sends nothing.
    const struct { const char* digitado; bool ok; bool cancela; QStringList mensagens; } casos[] = {
        {"abc", false, false, {"Por favor informe um email válido."}},
        {"a@b.c -x", false, false, {"Por favor informe um email válido."}},
        {"", false, true, {}},
        {"  outro@alfa.com.br ", true, false, {"E-mail enviado com sucesso!"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Removes the arguments of the previous case, which would otherwise look like a mail sent
        // by this one.
        QFile::remove(raiz.filePath("recebido"));
        UiScript script;
        script.onForm<TFrm_EntradaTexto>([&](TFrm_EntradaTexto& e) {
            EXPECT_EQ(e.windowTitle(), "Envio de Orçamento para o Cliente");
            // The window opens with the e-mail saved in the quote, which the user may replace.
            EXPECT_EQ(e.Edt_Texto->text(), "compras@alfa.com.br");
            if (c.cancela)
                return e.reject();
            e.Edt_Texto->setText(c.digitado);
            e.accept();
        });
        EXPECT_EQ(EnviaOrcamentoPorEmail(imp, "LUMBRANO", "ANA"), c.ok);
        // Cancel ends without a message box, unlike a refused address.
        EXPECT_EQ(script.texts(), c.mensagens);
        const QStringList args = recebido();
        if (!c.ok) {
            EXPECT_TRUE(args.isEmpty());
            continue;
        }
        // Positions 0 to 4 are options, recipient and subject, 6 is the message body, and 7 and 8
        // are the attachment. The blanks typed around the address are gone by now.
        ASSERT_EQ(args.size(), 9);
        EXPECT_EQ(args.mid(0, 5), (QStringList{"--utf8", "--to", "outro@alfa.com.br", "--subject", "Orçamento Solicitado"}));
        EXPECT_TRUE(args[6].contains("\nProposta nº " + QString::number(n) + "\n"));
        EXPECT_TRUE(args[6].endsWith("\nLUMBRANO\nANA\n"));
        // The mail program is a separate process that knows nothing of the mapped drive, so it is
        // given the real path on disk.
        EXPECT_EQ(args.mid(7), (QStringList{"--attach", sistema("/pdf/" + arquivo)}));
    }
    // The PDF stays in the folder after the mail.
    EXPECT_TRUE(QFile::exists(sistema("/pdf/" + arquivo)));
}

TEST_F(ImpressaoOrcamentoTest, TheSpreadsheetHoldsTheHeadingTheItemsAndTheTotals)
{
    const int um = orcamento({linha(1, "00123", 3, 10, 1)});
    const int cinco = orcamento({linha(1, "00123", 2.5, 10), linha(2, "P2", 3.5, 2), linha(3, "P3", 1, 1),
                                 linha(4, "P4", 1, 1), linha(5, "P5", 1, 1)});
    // A fixed moment is passed in, so the date and hour cells do not depend on the clock.
    const QDateTime agora(QDate(2026, 12, 15), QTime(9, 30, 0));
    const PlanilhaOrcamento p = MontaPlanilhaOrcamento(t(), um, "001", "001   -  LUMBRANO QUIMICA LTDA EXTRA", agora);
    // A cell that does not exist gives an invalid QVariant, so a missing cell fails the comparison
    // and is not dereferenced.
    auto valor = [&](const PlanilhaOrcamento& pl, int linha, char col) {
        const CelulaPlanilha* c = pl.celula(linha, QLatin1Char(col));
        return c ? c->valor : QVariant();
    };
    // The heading is cut by position out of the store's line, twenty characters from the ninth on.
    // That is why it keeps a leading blank and ends in "LT".
    EXPECT_EQ(valor(p, 1, 'C').toString(), " LUMBRANO QUIMICA LT");
    EXPECT_EQ(p.celula(1, 'C')->fonte, 14);
    EXPECT_EQ(valor(p, 2, 'C').toString(), "RUA DAS FLORES, SALA 3, nº 12");
    // The sheet shows the postal code as stored, without the hyphen that the printed document
    // adds.
    EXPECT_EQ(valor(p, 3, 'C').toString(), "CENTRO CEP 13010100");
    EXPECT_EQ(valor(p, 4, 'C').toString(), "CAMPINAS - SP");
    EXPECT_EQ(valor(p, 5, 'C').toString(), "Telefone: (19)3234-5678   Fax: (19)3234-5679");
    EXPECT_EQ(valor(p, 6, 'A').toString(), "Data: 15/12/2026");
    EXPECT_EQ(valor(p, 7, 'A').toString(), "Hora: 09:30:00");
    EXPECT_EQ(valor(p, 8, 'A').toString(), "Orçamento: " + QString::number(um));
    // The quote's own date, as opposed to the moment of the export in row 6.
    EXPECT_EQ(valor(p, 9, 'A').toString(), "Data Orçamento: 04/05/2026");
    EXPECT_EQ(valor(p, 11, 'A').toString(), "Telefone: (19)9888-7777");
    // The terms are separated by three blanks, and thirty more follow the last one.
    EXPECT_EQ(valor(p, 14, 'A').toString(), "Prazos: 30   60" + QString(30, ' '));
    EXPECT_EQ(valor(p, 17, 'C').toString(), "PRODUTOS");
    EXPECT_EQ(valor(p, 19, 'H').toString(), "TOTAL ");
    // One item: row 20, totals in row 21, both inside the bold framed block; the code keeps its zeros.
    EXPECT_EQ(valor(p, 20, 'B'), QVariant(QString("00123")));
    EXPECT_EQ(valor(p, 20, 'E').toString(), "3");
    EXPECT_DOUBLE_EQ(valor(p, 20, 'H').toDouble(), 27);
    EXPECT_TRUE(p.celula(20, 'H')->moeda);
    EXPECT_EQ(valor(p, 21, 'C').toString(), "TOTAIS");
    EXPECT_TRUE(p.celula(21, 'H')->negrito && p.celula(21, 'H')->borda && p.celula(16, 'A')->borda);

    // Five items: rows past 21 stay plain; quantities 2,5 and 3,5 add 2 and 4.
    const PlanilhaOrcamento q = MontaPlanilhaOrcamento(t(), cinco, "001", "001   -  LUMBRANO", agora);
    // Items start at row 20, so five of them fill rows 20 to 24 and the totals come in row 25.
    EXPECT_EQ(valor(q, 25, 'C').toString(), "TOTAIS");
    EXPECT_DOUBLE_EQ(valor(q, 25, 'E').toDouble(), 2 + 4 + 3);
    // The values use the unrounded quantities: 2,5 × 10 = 25, 3,5 × 2 = 7 and three items of 1
    // make 35. Freight and discount are not included; with them it would be 40.
    EXPECT_DOUBLE_EQ(valor(q, 25, 'H').toDouble(), 25 + 7 + 3);
    EXPECT_FALSE(q.celula(22, 'C')->negrito);
    EXPECT_FALSE(q.celula(25, 'H')->borda);
    // An unknown quote gives a sheet without any cells, not even the headings.
    EXPECT_TRUE(MontaPlanilhaOrcamento(t(), 999, "001", "", agora).celulas.isEmpty());

    // The file: an .xlsx workbook with the sheet and the cells.
    const QString arquivo = raiz.filePath("orcamento.xlsx");
    QString erro;
    ASSERT_TRUE(GravaPlanilhaXlsx(p, arquivo, &erro)) << erro.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An .xlsx file is a ZIP archive, and those start with the letters PK.
    EXPECT_TRUE(f.read(2) == "PK");
    const QString unzip = QStandardPaths::findExecutable("unzip");
    // The contents are checked only where the unzip tool is installed; elsewhere the test still
    // passes on the signature alone.
    if (!unzip.isEmpty()) {
        QProcess z;
        z.start(unzip, {"-p", arquivo, "xl/sharedStrings.xml", "xl/workbook.xml"});
        ASSERT_TRUE(z.waitForFinished());
        const QString xml = QString::fromUtf8(z.readAllStandardOutput());
        // Finding 00123 among the shared strings shows that the code was written as text; as a
        // number it would lose its zeros.
        for (const char* s : {"PRODUTOS", "00123", "TOTAIS", "name=\"Orçamento\""})
            EXPECT_TRUE(xml.contains(QString::fromUtf8(s))) << s;
    }
    // The folder does not exist, so writing must fail and leave the reason in erro; the folder is
    // not created on the way.
    EXPECT_FALSE(GravaPlanilhaXlsx(p, raiz.filePath("nao/existe/x.xlsx"), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

} // namespace
