/*
 * Turns document instalments and settlements into rows of MOVCCORRENTE, removes those rows again,
 * and computes account balances and payment fees. PostaParcelaDocumento is the entry point for
 * documents: it reads the payment means, then builds either an account entry for InsereLancamento
 * or a title for InsereTituloReceber. The removal functions find rows by the same columns the
 * insert fills, so a change to what is written must be matched in their conditions. Amounts stay
 * integer centavos in the code and become decimals just at the parameters, through ValorMonetario
 * and CentavosDe.
 */
#include "finance/RegrasFinanceiras.h"

#include "core/Sessao.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QList>
#include <QLocale>


// The clock is read once here, so rows posted with the same returned value share one DATACAD.
AutorFinanceiro AutorAtual()
{
    AutorFinanceiro autor;
    autor.loja = sessao::CodigoEmpresa();
    autor.usuario = sessao::UsuarioAtual();
    autor.momento = QDateTime::currentDateTime();
    return autor;
}

// The integer is taken as units of scale 2, so no floating point is involved: 123456 becomes
// 1234.56.
QVariant ValorMonetario(Centavos valor)
{
    return QVariant::fromValue(Decimal(valor, 2));
}

Centavos CentavosDe(const QVariant& valor)
{
    return dbvalue::toDecimal(valor, 2).units();
}

QString FormataCentavos(Centavos valor)
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // The sign is kept apart because the integer division below would lose it on amounts under one
    // real: -50 gives 0 and 50, shown as "-0,50".
    const QString sinal = valor < 0 ? QStringLiteral("-") : QString();
    const qint64 absoluto = valor < 0 ? -valor : valor;
    // The remainder is padded to two digits, so 105 gives "1" and "05", that is "1,05", and
    // -123456 gives "-1.234,56".
    return sinal + brasil.toString(absoluto / 100) + QLatin1Char(',')
        + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

QVariant ValorTextoOuNulo(const QString& texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Zero stands for "none" here, so a column where 0 is a real value must be bound directly instead.
QVariant ValorNumeroOuNulo(qint64 numero)
{
    return numero == 0 ? QVariant() : QVariant(numero);
}

QVariant ValorDataOuNulo(const QDate& data)
{
    return data.isValid() ? QVariant(data) : QVariant();
}

// A Firebird generator works outside transaction control: two workstations never draw the same
// number, and a rollback leaves a gap in the sequence instead of returning the number.
qint64 ProximoNumeroFinanceiro(Transaction& transacao)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select gen_id(gen_finan, 1) from rdb$database"));
    q.open();
    const qint64 numero = q.field(0).asInt64();
    q.close();
    return numero;
}

// ------------------------------------------------------------------ account entries

