/*
 * Computes a results statement inside a work table: CarregaTemporario lays out one row per chart
 * account, then Acumula posts sums to the rows, rolls them up and derives further lines from them.
 * The table itself carries the intermediate values, since Define and Adiciona write a line by its
 * code and V reads it back. The steps in Acumula therefore depend on their order, and a code
 * without a row loses what is written to it and reads as zero. CarregaTemporario only inserts, so
 * a user's earlier rows have to be deleted with ApagaTemporario first. Amounts travel as whole
 * centavos in 64-bit integers and become decimals at the database.
 */
#include "reports/Dgr.h"

#include "core/GravacaoBanco.h"
#include "core/ItensDoDocumento.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "reports/TabelasTrabalho.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <stdexcept>

namespace {

// Turns 12.34 into 1234. A value that cannot be rescaled to two places counts as 0.
qint64 DgrCentavos(const Decimal& d)
{
    const auto c = d.rescaled(2);
    return c ? c->units() : 0;
}

// A computed amount as the NUMERIC(18,2) column keeps it: rounded half away from zero.
qint64 DgrArredonda(double valor)
{
    const auto d = Decimal::fromDouble(valor, 2);
    return d ? d->units() : 0;
}

// The inverse of DgrCentavos: 1234 is bound as the exact decimal 12.34, without passing through
// floating point.
QVariant DgrValor(qint64 centavos)
{
    return QVariant::fromValue(Decimal(centavos, 2));
}

// A text parameter that stays null when the text is.
QVariant DgrTexto(const QString& texto)
{
    return texto.isNull() ? QVariant() : QVariant(texto);
}

} // namespace

// The database is held by reference and must outlive this object.
TCalculoDgr::TCalculoDgr(Database& db, QString usuario, QString loja)
    : db_(db), usuario_(std::move(usuario)), loja_(std::move(loja))
{
}

// Ordering by code puts a parent before its children, as "03" sorts before "0301".
QString TCalculoDgr::SqlPlanoDoDgr()
{
    return QStringLiteral("select CDPLAN, DESCRPLAN, CABECALHO, SOMATORIO from PLANODECONTAS"
                          " where RELATORIO in ('0', '2') order by CDPLAN");
}

// With the filter still at its zero defaults this is an invalid date, which Acumula refuses.
QDate TCalculoDgr::Inicio() const
{
    return QDate(filtro.anoInicial, filtro.mesInicial, 1);
}

QDate TCalculoDgr::Fim() const
{
    // Day 28 exists in every month, so this probe is valid exactly when the month and year are,
    // and it gives DiasNoMes a date to work on. For February 2024 the result is the 29th.
    const QDate dia28(filtro.anoFinal, filtro.mesFinal, 28);
    return dia28.isValid() ? QDate(filtro.anoFinal, filtro.mesFinal, DiasNoMes(dia28)) : QDate();
}

QString TCalculoDgr::LegendaPeriodo(const FiltroDgr& f)
{
    const auto mes = [](int m, int a) {
        return NomeDoMes(QString::number(m)).toUpper() + QStringLiteral(" de ") + QString::number(a);
    };
    QString texto = mes(f.mesInicial, f.anoInicial);
    // The year is compared as well, so the same month in two different years still prints as a
    // range.
    if (f.mesInicial != f.mesFinal || f.anoInicial != f.anoFinal)
        texto += QStringLiteral(" a ") + mes(f.mesFinal, f.anoFinal);
    return texto;
}

// Only the user is given, so the delete is not limited to the current store.
void TCalculoDgr::ApagaTemporario()
{
    ApagaLinhasDoUsuario(db_, TabelaTrabalho::Dre, usuario_);
}

QString TCalculoDgr::DescricaoDoPlano(const QString& codigo)
{
    Query q(db_);
    q.setSql(QStringLiteral("select DESCRPLAN from PLANODECONTAS where CDPLAN = :CDPLAN"));
    q.setParam(QStringLiteral("CDPLAN"), codigo);
    q.open();
    // The null string for a missing row matters: DgrTexto turns it into a database null when the
    // line is inserted.
    return q.eof() ? QString() : q.fieldByName(QStringLiteral("DESCRPLAN")).asString();
}

// Chart codes are built from parts of 2, 2, 2 and 4 characters, and each ancestor is a prefix. For
// "0301020005" the head is "03", the sub-head "0301" and the account "030102".
QString TCalculoDgr::BuscaCabecalho(const QString& codigo)
{
    return DescricaoDoPlano(codigo.trimmed().left(2));
}

