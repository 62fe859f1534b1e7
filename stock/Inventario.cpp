/*
 * Keeps the physical count of one store in MERLOJ and turns it into stock movements. Counts and
 * count dates are written to the store's rows, LinhasEmInventario reads the dated rows into a
 * list, and AjustaLinha takes one such row, books its difference through TLancamentoEstoque and
 * rewrites its balance. The methods share the caller's transaction. AjustaLinha goes by the store
 * in the row it receives, the others by the store given at construction. A count without a date
 * does not reach the adjustment, so the date must be set before the rows are read.
 */
#include "stock/Inventario.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "stock/LancamentoEstoque.h"

#include <cmath>

namespace {

// Entries add, every other code (one missing from MOVIM included) takes away.
const char kSaldoSinalizadoInventario[] =
    "case when M.E_S = 'E' then L.QUANTIDADE else -L.QUANTIDADE end";

} // namespace

TInventario::TInventario(Transaction& transacao, const QString& loja) : transacao_(transacao), loja_(loja) { }

// A second count of the same row replaces the first, it is not added to it.
bool TInventario::GravaContagem(const QString& produto, const QString& cor, const QDate& data, double quantidade)
{
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("update MERLOJ set DTBALANCO = :DATA, ESTFISICO = :QTDE "
                            "where CDMRC = :CDMRC and LOJA = :LOJA and COR = :COR and STATUS = 'A'"));
    q.setParam(QStringLiteral("DATA"), data);
    q.setParam(QStringLiteral("QTDE"), quantidade);
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("LOJA"), loja_);
    q.setParam(QStringLiteral("COR"), cor);
    q.execSql();
    return q.rowsAffected() > 0;
}

int TInventario::DefineDataContagem(const QDate& data)
{
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("update MERLOJ set DTBALANCO = :DATA where LOJA = :LOJA and STATUS = 'A'"));
    q.setParam(QStringLiteral("DATA"), data);
    q.setParam(QStringLiteral("LOJA"), loja_);
    q.execSql();
    return q.rowsAffected();
}

void TInventario::ZeraContagem()
{
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("update MERLOJ set DTBALANCO = null, ESTFISICO = 0 where LOJA = :LOJA"));
    q.setParam(QStringLiteral("LOJA"), loja_);
    q.execSql();
}

// The count date is left alone: a row without one joins the adjustment only once GravaContagem or
// DefineDataContagem has dated it.
bool TInventario::ContaPeca(const QString& produto)
{
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("select ESTFISICO from MERLOJ where CDMRC = :CDMRC and LOJA = :LOJA and STATUS = 'A'"));
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("LOJA"), loja_);
    q.open();
    if (q.eof())
        return false;
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double contagem = std::nearbyint(q.field(0).asFloat()) + 1;
    q.close();
    // All active variants of the product receive this one value: a stored 2.5 gives 2 + 1 = 3, a
    // stored 3.5 gives 4 + 1 = 5.
    q.setSql(QStringLiteral("update MERLOJ set ESTFISICO = :QTDE where CDMRC = :CDMRC and LOJA = :LOJA and STATUS = 'A'"));
    q.setParam(QStringLiteral("QTDE"), contagem);
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("LOJA"), loja_);
    q.execSql();
    return true;
}

QList<LinhaInventario> TInventario::LinhasEmInventario()
{
    Query q(transacao_.database(), transacao_);
    // LOJA is selected last but is the third member of LinhaInventario, hence field 5 between
    // fields 1 and 2 below; a change to this column list must be followed there.
    q.setSql(QStringLiteral("select CDMRC, COR, ESTFISICO, SDATEST, DTBALANCO, LOJA from MERLOJ "
                            "where LOJA = :LOJA and DTBALANCO is not null order by CDMRC, COR"));
    q.setParam(QStringLiteral("LOJA"), loja_);
    QList<LinhaInventario> linhas;
    for (q.open(); !q.eof(); q.next())
        linhas.append({q.field(0).asString(), q.field(1).asString(), q.field(5).asString(), q.field(2).asFloat(),
                       q.field(3).asFloat(), q.field(4).asDate()});
    return linhas;
}

