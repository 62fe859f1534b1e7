// The sales movement file's records, written and read back by position: the record widths and the
// commas of both file kinds, the field forms (blank counters, signed amounts, short store codes),
// values that do not fit and fields that do not convert.
#include "exchange/ArquivoMovimento.h"

#include "tests/support/Impressao.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Checks the fixed-width text records of a sale: the header C, the items P and the instalments R.
// Three builders supply sample records, which the tests pass to the writers and whose lines they
// compare by position and hand back to the readers. The Loja and Terminal kinds share the comma
// positions of the three tables below and differ at the end of the line, where a terminal's file
// carries the terminal code. Later tests push single fields past their width or damage them in a
// valid line, and expect an error that names the field.
RegistroVendaC CabecalhoExemplo()
{
    RegistroVendaC c;
    c.loja = QStringLiteral("001");
    c.numeroOrigem = 4711;
    c.cliente = 35;
    c.data = QDate(2026, 12, 10);
    c.representante = QStringLiteral("R7");
    // Amounts are whole hundredths: 15050 stands for 150,50, and with the -550 below it gives the
    // total of 14500.
    c.subtotal = 15050;
    c.descAcres = -550;
    c.total = 14500;
    c.usuario = QStringLiteral("CAIXA1");
    c.dataCadastro = QDate(2026, 12, 11);
    c.coo = 0;
    c.ccf = 88;
    c.gnf = 1234;
    c.impressora = QStringLiteral("ECF01");
    c.serie = QStringLiteral("BE0909");
    c.percComissao = 250;
    c.terminal = QStringLiteral("T02");
    return c;
}

// Code, quantity, price and discount depend on the item number, so that a mix-up between two items
// would show. Item 2 has quantity 5.0, price 1992 and discount 20.
RegistroVendaP ItemExemplo(int item)
{
    RegistroVendaP p;
    p.loja = QStringLiteral("001");
    p.numeroOrigem = 4711;
    p.item = item;
    p.produto = QStringLiteral("PARAF-") + QString::number(item);
    p.quantidade = 2.5 * item;
    p.preco = 1990 + item;
    p.custo = 725;
    p.desconto = 10 * item;
    p.coo = 41;
    p.serie = QStringLiteral("S1");
    p.terminal = QStringLiteral("T02");
    return p;
}

RegistroVendaR ParcelaExemplo()
{
    RegistroVendaR r;
    r.loja = QStringLiteral("001");
    r.numeroOrigem = 4711;
    r.parcela = 1;
    r.meio = QStringLiteral("CAP");
    // The two dates differ, so a reader that swapped them would be caught.
    r.vencimento = QDate(2027, 1, 10);
    r.dataTitulo = QDate(2026, 12, 10);
    r.conta = 12;
    r.valor = 14500;
    r.terminal = QStringLiteral("T02");
    return r;
}

// The positions (from 1) that must hold a comma.
void ConfereVirgulas(const QString& linha, const std::vector<int>& posicoes)
{
    // The tables count positions from 1 and QString counts from 0, hence the p - 1. The line must
    // be at least as long as the last position, so the tests check its size first.
    for (int p : posicoes)
        EXPECT_EQ(linha.at(p - 1), QLatin1Char(',')) << "position " << p << " of " << linha.toStdString();
}

// The gap between two commas gives a field's width: those at 43 and 59 leave 15 characters for the
// subtotal. The commission after 204 has no comma of its own in this table, since the one at 210
// exists in the Terminal kind alone.
const std::vector<int> kVirgulasC{2, 6, 17, 28, 39, 43, 59, 75, 91, 102, 113, 134, 155, 176, 183, 204};
// The comma at 167 closes the record in the Loja kind and comes before the terminal code in the
// other.
const std::vector<int> kVirgulasP{2, 6, 17, 22, 37, 52, 67, 82, 97, 118, 139, 160, 167};
// Nothing stands between the commas at 24 and 25. The closing comma at 66 is left out because a
// terminal's line has its code there.
const std::vector<int> kVirgulasR{2, 6, 17, 20, 24, 25, 36, 47, 51};

