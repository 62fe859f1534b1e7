/*
 * Posts stock movements to the ledger LANCAMOVIM and keeps the balance and counters of MERLOJ in
 * step with it. A posted line is inserted in the ledger, AlteracaoDe turns it into column changes
 * and AlteraSaldo applies them; a reversal deletes the ledger rows and applies the same changes
 * with the sign turned. Work of several statements runs inside a savepoint of the caller's
 * transaction, so it is done whole or not at all, and the commit is left to the caller. The
 * consolidation methods go the other way and recompute MERLOJ from the ledger and the pending
 * orders. Prepared queries and code directions are cached per object.
 */
#include "stock/LancamentoEstoque.h"

#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QVariantMap>

#include <utility>
#include <vector>

// The sign given here decides the direction of document postings, and the seeding of MOVIM copies
// it there. The codes are compared as text, so the leading zero counts. The bound is written out
// and has to grow with the list.
const TipoMovimentacao TiposDeMovimentacao[15] = {
    {"01", 'E', "COMPRA"},
    {"03", 'E', "DEVOLUCAO DE VENDA"},
    {"04", 'E', "TRANSFERENCIA ENTRADA"},
    {"07", 'E', "ORDEM DE MONTAGEM ENTRADA"},
    {"10", 'E', "ACERTO DE ESTOQUE ENTRADA"},
    {"20", 'E', "CONSIGNACAO ENTRADA"},
    {"22", 'E', "DEVOLUCAO CONSIGNACAO ENTRADA"},
    {"50", 'S', "SAIDA PARA LIVROS FISCAIS"},
    {"51", 'S', "VENDA"},
    {"53", 'S', "DEVOLUCAO A FORNECEDOR"},
    {"54", 'S', "TRANSFERENCIA SAIDA"},
    {"56", 'S', "ORDEM DE MONTAGEM SAIDA"},
    {"60", 'S', "ACERTO DE ESTOQUE SAIDA"},
    {"70", 'S', "CONSIGNACAO SAIDA"},
    {"72", 'S', "DEVOLUCAO CONSIGNACAO SAIDA"},
};

// Anything but exactly "E" is an exit, an empty mark or a small "e" included. SqlSinalDaMarca
// applies the same rule inside SQL, so the two must change together.
SentidoMovimento SentidoDaMarca(const QString& entradaSaida)
{
    return entradaSaida == QLatin1String("E") ? SentidoMovimento::Entrada : SentidoMovimento::Saida;
}

// The argument is placed in the SQL as it stands, so it must be a column expression such as M.E_S,
// not a value. A null mark fails the comparison and gives -1.
QString SqlSinalDaMarca(const QString& entradaSaida)
{
    return QStringLiteral("(case when %1 = 'E' then 1 else -1 end)").arg(entradaSaida);
}

// "60" gives an exit and "01" an entry; a code outside the table gives nothing, which sends
// Sentido on to the MOVIM register.
std::optional<SentidoMovimento> SentidoDoSistema(const QString& codigo)
{
    for (const TipoMovimentacao& t : TiposDeMovimentacao)
        if (codigo == QLatin1String(t.codigo))
            return t.sinal == 'E' ? SentidoMovimento::Entrada : SentidoMovimento::Saida;
    return std::nullopt;
}

// Two closed ranges, 00 to 13 and 49 to 62, built once on the first call. They do not follow the
// table above: 20, 22, 70 and 72 are in the table but not reserved.
const QStringList& CodigosMovimReservados()
{
    static const QStringList codigos = [] {
        QStringList c;
        // Padded to two digits, so 7 becomes "07", the form in which the codes are compared.
        for (int i = 0; i <= 13; ++i)
            c << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        for (int i = 49; i <= 62; ++i)
            c << QString::number(i);
        return c;
    }();
    return codigos;
}

// An exact text match: "01" is reserved, "1" is not.
bool CodigoMovimReservado(const QString& codigo)
{
    return CodigosMovimReservados().contains(codigo);
}

// MERLOJ columns whose values come from movements, orders and counts. AlteracaoDe writes nine of
// them: SDATEST, PEDCLIE, PEDFORN, VNDPER, CMPPER, DEVPER, DEVFOR, DTULVND and STATUS.
const QStringList& AcumuladoresDeEstoque()
{
    static const QStringList colunas = {
        QStringLiteral("SDATEST"), QStringLiteral("PEDCLIE"), QStringLiteral("PEDFORN"), QStringLiteral("DISPONIVEL"),
        QStringLiteral("VNDPER"),  QStringLiteral("CMPPER"),  QStringLiteral("DEVPER"),  QStringLiteral("DEVFOR"),
        QStringLiteral("CRTPER"),  QStringLiteral("TRCPER"),  QStringLiteral("DTINPER"), QStringLiteral("DTULVND"),
        QStringLiteral("ESTFISICO"), QStringLiteral("DTBALANCO"), QStringLiteral("STATUS"),
    };
    return colunas;
}

