// Long values in the reports a clerk opens from the menu: a client name of 60 characters with
// accents, unit prices over a hundred thousand, lines and totals over a billion. Every figure of
// the first page is whole in the preview, in the PDF a reader takes back and in the text copy, and
// the PDF reads as the preview.
#include "tests/reports/AmbienteFaturamento.h"

#include "platform/ReportLayout.h"
#include "platform/ReportPreview.h"
#include "reports/JanelasRelatorios.h"
#include "reports/Unt_Rel8BoletoVendas.h"
#include "reports/Unt_RelBoletoDev.h"
#include "reports/Unt_RelBoletoVendas.h"
#include "reports/Unt_RelComprasPorProdutos.h"
#include "reports/Unt_RelContasAPagar.h"
#include "reports/Unt_RelModeloP7.h"
#include "reports/Unt_RelModelop3.h"
#include "reports/Unt_RelPedidos.h"
#include "reports/Unt_RelPedidosPendentes.h"
#include "reports/Unt_RelPosicaoEstoque.h"
#include "reports/Unt_RelPosicaoEstoque12.h"

#include <QDateEdit>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

// Declared ahead because the two types need each other: a case holds a function that takes the
// fixture, and the fixture is parameterized by the case.
class FigurasInteirasTest;

// One report to check: the rows it needs, how to open it and what its first page must show. The
// test body runs dados first and abre afterwards, so abre can count on the rows being there.
struct CasoFiguras {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* nome;
    const char* dados;       // the rows of the case, statements joined by ';'
    // Expected to end in confere, through janela or noPeriodo; a function that only opened the
    // window would check nothing.
    std::function<void(FigurasInteirasTest&)> abre;
    // Written as printed, with Brazilian separators and the report's number of decimals. Each
    // value must equal a whole figure on the page, not just be part of one.
    const char* figuras;     // the long values the first page must hold, joined by '|'
};

// GoogleTest finds this overload by the argument's type and shows the case's name in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const CasoFiguras& c, std::ostream* os) { *os << c.nome; }