struct CasoOrigem {
    OrigemArquivoMovimento origem;
    // Full line lengths, without a line end.
    int larguraC, larguraP, larguraR;
};

class ArquivoMovimentoOrigemTest : public ::testing::TestWithParam<CasoOrigem> {};

// Runs once for each file kind. The widths and commas are checked before the contents, since the
// positions used further down depend on them.
TEST_P(ArquivoMovimentoOrigemTest, ASaleWritesItsRecordsAtTheirWidthsAndReadsBackWhole)
{
    const CasoOrigem caso = GetParam();
    const bool terminal = caso.origem == OrigemArquivoMovimento::Terminal;
    const QStringList linhas{EscreveRegistroC(CabecalhoExemplo(), caso.origem),
                             EscreveRegistroP(ItemExemplo(1), caso.origem),
                             EscreveRegistroP(ItemExemplo(2), caso.origem),
                             EscreveRegistroR(ParcelaExemplo(), caso.origem)};
    QString tipos;
    for (const QString& l : linhas)
        tipos += QLatin1Char(TipoRegistroMovimento(l));
    // The type letters of the four lines, joined in the order they were written.
    EXPECT_EQ(tipos, QStringLiteral("CPPR"));
    EXPECT_EQ(linhas[0].size(), caso.larguraC);
    EXPECT_EQ(linhas[1].size(), caso.larguraP);
    EXPECT_EQ(linhas[2].size(), caso.larguraP);
    EXPECT_EQ(linhas[3].size(), caso.larguraR);
    ConfereVirgulas(linhas[0], kVirgulasC);
    ConfereVirgulas(linhas[1], kVirgulasP);
    ConfereVirgulas(linhas[3], kVirgulasR);
    if (terminal) {
        // A vector of one position: the extra comma that separates the terminal code from the
        // commission.
        ConfereVirgulas(linhas[0], {210});
        EXPECT_EQ(linhas[0].mid(210), QStringLiteral("T02"));
        EXPECT_EQ(linhas[1].mid(167), QStringLiteral("T02"));
        EXPECT_EQ(linhas[3].mid(65), QStringLiteral("T02"));   // in the place of the closing comma
    } else {
        EXPECT_EQ(linhas[3].at(65), QLatin1Char(','));
    }
    // The field forms at their positions.
    EXPECT_EQ(linhas[0].mid(6, 10), QStringLiteral("4711      "));
    // Amounts are right-aligned with a decimal comma, the minus sign directly before the digits:
    // -550 becomes -5,50 after ten blanks.
    EXPECT_EQ(linhas[0].mid(59, 15), QStringLiteral("          -5,50"));
    EXPECT_EQ(linhas[0].mid(113, 20), QString(20, QLatin1Char(' ')));   // a COO of 0
    // Counters are left-aligned and filled up with blanks, unlike the amounts.
    EXPECT_EQ(linhas[0].mid(155, 20), QStringLiteral("1234") + QString(16, QLatin1Char(' ')));
    EXPECT_EQ(linhas[0].mid(204, 5), QStringLiteral(" 2,50"));
    // Quantities have six decimals: 2.5 fills the last eight of the 14 characters.
    EXPECT_EQ(linhas[1].mid(37, 14), QStringLiteral("      2,500000"));
    EXPECT_EQ(linhas[3].mid(25, 21), QStringLiteral("10/01/2027,10/12/2026"));

    const RegistroVendaC c = LeRegistroC(linhas[0], caso.origem);
    const RegistroVendaC esperado = CabecalhoExemplo();
    EXPECT_EQ(c.loja, esperado.loja);
    EXPECT_EQ(c.numeroOrigem, esperado.numeroOrigem);
    EXPECT_EQ(c.cliente, esperado.cliente);
    EXPECT_EQ(c.data, esperado.data);
    EXPECT_EQ(c.representante, esperado.representante);
    EXPECT_EQ(c.subtotal, esperado.subtotal);
    EXPECT_EQ(c.descAcres, esperado.descAcres);
    EXPECT_EQ(c.total, esperado.total);
    EXPECT_EQ(c.usuario, esperado.usuario);
    EXPECT_EQ(c.dataCadastro, esperado.dataCadastro);
    // The blank counter comes back as 0, so an unset COO survives the round trip.
    EXPECT_EQ(c.coo, 0);
    EXPECT_EQ(c.ccf, 88);
    EXPECT_EQ(c.gnf, 1234);
    EXPECT_EQ(c.impressora, esperado.impressora);
    EXPECT_EQ(c.serie, esperado.serie);
    EXPECT_EQ(c.percComissao, 250);
    // The Loja kind has no place for the terminal, so the T02 given to the writer is lost and
    // reads back empty.
    EXPECT_EQ(c.terminal, terminal ? QStringLiteral("T02") : QString());

    // The second item is read, whose values differ from those of the first.
    const RegistroVendaP p = LeRegistroP(linhas[2], caso.origem);
    EXPECT_EQ(p.loja, QStringLiteral("001"));
    EXPECT_EQ(p.item, 2);
    EXPECT_EQ(p.produto, QStringLiteral("PARAF-2"));
    EXPECT_DOUBLE_EQ(p.quantidade, 5.0);
    EXPECT_EQ(p.preco, 1992);
    EXPECT_EQ(p.desconto, 20);
    EXPECT_EQ(p.terminal, terminal ? QStringLiteral("T02") : QString());

    const RegistroVendaR r = LeRegistroR(linhas[3], caso.origem);
    EXPECT_EQ(r.parcela, 1);
    EXPECT_EQ(r.meio, QStringLiteral("CAP"));
    EXPECT_EQ(r.vencimento, QDate(2027, 1, 10));
    EXPECT_EQ(r.dataTitulo, QDate(2026, 12, 10));
    EXPECT_EQ(r.conta, 12);
    EXPECT_EQ(r.valor, 14500);
    EXPECT_EQ(r.terminal, terminal ? QStringLiteral("T02") : QString());
}