qint64 InsereLancamento(Transaction& transacao, const LancamentoConta& l, const AutorFinanceiro& autor)
{
    // The checks run before the number is drawn and before any SQL, so a refused entry uses up no
    // number and writes nothing.
    if (l.conta <= 0)
        throw ErroFinanceiro(QStringLiteral("Lançamento sem conta corrente."));
    // The sign never carries the direction: a negative amount is refused even with aceitaZero,
    // which lets through exactly 0 and nothing below it.
    if (l.valor < 0 || (l.valor == 0 && !l.aceitaZero))
        throw ErroFinanceiro(QStringLiteral("O valor do lançamento deve ser maior que zero."));
    if (l.dc != QLatin1String("C") && l.dc != QLatin1String("D"))
        throw ErroFinanceiro(QStringLiteral("O lançamento deve ser de débito ou de crédito."));
    // The back link of a settlement is its title and its origin, never one without the other.
    if (l.veio.isEmpty() != (l.titulo == 0))
        throw ErroFinanceiro(QStringLiteral("Lançamento de baixa sem o título ou sem a origem."));

    const qint64 codigo = ProximoNumeroFinanceiro(transacao);
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, DATA, VALOR, DC, HISTORICO, NDOCUM, CDPLAN, CDCOM, DRE, "
        "VEIO, CCDELETA, ORIGEM, USUARIOCAD, DATACAD) values (:CODMOV, :CDCC, :LOJA, :DATA, :VALOR, :DC, :HISTORICO, "
        ":NDOCUM, :CDPLAN, :CDCOM, :DRE, :VEIO, :CCDELETA, :ORIGEM, :USUARIOCAD, :DATACAD)"));
    q.setParam(QStringLiteral("CODMOV"), codigo);
    q.setParam(QStringLiteral("CDCC"), l.conta);
    q.setParam(QStringLiteral("LOJA"), ValorTextoOuNulo(autor.loja));
    q.setParam(QStringLiteral("DATA"), ValorDataOuNulo(l.data));
    q.setParam(QStringLiteral("VALOR"), ValorMonetario(l.valor));
    q.setParam(QStringLiteral("DC"), l.dc);
    q.setParam(QStringLiteral("HISTORICO"), ValorTextoOuNulo(l.historico));
    // With textosVazios the text is bound as it stands, without the conversion of empty to NULL.
    // The same switch governs CDCOM below.
    q.setParam(QStringLiteral("NDOCUM"), l.textosVazios ? QVariant(l.documento) : ValorTextoOuNulo(l.documento));
    q.setParam(QStringLiteral("CDPLAN"), ValorTextoOuNulo(l.plano));
    q.setParam(QStringLiteral("CDCOM"), l.textosVazios ? QVariant(l.representante) : ValorTextoOuNulo(l.representante));
    q.setParam(QStringLiteral("DRE"), ValorTextoOuNulo(l.dre));
    q.setParam(QStringLiteral("VEIO"), ValorTextoOuNulo(l.veio));
    // An entry that settles no title gets NULL in CCDELETA, not 0. RemoveLancamentosDocumento
    // relies on this when it tests "CCDELETA is null" to leave settlements alone.
    q.setParam(QStringLiteral("CCDELETA"), ValorNumeroOuNulo(l.titulo));
    q.setParam(QStringLiteral("ORIGEM"), ValorTextoOuNulo(l.origem));
    q.setParam(QStringLiteral("USUARIOCAD"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATACAD"), autor.momento);
    q.execSql();
    return codigo;
}

// One pass over the account gives the count and both sums. The CASE yields NULL for the other
// direction, which SUM skips, and COALESCE turns the sum of no rows into 0. Credits of 100,00 and
// debits of 30,00 give 10000 - 3000 = 7000.
SaldoDeConta SaldoConta(Transaction& transacao, int conta)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "select count(*), coalesce(sum(case when DC = 'C' then VALOR end), 0), "
        "coalesce(sum(case when DC = 'D' then VALOR end), 0) from MOVCCORRENTE where CDCC = :CDCC"));
    q.setParam(QStringLiteral("CDCC"), conta);
    q.open();
    SaldoDeConta saldo;
    saldo.registros = q.field(0).asInteger();
    saldo.saldo = CentavosDe(q.field(1).value()) - CentavosDe(q.field(2).value());
    q.close();
    return saldo;
}

// Works by difference instead of summing the deleted rows: the balance of the account is taken
// before and after the delete, and the gap is posted as one entry. With 500,00 before and 120,00
// after, the gap of 38000 becomes a credit of 380,00; with 100,00 before and 250,00 after, -15000
// becomes a debit of 150,00.
int LimpaLancamentosPorPeriodo(Transaction& transacao, const QString& lojaDe, const QString& lojaAte, const QDate& de,
                               const QDate& ate, const AutorFinanceiro& autor)
{
    const QString doPeriodo = QStringLiteral(" from MOVCCORRENTE where LOJA between :LOJADE and :LOJAATE and DATA between :DE and :ATE");
    const auto apaga = [&] {
        Query d(transacao.database(), transacao);
        d.setSql(QStringLiteral("delete") + doPeriodo);
        d.setParam(QStringLiteral("LOJADE"), lojaDe);
        d.setParam(QStringLiteral("LOJAATE"), lojaAte);
        d.setParam(QStringLiteral("DE"), de);
        d.setParam(QStringLiteral("ATE"), ate);
        d.execSql();
    };
    // Every entry deleted is carried, a large one too: a real entry of any size stays in the balance.
    QList<int> contas;
    {
        // The list is read to its end before the first update, and its order fixes the positions
        // that pair contas with saldos in the last loop.
        Query q(transacao.database(), transacao);
        q.setSql(QStringLiteral("select CODCONTA from CONTA order by CODCONTA"));
        for (q.open(); !q.eof(); q.next())
            contas << q.field(0).asInteger();
    }
    QList<Centavos> saldos;
    for (int conta : contas) {
        // This must be read before apaga runs. It covers all stores and dates, so entries outside
        // the range count equally before and after and cancel out of the difference.
        const Centavos saldo = SaldoConta(transacao, conta).saldo;
        saldos << saldo;
        Query u(transacao.database(), transacao);
        u.setSql(QStringLiteral("update CONTA set SALDO = :SALDO where CODCONTA = :CODCONTA"));
        u.setParam(QStringLiteral("SALDO"), ValorMonetario(saldo));
        u.setParam(QStringLiteral("CODCONTA"), conta);
        u.execSql();
    }
    // The delete has to stand between the two loops: earlier, the old balances would be lost;
    // later, the differences would all be 0 and nothing would be carried.
    apaga();
    for (int i = 0; i < contas.size(); ++i) {
        const Centavos diferenca = saldos[i] - SaldoConta(transacao, contas[i]).saldo;
        LancamentoConta l;
        l.conta = contas[i];
        l.data = ate;
        l.valor = diferenca < 0 ? -diferenca : diferenca;
        l.dc = diferenca < 0 ? QStringLiteral("D") : QStringLiteral("C");
        l.historico = QStringLiteral("SALDO ANTERIOR DEVIDO A LIMPEZA DA CONTA");
        l.dre = QStringLiteral("N");
        l.textosVazios = true;
        // An account that lost nothing has a difference of 0 and still gets its entry, as a
        // credit. Without this flag InsereLancamento would throw on it and stop the purge. It is
        // also why the number of accounts equals the number of entries returned.
        l.aceitaZero = true;
        InsereLancamento(transacao, l, autor);
    }
    return int(contas.size());
}