// What a PDF reader takes back of the first page; empty without poppler-utils.
QString textoDoPdf(const QString& arquivo)
{
    // Searched on the PATH. The caller turns an empty result into a failure, so a machine without
    // the tool does not pass silently.
    const QString leitor = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (leitor.isEmpty())
        return QString();
    QProcess p;
    // Pages 1 to 1 only, since the caller compares with the first page of the preview. The layout
    // option keeps columns apart on the line, and the final "-" sends the text to standard output.
    p.start(leitor, {"-f", "1", "-l", "1", "-layout", "-enc", "UTF-8", arquivo, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes its argument by value because remove edits the string in place. Both sides of a comparison
// must go through it: "SÃO JOSÉ" becomes "SÃOJOSÉ".
QString semBrancos(QString s)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return s.remove(brancos);
}

class FigurasInteirasTest : public AmbienteFaturamento, public ::testing::WithParamInterface<CasoFiguras> {
public:
    // Runs anew for each case and stores the rows they share: shop 001, client 20 with the long
    // name, and product L1 with a cost of 123456.78. The cases refer to these keys, so changing
    // one here means changing it in their statements too.
    FigurasInteirasTest()
    {
        RegistraRelatoriosVendasFinancas();
        principal->FormatoDecimais = QStringLiteral("0.00");
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA, INSCEST, CGC) values ('001', 'LOJA UM', '123456789', '11222333000144');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, ESTRES)"
                 " values (20, 'COMÉRCIO DE FERRAGENS E MATERIAIS DE CONSTRUÇÕES SÃO JOSÉ ME',"
                 " 'FERRAGENS E MATERIAIS DE CONSTRUÇÕES SÃO JOSÉ DO RIO PRETO', 'A', 'SP');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G01', 'FERRAGENS E MATERIAIS DE CONSTRUÇÃO');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN, CDGRUPO, CDUND, CUSTO, CDMRCFRN)"
                 " values ('L1', 'PARAFUSO SEXTAVADO AÇO INOXIDÁVEL CABEÇA FLANGEADA ROSCA MÉTRICA M12X1', 'A', 'P', 'S', 7,"
                 " 'G01', 'UN', 123456.78, 'REF-12345678')");
        script.clearMessages();
    }

    // "Visualizar" clicked: the preview saves its PDF and its text copy as the clerk does, and the
    // first page's figures are looked for in the three.
    void confere(TFrame1* barra)
    {
        const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
        const QString texto = pasta.filePath(QStringLiteral("relatorio.txt"));
        // Any earlier copy is removed first, so that the files read below can only come from this
        // preview.
        QFile::remove(pdf);
        QFile::remove(texto);
        // The answers to the two file dialogs, queued in the order of the clicks below: the PDF
        // first, then the text. Swapping either pair alone would save each format under the
        // other's name.
        script.chooseFile(pdf);
        script.chooseFile(texto);
        // A copy of the page, because the checks run after the preview has been closed.
        report::Page pagina;
        // Registered before the click on TBLISTAR, since the preview is handled during that click.
        // An empty document leaves pagina without bands, which the second assertion below reports.
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            if (p.document().pageCount() > 0)
                pagina = p.document().pages.front();
            p.BtnPdf->click();
            p.BtnTexto->click();
            p.BtnFechar->click();
        });
        barra->TBLISTAR->click();
        // A form still pending means the callback never ran. The messages shown meanwhile are
        // added because they usually tell why the report refused to open.
        ASSERT_EQ(script.pendingForms(), 0) << "no preview opened: " << script.texts().join(" / ").toStdString();
        ASSERT_FALSE(pagina.bands.empty());

        // In the page model: every figure drawn whole, and the case's long values among them; no
        // text inked past the band's right edge, where its rules end (the right margin).
        QStringList figuras, desenhos;
        report::MetricsCache medidas;
        for (const report::PrintedBand& faixa : pagina.bands) {
            for (const report::TextBox& t : faixa.texts) {
                desenhos << t.lines;
                // The line is copied so that its trailing blanks can be cut: they leave no ink and
                // must not count as passing the margin.
                for (QString l : t.lines) {
                    while (l.endsWith(QLatin1Char(' ')))
                        l.chop(1);
                    const double largura = medidas.of(t.font).width(l.trimmed());
                    const double direita = t.align == report::Align::Right    ? t.rect.right()
                                         : t.align == report::Align::Center ? t.rect.center().x() + largura / 2
                                                                            : t.rect.left() + medidas.of(t.font).width(l);
                    // The 0.05 absorbs small differences in the measured widths.
                    EXPECT_LE(direita, faixa.rect.right() + 0.05)
                        << "\"" << l.toStdString() << "\" past the right margin in " << faixa.name.toStdString();
                }
                // Names and descriptions stop here: they may be cut to fit their box, and only
                // figures must come out complete.
                if (!report::isFigure(t.text))
                    continue;
                figuras << t.text.trimmed();
                // The drawn lines joined together must give back the full text, so a figure that
                // lost digits or had them replaced fails.
                EXPECT_EQ(t.lines.join(QString()), t.text) << faixa.name.toStdString();
            }
        }
        // The list is searched for an equal element, so 1.234,56 is not satisfied by 11.234,56.
        for (const QString& f : QString::fromUtf8(GetParam().figuras).split(QLatin1Char('|')))
            EXPECT_TRUE(figuras.contains(f)) << f.toStdString() << " not among " << figuras.join(" / ").toStdString();

        // The text copy: the mark a spreadsheet reads, then every figure whole.
        QFile arquivo(texto);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QByteArray bytes = arquivo.readAll();
        // These three bytes are the UTF-8 byte order mark; mid(3) below drops them before the text
        // is decoded.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        const QString copia = QString::fromUtf8(bytes.mid(3));
        for (const QString& f : figuras)
            EXPECT_TRUE(copia.contains(f)) << f.toStdString() << " not whole in the text copy";

        // The PDF: what a reader takes back of its first page holds every figure, and every line the
        // preview draws.
        const QString lido = textoDoPdf(pdf);
        if (lido.isEmpty()) {
            ADD_FAILURE_AT(__FILE__, __LINE__) << "pdftotext (poppler-utils) is needed";
            return;
        }
        // Searched with the blanks as they came, so a figure that the reader gives back in pieces
        // fails.
        for (const QString& f : figuras)
            EXPECT_TRUE(lido.contains(f)) << f.toStdString() << " not whole in the PDF:\n" << lido.toStdString();
        // The reader spaces words by their place on the page, so the drawn lines are compared with
        // all blanks removed from both sides.
        const QString corrido = semBrancos(lido);
        for (const QString& d : desenhos)
            EXPECT_TRUE(corrido.contains(semBrancos(d))) << d.toStdString() << " drawn in the preview, not in the PDF";
    }

    // Public and static, so that the lambdas of kCasos that receive only the window can type a
    // date without having the fixture at hand.
    static void data(QDateEdit* d, const QDate& dia) { digitaData(d, dia); }

    // Sets the filters, checks the report and closes the window, in that order. An ASSERT that
    // fails inside confere returns from confere only, so the window is still closed.
    template <class Janela>
    void janela(const char* entrada, std::function<void(Janela&)> filtros)
    {
        naJanela<Janela>(entrada, [&](Janela& f) {
            filtros(f);
            confere(f.TFrame11);
            f.close();
        });
    }

    // The report of a period: its two dates typed first.
    template <class Janela>
    void noPeriodo(const char* entrada, QDateEdit* Janela::*de, QDateEdit* Janela::*ate, const QDate& inicio,
                   const QDate& fim)
    {
        // The date edits come as pointers to members because the windows name them differently:
        // Data1, Dtp_Data1, DtpData or data1.
        janela<Janela>(entrada, [&](Janela& f) {
            data(f.*de, inicio);
            data(f.*ate, fim);
        });
    }

    // One directory per test, deleted with its files when the fixture is destroyed.
    QTemporaryDir pasta;
};

