/*
 * Turns a quote into fixed-width text and sends it to the port printer. ImprimeOrcamento40 drives
 * the run: LeOrcamento40 fills a DadosImpressao40 from three queries, the date, time and company
 * name are added, LinhasOrcamento40 lays the text out without touching the database, and
 * EscrevePorta receives the encoded lines. Nothing is kept between runs. Prices and discounts
 * travel as double until the layout, where they become Decimal at the cent.
 */
#include "orders/ImpressaoOrcamento40.h"

#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/PortaImpressora.h"
#include "platform/ReportText.h"

#include <QDateTime>

#include <cmath>

namespace {

// As wide as the second row of an item: brand 10, blank 1, quantity 10, blanks 2, price 10, blanks
// 3, total 10, which makes 46. A change to one of these widths has to be carried to the headings
// and the totals row as well.
const QString kTracosImpressao40 = QString(46, QLatin1Char('-'));

// An empty number stays empty (not the mask's bare "()-").
QString TelefoneImpressao40(const QString& telefone)
{
    return telefone.trimmed().isEmpty() ? QString() : FormataTelefone(telefone);
}

// Right-aligned in ten; a longer value is written whole.
QString DireitaImpressao40(double valor)
{
    return NumeroImpressao40(valor).rightJustified(10, QLatin1Char(' '));
}

} // namespace

QString NumeroImpressao40(double valor)
{
    // Nine decimals after the first digit: 12345678901.5 gives "1,234567890E+10", fifteen
    // characters, so such a value overruns its ten-character column.
    if (std::abs(valor) >= 1e10)
        return QString::number(valor, 'E', 9).replace(QLatin1Char('.'), QLatin1Char(','));
    // The trip through text with ten significant digits rounds before the two decimals are
    // applied: 123456789.16 becomes 123456789.2 and prints as "123.456.789,20".
    return br::number(QString::number(valor, 'g', 10).toDouble(), 2, true);
}

QStringList LinhasOrcamento40(const DadosImpressao40& d)
{
    QStringList l;
    l << br::date(d.data) + QString(5, QLatin1Char(' ')) + d.empresa;
    l << br::time(d.hora) + QStringLiteral("       ORCAMENTO");
    l << QString();
    l << d.endereco.trimmed() + QLatin1Char(' ') + d.complemento.trimmed() + QStringLiteral(" nº ") + d.numero.trimmed();
    l << d.bairro.trimmed() + QStringLiteral(" CEP ") + d.cep.trimmed();
    l << d.cidade.trimmed() + QStringLiteral(" - ") + d.estado.trimmed();
    l << QStringLiteral("Tel:: ") + TelefoneImpressao40(d.telefone) + QStringLiteral(" Fax:") + TelefoneImpressao40(d.fax);
    l << kTracosImpressao40;
    l << QStringLiteral("Orcamento : ") + QString::number(d.orcamento);
    l << QStringLiteral("Validade  : ") + d.validade;
    l << QStringLiteral("Representante :  ") + d.representante.left(22);
    l << kTracosImpressao40;
    l << QStringLiteral("Item Codigo        Descricao           ");
    l << QStringLiteral("Marca            Qtde      Vl.Unit    Vl.Total");
    l << kTracosImpressao40;
    double quantidades = 0;
    Decimal totais(0, 2);
    // Quantities are summed as double, money as Decimal. With price 10,00, discount 1,00 and
    // quantity 3 the line total is 27,00, and that same value is both printed and added to the
    // total. A number that does not fit a Decimal counts as zero.
    for (const ItemImpressao40& i : d.itens) {
        // The line as the quote's grid and header take it; the total adds the lines as printed.
        const auto centavos = [](double v) { return Decimal::fromDouble(v, 2).value_or(Decimal(0, 2)); };
        const Decimal total =
            ValorDaLinha(centavos(i.prUnit), centavos(i.desconto), Decimal::fromDouble(i.quantidade, 6).value_or(Decimal(0, 6)));
        quantidades += i.quantidade;
        SomaDaLinha(totais, total);
        // With a one-digit sequence the row fills 1 + 4 + 13 + 1 + 27 = 46 characters; a two-digit
        // one shifts the rest by one. The description is cut at 27, but a code longer than 13 is
        // written whole.
        l << QString::number(i.sequencia) + QString(4, QLatin1Char(' ')) + i.codigo.leftJustified(13, QLatin1Char(' ')) +
                 QLatin1Char(' ') + i.descricao.left(27);
        // The price shown is the one before the discount, which has no column of its own, so the
        // total can be less than quantity times price.
        l << i.marca.left(10).leftJustified(10, QLatin1Char(' ')) + QLatin1Char(' ') + DireitaImpressao40(i.quantidade) +
                 QString(2, QLatin1Char(' ')) + DireitaImpressao40(i.prUnit) + QString(3, QLatin1Char(' ')) +
                 FormataValorDaLinha(total).rightJustified(10, QLatin1Char(' '));
    }
    l << kTracosImpressao40;
    // 11 + 10 + 15 + 10 characters put the quantity and the sum under the item columns they add
    // up.
    l << QStringLiteral("Totais     ") + DireitaImpressao40(quantidades) + QString(15, QLatin1Char(' ')) +
             FormataValorDaLinha(totais).rightJustified(10, QLatin1Char(' '));
    for (int i = 0; i < 10; ++i)
        l << QString();
    return l;
}