// Blanks around the code are ignored, but a form with a point such as "5.117" does not match.
bool CfopSemMovimentoEstoque(const QString& cfop)
{
    const QString c = cfop.trimmed();
    return c == QLatin1String("5117") || c == QLatin1String("6117");
}

// Adds only the codes MOVIM lacks, so it can run again without duplicates, and a description or
// E_S already stored under a code is kept.
void SemeiaTiposDeMovimentacao(Transaction& transacao)
{
    Query existentes(transacao.database(), transacao);
    existentes.setSql(QStringLiteral("select CDMOVIM from MOVIM"));
    QStringList ha;
    for (existentes.open(); !existentes.eof(); existentes.next())
        ha << existentes.field(0).asString();
    existentes.close();
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values (:CDMOVIM, :DESCRMOVIM, :E_S)"));
    for (const TipoMovimentacao& t : TiposDeMovimentacao) {
        if (ha.contains(QLatin1String(t.codigo)))
            continue;
        q.setParam(QStringLiteral("CDMOVIM"), QString::fromLatin1(t.codigo));
        q.setParam(QStringLiteral("DESCRMOVIM"), QString::fromLatin1(t.descricao));
        q.setParam(QStringLiteral("E_S"), QString(QLatin1Char(t.sinal)));
        q.execSql();
    }
}

// ------------------------------------------------------------------ TLancamentoEstoque

// The change one line makes to its MERLOJ row: quantities added (signed) and values set.
struct TLancamentoEstoque::Alteracao {
    // Each column may appear once only: AlteraSaldo uses its name both as the assignment target
    // and as the parameter name.
    std::vector<std::pair<QString, double>> somas;
    std::vector<std::pair<QString, QVariant>> valores;
    // An empty change would leave AlteraSaldo with an update that sets nothing, so callers check
    // this first.
    bool vazia() const { return somas.empty() && valores.empty(); }

    // The same change taken back: every quantity the other way; the values set stay as they are.
    Alteracao inversa() const
    {
        // A sale of 3 holds SDATEST -3 and VNDPER +3 and comes back as SDATEST +3 and VNDPER -3.
        // The earlier DTULVND and STATUS were not recorded, so there is nothing to restore them
        // from.
        Alteracao a;
        for (const auto& [coluna, q] : somas)
            a.somas.emplace_back(coluna, -q);
        return a;
    }
};

// This text is stored in CHAVEDOC and is how a reversal finds its rows, so Estorna needs the same
// type, store and number that Lanca was given. LimpaMovimentacao builds the same form in SQL.
QString DocumentoEstoque::Chave() const
{
    return tipo + QLatin1Char('/') + loja + QLatin1Char('/') + numero;
}

namespace {

QString NomeSavepointEstoque()
{
    return QStringLiteral("LANCAMENTO_ESTOQUE");
}

} // namespace

TLancamentoEstoque::TLancamentoEstoque(Transaction& transacao) : transacao_(transacao)
{
}

// Defined here, where Query is a complete type, because the cached queries are destroyed with the
// object.
TLancamentoEstoque::~TLancamentoEstoque() = default;

// Returns one query per SQL text, created on first use. The same text gives back the same object
// with its last parameters and cursor, so a select must be closed before it is reused.
// semParametros matters only on the call that creates the query.
Query& TLancamentoEstoque::Consulta(const QString& sql, bool semParametros)
{
    auto it = consultas_.find(sql);
    if (it == consultas_.end()) {
        auto q = std::make_unique<Query>(transacao_.database(), transacao_);
        // Switched off before setSql so that the text is already taken in without a search for
        // parameters.
        if (semParametros)
            q->setParamCheck(false);
        q->setSql(sql);
        it = consultas_.emplace(sql, std::move(q)).first;
    }
    return *it->second;
}