const CasoFiguras kCasos[] = {
    {"PedidosDeVenda",
     "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, DTPEDIDO, CDCLIE, SITUACAO, OBSS1)"
     " values (201, '001', '2024-03-05', 20, 'P', 'DEPÓSITO FUNDOS');"
     "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, DTENTREGA)"
     " values (201, 'L1', 'UN', 12345.5, 1, 123457.78, 1234.56, '2024-03-20')",
     [](FigurasInteirasTest& t) {
         t.noPeriodo<TFrm_RelPedidos>("RelPedidosVenda", &TFrm_RelPedidos::Data1, &TFrm_RelPedidos::Data2,
                                      QDate(2024, 3, 1), QDate(2024, 3, 31));
     },
     "123.457,78|1.234,56|12345,50|12344,50|1.508.784.539,29"},
    {"PosicaoDeEstoqueSaldoAtual",
     "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('L1', 'AZUL', '001', 'A', 12345.67, 123471.23, 9);"
     "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('L1', 'VERDE', '001', 'A', 98765.43, 448168.12, 9)",
     [](FigurasInteirasTest& t) { t.janela<TFrm_RelPosicaoEstoque12>("RelPosicaoSaldoAtual", [](auto&) {}); },
     "12.345,67|123.471,23|98.765,43|448.168,12"},
    {"LivroModeloP3",
     "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, NDCASS, NF, CDFRN)"
     " values ('L1', 'UN', '001', '01', '2026-03-05', 12345, 0, '100', 'N100', 7);"
     "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (7, '100', '001', '2026-03-01');"
     "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, IPI)"
     " values (7, '100', 1, '001', 'L1', 'UN', 12345, 123456.78, 1234.56)",
     [](FigurasInteirasTest& t) {
         // The movement has a value of 0, so the amount has to come from the purchase line with
         // the same document number, 100. The IPI given there does not enter the expected figure.
         t.noPeriodo<TFrm_RelModeloP3>("ModeloP3", &TFrm_RelModeloP3::DtpData, &TFrm_RelModeloP3::DtpData2,
                                       QDate(2026, 3, 1), QDate(2026, 3, 31));
     },
     "12.345,00|1.524.073.949,10"},
    {"LivroModeloP7",
     "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR)"
     " values ('L1', 'UN', '001', '01', '2026-02-01', 12345, 0)",
     [](FigurasInteirasTest& t) {
         // No purchase is stored here: 12345 units are valued at the product's registered cost,
         // which this report prints with four decimals.
         t.janela<TFrm_RelModeloP7>("ModeloP7", [](TFrm_RelModeloP7& f) {
             FigurasInteirasTest::data(f.DtpData, QDate(2026, 3, 31));
         });
     },
     "123.456,7800|1.524.073.949,10"},
    {"PosicaoDeEstoqueComPrecoDoCadastro",
     "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('L1', 'AZUL', '001', 'A', 12345.67, 123471.23, 448168.12);"
     "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR)"
     " values ('L1', 'AZUL', '001', '01', '2026-01-10', 12345.67, 0)",
     [](FigurasInteirasTest& t) {
         // The date asked for is after the movement of 10 January, so its 12345.67 units are in
         // stock by then.
         t.janela<TFrm_RelPosicaoEstoque>("RelPosicaoPrecoCadastro", [](TFrm_RelPosicaoEstoque& f) {
             FigurasInteirasTest::data(f.Dtp_Data, QDate(2026, 1, 15));
         });
     },
     "12.345,67"},
    {"ComprasPedidosPendentes",
     "insert into CABPEDFORN (NPEDIDO, CDLOJA, CDFRN, DTPEDIDO, SITUACAO) values (300, '001', 7, '2024-03-01', 'P');"
     "insert into MERCPEDFORNEC (SEQUENCIA, NPEDIDO, CDLOJA, CDFRN, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO,"
     " DTPREVENTR, CDMRCFRN) values (gen_id(GEN_MERCPEDFORNEC, 1), 300, '001', 7, 'L1', 'AZUL', 12345.5, 1, 123456.7891,"
     " 1234.56, '2024-03-10', 'REF-12345678')",
     [](FigurasInteirasTest& t) { t.janela<TFrm_RelPedidosPendentes>("RelPedidosPendentes", [](auto&) {}); },
     "12345,50|123.456,7891|1.234,56|1.508.833.418,24"},
    {"FaturamentoPorRepresentante",
     "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, PERCCOMIS, CDCOM, TERMINAL, CDCLIE, CFOP, NPEDTALAO, NF)"
     " values (1234567, '001', 'V', '2024-03-02', 1524024565.21, 5, '001', '1', 20, '5102', 'T123456', 9876543);"
     "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, PERCCOMIS, CDCOM, TERMINAL, CDCLIE, CFOP, NPEDTALAO, NF)"
     " values (1234568, '001', 'V', '2024-03-03', 44263203274.69, 5, '001', '1', 20, '5102', 'T123457', 9876544)",
     [](FigurasInteirasTest& t) {
         t.noPeriodo<TFrm_RelBoletoVendas>("RelFaturamentoRepresentante", &TFrm_RelBoletoVendas::Dtp_Data1,
                                           &TFrm_RelBoletoVendas::Dtp_Data2, QDate(2024, 3, 1), QDate(2024, 3, 31));
     },
     "1.524.024.565,21|44.263.203.274,69|45.787.227.839,90"},
    {"ContasAPagar",
     "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('009', 'ADMINISTRACAO GERAL DA MATRIZ SAO PAULO');"
     "insert into CONTASAPAGAR (CDFRN, CDLOJA, SITUACAO, DTITULO, DTVENC, VLTIT, JUROS, TAXAS, DESCONTO, NTITULO, HISTORICO,"
     " NDUPLIC, CDCUSTO) values (7, '001', 'A', '2024-03-01', '2024-03-10', 98765432.10, 0, 0, 0, 'P1234567',"
     " 'PAGAMENTO DA DUPLICATA DE MATERIAIS', 'D-1234567', '009')",
     [](FigurasInteirasTest& t) {
         t.noPeriodo<TFrm_RelContasAPagar>("RelContasPagar", &TFrm_RelContasAPagar::Dtp_Data1, &TFrm_RelContasAPagar::Dtp_Data2,
                                           QDate(2024, 3, 1), QDate(2024, 3, 31));
     },
     "98.765.432,10"},
    {"FaturamentoPorEstado",
     "insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, TOTBOLETO, FRETE, PERCCOMIS, CDCOM, TERMINAL, CDCLIE, CFOP, NFE,"
     " CANCELADO) values (1234567, '001', 'V', '2024-03-02', 1524024565.21, 12345678.90, 5, '001', '1', 20, '5102', 987654,"
     " 'S')",
     [](FigurasInteirasTest& t) {
         // The sale is marked 'S' in CANCELADO, and its total and freight are still expected on
         // the page.
         t.noPeriodo<TFrm_Rel8BoletoVendas>("RelFaturamentoEstado", &TFrm_Rel8BoletoVendas::Dtp_Data1,
                                            &TFrm_Rel8BoletoVendas::Dtp_Data2, QDate(2024, 3, 1), QDate(2024, 3, 31));
     },
     "1.524.024.565,21|12.345.678,90"},
    {"DevolucaoPorRepresentante",
     "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF, NFE, CFOP, TOTBOLETO)"
     " values ('001', 1234567, 20, '2024-03-05', '7654321', 987654, '1202', 98765432.10)",
     [](FigurasInteirasTest& t) {
         t.noPeriodo<TFrm_RelBoletoDev>("RelDevolucaoRepresentante", &TFrm_RelBoletoDev::Dtp_Data1,
                                        &TFrm_RelBoletoDev::Dtp_Data2, QDate(2024, 3, 1), QDate(2024, 3, 31));
     },
     "98.765.432,10"},
    {"ComprasPorProduto",
     "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO, DTENTR) values (7, '100', '001', '2024-03-01', '2024-03-02');"
     "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, DESCONTO)"
     " values (7, '100', 1, '001', 'L1', 'UN', 12345, 123456.78, 0)",
     [](FigurasInteirasTest& t) {
         t.noPeriodo<TFrm_RelComprasPorProduto>("RelComprasPorProduto", &TFrm_RelComprasPorProduto::data1,
                                                &TFrm_RelComprasPorProduto::data2, QDate(2024, 3, 1), QDate(2024, 3, 31));
     },
     "1.524.073.949,10"},
};

TEST_P(FigurasInteirasTest, EveryFigureOfTheFirstPageIsWholeInThePreviewThePdfAndTheTextCopy)
{
    // The fixture's constructor has already stored the shared rows. Messages are cleared after
    // this, so a failure to open the preview lists only what the report itself said.
    tdb.exec(GetParam().dados);
    script.clearMessages();
    GetParam().abre(*this);
}

// Names each test after its case, so that a single report can be picked with a test filter instead
// of by its index.
INSTANTIATE_TEST_SUITE_P(Relatorios, FigurasInteirasTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
