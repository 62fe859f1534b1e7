// The payable titles: insert, amount to pay, settlement with its entry and cheque, reversal.
#include "finance/TitulosPagar.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

namespace {

// The columns of one stored payable that the transitions read.
struct TituloPagarLido {
    qint64 sequencia = 0;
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
    q.setSql(QStringLiteral(
        "select SITUACAO, VLTIT, DESCONTO, JUROS, TAXAS, CDMPG, CDPLAN, NTITULO, NDUPLIC, HISTORICO, CODCONTA "
        "from CONTASAPAGAR where SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    if (q.eof())
        throw ErroFinanceiro(QStringLiteral("Título %1 não encontrado no contas a pagar.").arg(sequencia));
    TituloPagarLido t;
    t.sequencia = sequencia;
    t.situacao = q.fieldByName(QStringLiteral("SITUACAO")).asString().trimmed();
    t.valor = CentavosDe(q.fieldByName(QStringLiteral("VLTIT")).value());
    t.desconto = CentavosDe(q.fieldByName(QStringLiteral("DESCONTO")).value());
    t.juros = CentavosDe(q.fieldByName(QStringLiteral("JUROS")).value());
    t.taxas = CentavosDe(q.fieldByName(QStringLiteral("TAXAS")).value());
    t.meio = q.fieldByName(QStringLiteral("CDMPG")).asString().trimmed();
    t.plano = q.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed();
    t.ntitulo = q.fieldByName(QStringLiteral("NTITULO")).asString().trimmed();
    t.nduplic = q.fieldByName(QStringLiteral("NDUPLIC")).asString().trimmed();
    t.historico = q.fieldByName(QStringLiteral("HISTORICO")).asString();
    t.conta = q.fieldByName(QStringLiteral("CODCONTA")).asInteger();
    q.close();
    return t;
}

bool PagarTemLancamentoDeBaixa(Transaction& transacao, qint64 sequencia)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select count(*) from MOVCCORRENTE where VEIO = 'P' and CCDELETA = :CCDELETA"));
    q.setParam(QStringLiteral("CCDELETA"), sequencia);
    q.open();
    const bool tem = q.field(0).asInteger() > 0;
    q.close();
    return tem;
}

// The debit entry of a settlement, pointing back to its title.
qint64 LancaBaixaPagar(Transaction& transacao, const TituloPagarLido& t, int conta, const QDate& data, Centavos valor,
                       const QString& historico, const QString& documento, const AutorFinanceiro& autor)
{
    LancamentoConta l;
    l.conta = conta;
    l.data = data;
    l.valor = valor;
    l.dc = QStringLiteral("D");
    l.historico = historico;
    l.documento = documento;
    l.plano = t.plano;
    l.dre = QStringLiteral("N");
    l.veio = kVeioPagar;
    l.titulo = t.sequencia;
    return InsereLancamento(transacao, l, autor);
}

bool PagarChequeExiste(Transaction& transacao, int conta, const QString& numero)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select count(*) from CHEQUE where CDCC = :CDCC and CHEQUE = :CHEQUE"));
    q.setParam(QStringLiteral("CDCC"), conta);
    q.setParam(QStringLiteral("CHEQUE"), numero);
    q.open();
    const bool existe = q.field(0).asInteger() > 0;
    q.close();
    return existe;
}

void InsereChequeDoPagar(Transaction& transacao, int conta, const QString& numero, const QString& historico,
                         const QDate& data, Centavos valor, const AutorFinanceiro& autor)
{
    if (PagarChequeExiste(transacao, conta, numero))
        throw ErroFinanceiro(QStringLiteral("Cheque já cadastrado nesta conta corrente."));
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "insert into CHEQUE (CDCC, CHEQUE, HISTORICO, DATA, VALOR, STATUS, USUARIOCAD, DATACAD) "
        "values (:CDCC, :CHEQUE, :HISTORICO, :DATA, :VALOR, :STATUS, :USUARIOCAD, :DATACAD)"));
    q.setParam(QStringLiteral("CDCC"), conta);
    q.setParam(QStringLiteral("CHEQUE"), numero);
    q.setParam(QStringLiteral("HISTORICO"), ValorTextoOuNulo(historico));
    q.setParam(QStringLiteral("DATA"), data);
    q.setParam(QStringLiteral("VALOR"), ValorMonetario(valor));
    q.setParam(QStringLiteral("STATUS"), kChequeDoPagar);
    q.setParam(QStringLiteral("USUARIOCAD"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATACAD"), autor.momento);
    q.execSql();
}

// The settlement cheque of a title: its account and means document, status "P". A cheque typed in
// the cheque register (status "E") under the same number stays.
void RemoveChequeDoPagar(Transaction& transacao, const TituloPagarLido& t)
{
    if (t.conta == 0 || t.nduplic.isEmpty())
        return;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from CHEQUE where CDCC = :CDCC and CHEQUE = :CHEQUE and STATUS = :STATUS"));
    q.setParam(QStringLiteral("CDCC"), t.conta);
    q.setParam(QStringLiteral("CHEQUE"), t.nduplic);
    q.setParam(QStringLiteral("STATUS"), kChequeDoPagar);
    q.execSql();
}

} // namespace