DadosImpressao40 LeOrcamento40(Transaction& transacao, int numero, const QString& loja)
{
    // The number is set before anything is read, so a quote or store that is not found still gives
    // a result, with its texts empty. One Query serves the three statements in turn and is closed
    // before each new SQL text.
    DadosImpressao40 d;
    d.orcamento = numero;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select L.ENDERECO, L.COMPLEMENTO, L.NUMERO, L.CEP, L.TELEFONE, L.FAX, L.ESTADO, "
                            "B.BAIRRO, C.CIDADE from LOJA L left join BAIRRO B on B.CODBAI = L.CODBAI "
                            "left join CIDADE C on C.CODCID = L.CODCID where L.CDLOJA = :LOJA"));
    q.setParam(QStringLiteral("LOJA"), loja);
    q.open();
    if (!q.eof()) {
        auto t = [&](const char* c) { return q.fieldByName(QLatin1String(c)).asString(); };
        d.endereco = t("ENDERECO");
        d.complemento = t("COMPLEMENTO");
        d.numero = t("NUMERO");
        d.cep = t("CEP");
        d.telefone = t("TELEFONE");
        d.fax = t("FAX");
        d.estado = t("ESTADO");
        d.bairro = t("BAIRRO");
        d.cidade = t("CIDADE");
    }
    q.close();
    q.setSql(QStringLiteral("select O.VALIDADE, C.NOMECOMIS from CABORCVENDAS O left join COMIS C on C.CDCOM = O.CDCOM "
                            "where O.NORCAMENTO = :N"));
    q.setParam(QStringLiteral("N"), numero);
    q.open();
    if (!q.eof()) {
        d.validade = q.fieldByName(QStringLiteral("VALIDADE")).asString();
        d.representante = q.fieldByName(QStringLiteral("NOMECOMIS")).asString();
    }
    q.close();
    q.setSql(QStringLiteral("select SEQCADASTRO, CDMRC, DESCRICAO, MARCA, QTORCAMENTO, PRUNIT, DESCONTO from MERCORC "
                            "where NORCAMENTO = :N order by SEQCADASTRO"));
    q.setParam(QStringLiteral("N"), numero);
    for (q.open(); !q.eof(); q.next()) {
        ItemImpressao40 i;
        i.sequencia = q.fieldByName(QStringLiteral("SEQCADASTRO")).asInteger();
        i.codigo = q.fieldByName(QStringLiteral("CDMRC")).asString();
        i.descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
        i.marca = q.fieldByName(QStringLiteral("MARCA")).asString();
        i.quantidade = q.fieldByName(QStringLiteral("QTORCAMENTO")).asFloat();
        i.prUnit = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
        i.desconto = q.fieldByName(QStringLiteral("DESCONTO")).asFloat();
        d.itens << i;
    }
    return d;
}

bool ImprimeOrcamento40(Transaction& transacao, int numero, const QString& loja, const QString& empresa)
{
    DadosImpressao40 d = LeOrcamento40(transacao, numero, loja);
    const QDateTime agora = QDateTime::currentDateTime();
    // Date and time come from a single reading of the clock, so they cannot fall on different
    // sides of midnight.
    d.data = agora.date();
    d.hora = agora.time();
    d.empresa = empresa;
    QString erro;
    if (EscrevePorta(QStringLiteral("LPT1"), report::windows1252Lines(LinhasOrcamento40(d)), &erro))
        return true;
    AvisoUsuario(erro, QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}
