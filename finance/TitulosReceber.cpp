// The receivable titles: insert, amount due, settlement, reversal and the writes of other documents.
#include "finance/RegrasFinanceiras.h"

#include "finance/BaixaMultipla.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

namespace {

// The columns of one stored title that the transitions read.
struct TituloLido {
    qint64 sequencia = 0;
    QString situacao;
    Centavos valor = 0;
    Centavos desconto = 0;
    Centavos juros = 0;
    Centavos taxas = 0;
    QString meio;
    QString plano;
    QString ntitulo;
    QVariant nboleto;
    QString historico;
    int conta = 0;
    QString debCredito;          // of the title's means
};

TituloLido LeTituloReceber(Transaction& transacao, qint64 sequencia)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "select r.SEQUENCIA, r.SITUACAO, r.VLTIT, r.DESCONTO, r.JUROS, r.TAXAS, r.CDMPG, r.CDPLAN, r.NTITULO, "
        "r.NBOLETO, r.HISTCR, r.CODCONTA, m.DEBCREDITO from CONTASARECEBER r "
        "left join MEIOPGTO m on m.CDMPG = r.CDMPG where r.SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    if (q.eof())
        throw ErroFinanceiro(QStringLiteral("Título %1 não encontrado no contas a receber.").arg(sequencia));
    TituloLido t;
    t.sequencia = sequencia;
    t.situacao = q.fieldByName(QStringLiteral("SITUACAO")).asString().trimmed();
    t.valor = CentavosDe(q.fieldByName(QStringLiteral("VLTIT")).value());
    t.desconto = CentavosDe(q.fieldByName(QStringLiteral("DESCONTO")).value());
    t.juros = CentavosDe(q.fieldByName(QStringLiteral("JUROS")).value());
    t.taxas = CentavosDe(q.fieldByName(QStringLiteral("TAXAS")).value());
    t.meio = q.fieldByName(QStringLiteral("CDMPG")).asString().trimmed();
    t.plano = q.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed();
    t.ntitulo = q.fieldByName(QStringLiteral("NTITULO")).asString().trimmed();
    t.nboleto = q.fieldByName(QStringLiteral("NBOLETO")).value();
    t.historico = q.fieldByName(QStringLiteral("HISTCR")).asString();
    t.conta = q.fieldByName(QStringLiteral("CODCONTA")).asInteger();
    t.debCredito = q.fieldByName(QStringLiteral("DEBCREDITO")).asString().trimmed();
    q.close();
    return t;
}

QString NumeroDaVenda(const TituloLido& t)
{
    return t.nboleto.isNull() ? QString() : QString::number(t.nboleto.toLongLong());
}

// The credit entry of a settlement, pointing back to its title.
qint64 LancaBaixaReceber(Transaction& transacao, const TituloLido& t, int conta, const QDate& data, Centavos valor,
                         const QString& historico, const QString& documento, const AutorFinanceiro& autor)
{
    LancamentoConta l;
    l.conta = conta;
    l.data = data;
    l.valor = valor;
    l.dc = QStringLiteral("C");
    l.historico = historico;
    l.documento = documento;
    l.plano = t.plano;
    l.dre = QStringLiteral("N");
    l.veio = kVeioReceber;
    l.titulo = t.sequencia;
    return InsereLancamento(transacao, l, autor);
}

} // namespace