QString TextoSaldo(const SaldoDeConta& saldo)
{
    return QStringLiteral("Registros: ") + QString::number(saldo.registros) + QStringLiteral("  Saldo: ")
        + FormataCentavos(saldo.saldo);
}

QString TipoDaConta(Transaction& transacao, int conta)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select TIPO from CONTA where CODCONTA = :CODCONTA"));
    q.setParam(QStringLiteral("CODCONTA"), conta);
    q.open();
    // Trimmed so that padding in the column cannot defeat the exact comparison made in DcDeVenda.
    const QString tipo = q.eof() ? QString() : q.field(0).asString().trimmed();
    q.close();
    return tipo;
}

// The comparison is exact and case-sensitive. The empty type TipoDaConta returns for an unknown
// account falls into the credit branch.
QString DcDeVenda(const QString& tipoConta)
{
    return tipoConta == QLatin1String("Cliente") ? QStringLiteral("D") : QStringLiteral("C");
}

int RemoveLancamentosDocumento(Transaction& transacao, const QString& documento, const QString& loja,
                               const QString& origem, const QString& historico)
{
    Query q(transacao.database(), transacao);
    // The number and store bind both branches of the OR. A row marked with another origin fails
    // both, since its ORIGEM is neither equal nor NULL: undoing sale 15 with "V" leaves the "C"
    // row of purchase 15 in place.
    q.setSql(QStringLiteral("delete from MOVCCORRENTE where NDOCUM = :NDOCUM and LOJA = :LOJA "
                            "and (ORIGEM = :ORIGEM or (ORIGEM is null and HISTORICO = :HISTORICO and VEIO is null "
                            "and CCDELETA is null))"));
    q.setParam(QStringLiteral("NDOCUM"), documento);
    q.setParam(QStringLiteral("LOJA"), loja);
    q.setParam(QStringLiteral("ORIGEM"), origem);
    q.setParam(QStringLiteral("HISTORICO"), historico);
    q.execSql();
    return q.rowsAffected();
}

int RemoveLancamentosTitulo(Transaction& transacao, qint64 titulo, const QString& veio)
{
    Query q(transacao.database(), transacao);
    // VEIO is bound in just one branch because the shorter statement has no such parameter.
    if (veio.isEmpty()) {
        q.setSql(QStringLiteral("delete from MOVCCORRENTE where CCDELETA = :CCDELETA"));
    } else {
        q.setSql(QStringLiteral("delete from MOVCCORRENTE where CCDELETA = :CCDELETA and VEIO = :VEIO"));
        q.setParam(QStringLiteral("VEIO"), veio);
    }
    q.setParam(QStringLiteral("CCDELETA"), titulo);
    q.execSql();
    return q.rowsAffected();
}

int DefineDreDasBaixas(Transaction& transacao, const QString& dre)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update MOVCCORRENTE set DRE = :DRE where VEIO in ('R', 'P')"));
    // An empty text clears the column to NULL instead of storing a blank.
    q.setParam(QStringLiteral("DRE"), ValorTextoOuNulo(dre));
    q.execSql();
    return q.rowsAffected();
}

// ------------------------------------------------------------------ payment means

Centavos MeioPagamento::taxaDaParcela(Centavos valorParcela) const
{
    // Both tests give 0 before PERCVALOR is looked at, so a means without a fee needs no valid
    // kind.
    if (taxaVazia || taxa == 0)
        return 0;
    // Anything other than "V", an empty kind included, is worked out as a percentage.
    if (percValor == QLatin1String("V"))
        return taxa;
    // TAXA is a percentage in hundredths: value × TAXA / 100, rounded half away from zero.
    const qint64 produto = valorParcela * taxa;
    // Integer division truncates toward zero, so half the divisor is added with the sign of the
    // product. For 33,33 at 2,50%, 3333 × 250 = 833250, plus 5000, over 10000 gives 83, that is
    // 0,83.
    const qint64 metade = produto >= 0 ? 5000 : -5000;
    return (produto + metade) / 10000;
}

