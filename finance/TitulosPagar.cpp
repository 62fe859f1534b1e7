#include "finance/TitulosPagar.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/BaixaMultipla.h"

namespace {

struct TituloPagarLido {
    QString situacao;
    Centavos valor = 0;
    Centavos desconto = 0;
    Centavos juros = 0;
    Centavos taxas = 0;
    QString meio;
    QString plano;
    QString ntitulo;
    QString nduplic;
    QString historico;
    int conta = 0;
};

TituloPagarLido LeTituloPagar(Transaction& transacao, qint64 sequencia)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select SITUACAO, VLTIT, DESCONTO, JUROS, TAXAS, CDMPG, CDPLAN, NTITULO, NDUPLIC, HISTORICO, "
                            "CODCONTA from CONTASAPAGAR where SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    if (q.eof())
        throw ErroFinanceiro(QStringLiteral("Título %1 não encontrado no contas a pagar.").arg(sequencia));
    auto texto = [&](const char* c) { return q.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    auto centavos = [&](const char* c) { return CentavosDe(q.fieldByName(QString::fromLatin1(c)).value()); };
    TituloPagarLido t;
    t.situacao = texto("SITUACAO");
    t.valor = centavos("VLTIT");
    t.desconto = centavos("DESCONTO");
    t.juros = centavos("JUROS");
    t.taxas = centavos("TAXAS");
    t.meio = texto("CDMPG");
    t.plano = texto("CDPLAN");
    t.ntitulo = texto("NTITULO");
    t.nduplic = texto("NDUPLIC");
    t.historico = q.fieldByName(QStringLiteral("HISTORICO")).asString();
    t.conta = q.fieldByName(QStringLiteral("CODCONTA")).asInteger();
    q.close();
    return t;
}

} // namespace

qint64 InsereTituloPagar(Transaction& transacao, const TituloPagar& t, const AutorFinanceiro& autor)
{
    const qint64 sequencia = ProximoNumeroFinanceiro(transacao);
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDFRN, NTITULO, NDUPLIC, PARCELA, DTITULO, DTVENC, DTPAG, VLTIT, "
        "DESCONTO, JUROS, TAXAS, VLRPAGO, CDMPG, CODCONTA, CDPLAN, CDCUSTO, TIPOCHEQUE, SITUACAO, DUVIDOSO, HISTORICO, "
        "NEGOCIACAO, USUARIOCAD, DATACAD) values (:SEQUENCIA, :CDLOJA, :CDFRN, :NTITULO, :NDUPLIC, :PARCELA, :DTITULO, "
        ":DTVENC, null, :VLTIT, :DESCONTO, :JUROS, :TAXAS, 0, :CDMPG, :CODCONTA, :CDPLAN, :CDCUSTO, :TIPOCHEQUE, 'A', "
        ":DUVIDOSO, :HISTORICO, :NEGOCIACAO, :USUARIOCAD, :DATACAD)"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.setParam(QStringLiteral("CDLOJA"), ValorTextoOuNulo(autor.loja));
    q.setParam(QStringLiteral("CDFRN"), ValorNumeroOuNulo(t.fornecedor));
    q.setParam(QStringLiteral("NTITULO"), ValorTextoOuNulo(t.ntitulo));
    q.setParam(QStringLiteral("NDUPLIC"), ValorTextoOuNulo(t.nduplic));
    q.setParam(QStringLiteral("PARCELA"), t.parcela);
    q.setParam(QStringLiteral("DTITULO"), ValorDataOuNulo(t.dtitulo));
    q.setParam(QStringLiteral("DTVENC"), ValorDataOuNulo(t.vencimento));
    q.setParam(QStringLiteral("VLTIT"), ValorMonetario(t.valor));
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(t.desconto));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(t.juros));
    q.setParam(QStringLiteral("TAXAS"), ValorMonetario(t.taxas));
    q.setParam(QStringLiteral("CDMPG"), ValorTextoOuNulo(t.meio));
    q.setParam(QStringLiteral("CODCONTA"), ValorNumeroOuNulo(t.conta));
    q.setParam(QStringLiteral("CDPLAN"), ValorTextoOuNulo(t.plano));
    q.setParam(QStringLiteral("CDCUSTO"), ValorTextoOuNulo(t.centroCusto));
    q.setParam(QStringLiteral("TIPOCHEQUE"), t.tipoCheque);
    q.setParam(QStringLiteral("DUVIDOSO"), ValorTextoOuNulo(t.duvidoso));
    q.setParam(QStringLiteral("HISTORICO"), ValorTextoOuNulo(t.historico));
    q.setParam(QStringLiteral("NEGOCIACAO"), ValorTextoOuNulo(t.negociacao));
    q.setParam(QStringLiteral("USUARIOCAD"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATACAD"), autor.momento);
    q.execSql();
    return sequencia;
}

Centavos ValorAPagar(Centavos valor, Centavos desconto, Centavos juros, Centavos taxas)
{
    return valor - desconto + juros + taxas;
}

Centavos ValorAPagarDoTitulo(Transaction& transacao, qint64 sequencia)
{
    const TituloPagarLido t = LeTituloPagar(transacao, sequencia);
    return ValorAPagar(t.valor, t.desconto, t.juros, t.taxas);
}

bool MeioDeCheque(Transaction& transacao, const QString& loja, const QString& meio)
{
    if (meio.trimmed().isEmpty())
        return false;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select count(*) from PARAMETROS where CDLOJA = :CDLOJA and "
                            "(trim(CHEQUEVISTA) = :CDMPG or trim(CHEQUEPRE) = :CDMPG)"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("CDMPG"), meio.trimmed());
    q.open();
    const bool cheque = q.field(0).asInteger() > 0;
    q.close();
    return cheque;
}