QString TCalculoDgr::BuscaSubCabecalho(const QString& codigo)
{
    return DescricaoDoPlano(codigo.trimmed().left(4));
}

QString TCalculoDgr::BuscaConta(const QString& codigo)
{
    return DescricaoDoPlano(codigo.trimmed().left(6));
}

// Splits each code by its level, taken from the chart's CABECALHO column and not from the code's
// length. At level 3, "0301020005" is stored as "03", "01", "02" and "0005". A line's own
// description goes to its own level, and those of its ancestors are looked up. VALOR is not part
// of the insert; Acumula sets it to zero before posting.
void TCalculoDgr::CarregaTemporario()
{
    Query plano(db_);
    plano.setSql(SqlPlanoDoDgr());
    plano.open();
    Query ins(db_);
    ins.setSql(QStringLiteral(
        "insert into DRETEMPORARIA (USUARIO, CDLOJA, CABECALHO, DESCCAB, SUBCABECALHO, DESCSUB, CONTA, DESCCONTA,"
        " SUBCONTA, DESCSUBCONTA, TIPO, CDPLAN, SOMATORIO)"
        " values (:USUARIO, :CDLOJA, :CABECALHO, :DESCCAB, :SUBCABECALHO, :DESCSUB, :CONTA, :DESCCONTA,"
        " :SUBCONTA, :DESCSUBCONTA, :TIPO, :CDPLAN, :SOMATORIO)"));
    const QString branco = QStringLiteral(" ");
    for (; !plano.eof(); plano.next()) {
        const QString nivel = plano.fieldByName(QStringLiteral("CABECALHO")).asString().trimmed();
        // A row whose level is blank or anything else is left out, so the number conversion below
        // cannot fail.
        if (nivel != u"0" && nivel != u"1" && nivel != u"2" && nivel != u"3")
            continue;
        const int n = nivel.toInt();
        const QString codigo = plano.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed();
        const QString propria = plano.fieldByName(QStringLiteral("DESCRPLAN")).asString();
        // The parts a line lacks hold a single blank, so that it sorts before its children; the
        // descriptions of the missing levels stay null.
        QString descCab = n == 0 ? propria : BuscaCabecalho(codigo);
        QString sub = n >= 1 ? codigo.mid(2, 2) : branco;
        QString descSub = n == 1 ? propria : n > 1 ? BuscaSubCabecalho(codigo) : QString();
        QString conta = n >= 2 ? codigo.mid(4, 2) : branco;
        QString descConta = n == 2 ? propria : n > 2 ? BuscaConta(codigo) : QString();
        // The blank is used only for an account, directly above its sub-accounts; heads and
        // sub-heads get a null here.
        QString subConta = n == 3 ? codigo.mid(6, 4) : n == 2 ? branco : QString();
        QString descSubConta = n == 3 ? propria : QString();
        ins.setParam(QStringLiteral("USUARIO"), usuario_);
        ins.setParam(QStringLiteral("CDLOJA"), loja_);
        ins.setParam(QStringLiteral("CABECALHO"), codigo.left(2).trimmed());
        ins.setParam(QStringLiteral("DESCCAB"), DgrTexto(descCab));
        ins.setParam(QStringLiteral("SUBCABECALHO"), sub);
        ins.setParam(QStringLiteral("DESCSUB"), DgrTexto(descSub));
        ins.setParam(QStringLiteral("CONTA"), conta);
        ins.setParam(QStringLiteral("DESCCONTA"), DgrTexto(descConta));
        ins.setParam(QStringLiteral("SUBCONTA"), DgrTexto(subConta));
        ins.setParam(QStringLiteral("DESCSUBCONTA"), DgrTexto(descSubConta));
        ins.setParam(QStringLiteral("TIPO"), nivel);
        ins.setParam(QStringLiteral("CDPLAN"), codigo);
        ins.setParam(QStringLiteral("SOMATORIO"), DgrTexto(plano.fieldByName(QStringLiteral("SOMATORIO")).asString()));
        ins.execSql();
    }
}

