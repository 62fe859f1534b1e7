/*
 * Numbers and saves the fiscal notes of both families, ties a sale's note to its sale, and
 * computes the ICMS figures. A save first settles the number (checked against both header tables,
 * then reserved in a register), writes the header, stamps the sale, and last replaces the items
 * and instalments. All of that runs in the transaction the caller passes in, so a refusal thrown
 * halfway counts on the caller rolling back. The ICMS part stands apart: one function reads the
 * customer's and the states' data, and another turns them into totals by integer arithmetic,
 * without touching the database.
 */
#include "fiscal/RegrasNotaFiscal.h"

#include "core/Contadores.h"
#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "finance/RegrasFinanceiras.h"
#include "sales/LancamentoVenda.h"

#include <cmath>

// The table names are given by position: header, items, instalments. GravaNotaFiscal builds its
// statements from them, so the two families' tables must keep the same column names wherever it
// writes to both.
TabelasNota TabelasDaFamilia(FamiliaNota familia)
{
    if (familia == FamiliaNota::Outras)
        return {"CABNOTAFISCALOUT", "MERCNOTAFISCALOUT", "PARCNOTAFISCALOUT"};
    return {"CABNOTAFISCAL", "MERCNOTAFISCAL", "PARCNOTAFISCAL"};
}

// Puts `ntitulo` on the receivables that came from the sale. GravaNotaFiscal calls it with the
// note number on a save and with a null string on a cancellation.
int CarimbaNotaNaVenda(Transaction& transacao, const QString& loja, int nboleto, const QString& ntitulo,
                       const QString& somenteDaNota)
{
    return CarimbaNotaNosTitulos(transacao, loja, nboleto, OrigemFinanceira::Venda, TituloSemMarcaVenda(), ntitulo,
                                 somenteDaNota);
}

// Moves the store's counter forward, so call it only when a note is really being included;
// mostraProximaNota is the one for display.
int PegaProximaNota(Transaction& transacao, const QString& loja)
{
    return AvancaNumeroNotaFiscal(transacao, loja);
}

// Gives the number for display without taking it: another workstation may get it first. A counter
// result of zero or less shows as an empty text.
QString mostraProximaNota(Transaction& transacao, const QString& loja)
{
    const int n = ProximoNumeroNotaFiscal(transacao, loja);
    return n > 0 ? QString::number(n) : QString();
}

// Both families share one number sequence per store, so a number found in either header table
// counts as used, whatever the note's status. RDB$DATABASE holds exactly one row in Firebird,
// which makes the query return one row or none. The register of reserved numbers is not consulted
// here.
bool NumeroNotaUsado(Transaction& transacao, const QString& loja, int nf)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select 1 from RDB$DATABASE where exists (select 1 from CABNOTAFISCAL where CDLOJA = :CDLOJA and "
                            "NF = :NF) or exists (select 1 from CABNOTAFISCALOUT where CDLOJA = :CDLOJA and NF = :NF)"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NF"), nf);
    q.open();
    const bool usado = !q.eof();
    q.close();
    return usado;
}

// Relies on the key of NUMEROSNOTAFISCAL to let only one note hold a number. A key violation or a
// lock conflict becomes a message for the clerk, while other database errors go up unchanged.
void ReservaNumeroNota(Transaction& transacao, const QString& loja, int nf)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("insert into NUMEROSNOTAFISCAL (CDLOJA, NF) values (:CDLOJA, :NF)"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NF"), nf);
    try {
        q.execSql();
    } catch (const DbError& e) {
        // Held by a note already stored, or by a save another workstation has not committed yet.
        if (e.isKeyViolation() || e.isLockConflict())
            throw ErroDeEntrada(QStringLiteral("Número de nota já utilizado"));
        throw;
    }
}

// Undoes ReservaNumeroNota, after which the number can be reserved again. A number that was not in
// the register passes silently, since the count of deleted rows is not looked at.
void LiberaNumeroNota(Transaction& transacao, const QString& loja, int nf)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from NUMEROSNOTAFISCAL where CDLOJA = :CDLOJA and NF = :NF"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NF"), nf);
    q.execSql();
}

