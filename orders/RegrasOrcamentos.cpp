/*
 * Checks, totals, reads and writes sales quotes, kept as a header row in CABORCVENDAS and line
 * rows in MERCORC. A save binds the header statement in Grava or Grava40Colunas, then passes it to
 * GravaCabecalhoELinhas, which compares the stored lines with those read earlier, runs the
 * statement and has GravaProdutos replace the lines. Le and CarregaLinhas supply the copies that a
 * later save compares against, so a form should keep what they returned until it saves. The
 * methods share the caller's transaction, and the multi-step writes nest savepoints in it, so an
 * exception anywhere undoes that whole step. ChecaOrcamento and TotalOrcamento touch no database
 * and are not called by the saves: the caller runs them first.
 */
#include "orders/RegrasOrcamentos.h"

#include "core/ErroAplicacao.h"
#include "core/Sessao.h"
#include "core/Documentos.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "db/UpdateSql.h"

#include <QDateTime>
#include <QSet>

QStringList StatusDeOrcamento()
{
    return {kOrcamentoPendente, kOrcamentoAtendido, kOrcamentoCancelado};
}

// Prices and discounts are rounded to 2 decimals before the multiplication and the quantity is
// kept at 6, so the line value is computed from the cents a user sees and not from the binary
// tails of the doubles.
Decimal LinhaOrcamento::total() const
{
    // A double that Decimal cannot represent counts as zero here, so one bad number does not stop
    // the total from being computed.
    const auto centavos = [](double v) { return Decimal::fromDouble(v, 2).value_or(Decimal(0, 2)); };
    return ValorDaLinha(centavos(prUnit), centavos(desconto), Decimal::fromDouble(quantidade, 6).value_or(Decimal(0, 6)));
}

// Adds in Decimal and goes back to double only at the end, so cents do not drift over many lines.
// Lines of 10.00 and 5.50 with freight 3.00 and discount 1.50 give 15.50, then 18.50, then 17.00.
// An empty list gives freight less discount.
double TotalOrcamento(const QList<LinhaOrcamento>& linhas, double frete, double desconto)
{
    Decimal total(0, 2);
    for (const LinhaOrcamento& l : linhas)
        SomaDaLinha(total, l.total());
    SomaDaLinha(total, Decimal::fromDouble(frete, 2).value_or(Decimal(0, 2)));
    // The discount is negated before the conversion so that the same adding routine can subtract
    // it.
    SomaDaLinha(total, Decimal::fromDouble(-desconto, 2).value_or(Decimal(0, 2)));
    return total.toDouble();
}

// Stops at the first failure, so the order of the tests decides which message the user sees and
// which field is named. The default-built result has an empty message, which is how the caller
// recognises success through vazio().
ProblemaOrcamento ChecaOrcamento(const CabecalhoOrcamento& cabecalho, const QList<LinhaOrcamento>& linhas,
                                 const QDate& hoje)
{
    if (linhas.isEmpty())
        return {QStringLiteral("linhas"), QStringLiteral("Você não cadastrou nenhum produto.")};
    // Trimmed only for the test: a name made of spaces is refused, but the name itself is later
    // stored as typed.
    if (cabecalho.nomeCliente.trimmed().isEmpty())
        return {QStringLiteral("cliente"), QStringLiteral("Digite o nome do cliente.")};
    // An invalid date passes on purpose of the isValid test, and both saves then store it as null.
    // Today's own date is accepted, since only a later one fails.
    if (cabecalho.data.isValid() && cabecalho.data > hoje)
        return {QStringLiteral("data"), QStringLiteral("A data do orçamento não pode ser maior do que a data do sistema.")};
    // The item number is the line's key: a repeated one is told before anything is written.
    QSet<int> itens;
    // With item numbers 1, 2, 1 the third line finds 1 already in the set and is reported. The
    // check matters because GravaProdutos stores this number as both SEQCADASTRO and ITEM.
    for (const LinhaOrcamento& l : linhas) {
        if (itens.contains(l.item))
            return {QStringLiteral("item"),
                    QStringLiteral("O item nº %1 está repetido neste orçamento. Altere o número de um deles.").arg(l.item)};
        itens.insert(l.item);
    }
    return {};
}