ResultadoBaixa LiquidaTituloPagar(Transaction& transacao, qint64 sequencia, const BaixaPagar& baixa,
                                  const AutorFinanceiro& autor)
{
    const TituloPagarLido t = LeTituloPagar(transacao, sequencia);
    if (t.situacao == kTituloPago)
        throw ErroFinanceiro(QStringLiteral("Este título já foi liquidado."));
    if (!baixa.data.isValid())
        throw ErroFinanceiro(QStringLiteral("Informe a data do pagamento."));
    if (baixa.conta <= 0)
        throw ErroFinanceiro(QStringLiteral("Para liquidar este título, a conta corrente deverá ser informada."));

    ResultadoBaixa r;
    r.devido = ValorAPagar(t.valor, t.desconto, t.juros, t.taxas);
    // A title with nothing left to pay is settled for 0, with no entry and no cheque.
    if (baixa.pago < 0 || (baixa.pago == 0 && r.devido != 0))
        throw ErroFinanceiro(QStringLiteral("O valor pago deve ser maior que zero."));
    r.diferenca = baixa.pago - r.devido;
    const Centavos desconto = t.desconto + (r.diferenca < 0 ? -r.diferenca : 0);
    const Centavos juros = t.juros + (r.diferenca > 0 ? r.diferenca : 0);
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update CONTASAPAGAR set SITUACAO = 'P', DTPAG = :DTPAG, CDCUSTO = coalesce(nullif(trim(CDCUSTO), ''), '001'), "
        "DESCONTO = :DESCONTO, JUROS = :JUROS, VLRPAGO = :VLRPAGO, USUARIOALT = :USUARIOALT, DATAALT = :DATAALT, "
        "NDUPLIC = coalesce(:NDUPLIC, NDUPLIC), CODCONTA = coalesce(:CODCONTA, CODCONTA) "
        "where SEQUENCIA = :SEQUENCIA and SITUACAO = 'A'"));
    // The title keeps the account and number of its cheque, by which its reopening finds the cheque again.
    q.setParam(QStringLiteral("NDUPLIC"), baixa.cheque ? QVariant(baixa.documento) : QVariant());
    q.setParam(QStringLiteral("CODCONTA"), baixa.cheque ? QVariant(baixa.conta) : QVariant());
    q.setParam(QStringLiteral("DTPAG"), baixa.data);
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(desconto));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(juros));
    q.setParam(QStringLiteral("VLRPAGO"), ValorMonetario(r.diferenca != 0 ? baixa.pago : 0));
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Este título não está em aberto."));

    if (baixa.pago > 0 && !TemLancamentoDaBaixa(transacao, sequencia, kVeioPagar)) {
        LancamentoConta l;
        l.conta = baixa.conta;
        l.data = baixa.data;
        l.valor = baixa.pago;
        l.dc = QStringLiteral("D");
        l.historico = baixa.historico;
        l.documento = baixa.documento;
        l.plano = t.plano;
        l.dre = QStringLiteral("N");
        l.veio = kVeioPagar;
        l.titulo = sequencia;
        r.lancamento = InsereLancamento(transacao, l, autor);
    }
    if (baixa.cheque && baixa.pago > 0) {
        Query c(transacao.database(), transacao);
        c.setSql(QStringLiteral("insert into CHEQUE (CDCC, CHEQUE, HISTORICO, DATA, VALOR, STATUS, USUARIOCAD, DATACAD) "
                                "values (:CDCC, :CHEQUE, :HISTORICO, :DATA, :VALOR, 'P', :USUARIOCAD, :DATACAD)"));
        c.setParam(QStringLiteral("CDCC"), baixa.conta);
        c.setParam(QStringLiteral("CHEQUE"), baixa.documento);
        c.setParam(QStringLiteral("HISTORICO"), ValorTextoOuNulo(baixa.historico));
        c.setParam(QStringLiteral("DATA"), baixa.data);
        // The cheque pays the amount to pay, whatever was typed as paid.
        c.setParam(QStringLiteral("VALOR"), ValorMonetario(r.devido));
        c.setParam(QStringLiteral("USUARIOCAD"), ValorTextoOuNulo(autor.usuario));
        c.setParam(QStringLiteral("DATACAD"), autor.momento);
        try {
            c.execSql();
        } catch (const DbError& e) {
            if (e.isKeyViolation())
                throw ErroFinanceiro(QStringLiteral("Cheque já cadastrado nesta conta corrente."));
            throw;
        }
    }
    return r;
}