// Returns the text of the refusal, or nullopt when the sale can receive a note. Only pending and
// issued notes block it, so a sale whose note was cancelled can have a new one. With several
// blocking notes the message names the lowest number.
std::optional<QString> RecusaVendaDaNota(Transaction& transacao, const QString& loja, int nboleto)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select first 1 NF from CABNOTAFISCAL where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO and "
                            "STATUS in ('P', 'E') order by NF"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), nboleto);
    q.open();
    if (!q.eof()) {
        const QString nf = q.field(0).asString();
        q.close();
        return QStringLiteral("Esta venda já foi usada na nota fiscal numero ") + nf + QStringLiteral(".");
    }
    q.close();
    // Only a sale of this store: another store's sale of the same number is another document.
    q.setSql(QStringLiteral("select 1 from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), nboleto);
    q.open();
    const bool existe = !q.eof();
    q.close();
    if (!existe)
        return QStringLiteral("Código não encontrado.");
    return std::nullopt;
}

namespace {

QVariant ValorNota(const Decimal& d)
{
    return QVariant::fromValue(d);
}

} // namespace

// Includes or alters a note in the caller's transaction and returns its number, which on an
// inclusion may differ from `nota.nf`. Refusals are thrown as ErroDeEntrada, some of them after
// rows have been written, so the caller must not commit once this throws.
int GravaNotaFiscal(Transaction& t, const GravacaoNota& nota)
{
    const TabelasNota tabelas = TabelasDaFamilia(nota.familia);
    const bool venda = nota.familia == FamiliaNota::Venda;
    // Notes outside sales have no sale number; 0 fills that part of the key in all three tables.
    const int nboleto = venda ? nota.nboleto : 0;
    const QString loja = nota.loja;
    int nf = nota.nf;
    // Serves only to recognise key columns by name in the loop below. Its NF may still be the
    // number from before the counter ran, so the statements use `chaveGravada` instead.
    const QVariantMap chave{{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), nboleto}, {QStringLiteral("NF"), nf}};

    // The header the editor gives, without what the rule itself decides: the key, the direction,
    // the numbering kind, the status, and a creditor on a sale's note.
    ValoresCadastro colunas;
    QString status = QStringLiteral("P");
    bool comCredor = false;
    // Names are compared in upper case, so the editor may send them in any case. STATUS is held
    // back to be decided once below; left in the list, it would appear twice in the statement.
    for (const auto& [coluna, valor] : nota.cabecalho) {
        const QString nome = coluna.toUpper();
        if (nome == QLatin1String("STATUS")) {
            status = valor.toString().trimmed();
            continue;
        }
        if (chave.contains(nome) || nome == QLatin1String("E_S") || nome == QLatin1String("TIPONOTA")
            || (venda && nome == QLatin1String("CDFRN")))
            continue;
        comCredor = comCredor || nome == QLatin1String("CDFRN");
        colunas.append({nome, valor});
    }
    // A new note is pending whatever the editor sent. An alteration keeps "E" or "C", and anything
    // else, such as an empty status, falls back to "P".
    if (nota.inclusao || (status != QLatin1String("E") && status != QLatin1String("C")))
        status = QStringLiteral("P");
    colunas.append({QStringLiteral("STATUS"), status});
    colunas.append({QStringLiteral("E_S"), QStringLiteral("S")});
    // The creditor column is written even when the editor gave none, so an alteration clears a
    // creditor stored earlier.
    if (!venda && !comCredor)
        colunas.append({QStringLiteral("CDFRN"), QVariant()});
    colunas.append({QStringLiteral("USUARIOALT"), nota.usuario.isEmpty() ? QVariant() : QVariant(nota.usuario.left(10))});
    colunas.append({QStringLiteral("DATAALT"), nota.momento.isValid() ? nota.momento : QDateTime::currentDateTime()});
    if (nota.inclusao) {
        if (venda) {
            if (const auto recusa = RecusaVendaDaNota(t, loja, nboleto))
                throw ErroDeEntrada(*recusa);
        }
        // Numbering happens on inclusion only; an altered note keeps the number it came with.
        // Typed numbers must be positive and free, while the other kind takes the next one from
        // the counter.
        if (nota.numeracaoDigitada) {
            if (nf <= 0)
                throw ErroDeEntrada(QStringLiteral("Informe o numero da nota fiscal ."));
            if (NumeroNotaUsado(t, loja, nf))
                throw ErroDeEntrada(QStringLiteral("O número da nota já existe."));
        } else {
            nf = PegaProximaNota(t, loja);
            // A number typed earlier under the other numbering may stand in the counter's way.
            if (NumeroNotaUsado(t, loja, nf))
                throw ErroDeEntrada(QStringLiteral("A nota número %1, a próxima do contador, já existe nesta empresa: "
                                                   "confira o número da nota fiscal nos parâmetros.")
                                        .arg(nf));
        }
        // The check above sees only committed notes; the register's key holds the number against
        // a save still running at another workstation.
        ReservaNumeroNota(t, loja, nf);
    }
    // Built only now, when `nf` is final. Its names double as the parameter names of the
    // statements below.
    const QVariantMap chaveGravada{{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), nboleto}, {QStringLiteral("NF"), nf}};
    // An alteration's statement is prepared over the note as the clerk read it, under its lock
    // until the commit, before anything is written: a note issued, cancelled or changed at another
    // workstation is not overwritten.
    const LinhaCadastro linha{QLatin1String(tabelas.cabecalho),
                              {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("NF")},
                              {loja, nboleto, nf},
                              nota.inclusao,
                              colunas,
                              nota.inclusao ? nullptr : nota.lido};
    // Prepared here but executed further down, so it needs a query object of its own while the
    // cancellation statements run in between.
    Query grava(t.database(), t);
    PreparaLinhaCadastro(grava, linha);

    // The cancellation belongs to this transaction: a failing header write takes it back too.
    if (venda && !nota.inclusao && status == QLatin1String("C")) {
        // Cancelling takes the note number off the sale's receivables and off the sale itself.
        CarimbaNotaNaVenda(t, loja, nboleto, QString());
        ExecutaSql(t, QStringLiteral("update CABVENDAS set NF = null where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"),
                   {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), nboleto}});
    }

    grava.execSql();
    // An alteration that touches no row means the note is gone or no longer as it was read.
    // Throwing here stops the items and instalments from being written without their header.
    if (!nota.inclusao && grava.rowsAffected() == 0)
        throw ErroDeEntrada(nota.lido ? MensagemLinhaNaoGravada(t, linha)
                                      : QStringLiteral("A nota %1 não foi encontrada: foi excluída em outra estação.").arg(nf));

    // Also runs on each alteration of a note that is not cancelled, so the stamp on the
    // receivables is renewed. The sale's own NF is set here only under typed numbering.
    if (venda && status != QLatin1String("C")) {
        if (nota.numeracaoDigitada)
            ExecutaSql(t, QStringLiteral("update CABVENDAS set TIPONOTA = '1', NF = :NF where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"),
                       chaveGravada);
        CarimbaNotaNaVenda(t, loja, nboleto, QString::number(nf));
    }

    // The rows of the note are written again from the editor's tables.
    const QString onde = QStringLiteral(" where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO and NF = :NF");
    // Deleting first lets items or instalments removed in the editor disappear, and an empty list
    // leaves the note with none.
    ExecutaSql(t, QStringLiteral("delete from ") + QLatin1String(tabelas.itens) + onde, chaveGravada);
    ExecutaSql(t, QStringLiteral("delete from ") + QLatin1String(tabelas.parcelas) + onde, chaveGravada);
    {
        // One statement serves all the items, so every parameter is set again on each pass; a
        // skipped one could carry over the previous item's value.
        Query q(t.database(), t);
        q.setSql(insertStatement(QLatin1String(tabelas.itens),
                                 {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("NF"), QStringLiteral("ITEM"),
                                  QStringLiteral("CDMRC"), QStringLiteral("QUANTIDADE"), QStringLiteral("DESCONTO"),
                                  QStringLiteral("PRUNIT"), QStringLiteral("CFOP"), QStringLiteral("CLASFISCAL"),
                                  QStringLiteral("SITTRIBUTARIA")}));
        // Blank codes are stored as null and the others trimmed.
        auto textoOuNulo = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); };
        for (const ItemNota& i : nota.itens) {
            for (auto it = chaveGravada.cbegin(); it != chaveGravada.cend(); ++it)
                q.setParam(it.key(), it.value());
            q.setParam(QStringLiteral("ITEM"), i.item);
            q.setParam(QStringLiteral("CDMRC"), i.cdmrc);
            q.setParam(QStringLiteral("QUANTIDADE"), i.quantidade);
            q.setParam(QStringLiteral("DESCONTO"), ValorNota(i.desconto));
            q.setParam(QStringLiteral("PRUNIT"), ValorNota(i.prunit));
            q.setParam(QStringLiteral("CFOP"), textoOuNulo(i.cfop));
            q.setParam(QStringLiteral("CLASFISCAL"), textoOuNulo(i.clasfiscal));
            q.setParam(QStringLiteral("SITTRIBUTARIA"), textoOuNulo(i.sittributaria));
            q.execSql();
        }
    }
    {
        Query q(t.database(), t);
        q.setSql(insertStatement(QLatin1String(tabelas.parcelas),
                                 {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("NF"), QStringLiteral("NPARCELA"),
                                  QStringLiteral("CDMPG"), QStringLiteral("DTVENC"), QStringLiteral("VALOR"),
                                  QStringLiteral("CODCONTA")}));
        for (const ParcelaNota& p : nota.parcelas) {
            for (auto it = chaveGravada.cbegin(); it != chaveGravada.cend(); ++it)
                q.setParam(it.key(), it.value());
            q.setParam(QStringLiteral("NPARCELA"), p.nparcela);
            q.setParam(QStringLiteral("CDMPG"), p.cdmpg);
            // An instalment without a valid due date is stored with null.
            q.setParam(QStringLiteral("DTVENC"), p.dtvenc.isValid() ? QVariant(p.dtvenc) : QVariant());
            q.setParam(QStringLiteral("VALOR"), ValorNota(p.valor));
            // Kept as loaded, so that a rewrite never drops the account the sale gave.
            q.setParam(QStringLiteral("CODCONTA"), p.codconta);
            q.execSql();
        }
    }
    return nf;
}