// The terminal code adds a comma and 3 characters to the header (209 to 213) and 3 characters to
// the item (167 to 170). In the instalment it takes the place of the closing comma, so 66 grows by
// 2 to 68.
INSTANTIATE_TEST_SUITE_P(Origens, ArquivoMovimentoOrigemTest,
                         ::testing::Values(CasoOrigem{OrigemArquivoMovimento::Loja, 209, 167, 66},
                                           CasoOrigem{OrigemArquivoMovimento::Terminal, 213, 170, 68}));

TEST(ArquivoMovimentoTest, FieldFormsPadShortValuesAndCutOnlyWhatNoReaderReads)
{
    RegistroVendaC c = CabecalhoExemplo();
    c.loja = QStringLiteral("01");
    c.coo = 4321;
    const QString cabecalho = EscreveRegistroC(c, OrigemArquivoMovimento::Loja);
    EXPECT_EQ(cabecalho.left(6), QStringLiteral("C,01 ,"));
    // The other half of the blank counter rule: a COO that is not 0 is written out.
    EXPECT_EQ(cabecalho.mid(113, 20), QStringLiteral("4321") + QString(16, QLatin1Char(' ')));

    // The item's series and unit cost are never read: cut to their widths, the record keeps its shape.
    RegistroVendaP p = ItemExemplo(1);
    p.serie = QStringLiteral("SERIE-LONGA");
    p.custo = 12345678901234;
    const QString item = EscreveRegistroP(p, OrigemArquivoMovimento::Loja);
    // Neither long value may push what follows it: the length and the commas stay as they are for
    // a short one.
    EXPECT_EQ(item.size(), 167);
    EXPECT_EQ(item.mid(160, 6), QStringLiteral("SERIE-"));
    ConfereVirgulas(item, kVirgulasP);

    // Fields the reader takes refuse the sale, naming it and the field.
    struct Recusa {
        // The write is held as a call and made inside the try below, so that its error is caught
        // there.
        std::function<QString()> escreve;
        const char* campo;
    };
    // Four digits, where the commas at 47 and 51 leave room for three.
    RegistroVendaR conta = ParcelaExemplo();
    conta.conta = 1234;
    RegistroVendaC comissao = CabecalhoExemplo();
    // As hundredths this is 100,00, six characters for a field of five.
    comissao.percComissao = 10000;
    RegistroVendaP produto = ItemExemplo(1);
    // 16 characters, where the commas at 22 and 37 leave 14. A shortened code could name another
    // product, so it is refused and not cut.
    produto.produto = QStringLiteral("CODIGO-DE-QUINZE");
    const std::vector<Recusa> recusas{
        {[&] { return EscreveRegistroR(conta, OrigemArquivoMovimento::Loja); }, "conta"},
        {[&] { return EscreveRegistroC(comissao, OrigemArquivoMovimento::Loja); }, "comissão"},
        {[&] { return EscreveRegistroP(produto, OrigemArquivoMovimento::Terminal); }, "produto"},
    };
    for (const Recusa& r : recusas) {
        try {
            r.escreve();
            ADD_FAILURE() << r.campo << " was written";
        } catch (const ErroArquivoMovimento& e) {
            // All the sample records carry the number 4711, so the same text serves for the three
            // record types.
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("venda 4711"))) << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(r.campo))))
                << e.mensagem().toStdString();
        }
    }
}