AjusteLinha TInventario::AjustaLinha(const LinhaInventario& linha, const QString& usuario)
{
    const QString sinalizado = QLatin1String(kSaldoSinalizadoInventario);
    Query q(transacao_.database(), transacao_);
    // The count takes in movements of any date, the sum only those up to the count date. A code
    // without a MOVIM row has a null E_S and so falls into the subtracting branch.
    q.setSql(QStringLiteral("select count(*), coalesce(sum(case when L.DTMVMRC <= :DATA then ") + sinalizado
             + QStringLiteral(" else 0 end), 0) from LANCAMOVIM L left join MOVIM M on M.CDMOVIM = L.CDMOVIM "
                              "where L.LOJAORG = :LOJA and L.CDMRC = :CDMRC and L.COR = :COR"));
    q.setParam(QStringLiteral("DATA"), linha.data);
    q.setParam(QStringLiteral("LOJA"), linha.loja);
    q.setParam(QStringLiteral("CDMRC"), linha.produto);
    q.setParam(QStringLiteral("COR"), linha.cor);
    q.open();
    const bool semMovimentos = q.field(0).asInteger() == 0;
    // Ledger 12 against count 10 gives 2 and books a "60" of 2; ledger 7 against count 10 gives -3
    // and books a "10" of 3.
    const double diferenca = q.field(1).asFloat() - linha.contagem;
    q.close();

    LinhaEstoque lancamento;
    lancamento.produto = linha.produto;
    lancamento.cor = linha.cor;
    lancamento.loja = linha.loja;
    // The day before lies inside the sum up to the count date, so a repeated adjustment sees this
    // movement, and outside the sum of later movements below, so it is not counted twice.
    lancamento.data = linha.data.addDays(-1);
    lancamento.usuario = usuario;
    AjusteLinha feito = AjusteLinha::Entrada;
    // Tested before the difference, because an empty ledger sums to 0 and a count of 0 would
    // otherwise pass as equal; here it books a "10" of 0.
    if (semMovimentos) {
        lancamento.codigo = QStringLiteral("10");
        lancamento.quantidade = linha.contagem;
    } else if (std::abs(diferenca) < 1e-9) {
        // A difference under 1e-9 is taken as residue of binary fractions. SDATEST is not
        // rewritten on this path either.
        return AjusteLinha::SemMovimento;
    } else if (diferenca > 0) {
        lancamento.codigo = QStringLiteral("60");
        lancamento.quantidade = diferenca;
        feito = AjusteLinha::Saida;
    } else {
        lancamento.codigo = QStringLiteral("10");
        lancamento.quantidade = -diferenca;
    }
    TLancamentoEstoque(transacao_).Lanca({QString::fromLatin1(TipoDocEstoque::Inventario), linha.loja,
                                          linha.data.toString(QStringLiteral("yyyyMMdd"))},
                                         lancamento);

    // The count stands for the count date: the movements posted after it (here or at another
    // workstation) still count in the balance, read in the same statement.
    q.setSql(QStringLiteral("update MERLOJ set SDATEST = round(:CONTAGEM + (select coalesce(sum(") + sinalizado
             + QStringLiteral("), 0) from LANCAMOVIM L left join MOVIM M on M.CDMOVIM = L.CDMOVIM "
                              "where L.LOJAORG = MERLOJ.LOJA and L.CDMRC = MERLOJ.CDMRC and L.COR = MERLOJ.COR "
                              "and L.DTMVMRC > :DATA), ")
             + QString::number(DecimaisDeEstoque)
             + QStringLiteral(") where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"));
    // With a count of 10 and 3 sold after the date, SDATEST becomes 10 - 3 = 7. The value replaces
    // whatever the posting did to the balance, so this update has to come after it.
    q.setParam(QStringLiteral("CONTAGEM"), linha.contagem);
    q.setParam(QStringLiteral("DATA"), linha.data);
    q.setParam(QStringLiteral("CDMRC"), linha.produto);
    q.setParam(QStringLiteral("COR"), linha.cor);
    q.setParam(QStringLiteral("LOJA"), linha.loja);
    q.execSql();
    return feito;
}