// ------------------------------------------------------------------ ICMS

namespace {

// A value at two decimals, as whole hundredths (a rate's 17,555 % gives 1756).
qint64 CentesimosIcms(const Decimal& d)
{
    // A value that cannot be rescaled to two decimals counts as zero instead of raising an error.
    const std::optional<Decimal> r = d.rescaled(2);
    return r ? r->units() : 0;
}

// A rate in percent as hundredths of a percent, the unit the computation multiplies by.
qint64 CentesimosTaxaIcms(double percentual)
{
    // Rounding is needed because a double may fall just under the wanted integer: 0.29 * 100 gives
    // 28.999999999999996, which truncation would turn into 28.
    return std::llround(percentual * 100);
}

} // namespace

// The rates come from the row that pairs the store's state with the customer's. The left joins
// keep the customer's row even without such a pair, leaving `linhaIcms` false and both rates 0. An
// unknown customer returns the structure's defaults.
DadosIcms LeDadosIcms(Database& db, const QString& loja, const QVariant& cdclie)
{
    DadosIcms d;
    Query q(db);
    q.setSql(QStringLiteral("select c.TIPO, c.SUFRAMA, i.ESTADO_ORG, i.ICMS_VENDA_PJ, i.ICMS_VENDA_PF, i.SUBSTITUICAO from CLIENTES c "
                            "left join LOJA l on l.CDLOJA = :CDLOJA "
                            "left join ICMS i on i.ESTADO_ORG = l.ESTADO and i.ESTADO_DEST = c.ESTRES "
                            "where c.CDCLIE = :CDCLIE"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("CDCLIE"), cdclie);
    q.open();
    if (!q.eof()) {
        d.pessoaJuridica = q.fieldByName(QStringLiteral("TIPO")).asString().trimmed() == QLatin1String("J");
        d.suframa = q.fieldByName(QStringLiteral("SUFRAMA")).asString().trimmed() == QLatin1String("S");
        d.linhaIcms = !q.fieldByName(QStringLiteral("ESTADO_ORG")).isNull();
        // Companies and individuals have separate rate columns, so `pessoaJuridica` must be set
        // before this line.
        const Field& taxa = q.fieldByName(d.pessoaJuridica ? QStringLiteral("ICMS_VENDA_PJ") : QStringLiteral("ICMS_VENDA_PF"));
        // Goes through whole hundredths so that the rate has at most two decimals: 18.00 becomes
        // 1800 and then 18.0.
        d.aliquota = taxa.isNull() ? 0 : CentesimosIcms(taxa.asDecimal()) / 100.0;
        const Field& st = q.fieldByName(QStringLiteral("SUBSTITUICAO"));
        d.substituicao = st.isNull() ? 0 : CentesimosIcms(st.asDecimal()) / 100.0;
    }
    q.close();
    return d;
}

namespace {

// `centavos` x `centesimos` / 10000, rounded half away from zero: a percentage with two decimals.
qint64 PercentualIcms(qint64 centavos, qint64 centesimos)
{
    const qint64 produto = centavos * centesimos;
    const qint64 q = produto / 10000;
    const qint64 resto = produto % 10000;
    // The remainder takes the product's sign in C++, hence the absolute value. For 150 x 700 the
    // product is 105000, quotient 10 and remainder 5000, which rounds to 11; with -150 the result
    // is -11.
    if (2 * std::llabs(resto) >= 10000)
        return q + (produto < 0 ? -1 : 1);
    return q;
}

} // namespace

// Picks one of three regimes, SUFRAMA before the kind of person, and then adds the extras. Amounts
// are held in whole cents until the end, so each percentage is rounded once, to the cent.
ResultadoIcms CalculaIcms(const EntradaIcms& e)
{
    ResultadoIcms r;
    const qint64 t = CentesimosIcms(e.totalLabel);
    const qint64 p = CentesimosIcms(e.totalProdutos);
    const qint64 aliquota = CentesimosTaxaIcms(e.dados.aliquota);
    const qint64 substituicao = CentesimosTaxaIcms(e.dados.substituicao);
    qint64 base = 0, valor = 0, baseSt = 0, valorSt = 0, produtos = p, total = 0;
    if (e.dados.suframa) {
        // For a label total of 100.00, 7% comes off and the products are 93.00. The substitution
        // base is 125%, or 125.00, its tax at 17% is 21.25, and the total is 114.25. The ordinary
        // base and tax stay at zero, and the rates read from the table play no part.
        produtos = t - PercentualIcms(t, 700);
        baseSt = PercentualIcms(t, 12500);
        valorSt = PercentualIcms(baseSt, 1700);
        total = produtos + valorSt;
    } else if (e.dados.pessoaJuridica) {
        // With a rate of zero, as when no ICMS row was found, the base, the tax and the
        // substitution all stay at zero.
        if (aliquota > 0) {
            base = p;
            valor = PercentualIcms(p, aliquota);
            if (substituicao != 0) {
                baseSt = PercentualIcms(t, 12500);
                // Substitution charges only what exceeds the ordinary tax. With both totals at
                // 100.00 and both rates at 18%, the tax is 18.00, the substitution base 125.00,
                // and 22.50 - 18.00 leaves 4.50.
                valorSt = PercentualIcms(baseSt, substituicao) - valor;
            }
        }
        // Only the substitution tax is added to the products; the ordinary ICMS is shown on the
        // note without raising its total.
        total = p + valorSt;
    } else {
        // An individual gets the base even at a zero rate, and a substitution rate in the table is
        // ignored.
        base = p;
        valor = PercentualIcms(p, aliquota);
        total = p;
    }
    // Extras enter after the taxes, so they raise the total without changing any base. A missing
    // one is returned as 0.00.
    for (int i = 0; i < 4; ++i) {
        const qint64 extra = e.extras[i] ? CentesimosIcms(*e.extras[i]) : 0;
        r.extras[i] = Decimal(extra, 2);
        total += extra;
    }
    r.baseIcms = Decimal(base, 2);
    r.valorIcms = Decimal(valor, 2);
    r.baseSubst = Decimal(baseSt, 2);
    r.valorSubst = Decimal(valorSt, 2);
    r.totalProdutos = Decimal(produtos, 2);
    r.totalNota = Decimal(total, 2);
    return r;
}