// Under the Documento rule the built-in table wins, so an edit of MOVIM does not turn the
// direction of a sale. The other rules go by MOVIM alone. Lookups are remembered for the life of
// the object, which therefore does not notice later changes to MOVIM.
SentidoMovimento TLancamentoEstoque::Sentido(const QString& codigo, LinhaEstoque::Regra regra)
{
    if (regra == LinhaEstoque::Regra::Documento)
        if (const auto s = SentidoDoSistema(codigo))
            return *s;
    auto it = sentidos_.find(codigo);
    if (it == sentidos_.end())
        it = sentidos_.emplace(codigo, SentidoNoCadastro(codigo)).first;
    // Applied after the cache and not stored in it, because the same unregistered code must stay
    // Indefinido under the other rules, where it leaves the balance alone.
    if (regra == LinhaEstoque::Regra::OutraMovimentacao && it->second == SentidoMovimento::Indefinido)
        return SentidoMovimento::Saida;
    return it->second;
}

// A missing row gives Indefinido, while a row with any mark other than "E" gives an exit; Sentido
// depends on that distinction.
SentidoMovimento TLancamentoEstoque::SentidoNoCadastro(const QString& codigo)
{
    Query& q = Consulta(QStringLiteral("select E_S from MOVIM where CDMOVIM = :CDMOVIM"));
    q.close();
    q.setParam(QStringLiteral("CDMOVIM"), codigo);
    q.open();
    SentidoMovimento s = SentidoMovimento::Indefinido;
    if (!q.eof())
        s = SentidoDaMarca(q.field(0).asString());
    q.close();
    return s;
}

// Runs the step between a savepoint and its release. If the step throws, only the work since the
// savepoint is undone, and what the caller did earlier in the transaction remains.
template <class Passo>
void TLancamentoEstoque::EmBloco(Passo passo)
{
    // A savepoint can only be set inside a running transaction.
    transacao_.ensureStarted();
    auto comando = [this](const QString& sql) { Consulta(sql, true).execSql(); };
    comando(QStringLiteral("SAVEPOINT ") + NomeSavepointEstoque());
    try {
        passo();
    } catch (...) {
        // A failure of the rollback itself is swallowed so that the caller receives the first
        // exception, the one that tells what went wrong.
        try {
            comando(QStringLiteral("ROLLBACK TO SAVEPOINT ") + NomeSavepointEstoque());
        } catch (...) {
            // The transaction itself is gone: the caller's rollback takes everything back.
        }
        throw;
    }
    // Drops the savepoint and keeps the work, which still waits for the caller's commit.
    comando(QStringLiteral("RELEASE SAVEPOINT ") + NomeSavepointEstoque());
}

// If one line fails, none of the lines stays posted. An empty list does not even open a savepoint.
void TLancamentoEstoque::Lanca(const DocumentoEstoque& documento, const QList<LinhaEstoque>& linhas)
{
    const QString chave = documento.Chave();
    if (!linhas.isEmpty())
        EmBloco([&] {
            for (const LinhaEstoque& l : linhas)
                LancaLinha(chave, l);
        });
}

// Returns the sum of the ledger quantities removed, without regard to entry or exit, and 0 when
// nothing was found. The quantities in the lines passed in are not consulted.
double TLancamentoEstoque::Estorna(const DocumentoEstoque& documento, const QList<LinhaEstoque>& linhas)
{
    const QString chave = documento.Chave();
    double estornado = 0;
    if (!linhas.isEmpty())
        EmBloco([&] {
            for (const LinhaEstoque& l : linhas)
                estornado += EstornaLinha(chave, l);
        });
    return estornado;
}