namespace {

// Only a truly empty string becomes null. Nothing is trimmed, so a single space is stored as a
// space.
QVariant TextoOuNuloOrcamento(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Turns a typed term into a whole number of days: " 45 " gives 45 and "0" gives 0, while an empty
// text or "30 dias" fails the conversion and gives null. The failure is silent, so the caller gets
// no sign that a text was dropped.
QVariant PrazoOrcamento(const QString& s)
{
    bool ok = false;
    const int dias = s.trimmed().toInt(&ok);
    return ok ? QVariant(dias) : QVariant();
}

// Names the header columns that Grava writes. Each name becomes a parameter of the generated
// statement, so a column added here also needs its setParam in Grava. The key NORCAMENTO is left
// out because the insert returns it and the update uses it only to find the row.
QStringList ColunasCabecalhoOrcamento()
{
    QStringList c{QStringLiteral("CDLOJA"),     QStringLiteral("DTORCAMENTO"), QStringLiteral("FRETE"),
                  QStringLiteral("DESCONTO"),   QStringLiteral("VALIDADE"),    QStringLiteral("CONDICAO"),
                  QStringLiteral("FATMINIMO"),  QStringLiteral("AOSCUIDADOS"), QStringLiteral("CDCLIE"),
                  QStringLiteral("EMAIL"),      QStringLiteral("STATUS"),      QStringLiteral("TELEFONE"),
                  QStringLiteral("CLIENTE"),    QStringLiteral("RESULTADO"),   QStringLiteral("CDCOM"),
                  QStringLiteral("OBS"),        QStringLiteral("OBS1"),        QStringLiteral("ACOMPANHAMENTO"),
                  QStringLiteral("DTACOMPANHAMENTO"), QStringLiteral("TOTALG"), QStringLiteral("CIFFOB")};
    for (int i = 1; i <= 12; ++i)
        c << QStringLiteral("PRAZO%1").arg(i);
    return c;
}

void VinculaPrazosOrcamento(Query& q, const QStringList& prazos)
{
    // QStringList::value gives an empty string past the end of the list, so a list with 3 terms
    // writes null to PRAZO4 through PRAZO12 and clears what was stored there.
    for (int i = 1; i <= 12; ++i)
        q.setParam(QStringLiteral("PRAZO%1").arg(i), PrazoOrcamento(prazos.value(i - 1)));
}

// A stored MERCORC line as the form holds it.
LinhaOrcamento LinhaGuardadaOrcamento(const Query& q, bool comDesconto)
{
    LinhaOrcamento l;
    // Both numbers come from SEQCADASTRO; the ITEM column is not consulted. The two columns agree
    // for rows written by GravaProdutos, which gives them the same value.
    l.seqCadastro = l.item = q.fieldByName(QStringLiteral("SEQCADASTRO")).asInteger();
    l.produto = q.fieldByName(QStringLiteral("CDMRC")).asString();
    l.embalagem = q.fieldByName(QStringLiteral("COR")).asString();
    l.descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    l.marca = q.fieldByName(QStringLiteral("MARCA")).asString();
    l.codigoFabricante = q.fieldByName(QStringLiteral("CDMRCFRN")).asString();
    l.prazoEntrega = q.fieldByName(QStringLiteral("PRAZOENTREGA")).asString();
    l.quantidade = q.fieldByName(QStringLiteral("QTORCAMENTO")).asFloat();
    l.prUnit = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
    // When the discount is left out the line carries 0, and its signature then differs from a
    // stored row that has one. Lines meant for the stale check of a save must therefore be loaded
    // with comDesconto true.
    l.desconto = comDesconto ? q.fieldByName(QStringLiteral("DESCONTO")).asFloat() : 0;
    return l;
}

// What a line stores, to compare the lines as read with those stored now.
QString AssinaturaLinhaOrcamento(const LinhaOrcamento& l)
{
    // Texts are trimmed so that padding alone does not count as a change, and numbers get a fixed
    // form: a quantity of 2 becomes "2.0000" on both sides. The derived dif and the position
    // seqCadastro are left out because they are not stored. A new stored column must be added here
    // too, or a change to it elsewhere goes unnoticed.
    return QStringList{QString::number(l.item), l.produto.trimmed(), l.embalagem.trimmed(), l.descricao.trimmed(),
                       l.marca.trimmed(), l.codigoFabricante.trimmed(), l.prazoEntrega.trimmed(),
                       QString::number(l.quantidade, 'f', 4), QString::number(l.prUnit, 'f', 4),
                       QString::number(l.desconto, 'f', 4)}
        .join(QLatin1Char('|'));
}

} // namespace

// Maps a price table code to a column name taken from a fixed list, so the client's text is only
// ever compared. " 7 " is trimmed and gives PRVENDA7; "16", "0", "abc" and an empty text give
// PRVENDA1.
QString ColunaPrecoDoCliente(const QString& cdpreco)
{
    // Built on the first call and reused afterwards.
    static const QStringList colunas = [] {
        QStringList c;
        for (int i = 1; i <= 15; ++i)
            c << QStringLiteral("PRVENDA%1").arg(i);
        return c;
    }();
    bool ok = false;
    const QString t = cdpreco.trimmed();
    const int n = t.toInt(&ok);
    // Only the table's own spelling ("3", not "03" or "+3").
    if (!ok || n < 1 || n > 15 || t != QString::number(n))
        return colunas.first();
    // Codes start at 1 and the list at 0, so code 3 reads index 2, which holds PRVENDA3.
    return colunas.at(n - 1);
}

// Expects a header statement with its parameters already bound, and runs inside the savepoint its
// caller opened. The comparison comes before any write, the header before the lines, because a new
// quote has no number to give its lines until the insert has run.
int TOrcamentosVenda::GravaCabecalhoELinhas(Query& cabecalho, int numero, const QList<LinhaOrcamento>& linhas,
                                            const LinhasLidasOrcamento& lidas)
{
    // A new quote has no stored lines, and a caller that passes no lines read earlier skips the
    // comparison altogether.
    if (numero != 0 && lidas) {
        Query q(transacao_.database(), transacao_);
        // The lock holds the rows until the transaction ends, so between this comparison and the
        // rewrite no other workstation can change the lines just compared.
        q.setSql(QStringLiteral("select * from MERCORC where NORCAMENTO = :NORCAMENTO with lock"));
        q.setParam(QStringLiteral("NORCAMENTO"), numero);
        QStringList guardadas;
        for (q.open(); !q.eof(); q.next())
            guardadas << AssinaturaLinhaOrcamento(LinhaGuardadaOrcamento(q, true));
        q.close();
        QStringList lidasAgora;
        for (const LinhaOrcamento& l : *lidas)
            lidasAgora << AssinaturaLinhaOrcamento(l);
        // The locked select sets no order and the form's list may have its own, so both sides are
        // sorted before comparing. It is a text sort, where "10|" comes before "2|", which is
        // harmless because both lists follow it. Added, removed and altered lines all make the
        // lists differ.
        guardadas.sort();
        lidasAgora.sort();
        if (guardadas != lidasAgora)
            throw ErroDeEntrada(RegistroLido::MensagemAlterado());
    }
    cabecalho.execSql();
    // The insert was built to return NORCAMENTO, so the number is available only after execSql. It
    // is also kept for PegaOrcamentoGerado.
    if (numero == 0) {
        numero = cabecalho.fieldByName(QStringLiteral("NORCAMENTO")).asInteger();
        orcamentoGerado_ = numero;
    } else if (cabecalho.rowsAffected() == 0) {
        // An update that matches no row means the quote was deleted after it was read. The
        // exception stops the save before lines are written for a header that no longer exists.
        throw ErroDeEntrada(RegistroLido::MensagemExcluido());
    }
    GravaProdutos(numero, linhas);
    return numero;
}

// Writes a much narrower set of columns than Grava: on an update only the date, CDCOM and the
// twelve terms appear in the statement, so everything else in the row keeps its value. No user or
// date stamp is written here.
int TOrcamentosVenda::Grava40Colunas(int numero, const CabecalhoOrcamento& c, const QList<LinhaOrcamento>& linhas,
                                     const QString& loja, const LinhasLidasOrcamento& lidas)
{
    return EmSavepoint(transacao_, QStringLiteral("GRAVA_ORCAMENTO40"), [&] {
        QStringList colunas{QStringLiteral("DTORCAMENTO"), QStringLiteral("CDCOM")};
        for (int i = 1; i <= 12; ++i)
            colunas << QStringLiteral("PRAZO%1").arg(i);
        Query q(transacao_.database(), transacao_);
        const bool inclusao = numero == 0;
        if (inclusao) {
            colunas << QStringLiteral("CDLOJA") << QStringLiteral("CDCLIE") << QStringLiteral("CLIENTE");
            q.setSql(insertStatement(QStringLiteral("CABORCVENDAS"), colunas, QStringLiteral("NORCAMENTO")));
            q.setParam(QStringLiteral("CDLOJA"), loja);
            q.setParam(QStringLiteral("CDCLIE"), c.cliente);
            q.setParam(QStringLiteral("CLIENTE"), TextoOuNuloOrcamento(c.nomeCliente));
        } else {
            // The copy in lido may belong to another quote when its header was loaded to be
            // copied. If quote 12 was read and 15 is being saved, the keys differ and the
            // comparison is skipped, since 12's values say nothing about 15.
            if (c.lido.Guardado() && c.lido.Chave().value(QStringLiteral("NORCAMENTO")).toInt() == numero)
                c.lido.Confere(transacao_, colunas);
            q.setSql(updateStatement(QStringLiteral("CABORCVENDAS"), colunas, {QStringLiteral("NORCAMENTO")}));
            // The generated update names its key parameter with the OLD_ prefix, unlike the
            // hand-written statements in this file, which use :NORCAMENTO.
            q.setParam(QStringLiteral("OLD_NORCAMENTO"), numero);
        }
        q.setParam(QStringLiteral("DTORCAMENTO"), c.data.isValid() ? QVariant(c.data) : QVariant());
        q.setParam(QStringLiteral("CDCOM"), TextoOuNuloOrcamento(c.representante));
        VinculaPrazosOrcamento(q, c.prazos);
        return GravaCabecalhoELinhas(q, numero, linhas, lidas);
    });
}

// Insert and update share one list of columns and one block of bindings; only the creation stamps
// and the store differ. Column list, stale check and statement must come in that order, because
// the list shapes both of the others.
int TOrcamentosVenda::Grava(int numero, const CabecalhoOrcamento& c, const QList<LinhaOrcamento>& linhas,
                            const QString& loja, const QString& usuario, const LinhasLidasOrcamento& lidas)
{
    return EmSavepoint(transacao_, QStringLiteral("GRAVA_ORCAMENTO"), [&] {
        // Taken once, so a new quote gets exactly the same moment in DATACADI and DATAALTI.
        const QDateTime agora = QDateTime::currentDateTime();
        QStringList colunas = ColunasCabecalhoOrcamento();
        Query q(transacao_.database(), transacao_);
        const bool inclusao = numero == 0;
        colunas << QStringLiteral("USUARIOALTI") << QStringLiteral("DATAALTI");
        if (inclusao) {
            colunas << QStringLiteral("USUARIOCADI") << QStringLiteral("DATACADI");
            q.setSql(insertStatement(QStringLiteral("CABORCVENDAS"), colunas, QStringLiteral("NORCAMENTO")));
            q.setParam(QStringLiteral("USUARIOCADI"), TextoOuNuloOrcamento(usuario));
            q.setParam(QStringLiteral("DATACADI"), agora);
            q.setParam(QStringLiteral("CDLOJA"), loja);
        } else {
            // The store is fixed at creation, so saving from another store does not move the
            // quote. The column must go before the statement is built, because CDLOJA is bound
            // only in the insert branch.
            colunas.removeOne(QStringLiteral("CDLOJA"));
            if (c.lido.Guardado() && c.lido.Chave().value(QStringLiteral("NORCAMENTO")).toInt() == numero)
                c.lido.Confere(transacao_, colunas);
            q.setSql(updateStatement(QStringLiteral("CABORCVENDAS"), colunas, {QStringLiteral("NORCAMENTO")}));
            q.setParam(QStringLiteral("OLD_NORCAMENTO"), numero);
        }
        q.setParam(QStringLiteral("USUARIOALTI"), TextoOuNuloOrcamento(usuario));
        q.setParam(QStringLiteral("DATAALTI"), agora);
        q.setParam(QStringLiteral("DTORCAMENTO"), c.data.isValid() ? QVariant(c.data) : QVariant());
        q.setParam(QStringLiteral("FRETE"), c.frete);
        q.setParam(QStringLiteral("DESCONTO"), c.desconto);
        q.setParam(QStringLiteral("VALIDADE"), TextoOuNuloOrcamento(c.validade));
        q.setParam(QStringLiteral("CONDICAO"), TextoOuNuloOrcamento(c.condicao));
        q.setParam(QStringLiteral("FATMINIMO"), TextoOuNuloOrcamento(c.fatMinimo));
        q.setParam(QStringLiteral("AOSCUIDADOS"), TextoOuNuloOrcamento(c.aosCuidados));
        // Bound as the form holds it, so a null client stays null and the typed name in CLIENTE is
        // what identifies the buyer.
        q.setParam(QStringLiteral("CDCLIE"), c.cliente);
        q.setParam(QStringLiteral("EMAIL"), TextoOuNuloOrcamento(c.email));
        q.setParam(QStringLiteral("STATUS"), TextoOuNuloOrcamento(c.status));
        q.setParam(QStringLiteral("TELEFONE"), TextoOuNuloOrcamento(SoDigitos(c.telefone)));
        q.setParam(QStringLiteral("CLIENTE"), TextoOuNuloOrcamento(c.nomeCliente));
        q.setParam(QStringLiteral("RESULTADO"), TextoOuNuloOrcamento(c.resultado));
        q.setParam(QStringLiteral("CDCOM"), TextoOuNuloOrcamento(c.representante));
        q.setParam(QStringLiteral("OBS"), TextoOuNuloOrcamento(c.referencia));
        q.setParam(QStringLiteral("OBS1"), TextoOuNuloOrcamento(c.observacoes));
        q.setParam(QStringLiteral("ACOMPANHAMENTO"), TextoOuNuloOrcamento(c.acompanhamento));
        q.setParam(QStringLiteral("DTACOMPANHAMENTO"),
                   c.dataAcompanhamento.isValid() ? QVariant(c.dataAcompanhamento) : QVariant());
        // The total is stored as the header gives it and is not recomputed from the lines, so the
        // caller must refresh it with TotalOrcamento before saving.
        q.setParam(QStringLiteral("TOTALG"), c.totalGeral);
        q.setParam(QStringLiteral("CIFFOB"), TextoOuNuloOrcamento(c.ciffob));
        VinculaPrazosOrcamento(q, c.prazos);
        return GravaCabecalhoELinhas(q, numero, linhas, lidas);
    });
}

// Replaces all the lines instead of working out which ones changed, so removed and renumbered
// lines need no special handling. An empty list leaves the quote with no lines; refusing that is
// up to ChecaOrcamento. It opens its own savepoint because it is public and may be called outside
// a save.
void TOrcamentosVenda::GravaProdutos(int numero, const QList<LinhaOrcamento>& linhas)
{
    EmSavepoint(transacao_, QStringLiteral("GRAVA_ORCAMENTO_LINHAS"), [&] {
        Query del(transacao_.database(), transacao_);
        del.setSql(QStringLiteral("delete from MERCORC where NORCAMENTO = :NORCAMENTO"));
        del.setParam(QStringLiteral("NORCAMENTO"), numero);
        del.execSql();
        Query ins(transacao_.database(), transacao_);
        ins.setSql(insertStatement(QStringLiteral("MERCORC"),
                                   {QStringLiteral("NORCAMENTO"), QStringLiteral("SEQCADASTRO"), QStringLiteral("ITEM"),
                                    QStringLiteral("CDMRC"), QStringLiteral("COR"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("MARCA"), QStringLiteral("CDMRCFRN"), QStringLiteral("PRAZOENTREGA"),
                                    QStringLiteral("QTORCAMENTO"), QStringLiteral("PRUNIT"), QStringLiteral("DESCONTO")}));
        // One insert statement serves all the rows, so each parameter is bound again on each pass,
        // nulls included; otherwise a value from the previous line would carry over.
        for (const LinhaOrcamento& l : linhas) {
            ins.setParam(QStringLiteral("NORCAMENTO"), numero);
            ins.setParam(QStringLiteral("SEQCADASTRO"), l.item);
            ins.setParam(QStringLiteral("ITEM"), l.item);
            ins.setParam(QStringLiteral("CDMRC"), l.produto);
            ins.setParam(QStringLiteral("COR"), TextoOuNuloOrcamento(l.embalagem));
            ins.setParam(QStringLiteral("DESCRICAO"), l.descricao);
            ins.setParam(QStringLiteral("MARCA"), TextoOuNuloOrcamento(l.marca));
            ins.setParam(QStringLiteral("CDMRCFRN"), TextoOuNuloOrcamento(l.codigoFabricante));
            ins.setParam(QStringLiteral("PRAZOENTREGA"), TextoOuNuloOrcamento(l.prazoEntrega));
            ins.setParam(QStringLiteral("QTORCAMENTO"), l.quantidade);
            ins.setParam(QStringLiteral("PRUNIT"), l.prUnit);
            ins.setParam(QStringLiteral("DESCONTO"), l.desconto);
            ins.execSql();
        }
    });
}

// Returns an empty list both for a quote without lines and for one that does not exist.
QList<LinhaOrcamento> TOrcamentosVenda::CarregaLinhas(int numero, const QString& loja, bool comDesconto)
{
    Query q(transacao_.database(), transacao_);
    // The store test sits in the join condition and not in the where clause, so a line whose
    // product has no MERLOJ row for this store is still returned, with PRBASE null. Moving the
    // test to the where clause would drop such lines, and a later save would then delete them.
    q.setSql(QStringLiteral("select O.*, M.PRBASE from MERCORC O left join MERLOJ M on M.CDMRC = O.CDMRC "
                            "and M.COR = O.COR and M.LOJA = :LOJA where O.NORCAMENTO = :NORCAMENTO "
                            "order by O.SEQCADASTRO"));
    q.setParam(QStringLiteral("LOJA"), loja);
    q.setParam(QStringLiteral("NORCAMENTO"), numero);
    QList<LinhaOrcamento> linhas;
    for (q.open(); !q.eof(); q.next()) {
        LinhaOrcamento l = LinhaGuardadaOrcamento(q, comDesconto);
        // Worked out on each load against the base price of the store given, so the same quote can
        // show different percentages in different stores.
        l.dif = sessao::PercentualDiferenca(q.fieldByName(QStringLiteral("PRBASE")).asFloat(), l.prUnit);
        linhas.append(l);
    }
    return linhas;
}

// Reads without a lock: the row may change while the form is open, and the copy taken in lido is
// what lets a save notice it. The left join keeps quotes whose representative is empty or no
// longer in COMIS.
std::optional<OrcamentoLido> TOrcamentosVenda::Le(int numero)
{
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("select O.*, C.NOMECOMIS from CABORCVENDAS O left join COMIS C on C.CDCOM = O.CDCOM "
                            "where O.NORCAMENTO = :NORCAMENTO"));
    q.setParam(QStringLiteral("NORCAMENTO"), numero);
    q.open();
    if (q.eof())
        return std::nullopt;
    auto texto = [&](const char* coluna) { return q.fieldByName(QLatin1String(coluna)).asString(); };
    OrcamentoLido o;
    o.numero = numero;
    o.loja = texto("CDLOJA");
    o.nomeRepresentante = texto("NOMECOMIS");
    CabecalhoOrcamento& c = o.cabecalho;
    // Must run while the query stands on the row, since it takes the values from it. The key kept
    // here is the one that the saves compare with their numero before relying on the copy.
    c.lido.Guarda(QStringLiteral("CABORCVENDAS"), {{QStringLiteral("NORCAMENTO"), numero}}, q);
    c.data = q.fieldByName(QStringLiteral("DTORCAMENTO")).asDate();
    c.frete = q.fieldByName(QStringLiteral("FRETE")).asFloat();
    c.desconto = q.fieldByName(QStringLiteral("DESCONTO")).asFloat();
    c.totalGeral = q.fieldByName(QStringLiteral("TOTALG")).asFloat();
    c.validade = texto("VALIDADE");
    c.condicao = texto("CONDICAO");
    c.fatMinimo = texto("FATMINIMO");
    c.aosCuidados = texto("AOSCUIDADOS");
    // Taken as a variant so that a null client stays null when the header is saved again.
    c.cliente = q.fieldByName(QStringLiteral("CDCLIE")).value();
    c.nomeCliente = texto("CLIENTE");
    c.email = texto("EMAIL");
    c.status = texto("STATUS");
    c.telefone = texto("TELEFONE");
    c.resultado = texto("RESULTADO");
    c.representante = texto("CDCOM");
    c.referencia = texto("OBS");
    c.observacoes = texto("OBS1");
    c.acompanhamento = texto("ACOMPANHAMENTO");
    c.dataAcompanhamento = q.fieldByName(QStringLiteral("DTACOMPANHAMENTO")).asDate();
    // Anything but "C" or "F" is shown, and saved again, as "Nenhum".
    const QString ciffob = texto("CIFFOB");
    c.ciffob = ciffob == QLatin1String("C") || ciffob == QLatin1String("F") ? ciffob : QStringLiteral("N");
    // Fills all twelve places, empty ones included, so that position i - 1 still means PRAZO i
    // when VinculaPrazosOrcamento writes them back.
    for (int i = 1; i <= 12; ++i)
        c.prazos << q.fieldByName(QStringLiteral("PRAZO%1").arg(i)).asString();
    return o;
}

// Several orders may point to one quote; ordering by NPEDIDO makes the answer the lowest number
// each time. It takes no lock, so Exclui calls it only after locking the quote.
QString TOrcamentosVenda::PedidoDoOrcamento(int numero)
{
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("select first 1 NPEDIDO from CABPEDVENDAS where NORCAMENTO = :N order by NPEDIDO"));
    q.setParam(QStringLiteral("N"), numero);
    q.open();
    return q.eof() ? QString() : q.field(0).asString();
}