qint64 InsereTituloPagar(Transaction& transacao, const TituloPagar& t, const AutorFinanceiro& autor)
{
    const qint64 sequencia = ProximoNumeroFinanceiro(transacao);
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDFRN, NTITULO, NDUPLIC, PARCELA, DTITULO, DTVENC, DTPAG, "
        "VLTIT, DESCONTO, JUROS, TAXAS, VLRPAGO, CDMPG, CODCONTA, CDPLAN, CDCUSTO, TIPOCHEQUE, SITUACAO, DUVIDOSO, "
        "HISTORICO, NEGOCIACAO, USUARIOCAD, DATACAD) "
        "values (:SEQUENCIA, :CDLOJA, :CDFRN, :NTITULO, :NDUPLIC, :PARCELA, :DTITULO, :DTVENC, null, :VLTIT, "
        ":DESCONTO, :JUROS, :TAXAS, 0, :CDMPG, :CODCONTA, :CDPLAN, :CDCUSTO, :TIPOCHEQUE, 'A', :DUVIDOSO, "
        ":HISTORICO, :NEGOCIACAO, :USUARIOCAD, :DATACAD)"));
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

ResultadoBaixaPagar LiquidaTituloPagar(Transaction& transacao, qint64 sequencia, const BaixaPagar& baixa,
                                       const AutorFinanceiro& autor)
{
    const TituloPagarLido t = LeTituloPagar(transacao, sequencia);
    if (t.situacao == kTituloPago)
        throw ErroFinanceiro(QStringLiteral("Este título já foi liquidado."));
    if (!baixa.data.isValid())
        throw ErroFinanceiro(QStringLiteral("A data do pagamento não foi informada. "));
    const QString meio = baixa.meio.trimmed().isEmpty() ? t.meio : baixa.meio.trimmed();
    const int conta = baixa.conta > 0 ? baixa.conta : t.conta;
    if (meio.isEmpty())
        throw ErroFinanceiro(QStringLiteral("Para liquidar este título, o meio de pagamento deverá ser informado."));
    if (conta <= 0)
        throw ErroFinanceiro(QStringLiteral("Para liquidar este título, a conta corrente deverá ser informada."));
    const bool cheque = MeioDeCheque(transacao, autor.loja, meio);
    const QString documento = baixa.documento.trimmed();
    if (cheque && documento.isEmpty())
        throw ErroFinanceiro(QStringLiteral("O númesro do cheque é obrigatório."));
    // Refused before anything is written: a number the account has already pays nothing.
    const bool temBaixa = PagarTemLancamentoDeBaixa(transacao, sequencia);
    if (cheque && !temBaixa && PagarChequeExiste(transacao, conta, documento))
        throw ErroFinanceiro(QStringLiteral("Cheque já cadastrado nesta conta corrente."));

    ResultadoBaixaPagar r;
    r.devido = ValorAPagar(t.valor, t.desconto, t.juros, t.taxas);
    const Centavos pago = baixa.pago > 0 ? baixa.pago : r.devido;
    r.diferenca = pago - r.devido;
    Centavos desconto = t.desconto;
    Centavos juros = t.juros;
    Centavos vlrPago = 0;
    if (r.diferenca != 0) {
        if (r.diferenca > 0)
            juros += r.diferenca;
        else
            desconto -= r.diferenca;
        vlrPago = pago;
    }

    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update CONTASAPAGAR set SITUACAO = 'P', DTPAG = :DTPAG, CDCUSTO = coalesce(nullif(trim(CDCUSTO), ''), '001'), "
        "DESCONTO = :DESCONTO, JUROS = :JUROS, VLRPAGO = :VLRPAGO, CDMPG = :CDMPG, CODCONTA = :CODCONTA, "
        "NDUPLIC = :NDUPLIC, USUARIOALT = :USUARIOALT, DATAALT = :DATAALT "
        "where SEQUENCIA = :SEQUENCIA and SITUACAO = 'A'"));
    q.setParam(QStringLiteral("DTPAG"), baixa.data);
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(desconto));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(juros));
    q.setParam(QStringLiteral("VLRPAGO"), ValorMonetario(vlrPago));
    q.setParam(QStringLiteral("CDMPG"), meio);
    q.setParam(QStringLiteral("CODCONTA"), conta);
    q.setParam(QStringLiteral("NDUPLIC"), ValorTextoOuNulo(documento));
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Este título não está em aberto."));

    if (!temBaixa) {
        r.lancamento = LancaBaixaPagar(transacao, t, conta, baixa.data, pago, baixa.historico, documento, autor);
        if (cheque) {
            InsereChequeDoPagar(transacao, conta, documento, baixa.historico, baixa.data, r.devido, autor);
            r.cheque = true;
        }
    }
    return r;
}

void LiquidaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const QDate& data, int conta,
                         const QString& meio, const QString& documento, const AutorFinanceiro& autor)
{
    for (const qint64 sequencia : sequencias) {
        const TituloPagarLido t = LeTituloPagar(transacao, sequencia);
        if (t.plano.isEmpty())
            throw ErroFinanceiro(QStringLiteral("Titulo sem plano de contas não pode ser liquidado."));
        if (t.situacao == kTituloPago)
            continue;
        const int contaDaBaixa = t.conta > 0 ? t.conta : conta;
        // An entry needs an account: a title without one, and none given, cannot post its settlement.
        if (contaDaBaixa <= 0)
            throw ErroFinanceiro(QStringLiteral("Titulo sem conta corrente não pode ser liquidado."));

        const bool novoMeio = !meio.trimmed().isEmpty();
        Query q(transacao.database(), transacao);
        q.setSql(QStringLiteral("update CONTASAPAGAR set SITUACAO = 'P', DTPAG = :DTPAG, CODCONTA = :CODCONTA, "
                                "USUARIOALT = :USUARIOALT, DATAALT = :DATAALT")
                 + (novoMeio ? QStringLiteral(", CDMPG = :CDMPG, NDUPLIC = :NDUPLIC") : QString())
                 + QStringLiteral(" where SEQUENCIA = :SEQUENCIA and SITUACAO = 'A'"));
        if (novoMeio) {
            q.setParam(QStringLiteral("CDMPG"), meio.trimmed());
            q.setParam(QStringLiteral("NDUPLIC"), ValorTextoOuNulo(documento.trimmed()));
        }
        q.setParam(QStringLiteral("DTPAG"), data);
        q.setParam(QStringLiteral("CODCONTA"), contaDaBaixa);
        q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
        q.setParam(QStringLiteral("DATAALT"), autor.momento);
        q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
        q.execSql();
        // Paid meanwhile by another workstation: its settlement stands.
        if (q.rowsAffected() != 1)
            continue;
        const Centavos valor = t.valor - t.desconto + t.juros;
        if (valor > 0 && !PagarTemLancamentoDeBaixa(transacao, sequencia))
            LancaBaixaPagar(transacao, t, contaDaBaixa, data, valor, t.historico, t.ntitulo, autor);
    }
}

int EstornaTituloPagar(Transaction& transacao, qint64 sequencia, bool somenteOrigemPagar, const AutorFinanceiro& autor)
{
    const TituloPagarLido t = LeTituloPagar(transacao, sequencia);
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update CONTASAPAGAR set SITUACAO = 'A', DTPAG = null, USUARIOALT = :USUARIOALT, DATAALT = :DATAALT "
        "where SEQUENCIA = :SEQUENCIA and SITUACAO = 'P'"));
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Este título não está liquidado."));
    RemoveChequeDoPagar(transacao, t);
    return RemoveLancamentosTitulo(transacao, sequencia, somenteOrigemPagar ? kVeioPagar : QString());
}

void EstornaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const AutorFinanceiro& autor)
{
    for (const qint64 sequencia : sequencias)
        EstornaTituloPagar(transacao, sequencia, false, autor);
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
