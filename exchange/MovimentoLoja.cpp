/*
 * Turns a store's sales into the lines of a movement file and handles the name that carries the
 * store. LinhasMovimentoLoja walks the sale headers and, for each one, reruns two detail queries
 * by store and sale number, so a sale's C line is followed by its P lines and then its R lines.
 * That order matters to the reader of the file, which attaches details to the last header it met.
 * The lines are gathered in memory and returned together, so an exception on the way returns none
 * of them.
 */
#include "exchange/MovimentoLoja.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "exchange/ArquivoMovimento.h"
#include "finance/RegrasFinanceiras.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Null counts as zero. The commission percentage passes through here too, so it travels in the
// same unit as the amounts.
Centavos MovimentoLojaCentavos(const Field& f)
{
    return f.isNull() ? 0 : CentavosDe(f.value());
}

} // namespace

QString NomeArquivoMovimentoLoja(const QString& pastaWindows, const QString& loja, const QDateTime& quando)
{
    QString pasta = pastaWindows;
    if (!pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('\\');
    // Store 01 on 5 March 2024 at 14:30:15, with the folder C:\Mov, gives
    // C:\Mov\LOJA0105032024143015.PDV.
    return pasta + QStringLiteral("LOJA") + loja + quando.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".PDV");
}

QString LojaDoArquivoMovimentoLoja(const QString& nomeArquivo)
{
    // The store has no fixed length, so the 14 digits before the extension mark its end:
    // LOJA0105032024143015.PDV gives "01" although the store is itself made of digits. The pattern
    // is anchored at the start, so it takes the bare file name; one with a folder in front does
    // not match.
    static const QRegularExpression nome(QStringLiteral("^LOJA(.+)\\d{14}\\.PDV$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = nome.match(nomeArquivo);
    return m.hasMatch() ? m.captured(1) : QString();
}

QStringList LinhasMovimentoLoja(Transaction& t, const QString& loja, const QDate& de, const QDate& ate,
                                const std::function<void(int, int)>& progresso)
{
    const auto L = OrigemArquivoMovimento::Loja;
    Query cab(t.database(), t);
    // Both ends of the period are included. The order by date and number is also the order of the
    // sales in the file.
    cab.setSql(QStringLiteral(
        "select NBOLETO, CDCLIE, DTVND, CDCOM, SUBTOTAL, DESCACRES, TOTBOLETO, USUARIOCAD, DATACAD, COO, CCF, GNF, "
        "IMPRESSORA, SERIE, PERCCOMIS from CABVENDAS where CDLOJA = :CDLOJA and TBOLETO = 'V' and DTVND between :DE and "
        ":ATE order by DTVND, NBOLETO"));
    cab.setParam(QStringLiteral("CDLOJA"), loja);
    cab.setParam(QStringLiteral("DE"), de);
    cab.setParam(QStringLiteral("ATE"), ate);
    cab.open();
    // Taken once for the progress display, whose index starts at 0 and so ends at total - 1.
    const int total = cab.recordCount();
    // The two detail queries are set up once and reopened for each header with new parameters.
    Query itens(t.database(), t);
    itens.setSql(QStringLiteral(
        "select ITEM, CDMRC, QUANTIDADE, PRUNIT, PRCUSTO, DESCONTO, COO, CCF, GNF, SERIE from MERCVENDAS "
        "where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO order by NBOLETO, ITEM"));
    Query parcelas(t.database(), t);
    parcelas.setSql(QStringLiteral(
        "select NPARCELA, CDMPG, DTVENC, DTITULO, CODCONTA, VALOR from PARCVENDAS "
        "where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO order by NBOLETO, NPARCELA"));
    QStringList linhas;
    int indice = 0;
    for (cab.first(); !cab.eof(); cab.next()) {
        if (progresso)
            progresso(indice++, total);
        RegistroVendaC c;
        c.loja = loja;
        // The sale's number here becomes the origin number in the file; the receiving side gives
        // the sale a number of its own and keeps this one to recognise a repeated import.
        c.numeroOrigem = cab.fieldByName(QStringLiteral("NBOLETO")).asInt64();
        c.cliente = cab.fieldByName(QStringLiteral("CDCLIE")).asInt64();
        c.data = cab.fieldByName(QStringLiteral("DTVND")).asDate();
        c.representante = cab.fieldByName(QStringLiteral("CDCOM")).asString();
        c.subtotal = MovimentoLojaCentavos(cab.fieldByName(QStringLiteral("SUBTOTAL")));
        c.descAcres = MovimentoLojaCentavos(cab.fieldByName(QStringLiteral("DESCACRES")));
        c.total = MovimentoLojaCentavos(cab.fieldByName(QStringLiteral("TOTBOLETO")));
        c.usuario = cab.fieldByName(QStringLiteral("USUARIOCAD")).asString();
        // Only the day is kept; the time of registration does not go into the file.
        c.dataCadastro = cab.fieldByName(QStringLiteral("DATACAD")).asDateTime().date();
        c.coo = cab.fieldByName(QStringLiteral("COO")).asInt64();
        c.ccf = cab.fieldByName(QStringLiteral("CCF")).asInt64();
        c.gnf = cab.fieldByName(QStringLiteral("GNF")).asInt64();
        c.impressora = cab.fieldByName(QStringLiteral("IMPRESSORA")).asString();
        c.serie = cab.fieldByName(QStringLiteral("SERIE")).asString();
        c.percComissao = MovimentoLojaCentavos(cab.fieldByName(QStringLiteral("PERCCOMIS")));
        // Written before the details are read, so a sale without items or instalments still yields
        // its header line.
        linhas << EscreveRegistroC(c, L);

        itens.setParam(QStringLiteral("CDLOJA"), loja);
        // The number comes from the header just read, which ties the items to that sale; the store
        // is part of the key as well.
        itens.setParam(QStringLiteral("NBOLETO"), c.numeroOrigem);
        itens.open();
        for (; !itens.eof(); itens.next()) {
            RegistroVendaP p;
            p.loja = loja;
            p.numeroOrigem = c.numeroOrigem;
            p.item = itens.fieldByName(QStringLiteral("ITEM")).asInteger();
            p.produto = itens.fieldByName(QStringLiteral("CDMRC")).asString();
            p.quantidade = itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
            p.preco = MovimentoLojaCentavos(itens.fieldByName(QStringLiteral("PRUNIT")));
            p.custo = MovimentoLojaCentavos(itens.fieldByName(QStringLiteral("PRCUSTO")));
            p.desconto = MovimentoLojaCentavos(itens.fieldByName(QStringLiteral("DESCONTO")));
            p.coo = itens.fieldByName(QStringLiteral("COO")).asInt64();
            p.ccf = itens.fieldByName(QStringLiteral("CCF")).asInt64();
            p.gnf = itens.fieldByName(QStringLiteral("GNF")).asInt64();
            p.serie = itens.fieldByName(QStringLiteral("SERIE")).asString();
            linhas << EscreveRegistroP(p, L);
        }
        // Closed before the next header sets new parameters and opens it again.
        itens.close();

        parcelas.setParam(QStringLiteral("CDLOJA"), loja);
        parcelas.setParam(QStringLiteral("NBOLETO"), c.numeroOrigem);
        parcelas.open();
        for (; !parcelas.eof(); parcelas.next()) {
            RegistroVendaR r;
            // Store and number are repeated from the header, as in the P records, so every detail
            // line names its sale.
            r.loja = loja;
            r.numeroOrigem = c.numeroOrigem;
            r.parcela = parcelas.fieldByName(QStringLiteral("NPARCELA")).asInteger();
            r.meio = parcelas.fieldByName(QStringLiteral("CDMPG")).asString();
            r.vencimento = parcelas.fieldByName(QStringLiteral("DTVENC")).asDate();
            r.dataTitulo = parcelas.fieldByName(QStringLiteral("DTITULO")).asDate();
            r.conta = parcelas.fieldByName(QStringLiteral("CODCONTA")).asInt64();
            r.valor = MovimentoLojaCentavos(parcelas.fieldByName(QStringLiteral("VALOR")));
            linhas << EscreveRegistroR(r, L);
        }
        parcelas.close();
    }
    cab.close();
    return linhas;
}