QString MensagemOrcamentoNoPedido(const QString& pedido)
{
    return QStringLiteral("Este orcamento está no pedido de venda ") + pedido + QStringLiteral(". Exclusão não permitida.");
}

void TOrcamentosVenda::Exclui(int numero)
{
    EmSavepoint(transacao_, QStringLiteral("EXCLUI_ORCAMENTO"), [&] {
        // The quote locked until the commit (an order made from it writes its status), then the
        // orders read again: one made at another workstation since the question keeps the quote.
        Query q(transacao_.database(), transacao_);
        q.setSql(QStringLiteral("select NORCAMENTO from CABORCVENDAS where NORCAMENTO = :NORCAMENTO with lock"));
        q.setParam(QStringLiteral("NORCAMENTO"), numero);
        // Only the lock is wanted, so no field is read. Closing the cursor does not release it: a
        // record lock lasts until the transaction ends.
        q.open();
        q.close();
        const QString pedido = PedidoDoOrcamento(numero);
        if (!pedido.isEmpty())
            throw ErroDeEntrada(MensagemOrcamentoNoPedido(pedido));
        // The lines go first so that none is left pointing to a deleted header. For a number that
        // does not exist both deletes match nothing and the method ends without an error.
        q.setSql(QStringLiteral("delete from MERCORC where NORCAMENTO = :NORCAMENTO"));
        q.setParam(QStringLiteral("NORCAMENTO"), numero);
        q.execSql();
        q.setSql(QStringLiteral("delete from CABORCVENDAS where NORCAMENTO = :NORCAMENTO"));
        q.setParam(QStringLiteral("NORCAMENTO"), numero);
        q.execSql();
    });
}

// A single update with no stale check and no user or date stamp; a number that does not exist
// changes nothing and raises nothing. The order rules call it inside their own savepoints, so the
// status is undone along with a failed order. STATUS is among the columns Grava compares, so a
// form opened before this change can be told that the quote was altered.
void TOrcamentosVenda::DefineStatus(int numero, const QString& status)
{
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("update CABORCVENDAS set STATUS = :STATUS where NORCAMENTO = :NORCAMENTO"));
    q.setParam(QStringLiteral("STATUS"), status);
    q.setParam(QStringLiteral("NORCAMENTO"), numero);
    q.execSql();
}