qint64 InsereTituloReceber(Transaction& transacao, const TituloReceber& t, const AutorFinanceiro& autor)
{
    const qint64 sequencia = ProximoNumeroFinanceiro(transacao);
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, NTITULO, NBOLETO, DUPLICATA, NDUPLIC, PARCELA, "
        "DTITULO, DTVNC, DTREC, DTEMIS, VLTIT, DESCONTO, JUROS, TAXAS, VLRECEBIDO, CDMPG, CODCONTA, CDPLAN, "
        "CDCUSTO, CDCOM, TIPOCHEQUE, SITUACAO, DUVIDOSO, HISTCR, NEGOCIACAO, BANCO, FORMA, USUARIOCAD, DATACAD) "
        "values (:SEQUENCIA, :CDLOJA, :CDCLIE, :NTITULO, :NBOLETO, :DUPLICATA, :NDUPLIC, :PARCELA, :DTITULO, "
        ":DTVNC, null, null, :VLTIT, :DESCONTO, :JUROS, :TAXAS, :VLRECEBIDO, :CDMPG, :CODCONTA, :CDPLAN, "
        ":CDCUSTO, :CDCOM, :TIPOCHEQUE, 'A', :DUVIDOSO, :HISTCR, :NEGOCIACAO, :BANCO, :FORMA, :USUARIOCAD, "
        ":DATACAD)"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.setParam(QStringLiteral("CDLOJA"), ValorTextoOuNulo(autor.loja));
    q.setParam(QStringLiteral("CDCLIE"), ValorNumeroOuNulo(t.cliente));
    q.setParam(QStringLiteral("NTITULO"), ValorTextoOuNulo(t.ntitulo));
    q.setParam(QStringLiteral("NBOLETO"), ValorNumeroOuNulo(t.nboleto));
    q.setParam(QStringLiteral("DUPLICATA"), ValorTextoOuNulo(t.duplicata));
    q.setParam(QStringLiteral("NDUPLIC"), ValorTextoOuNulo(t.nduplic));
    q.setParam(QStringLiteral("PARCELA"), t.parcela);
    q.setParam(QStringLiteral("DTITULO"), ValorDataOuNulo(t.dtitulo));
    q.setParam(QStringLiteral("DTVNC"), ValorDataOuNulo(t.vencimento));
    q.setParam(QStringLiteral("VLTIT"), ValorMonetario(t.valor));
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(t.desconto));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(t.juros));
    q.setParam(QStringLiteral("TAXAS"), ValorMonetario(t.taxas));
    q.setParam(QStringLiteral("VLRECEBIDO"), t.vlRecebido.isNull() ? QVariant() : ValorMonetario(CentavosDe(t.vlRecebido)));
    q.setParam(QStringLiteral("CDMPG"), ValorTextoOuNulo(t.meio));
    q.setParam(QStringLiteral("CODCONTA"), ValorNumeroOuNulo(t.conta));
    q.setParam(QStringLiteral("CDPLAN"), ValorTextoOuNulo(t.plano));
    q.setParam(QStringLiteral("CDCUSTO"), ValorTextoOuNulo(t.centroCusto));
    q.setParam(QStringLiteral("CDCOM"), ValorTextoOuNulo(t.representante));
    q.setParam(QStringLiteral("TIPOCHEQUE"), t.tipoCheque);
    q.setParam(QStringLiteral("DUVIDOSO"), ValorTextoOuNulo(t.duvidoso));
    q.setParam(QStringLiteral("HISTCR"), ValorTextoOuNulo(t.historico));
    q.setParam(QStringLiteral("NEGOCIACAO"), ValorTextoOuNulo(t.negociacao));
    q.setParam(QStringLiteral("BANCO"), ValorTextoOuNulo(t.banco));
    q.setParam(QStringLiteral("FORMA"), ValorTextoOuNulo(t.forma));
    q.setParam(QStringLiteral("USUARIOCAD"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATACAD"), autor.momento);
    q.execSql();
    return sequencia;
}

Centavos ValorAReceber(Centavos valor, Centavos desconto, Centavos juros, Centavos taxas, const QString& debCredito)
{
    const Centavos base = valor - desconto + juros;
    return debCredito.trimmed() == QLatin1String("D") ? base - taxas : base + taxas;
}

Centavos ValorAReceberDoTitulo(Transaction& transacao, qint64 sequencia)
{
    const TituloLido t = LeTituloReceber(transacao, sequencia);
    return ValorAReceber(t.valor, t.desconto, t.juros, t.taxas, t.debCredito);
}

ResultadoBaixa LiquidaTituloReceber(Transaction& transacao, qint64 sequencia, const BaixaReceber& baixa,
                                    const AutorFinanceiro& autor)
{
    const TituloLido t = LeTituloReceber(transacao, sequencia);
    if (t.situacao == kTituloRecebido)
        throw ErroFinanceiro(QStringLiteral("Este título já foi liquidado."));
    if (!baixa.data.isValid())
        throw ErroFinanceiro(QStringLiteral("Informe a data do recebimento."));
    if (baixa.conta <= 0)
        throw ErroFinanceiro(QStringLiteral("Informe a conta corrente do recebimento."));

    ResultadoBaixa r;
    r.devido = ValorAReceber(t.valor, t.desconto, t.juros, t.taxas, t.debCredito);
    // A title with nothing left due (a return discounted it in full) is settled for 0, with no entry.
    if (baixa.recebido < 0 || (baixa.recebido == 0 && r.devido != 0))
        throw ErroFinanceiro(QStringLiteral("O valor recebido deve ser maior que zero."));
    r.diferenca = baixa.recebido - r.devido;
    Centavos desconto = t.desconto;
    Centavos juros = t.juros;
    QVariant recebido;
    if (r.diferenca != 0) {
        if (r.diferenca > 0)
            juros += r.diferenca;
        else
            desconto -= r.diferenca;
        recebido = ValorMonetario(baixa.recebido);
    }

    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update CONTASARECEBER set SITUACAO = 'R', DTREC = :DTREC, CDCUSTO = coalesce(nullif(trim(CDCUSTO), ''), '001'), "
        "DESCONTO = :DESCONTO, JUROS = :JUROS, VLRECEBIDO = coalesce(:VLRECEBIDO, VLRECEBIDO), USUARIOALT = :USUARIOALT, DATAALT = :DATAALT "
        "where SEQUENCIA = :SEQUENCIA and SITUACAO = 'A'"));
    q.setParam(QStringLiteral("DTREC"), baixa.data);
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(desconto));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(juros));
    q.setParam(QStringLiteral("VLRECEBIDO"), recebido);
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Este título não está em aberto."));

    if (baixa.recebido > 0 && !TemLancamentoDaBaixa(transacao, sequencia, kVeioReceber)) {
        const QString documento = baixa.documento.trimmed().isEmpty() ? NumeroDaVenda(t) : baixa.documento;
        r.lancamento = LancaBaixaReceber(transacao, t, baixa.conta, baixa.data, baixa.recebido, baixa.historico,
                                         documento, autor);
    }
    return r;
}