int EstornaTituloPagar(Transaction& transacao, qint64 sequencia, bool somenteOrigemPagar, const AutorFinanceiro& autor)
{
    const TituloPagarLido t = LeTituloPagar(transacao, sequencia);
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update CONTASAPAGAR set SITUACAO = 'A', DTPAG = null, USUARIOALT = :USUARIOALT, DATAALT = :DATAALT "
                            "where SEQUENCIA = :SEQUENCIA and SITUACAO = 'P'"));
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Este título não está liquidado."));
    // The cheque of the settlement goes with it, as its entry does.
    if (t.conta > 0 && !t.nduplic.isEmpty()) {
        Query c(transacao.database(), transacao);
        c.setSql(QStringLiteral("delete from CHEQUE where CDCC = :CDCC and CHEQUE = :CHEQUE and STATUS = :STATUS"));
        c.setParam(QStringLiteral("STATUS"), kChequeDoPagar);
        c.setParam(QStringLiteral("CDCC"), t.conta);
        c.setParam(QStringLiteral("CHEQUE"), t.nduplic);
        c.execSql();
    }
    return RemoveLancamentosTitulo(transacao, sequencia, somenteOrigemPagar ? kVeioPagar : QString());
}

void EstornaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const AutorFinanceiro& autor)
{
    for (const qint64 sequencia : sequencias)
        EstornaTituloPagar(transacao, sequencia, false, autor);
}

QList<qint64> LiquidaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const QDate& data,
                                  const QString& meio, const QString& documento, const AutorFinanceiro& autor,
                                  int contaDialogo)
{
    // The fees are not posted by the list; a title without a means is settled.
    const RegraBaixaMultipla regra{"CONTASAPAGAR", "DTPAG", "P", kVeioPagar, QStringLiteral("D"), false,
                                   [](Transaction& tr, qint64 sequencia) {
                                       const TituloPagarLido t = LeTituloPagar(tr, sequencia);
                                       TituloEmBaixa b;
                                       b.situacao = t.situacao;
                                       b.plano = t.plano;
                                       b.meio = t.meio;
                                       b.conta = t.conta;
                                       b.valor = t.valor - t.desconto + t.juros;
                                       b.historico = t.historico;
                                       b.documento = t.ntitulo;
                                       return b;
                                   }};
    return LiquidaTitulosAbertos(transacao, regra, sequencias, data, meio, documento, autor, contaDialogo);
}

void ExcluiTituloPagar(Transaction& transacao, qint64 sequencia)
{
    const TituloPagarLido t = LeTituloPagar(transacao, sequencia);
    if (t.situacao == kTituloPago)
        throw ErroFinanceiro(QStringLiteral("Título quitado não pode ser excluído."));
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from CONTASAPAGAR where SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
}

int ExcluiTitulosDaCompra(Transaction& transacao, int fornecedor, const QString& ntitulo, int parcela,
                          const QString& loja)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from CONTASAPAGAR where CDFRN = :CDFRN and NTITULO = :NTITULO "
                            "and PARCELA = :PARCELA and CDLOJA = :CDLOJA"));
    q.setParam(QStringLiteral("CDFRN"), fornecedor);
    q.setParam(QStringLiteral("NTITULO"), ntitulo);
    q.setParam(QStringLiteral("PARCELA"), parcela);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.execSql();
    return q.rowsAffected();
}

void AumentaDescontoTituloPagar(Transaction& transacao, qint64 sequencia, Centavos valor)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update CONTASAPAGAR set DESCONTO = coalesce(DESCONTO, 0) + :VALOR where SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("VALOR"), ValorMonetario(valor));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Título %1 não encontrado no contas a pagar.").arg(sequencia));
}