TEST(ArquivoMovimentoTest, AFieldThatDoesNotConvertFailsItsRecord)
{
    // Valid lines to start from. Each case overwrites one field with text of exactly its width, so
    // the other fields keep their positions and that field alone can fail.
    const QString cabecalho = EscreveRegistroC(CabecalhoExemplo(), OrigemArquivoMovimento::Loja);
    const QString parcela = EscreveRegistroR(ParcelaExemplo(), OrigemArquivoMovimento::Loja);
    const QString item = EscreveRegistroP(ItemExemplo(1), OrigemArquivoMovimento::Loja);
    struct Caso {
        QString linha;
        int registro;   // 0 C, 1 P, 2 R
        const char* campo;
    };
    // The cases are a day that does not exist, a letter among digits, a point where the decimal
    // comma belongs, a blank quantity and a date with the year first. The blank quantity is an
    // error, although a blank counter reads as 0.
    const std::vector<Caso> casos{
        {QString(cabecalho).replace(28, 10, QStringLiteral("31/02/2026")), 0, "data da venda"},
        {QString(cabecalho).replace(6, 10, QStringLiteral("47A1      ")), 0, "número da venda"},
        {QString(cabecalho).replace(43, 15, QStringLiteral("         150.50")), 0, "subtotal"},
        {QString(item).replace(37, 14, QStringLiteral("              ")), 1, "quantidade"},
        {QString(parcela).replace(25, 10, QStringLiteral("2027-01-10")), 2, "vencimento"},
    };
    for (const Caso& c : casos) {
        try {
            if (c.registro == 0)
                LeRegistroC(c.linha, OrigemArquivoMovimento::Loja);
            else if (c.registro == 1)
                LeRegistroP(c.linha, OrigemArquivoMovimento::Loja);
            else
                LeRegistroR(c.linha, OrigemArquivoMovimento::Loja);
            ADD_FAILURE() << c.campo << " was read";
        } catch (const ErroArquivoMovimento& e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.campo))) << e.mensagem().toStdString();
        }
    }
    // Lines that carry nothing.
    for (const QString& nada : {QString(), QStringLiteral("      "), QStringLiteral(" C,001"), QStringLiteral("X,001")})
        EXPECT_EQ(TipoRegistroMovimento(nada), '\0') << nada.toStdString();
    // The file's lines, CR LF or LF ended, Windows-1252.
    EXPECT_EQ(LinhasDoArquivoMovimento(QByteArray("C,1\r\n\r\nP,\xC7\r\nR,2\n")),
              (QStringList{QStringLiteral("C,1"), QString(), QStringLiteral("P,Ç"), QStringLiteral("R,2")}));
}

} // namespace