// An empty result covers both a missing line and a null amount, and both callers turn it into
// zero.
std::optional<Decimal> TCalculoDgr::LeColuna(const QString& coluna, const QString& codigo)
{
    // The column is a name, never a value: only the two amount columns are read.
    if (coluna.compare(u"VALOR", Qt::CaseInsensitive) != 0 && coluna.compare(u"VALOR2", Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("coluna de valor desconhecida: " + coluna.toStdString());
    Query q(db_);
    // A column name cannot be bound as a parameter, so it goes into the SQL text; the check above
    // is what restricts it.
    q.setSql(QStringLiteral("select %1 as V from DRETEMPORARIA where USUARIO = :USUARIO and CDPLAN = :CDPLAN")
                 .arg(coluna.toUpper()));
    q.setParam(QStringLiteral("USUARIO"), usuario_);
    q.setParam(QStringLiteral("CDPLAN"), codigo);
    q.open();
    if (q.eof() || q.fieldByName(QStringLiteral("V")).isNull())
        return std::nullopt;
    return q.fieldByName(QStringLiteral("V")).asDecimal();
}

double TCalculoDgr::ValorDaConta(const QString& coluna, const QString& codigo)
{
    const auto v = LeColuna(coluna, codigo);
    return v ? v->toDouble() : 0.0;
}

// Reads what was stored, after rounding. A line the chart lacks counts as 0, so the formulas in
// Acumula go on without it.
TCalculoDgr::Centavos TCalculoDgr::V(const QString& codigo)
{
    const auto v = LeColuna(QStringLiteral("VALOR"), codigo);
    return v ? DgrCentavos(*v) : 0;
}

// Overwrites the line. When the user has no row with this code the update touches nothing and
// raises no complaint.
void TCalculoDgr::Define(const QString& codigo, Centavos valor)
{
    Query q(db_);
    q.setSql(QStringLiteral("update DRETEMPORARIA set VALOR = :VALOR where USUARIO = :USUARIO and CDPLAN = :CDPLAN"));
    q.setParam(QStringLiteral("VALOR"), DgrValor(valor));
    q.setParam(QStringLiteral("USUARIO"), usuario_);
    q.setParam(QStringLiteral("CDPLAN"), codigo);
    q.execSql();
}

// The sum is made in the database, where a null amount counts as 0, so several sources can post to
// the same code one after another.
void TCalculoDgr::Adiciona(const QString& codigo, Centavos valor)
{
    Query q(db_);
    q.setSql(QStringLiteral("update DRETEMPORARIA set VALOR = coalesce(VALOR, 0) + :VALOR"
                            " where USUARIO = :USUARIO and CDPLAN = :CDPLAN"));
    q.setParam(QStringLiteral("VALOR"), DgrValor(valor));
    q.setParam(QStringLiteral("USUARIO"), usuario_);
    q.setParam(QStringLiteral("CDPLAN"), codigo);
    q.execSql();
}

// The returned text needs the LOJA parameter bound exactly when the scope is the selected store.
// SomasPorConta and Soma repeat the same test before binding; change them together.
QString TCalculoDgr::CondicaoLoja(const QString& coluna) const
{
    return filtro.abrangencia == 0 ? QStringLiteral(" and %1 = :LOJA").arg(coluna) : QString();
}

// The join keeps only postings whose code is among the user's lines; other codes are ignored, and
// a code without postings does not appear in the list. Table, columns, expression and condition
// become SQL text, so they must come from the code and never from input. The rows are gathered
// into a list before returning, so callers can update the work table with this query already
// finished.
QList<TCalculoDgr::SomaConta> TCalculoDgr::SomasPorConta(const QString& tabela, const QString& expressao,
                                                       const QString& data, const QString& colunaLoja,
                                                       const QString& condicao)
{
    Query q(db_);
    q.setSql(QStringLiteral("select D.CDPLAN, sum(%1) as SOMA from %2 T"
                            " join DRETEMPORARIA D on D.USUARIO = :USUARIO and D.CDPLAN = T.CDPLAN"
                            " where T.%3 between :INICIO and :FIM%4%5 group by D.CDPLAN")
                 .arg(expressao, tabela, data, CondicaoLoja(QStringLiteral("T.") + colunaLoja), condicao));
    q.setParam(QStringLiteral("USUARIO"), usuario_);
    q.setParam(QStringLiteral("INICIO"), Inicio());
    q.setParam(QStringLiteral("FIM"), Fim());
    if (filtro.abrangencia == 0)
        q.setParam(QStringLiteral("LOJA"), loja_);
    q.open();
    QList<SomaConta> somas;
    for (; !q.eof(); q.next()) {
        const Field& soma = q.fieldByName(QStringLiteral("SOMA"));
        somas.append({q.fieldByName(QStringLiteral("CDPLAN")).asString(),
                      soma.isNull() ? 0 : DgrCentavos(soma.asDecimal())});
    }
    return somas;
}

// Expects SQL that returns one row with a SOMA column and contains the INICIO parameter, FIM only
// when comData is true, and LOJA only for the selected store. An aggregate without grouping
// returns a row even when nothing matches; its null then becomes 0.
TCalculoDgr::Centavos TCalculoDgr::Soma(const QString& sql, bool comData)
{
    Query q(db_);
    q.setSql(sql);
    q.setParam(QStringLiteral("INICIO"), Inicio());
    if (comData)
        q.setParam(QStringLiteral("FIM"), Fim());
    if (filtro.abrangencia == 0)
        q.setParam(QStringLiteral("LOJA"), loja_);
    q.open();
    const Field& soma = q.fieldByName(QStringLiteral("SOMA"));
    // The sums are of exact lines (each product rounded once); a floating column's sum is rounded once here.
    if (soma.isNull())
        return 0;
    return soma.type() == FieldType::Decimal ? DgrCentavos(soma.asDecimal()) : DgrArredonda(soma.asFloat());
}

// Posts the payables of one head. On the cash basis the payment date decides, so a title without
// one is left out. With substitui, a code that has payables loses what it held, while a code
// without any keeps its value. The returned total covers these payables alone, not other postings
// on the same codes.
TCalculoDgr::Centavos TCalculoDgr::PagarDoCabecalho(const QString& cabecalho, bool substitui)
{
    // Empty amounts count as 0 rather than dropping the whole title out of the sum.
    const QString data = filtro.base == 1 ? QStringLiteral("DTPAG") : QStringLiteral("DTITULO");
    Centavos total = 0;
    // The head is spliced into the condition as text; the callers pass fixed literals.
    for (const SomaConta& s :
         SomasPorConta(QStringLiteral("CONTASAPAGAR"),
                       QStringLiteral("coalesce(T.VLTIT, 0) + coalesce(T.JUROS, 0) - coalesce(T.DESCONTO, 0)"
                                      " + coalesce(T.TAXAS, 0)"),
                       data, QStringLiteral("CDLOJA"), QStringLiteral(" and D.CABECALHO = '%1'").arg(cabecalho))) {
        substitui ? Define(s.plano, s.valor) : Adiciona(s.plano, s.valor);
        total += s.valor;
    }
    return total;
}

// A line passes up only its own postings, not what it received. With 10 on "0301020005", 5 on
// "0301020006" and 2 on "030102", the account ends at 17, the sub-head "0301" at 2 and the head
// "03" at 17.
void TCalculoDgr::SomaSubordinadas()
{
    // Each line's value is read once, as the postings left it; a sub-account passes it to its
    // account, an account to its sub-head, and every line of a head to the head. Head "05" is
    // neither summed nor passed on.
    Query q(db_);
    q.setSql(QStringLiteral("select CDPLAN, VALOR from DRETEMPORARIA where USUARIO = :USUARIO"
                            " and CDPLAN not starting with '05' order by CDPLAN"));
    q.setParam(QStringLiteral("USUARIO"), usuario_);
    q.open();
    QList<SomaConta> linhas;
    for (; !q.eof(); q.next()) {
        const Field& v = q.fieldByName(QStringLiteral("VALOR"));
        linhas.append({q.fieldByName(QStringLiteral("CDPLAN")).asString(), v.isNull() ? 0 : DgrCentavos(v.asDecimal())});
    }
    q.close();
    QMap<QString, Centavos> recebido;
    QMap<QString, Centavos> cabecalhos;
    QStringList ordemCabecalhos;
    for (const SomaConta& l : linhas) {
        const QString cab = l.plano.left(2);
        if (!cabecalhos.contains(cab))
            ordemCabecalhos << cab;
        // The head's own row is among these lines, so an amount posted straight to it is part of
        // the total.
        cabecalhos[cab] += l.valor;
        if (l.plano.size() == 10)
            recebido[l.plano.left(6)] += l.valor;
        else if (l.plano.size() == 6)
            recebido[l.plano.left(4)] += l.valor;
    }
    for (const SomaConta& l : linhas) {
        if (l.plano.size() != 2 && recebido.contains(l.plano))
            Adiciona(l.plano, recebido.value(l.plano));
    }
    // Set and not added, because the total already includes the head's own amount, which would
    // otherwise count twice.
    for (const QString& cab : ordemCabecalhos)
        Define(cab, cabecalhos.value(cab));
}

// Needs the lines loaded by CarregaTemporario. It commits in stages, so a later failure leaves the
// earlier stages stored.
bool TCalculoDgr::Acumula()
{
    // QDate accepts small years, so a two-digit entry such as 06 would pass as year 6; the floor
    // of 1000 stops it.
    if (!Inicio().isValid() || !Fim().isValid() || filtro.anoInicial < 1000 || filtro.anoFinal < 1000)
        throw std::invalid_argument("período do demonstrativo inválido");
    const bool caixa = filtro.base == 1;
    const bool todas = filtro.abrangencia == 1;
    {
        // The postings below add to each line, so without this reset a second run would pile onto
        // the first.
        Query q(db_);
        q.setSql(QStringLiteral("update DRETEMPORARIA set VALOR = 0 where USUARIO = :USUARIO"));
        q.setParam(QStringLiteral("USUARIO"), usuario_);
        q.execSql();
    }
    // Receivables of any situation, by the basis' date.
    Centavos t = 0;
    // Fees lower a receivable here but raise a payable in PagarDoCabecalho. A title of 100 with
    // interest 10, discount 2 and fees 3 counts 105 here and 111 there.
    for (const SomaConta& s :
         SomasPorConta(QStringLiteral("CONTASARECEBER"),
                       QStringLiteral("coalesce(T.VLTIT, 0) + coalesce(T.JUROS, 0) - coalesce(T.DESCONTO, 0)"
                                      " - coalesce(T.TAXAS, 0)"),
                       caixa ? QStringLiteral("DTREC") : QStringLiteral("DTITULO"), QStringLiteral("CDLOJA"))) {
        Adiciona(s.plano, s.valor);
        // The total over all codes is the base of the percentage lines further down; bank entries
        // do not enter it.
        t += s.valor;
    }
    // Bank entries marked for the statement, whatever their debit or credit flag.
    for (const SomaConta& s : SomasPorConta(QStringLiteral("MOVCCORRENTE"), QStringLiteral("coalesce(T.VALOR, 0)"),
                                            QStringLiteral("DATA"), QStringLiteral("LOJA"), QStringLiteral(" and T.DRE = 'S'")))
        Adiciona(s.plano, s.valor);
    const Centavos p07 = PagarDoCabecalho(QStringLiteral("07"), false);
    PagarDoCabecalho(QStringLiteral("13"), false);

    // Opening stock at the products' current cost: entries less exits before the start.
    const Centavos o = Soma(
        QStringLiteral("select sum(case M.E_S when 'E' then %1 when 'S' then -%1"
                       " else 0 end) as SOMA from LANCAMOVIM L join MOVIM M on M.CDMOVIM = L.CDMOVIM"
                       " join MERCAD P on P.CDMRC = L.CDMRC where L.DTMVMRC < :INICIO")
                .arg(SqlProdutoRel(QStringLiteral("L.QUANTIDADE"), QStringLiteral("P.CUSTO")))
            + (todas ? QString() : QStringLiteral(" and L.LOJAORG = :LOJA")),
        false);
    // Codes under "05" are skipped by the roll-up, so this value stays as set. The variable is
    // kept for the closing stock below.
    Define(QStringLiteral("050101"), o);
    const Centavos c = Soma(QStringLiteral("select sum(C.TOTALNOTA) as SOMA from CABCOMPRAS C"
                                           " where C.DTEMISSAO between :INICIO and :FIM")
                            + (todas ? QString() : QStringLiteral(" and C.CDLOJA = :LOJA")));
    Define(QStringLiteral("050102"), c);
    if (!GravaTransacao(db_.defaultTransaction()))
        return false;

    // The percentage lines of head 03 replace their postings by a share of the receivables.
    {
        Query q(db_);
        q.setSql(QStringLiteral("select CDPLAN, PERCENTUAL from PLANODECONTAS where CDPLAN in"
                                " ('0301', '0302', '0303', '0304', '0305', '0306', '0307', '0308')"
                                " and PERCENTUAL is not null order by CDPLAN"));
        q.open();
        QList<SomaConta> linhas;
        for (; !q.eof(); q.next()) {
            // Three decimal places make 1.65 percent the integer 1650. On receivables of 2000.00,
            // or 200000 centavos, the product is 330000000, and dividing by 100000 gives 3300,
            // which is 33.00.
            const auto pct = q.fieldByName(QStringLiteral("PERCENTUAL")).asDecimal().rescaled(3);
            // Thousandths of a percent times centavos, back to centavos: half away from zero.
            const __int128 produto = static_cast<__int128>(pct ? pct->units() : 0) * t;
            const __int128 q100 = 100000;
            // Integer division truncates toward zero, so half the divisor is added with the
            // product's own sign. Five percent of 10.10 is 50.5 centavos and becomes 51. The
            // 128-bit product keeps large totals from overflowing.
            const __int128 r = (produto >= 0 ? produto + q100 / 2 : produto - q100 / 2) / q100;
            linhas.append({q.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed(), static_cast<Centavos>(r)});
        }
        q.close();
        for (const SomaConta& l : linhas)
            Define(l.plano, l.valor);
    }
    // Comes after the percentages, so a code of head 03 that has payables shows them in place of
    // its computed share.
    PagarDoCabecalho(QStringLiteral("03"), true);
    // On the cash basis head 09 takes nothing from payables and keeps the receivables and bank
    // entries posted to it.
    if (!caixa)
        PagarDoCabecalho(QStringLiteral("09"), true);

    SomaSubordinadas();
    if (!GravaTransacao(db_.defaultTransaction()))
        return false;

    Define(QStringLiteral("04"), V(QStringLiteral("01")) - V(QStringLiteral("02")) - V(QStringLiteral("03")));
    const Centavos custo = Soma(QStringLiteral("select sum(%1) as SOMA from CABVENDAS C join MERCVENDAS I on ")
                                    .arg(SqlProdutoRel(QStringLiteral("I.QUANTIDADE"), QStringLiteral("I.PRCUSTO")))
                                + JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("I"), QStringLiteral("C"))
                                + QStringLiteral(" where C.TBOLETO = 'V' and C.DTVND between :INICIO and :FIM")
                                + (todas ? QString() : QStringLiteral(" and C.CDLOJA = :LOJA")));
    Define(QStringLiteral("0501"), custo);
    // Closing stock is derived, not counted: opening 1000 plus purchases 500 less cost 600 gives
    // 900.
    Define(QStringLiteral("050103"), o + c - custo);
    // With all four lines present the terms cancel to 0, as in 1000 + 500 - 900 - 600; a line
    // missing from the chart reads as 0 and leaves a remainder.
    Define(QStringLiteral("050104"), V(QStringLiteral("050101")) + V(QStringLiteral("050102")) - V(QStringLiteral("050103"))
                                         - V(QStringLiteral("0501")));
    Define(QStringLiteral("06"), V(QStringLiteral("04")) - V(QStringLiteral("0501")));
    Define(QStringLiteral("08"), V(QStringLiteral("06")) - V(QStringLiteral("07")));
    Define(QStringLiteral("11"), V(QStringLiteral("08")) - V(QStringLiteral("09")) + V(QStringLiteral("10")));

    const Centavos v01 = V(QStringLiteral("01"));
    const Centavos v04 = V(QStringLiteral("04"));
    const Centavos v11 = V(QStringLiteral("11"));
    const Centavos v13 = V(QStringLiteral("13"));
    // Centavos over centavos give the plain ratio.
    const auto razao = [](Centavos a, Centavos b) { return static_cast<double>(a) / static_cast<double>(b); };
    if (v11 != 0 && v01 != 0)
        Define(QStringLiteral("14"), DgrArredonda(razao(v11, v01) * 100.0));
    else
        Define(QStringLiteral("14"), p07 != 0 && v04 != 0 ? p07 : 0);
    Define(QStringLiteral("15"), v13 != 0 ? DgrArredonda(razao(v11, v13) * 100.0) : 0);
    Define(QStringLiteral("16"), v13 != 0 ? DgrArredonda(razao(v11, v13)) : 0);
    const Centavos v06 = V(QStringLiteral("06"));
    const Centavos v07 = V(QStringLiteral("07"));
    // With line 06 at zero the division has no value: the line is 0, as its other guards give.
    Define(QStringLiteral("17"), v07 > 0 && v06 != 0 ? DgrArredonda(static_cast<double>(v01) / 100.0 * razao(v07, v06)) : 0);
    const Centavos v17 = V(QStringLiteral("17"));
    if (v17 > 0 && v01 > 0) {
        const double dias = std::max(1, filtro.diasUteis);
        // Converts the ratio into days: 500 over 1000 with 22 working days gives 11.00.
        Define(QStringLiteral("18"), DgrArredonda(razao(v17, v01) * dias));
    }
    if (!GravaTransacao(db_.defaultTransaction()))
        return false;
    // Set only after the last commit, so the caption never names a period whose figures failed to
    // be stored.
    Periodo = LegendaPeriodo(filtro);
    return true;
}