// Without a row the result keeps its defaults, so callers must test existe before using the rest.
// The one-letter columns are trimmed because they are compared exactly afterwards.
MeioPagamento LeMeioPagamento(Transaction& transacao, const QString& codigo)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "select CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, DEBCREDITO, PERCVALOR, CARTAODC from MEIOPGTO "
        "where CDMPG = :CDMPG"));
    q.setParam(QStringLiteral("CDMPG"), codigo);
    q.open();
    MeioPagamento m;
    if (!q.eof()) {
        m.existe = true;
        m.codigo = q.fieldByName(QStringLiteral("CDMPG")).asString();
        m.descricao = q.fieldByName(QStringLiteral("DESCRMEIO")).asString();
        m.finalidade = q.fieldByName(QStringLiteral("FINMEIO")).asString().trimmed();
        m.plano = q.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed();
        const Field& taxa = q.fieldByName(QStringLiteral("TAXA"));
        m.taxaVazia = taxa.isNull();
        m.taxa = CentavosDe(taxa.value());
        m.debCredito = q.fieldByName(QStringLiteral("DEBCREDITO")).asString().trimmed();
        m.percValor = q.fieldByName(QStringLiteral("PERCVALOR")).asString().trimmed();
        m.cartao = q.fieldByName(QStringLiteral("CARTAODC")).asString().trimmed();
    }
    q.close();
    return m;
}

// ------------------------------------------------------------------ instalments of documents

PostagemParcela PostaParcelaDocumento(Transaction& transacao, const ParcelaDocumento& p, const RegraDocumento& regra,
                                      const AutorFinanceiro& autor)
{
    PostagemParcela postagem;
    // Tested before the means is read, so an instalment of no value passes even when its means
    // does not exist.
    if (p.valor <= 0)
        return postagem;
    const MeioPagamento meio = LeMeioPagamento(transacao, p.meio);
    if (!meio.existe)
        throw ErroFinanceiro(QStringLiteral("Meio de pagamento \"%1\" não cadastrado.").arg(p.meio));
    // Blanks count as no account here, and the choice serves both the entry and the title.
    const QString plano = p.plano.trimmed().isEmpty() ? meio.plano : p.plano.trimmed();
    if (!meio.geraTitulo()) {
        if (regra.semFinanceiro)
            return postagem;
        LancamentoConta l;
        l.conta = p.conta;
        // An instalment without a posting date falls back to its due date.
        l.data = p.dataLancamento.isValid() ? p.dataLancamento : p.vencimento;
        l.valor = p.valor;
        // The account type is queried just when the rule leaves the direction open.
        l.dc = regra.sempreCredito ? QStringLiteral("C") : DcDeVenda(TipoDaConta(transacao, p.conta));
        l.historico = regra.historico;
        // Document text, origin and history written here are what RemoveLancamentosDocumento
        // searches for. The origin of settlement and the title stay empty, which marks the entry
        // as the document's own.
        l.documento = QString::number(p.numero);
        l.plano = plano;
        l.dre = regra.dre;
        l.origem = regra.origem;
        postagem.lancamento = InsereLancamento(transacao, l, autor);
        return postagem;
    }
    TituloReceber t;
    t.cliente = p.cliente;
    t.ntitulo = p.ntitulo;
    t.nboleto = p.numero;
    t.duplicata = p.duplicata;
    t.nduplic = p.documentoParcela;
    t.parcela = p.parcela;
    t.dtitulo = p.dataDocumento;
    t.vencimento = p.vencimento;
    // The amount is 1 centavo, not zero, for a document without finance. The fee below still uses
    // the full instalment: 100,00 at 2,50% stores a value of 0,01 with fees of 2,50.
    t.valor = regra.semFinanceiro ? 1 : p.valor;
    t.taxas = meio.taxaDaParcela(p.valor);
    t.vlRecebido = ValorMonetario(0);
    t.meio = meio.codigo;
    t.conta = p.conta;
    t.plano = plano;
    t.representante = p.representante;
    t.tipoCheque = p.tipoCheque;
    t.historico = p.historicoTitulo;
    t.forma = p.forma;
    t.origem = regra.origem;
    postagem.titulo = InsereTituloReceber(transacao, t, autor);
    return postagem;
}