namespace {

QVariant NuloSeVazioEstoque(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant DataOuNuloEstoque(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

// The ledger row is always written; the balance follows only where the line has a direction or
// counter and a variant.
void TLancamentoEstoque::LancaLinha(const QString& chave, const LinhaEstoque& l)
{
    Query& ins = Consulta(QStringLiteral(
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, LOJADES, DTMVMRC, NDCASS, CDMOVIM, QUANTIDADE, VALOR, "
        "USUARIO, DATAUSUARIO, CDCLIE, CDFRN, CDCOM, NF, OBS, PALET, PRAT, LOTE, VALIDADE, CHAVEDOC) values (:CDMRC, "
        ":COR, :LOJAORG, :LOJADES, :DTMVMRC, :NDCASS, :CDMOVIM, :QUANTIDADE, :VALOR, :USUARIO, :DATAUSUARIO, "
        ":CDCLIE, :CDFRN, :CDCOM, :NF, :OBS, :PALET, :PRAT, :LOTE, :VALIDADE, :CHAVEDOC)"));
    ins.setParam(QStringLiteral("CHAVEDOC"), chave);
    ins.setParam(QStringLiteral("CDMRC"), l.produto);
    ins.setParam(QStringLiteral("COR"), l.cor);
    ins.setParam(QStringLiteral("LOJAORG"), l.loja);
    ins.setParam(QStringLiteral("LOJADES"), NuloSeVazioEstoque(l.lojaPassiva));
    ins.setParam(QStringLiteral("DTMVMRC"), DataOuNuloEstoque(l.data));
    ins.setParam(QStringLiteral("NDCASS"), NuloSeVazioEstoque(l.documento));
    ins.setParam(QStringLiteral("CDMOVIM"), l.codigo);
    ins.setParam(QStringLiteral("QUANTIDADE"), l.quantidade);
    ins.setParam(QStringLiteral("VALOR"), l.valor);
    ins.setParam(QStringLiteral("USUARIO"), NuloSeVazioEstoque(l.usuario));
    // A line without its own time is stamped with the current one.
    ins.setParam(QStringLiteral("DATAUSUARIO"), l.quando.isValid() ? l.quando : QDateTime::currentDateTime());
    ins.setParam(QStringLiteral("CDCLIE"), l.cliente);
    ins.setParam(QStringLiteral("CDFRN"), l.fornecedor);
    ins.setParam(QStringLiteral("CDCOM"), NuloSeVazioEstoque(l.representante));
    ins.setParam(QStringLiteral("NF"), NuloSeVazioEstoque(l.notaFiscal));
    ins.setParam(QStringLiteral("OBS"), NuloSeVazioEstoque(l.obs));
    ins.setParam(QStringLiteral("PALET"), NuloSeVazioEstoque(l.palet));
    ins.setParam(QStringLiteral("PRAT"), NuloSeVazioEstoque(l.prat));
    ins.setParam(QStringLiteral("LOTE"), NuloSeVazioEstoque(l.lote));
    ins.setParam(QStringLiteral("VALIDADE"), DataOuNuloEstoque(l.validade));
    ins.execSql();

    const Alteracao a = AlteracaoDe(l);
    // Either the code has no direction under this rule or the line has no variant, and a null COR
    // matches no MERLOJ row in the update. The ledger row stays in both cases.
    if (a.vazia() || l.cor.isNull())
        return;
    // The update doubles as the test for the row. When it touches none and the line allows it, a
    // row of zeros is created and the change repeated: an entry of 5 then leaves SDATEST at 5.
    if (!AlteraSaldo(l, a) && l.criaLinhaDestino) {
        CriaLinhaEstoque(l);
        AlteraSaldo(l, a);
    }
}

double TLancamentoEstoque::EstornaLinha(const QString& chave, const LinhaEstoque& l)
{
    // A plain "=" would find no row with a null COR, which LancaLinha can write. The same
    // condition serves the sum and the delete, so exactly the rows added up are removed.
    const QString onde = QStringLiteral(
        " from LANCAMOVIM where CHAVEDOC = :CHAVEDOC and CDMRC = :CDMRC and COR is not distinct from :COR "
        "and LOJAORG = :LOJAORG and CDMOVIM = :CDMOVIM");
    auto identifica = [&](Query& q) {
        q.setParam(QStringLiteral("CHAVEDOC"), chave);
        q.setParam(QStringLiteral("CDMRC"), l.produto);
        q.setParam(QStringLiteral("COR"), l.cor);
        q.setParam(QStringLiteral("LOJAORG"), l.loja);
        q.setParam(QStringLiteral("CDMOVIM"), l.codigo);
    };
    // Without grouping, the select returns one row even when nothing matches, so the count and not
    // eof tells whether the posting exists.
    Query& le = Consulta(QStringLiteral("select count(*), coalesce(sum(QUANTIDADE), 0)") + onde);
    le.close();
    identifica(le);
    le.open();
    const bool achou = le.field(0).asInteger() > 0;
    const double quantidade = le.field(1).asFloat();
    le.close();
    // Leaves before touching the balance, so reversing a document a second time changes nothing.
    if (!achou)
        return 0;
    Query& del = Consulta(QStringLiteral("delete") + onde);
    identifica(del);
    del.execSql();

    // Every counter of the posting, the other way, for what the ledger held.
    LinhaEstoque achada = l;
    // Two postings of 3 and 2 under one key are taken back as 5, whatever quantity the line
    // carries. Its rule and flags such as servePedido are still the caller's and must equal those
    // of the posting, or other counters would be turned back.
    achada.quantidade = quantidade;
    const Alteracao a = AlteracaoDe(achada);
    if (!a.vazia() && !l.cor.isNull())
        AlteraSaldo(l, a.inversa());
    return quantidade;
}

// Translates a line into column changes without touching MERLOJ. An entry adds to SDATEST, an exit
// subtracts and an undefined direction gives no balance change. A sale of 3 that serves an order
// gives SDATEST -3, VNDPER +3 and PEDCLIE -3.
TLancamentoEstoque::Alteracao TLancamentoEstoque::AlteracaoDe(const LinhaEstoque& l)
{
    const SentidoMovimento sentido = Sentido(l.codigo, l.regra);
    Alteracao a;
    const double q = l.quantidade;
    if (sentido == SentidoMovimento::Entrada)
        a.somas.emplace_back(QStringLiteral("SDATEST"), q);
    else if (sentido == SentidoMovimento::Saida)
        a.somas.emplace_back(QStringLiteral("SDATEST"), -q);
    // Period counters, order reservations and status belong to document postings only; the other
    // rules move just the balance.
    if (l.regra != LinhaEstoque::Regra::Documento)
        return a;
    if (l.codigo == QLatin1String("51")) {
        a.somas.emplace_back(QStringLiteral("VNDPER"), q);
        // An imported sale counts in the balance and in VNDPER, but leaves the reservation, the
        // last sale date and the status as they were.
        if (!l.vendaImportada) {
            if (l.servePedido)
                a.somas.emplace_back(QStringLiteral("PEDCLIE"), -q);
            a.valores.emplace_back(QStringLiteral("DTULVND"), DataOuNuloEstoque(l.data));
            // Three cases: no value keeps STATUS, true sets "I" and false sets "A".
            if (l.inativaNaVenda)
                a.valores.emplace_back(QStringLiteral("STATUS"),
                                       *l.inativaNaVenda ? QStringLiteral("I") : QStringLiteral("A"));
        }
    } else if (l.codigo == QLatin1String("01")) {
        // A purchase of 10 against an order gives CMPPER +10 and PEDFORN -10, next to the SDATEST
        // +10 added above.
        a.somas.emplace_back(QStringLiteral("CMPPER"), q);
        if (l.servePedido)
            a.somas.emplace_back(QStringLiteral("PEDFORN"), -q);
    } else if (l.codigo == QLatin1String("03")) {
        a.somas.emplace_back(QStringLiteral("DEVPER"), q);
    } else if (l.codigo == QLatin1String("53")) {
        a.somas.emplace_back(QStringLiteral("DEVFOR"), q);
    }
    return a;
}

// Builds one update from the columns present and returns false when no MERLOJ row has this
// product, variant and store. The addition happens in the database, on the value stored at that
// moment. Each combination of columns gives its own text and so its own cached query.
bool TLancamentoEstoque::AlteraSaldo(const LinhaEstoque& l, const Alteracao& a)
{
    QString sql = QStringLiteral("update MERLOJ set ");
    QStringList partes;
    // Yields for example "SDATEST = round(coalesce(SDATEST, 0) + :SDATEST, n)", n being
    // DecimaisDeEstoque: a null counter starts from 0, and rounding keeps binary residue from
    // piling up over many postings.
    for (const auto& [coluna, q] : a.somas)
        partes << coluna + QStringLiteral(" = round(coalesce(") + coluna + QStringLiteral(", 0) + :") + coluna
                      + QStringLiteral(", ") + QString::number(DecimaisDeEstoque) + QLatin1Char(')');
    for (const auto& [coluna, v] : a.valores)
        partes << coluna + QStringLiteral(" = :") + coluna;
    sql += partes.join(QStringLiteral(", "));
    // The trailing underscore keeps the key parameters apart from those named after the changed
    // columns.
    sql += QStringLiteral(" where CDMRC = :CDMRC_ and COR = :COR_ and LOJA = :LOJA_");
    Query& up = Consulta(sql);
    for (const auto& [coluna, q] : a.somas)
        up.setParam(coluna, q);
    for (const auto& [coluna, v] : a.valores)
        up.setParam(coluna, v);
    up.setParam(QStringLiteral("CDMRC_"), l.produto);
    up.setParam(QStringLiteral("COR_"), l.cor);
    up.setParam(QStringLiteral("LOJA_"), l.loja);
    up.execSql();
    return up.rowsAffected() > 0;
}

// Starts the row active with zero quantities; the posted amount is not entered here, because
// LancaLinha repeats its change afterwards.
void TLancamentoEstoque::CriaLinhaEstoque(const LinhaEstoque& l)
{
    Query& ins = Consulta(QStringLiteral(
        "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, SDINEST, CMPPER, VNDPER, CRTPER, DEVPER, DEVFOR, "
        "ESTFISICO, ESTMAX, ESTMIN, QTFABRIC, PEDCLIE, PEDFORN, TRCPER, PRECOMEDIO, DTINPER, DTSLIN, ULTATUAL, "
        "DTINC, USUARIO) values (:CDMRC, :COR, :LOJA, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :HOJE, "
        ":HOJE, :HOJE, :HOJE, :USUARIO)"));
    ins.setParam(QStringLiteral("CDMRC"), l.produto);
    ins.setParam(QStringLiteral("COR"), l.cor);
    ins.setParam(QStringLiteral("LOJA"), l.loja);
    ins.setParam(QStringLiteral("HOJE"), QDate::currentDate());
    ins.setParam(QStringLiteral("USUARIO"), NuloSeVazioEstoque(l.usuario));
    ins.execSql();
}

// Deletes one ledger row by its number and takes its quantity out of the balance. Returns what was
// deleted, or nothing when the number does not exist, in which case no audit row is written.
std::optional<TLancamentoEstoque::MovimentoExcluido> TLancamentoEstoque::ExcluiMovimento(qint64 idLancamento,
                                                                                          const QString& usuario)
{
    Query& le = Consulta(QStringLiteral(
        "select CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE from LANCAMOVIM where IDLANCAMOVIM = :ID"));
    le.close();
    le.setParam(QStringLiteral("ID"), idLancamento);
    le.open();
    if (le.eof()) {
        le.close();
        return std::nullopt;
    }
    LinhaEstoque l;
    // With this rule only SDATEST is put back, in the direction MOVIM gives: deleting a "51"
    // leaves VNDPER and PEDCLIE alone. A code missing from MOVIM does not move the balance.
    l.regra = LinhaEstoque::Regra::Manual;
    l.produto = le.fieldByName(QStringLiteral("CDMRC")).asString();
    // Taken as a variant and not as text, so that a null COR stays null for the check below.
    l.cor = le.fieldByName(QStringLiteral("COR")).value();
    l.loja = le.fieldByName(QStringLiteral("LOJAORG")).asString();
    l.codigo = le.fieldByName(QStringLiteral("CDMOVIM")).asString();
    l.quantidade = le.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    le.close();

    const MovimentoExcluido excluido{l.produto, l.codigo, l.quantidade};
    EmBloco([&] {
        // The audit row goes with the deletion it records: a later rollback takes both.
        GravaUsuarioFez(transacao_, AuditoriaExclusaoMovimentoEstoque(l.produto, l.codigo, l.quantidade), usuario);
        const Alteracao a = AlteracaoDe(l);
        if (!a.vazia() && !l.cor.isNull())
            AlteraSaldo(l, a.inversa());
        Query& del = Consulta(QStringLiteral("delete from LANCAMOVIM where IDLANCAMOVIM = :ID"));
        del.setParam(QStringLiteral("ID"), idLancamento);
        del.execSql();
    });
    return excluido;
}

namespace {

// The ledger of the MERLOJ row `m` (its product, variant and store): entries minus exits by the
// sign of each code in MOVIM; a code missing from MOVIM counts as an exit, or not at all.
QString SomaDoRazaoEstoque(const QString& m, bool desconhecidoComoSaida)
{
    // Entries of 10 and exits of 4 give 6; no movements give 0. The arg calls bind to the last
    // literal only, which is where all the %1 and %2 markers stand.
    return QStringLiteral("round(coalesce((select sum(L.QUANTIDADE * ") + SqlSinalDaMarca(QStringLiteral("M.E_S"))
           + QStringLiteral(") from LANCAMOVIM L ") + (desconhecidoComoSaida ? QStringLiteral("left ") : QString())
           + QStringLiteral("join MOVIM M on M.CDMOVIM = L.CDMOVIM where L.CDMRC = %1.CDMRC and L.COR = %1.COR "
                            "and L.LOJAORG = %1.LOJA), 0), %2)").arg(m).arg(DecimaisDeEstoque);
}

// The open quantities of the store's pending sales and purchase orders for the row's variant.
#define TOLVAR_RESERVA_CLIENTE \
    "coalesce((select sum(I.QTPEDIDA - coalesce(I.QTATEND, 0)) " \
    "  from MERCPEDVENDAS I join CABPEDVENDAS C on C.NPEDIDO = I.NPEDIDO " \
    "  where C.CDLOJA = MERLOJ.LOJA and C.SITUACAO = 'P' and I.CDMRC = MERLOJ.CDMRC and I.COR = MERLOJ.COR), 0)"
// %1: a further join (the supplier still registered) or nothing.
#define TOLVAR_RESERVA_FORNECEDOR \
    "coalesce((select sum(coalesce(I.QUANTPED, 0) - coalesce(I.QUANTATEND, 0)) " \
    "  from MERCPEDFORNEC I join CABPEDFORN C on C.CDLOJA = I.CDLOJA and C.NPEDIDO = I.NPEDIDO %1" /* the items' own order */ \
    "  where C.CDLOJA = MERLOJ.LOJA and C.SITUACAO = 'P' and I.CDMRC = MERLOJ.CDMRC and I.COR = MERLOJ.COR), 0)"
// An item with 10 ordered and 4 served reserves 6; a row without pending items gets 0. The
// supplier part carries a %1, so the text must go through arg, with an empty string when no join
// is wanted.
const char kReservasEstoque[] = "PEDCLIE = " TOLVAR_RESERVA_CLIENTE ", PEDFORN = " TOLVAR_RESERVA_FORNECEDOR;
const char kReservaCliente[] = TOLVAR_RESERVA_CLIENTE;
const char kReservaFornecedor[] = TOLVAR_RESERVA_FORNECEDOR;
#undef TOLVAR_RESERVA_CLIENTE
#undef TOLVAR_RESERVA_FORNECEDOR

} // namespace

// Recomputes the balance and both reservations of one row, whatever its status, together with the
// audit entry. Codes missing from MOVIM count as exits here.
void TLancamentoEstoque::ConsolidaRegistro(const QString& produto, const QString& cor, const QString& loja,
                                           const QString& usuario)
{
    EmBloco([&] {
        GravaUsuarioFez(transacao_, AuditoriaConsolidacaoEstoque(produto), usuario);
        Query& up = Consulta(QStringLiteral("update MERLOJ set SDATEST = ") + SomaDoRazaoEstoque(QStringLiteral("MERLOJ"), true)
                             + QStringLiteral(", ") + QString::fromLatin1(kReservasEstoque).arg(QString())
                             + QStringLiteral(" where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"));
        up.setParam(QStringLiteral("CDMRC"), produto);
        up.setParam(QStringLiteral("COR"), cor);
        up.setParam(QStringLiteral("LOJA"), loja);
        up.execSql();
    });
}

// One statement for the active rows of all stores; the reservations are not touched. Codes missing
// from MOVIM are left out, so a movement of 2 under such a code counts 0 here and -2 in
// ConsolidaRegistro.
void TLancamentoEstoque::ConsolidaTodas()
{
    Consulta(QStringLiteral("update MERLOJ set SDATEST = ") + SomaDoRazaoEstoque(QStringLiteral("MERLOJ"), false)
             + QStringLiteral(" where STATUS = 'A'"))
        .execSql();
}

void TLancamentoEstoque::ConsolidaReservasTodas(const OpcoesReservas& o)
{
    // The short form covers active rows only and does not look at the other options.
    if (!o.linhasComPendencia) {
        Consulta(QStringLiteral("update MERLOJ set ") + QString::fromLatin1(kReservasEstoque).arg(QString()) +
                 QStringLiteral(" where STATUS = 'A'"))
            .execSql();
        return;
    }
    // The active rows start from nothing; a row with pending items takes their sum whatever its status.
    const QString fornecedor = o.fornecedoresCadastrados ? QStringLiteral("join FORNEC F on F.CDFRN = C.CDFRN ") : QString();
    // An active row without pending items falls to 0; an inactive one without them is not selected
    // and keeps its old PEDCLIE.
    Consulta(QStringLiteral("update MERLOJ set PEDCLIE = ") + QLatin1String(kReservaCliente) +
             QStringLiteral(" where STATUS = 'A' or exists (select 1 from MERCPEDVENDAS I join CABPEDVENDAS C on C.NPEDIDO = I.NPEDIDO "
                            "where C.CDLOJA = MERLOJ.LOJA and C.SITUACAO = 'P' and I.CDMRC = MERLOJ.CDMRC and I.COR = MERLOJ.COR)"))
        .execSql();
    // The supplier join goes into both the sum and the exists test, so rows are chosen by the same
    // items that are added up. DTPREV is emptied on active rows only, even where an inactive row
    // is selected for its pending items.
    Consulta(QStringLiteral("update MERLOJ set PEDFORN = ") + QString::fromLatin1(kReservaFornecedor).arg(fornecedor) +
             (o.limpaPrevisao ? QStringLiteral(", DTPREV = case when STATUS = 'A' then null else DTPREV end") : QString()) +
             QStringLiteral(" where STATUS = 'A' or exists (select 1 from MERCPEDFORNEC I join CABPEDFORN C on C.CDLOJA = I.CDLOJA "
                            "and C.NPEDIDO = I.NPEDIDO ") + fornecedor +
             QStringLiteral("where C.CDLOJA = MERLOJ.LOJA and C.SITUACAO = 'P' and I.CDMRC = MERLOJ.CDMRC and I.COR = MERLOJ.COR)"))
        .execSql();
}

// Adds a signed quantity to PEDCLIE, so a negative one releases a reservation. Returns false when
// the row does not exist.
bool TLancamentoEstoque::AlteraReservaCliente(const QString& produto, const QString& cor, const QString& loja,
                                              double quantidade)
{
    // Zero counts as done without checking that the row exists.
    if (quantidade == 0)
        return true;
    // Only the three key fields matter here, since AlteraSaldo takes the amounts from the change
    // and not from the line.
    LinhaEstoque l;
    l.produto = produto;
    l.cor = cor;
    l.loja = loja;
    Alteracao a;
    a.somas.emplace_back(QStringLiteral("PEDCLIE"), quantidade);
    return AlteraSaldo(l, a);
}

// Clears the ledger of a range of stores and dates, both ends included, while SDATEST keeps its
// value. Adjustments then make up what the remaining ledger lacks: balance 8 with nothing left
// books a "10" of 8, balance 3 against a remaining 5 books a "60" of 2.
void TLancamentoEstoque::LimpaMovimentacao(const QString& lojaDe, const QString& lojaAte, const QDate& de,
                                           const QDate& ate, const QString& usuario)
{
    EmBloco([&] {
        // Has to run before the adjustments: they are computed from what is left, and being dated
        // on the last day of the range they would be deleted as well.
        Query& del = Consulta(QStringLiteral(
            "delete from LANCAMOVIM where LOJAORG between :LOJADE and :LOJAATE and DTMVMRC between :DE and :ATE"));
        del.setParam(QStringLiteral("LOJADE"), lojaDe);
        del.setParam(QStringLiteral("LOJAATE"), lojaAte);
        del.setParam(QStringLiteral("DE"), de);
        del.setParam(QStringLiteral("ATE"), ate);
        del.execSql();
        // One adjustment per variant whose balance the remaining ledger no longer gives.
        Query& acerto = Consulta(
            QStringLiteral("insert into LANCAMOVIM (CDMRC, COR, LOJAORG, DTMVMRC, CDMOVIM, QUANTIDADE, USUARIO, DATAUSUARIO, "
                           "CHAVEDOC) select CDMRC, COR, LOJA, cast(:ATE as date), case when DIFERENCA > 0 then '10' "
                           "else '60' end, abs(DIFERENCA), cast(:USUARIO as varchar(10)), cast(:AGORA as timestamp), "
                           "cast(:TIPODOC as varchar(10)) || '/' || LOJA || '/' || cast(:NUMERODOC as varchar(10)) from ("
                           "select R.CDMRC, R.COR, R.LOJA, coalesce(R.SDATEST, 0) - ")
            + SomaDoRazaoEstoque(QStringLiteral("R"), false)
            + QStringLiteral(" as DIFERENCA from MERLOJ R where R.LOJA between :LOJADE and :LOJAATE) X "
                             "where DIFERENCA <> 0"));
        // The casts in the select list give these parameters a type, as there is no column beside
        // them to take it from.
        acerto.setParam(QStringLiteral("ATE"), ate);
        acerto.setParam(QStringLiteral("TIPODOC"), QString::fromLatin1(TipoDocEstoque::Limpeza));
        acerto.setParam(QStringLiteral("NUMERODOC"), ate.toString(QStringLiteral("yyyyMMdd")));
        // Cut to the 10 characters of the varchar it is cast to.
        acerto.setParam(QStringLiteral("USUARIO"), usuario.left(10));
        acerto.setParam(QStringLiteral("AGORA"), QDateTime::currentDateTime());
        acerto.setParam(QStringLiteral("LOJADE"), lojaDe);
        acerto.setParam(QStringLiteral("LOJAATE"), lojaAte);
        acerto.execSql();
        // The ledger now starts afresh: no balance date, no pending count.
        Query& zera = Consulta(QStringLiteral(
            "update MERLOJ set DTBALANCO = null, ESTFISICO = 0 where LOJA between :LOJADE and :LOJAATE"));
        zera.setParam(QStringLiteral("LOJADE"), lojaDe);
        zera.setParam(QStringLiteral("LOJAATE"), lojaAte);
        zera.execSql();
    });
}