QList<qint64> LiquidaTitulosReceber(Transaction& transacao, const QList<qint64>& sequencias, const QDate& data,
                                    const QString& meio, const QString& documento, const AutorFinanceiro& autor,
                                    int contaDialogo)
{
    // Each for its face value: discount, interest and fees are not applied by the list.
    const RegraBaixaMultipla regra{"CONTASARECEBER", "DTREC", "R", kVeioReceber, QStringLiteral("C"), true,
                                   [](Transaction& tr, qint64 sequencia) {
                                       const TituloLido t = LeTituloReceber(tr, sequencia);
                                       TituloEmBaixa b;
                                       b.situacao = t.situacao;
                                       b.plano = t.plano;
                                       b.meio = t.meio;
                                       b.conta = t.conta;
                                       b.valor = t.valor;
                                       b.historico = t.historico;
                                       b.documento = t.ntitulo.isEmpty() ? QStringLiteral("Venda Nº ") + NumeroDaVenda(t)
                                                                         : QStringLiteral("NF Nº ") + t.ntitulo;
                                       return b;
                                   }};
    return LiquidaTitulosAbertos(transacao, regra, sequencias, data, meio, documento, autor, contaDialogo);
}

int EstornaTituloReceber(Transaction& transacao, qint64 sequencia, bool somenteOrigemReceber,
                         const AutorFinanceiro& autor)
{
    LeTituloReceber(transacao, sequencia);   // a title that does not exist is refused with its number
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update CONTASARECEBER set SITUACAO = 'A', DTREC = null, USUARIOALT = :USUARIOALT, DATAALT = :DATAALT "
        "where SEQUENCIA = :SEQUENCIA and SITUACAO = 'R'"));
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Este título não está liquidado."));
    return RemoveLancamentosTitulo(transacao, sequencia, somenteOrigemReceber ? kVeioReceber : QString());
}

void ExcluiTituloReceber(Transaction& transacao, qint64 sequencia)
{
    const TituloLido t = LeTituloReceber(transacao, sequencia);
    if (t.situacao == kTituloRecebido)
        throw ErroFinanceiro(QStringLiteral("Título quitado não pode ser excluído."));
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from CONTASARECEBER where SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
}

int CarimbaNotaNosTitulos(Transaction& transacao, const QString& loja, int nboleto, const QString& ntitulo)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update CONTASARECEBER set NTITULO = :NTITULO where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"));
    q.setParam(QStringLiteral("NTITULO"), ValorTextoOuNulo(ntitulo));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), nboleto);
    q.execSql();
    return q.rowsAffected();
}

void AumentaDescontoTitulo(Transaction& transacao, qint64 sequencia, Centavos valor)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update CONTASARECEBER set DESCONTO = coalesce(DESCONTO, 0) + :VALOR where SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("VALOR"), ValorMonetario(valor));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Título %1 não encontrado no contas a receber.").arg(sequencia));
}

int ExcluiTitulosDaVenda(Transaction& transacao, const QString& loja, int nboleto)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from CONTASARECEBER where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), nboleto);
    q.execSql();
    return q.rowsAffected();
}

int ExcluiTitulosPorPeriodo(Transaction& transacao, const QString& lojaInicial, const QString& lojaFinal,
                            const QDate& vencimentoInicial, const QDate& vencimentoFinal)
{
    if (!vencimentoInicial.isValid() || !vencimentoFinal.isValid())
        throw ErroFinanceiro(QStringLiteral("Informe o período de vencimento dos títulos."));
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from CONTASARECEBER where CDLOJA between :LOJAINICIAL and :LOJAFINAL "
                            "and DTVNC between :VENCINICIAL and :VENCFINAL"));
    q.setParam(QStringLiteral("LOJAINICIAL"), lojaInicial);
    q.setParam(QStringLiteral("LOJAFINAL"), lojaFinal);
    q.setParam(QStringLiteral("VENCINICIAL"), vencimentoInicial);
    q.setParam(QStringLiteral("VENCFINAL"), vencimentoFinal);
    q.execSql();
    return q.rowsAffected();
}
