/*
 * Shows one client's receivables in a grid, with four totals in a panel below it. Consulta
 * describes the query to the base class, which the constructor hands it together with the client;
 * the sums come from separate queries in SomaContasAReceber, run at each showing. The window keeps
 * the date of its last showing in hoje_, so that the totals and the row colours judge lateness by
 * the same day.
 */
#include "partners/Unt_ConsultaContasAReceberCliente.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QFrame>
#include <QLabel>

TFrm_ConsultaContasAReceberCliente* Frm_ConsultaContasAReceberCliente = nullptr;

// Runs the four sums one after another on the query it is given, replacing that query's SQL and
// leaving it closed, so the caller must not need its earlier result. A title of 100 with interest
// 8 and no discount adds 108. A title without a due date fails both date tests and enters only
// `aberto`.
TotaisContasAReceber SomaContasAReceber(Query& consulta, const QVariant& cdclie, const QDate& hoje)
{
    // Every term through coalesce: a title without interest or discount still adds its value.
    struct SomaReceber {
        const char* condicao;
        // Points at the field of the result that takes this sum, so a new total needs just a field
        // and a row in the table below.
        double TotaisContasAReceber::*total;
    };
    static const SomaReceber kSomas[] = {
        {"SITUACAO = 'A' and DTVNC < :Data", &TotaisContasAReceber::atrasado},
        {"SITUACAO = 'A' and DTVNC >= :Data", &TotaisContasAReceber::aVencer},
        {"SITUACAO = 'A'", &TotaisContasAReceber::aberto},
        {"SITUACAO = 'R'", &TotaisContasAReceber::recebido},
    };
    TotaisContasAReceber t;
    for (const SomaReceber& s : kSomas) {
        // The query may still be open, from its last user or an earlier round, and is closed
        // before its SQL changes.
        consulta.close();
        consulta.setSql(QStringLiteral("select sum(coalesce(VLTIT, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0))"
                                       " from CONTASARECEBER where CDCLIE = :CdClie and ")
                        + QString::fromLatin1(s.condicao));
        consulta.setParam(QStringLiteral("CdClie"), cdclie);
        // Only the two conditions that split open titles by date contain the :Data parameter.
        if (QString::fromLatin1(s.condicao).contains(QLatin1String(":Data")))
            consulta.setParam(QStringLiteral("Data"), hoje);
        consulta.open();
        t.*s.total = consulta.eof() || consulta.field(0).isNull() ? 0.0 : consulta.field(0).asFloat();
        consulta.close();
    }
    return t;
}

// Static because the constructor calls it while building the arguments for the base class, before
// there is an object to call it on.
ConsultaHistorico TFrm_ConsultaContasAReceberCliente::Consulta()
{
    static const char* const kColunasReceber[] = {
        "DUPLICATA", "SEQUENCIA", "TIPOCHEQUE", "CDCLIE", "NEGOCIACAO", "FORMA", "DUVIDOSO", "HISTCR", "CDCOM", "DTEMIS",
        "CDLOJA", "BANCO", "NTITULO", "NBOLETO", "DTITULO", "DTVNC", "DTREC", "CDMPG", "CODCONTA", "JUROS", "DESCONTO",
        "TAXAS", "VLTIT", "VLRECEBIDO", "CDPLAN", "CDCUSTO", "NDUPLIC", "USUARIOCAD", "DATACAD", "SITUACAO", "USUARIOALT",
        "DATAALT", "FOIIMPRESSO", "PARCELA", "NDOCBANCO", "COMPAGA"};
    QStringList campos;
    // Each column is qualified with its table, since the joined tables also have names such as
    // CDCLIE, CDPLAN, CDMPG and CODCONTA, which would be ambiguous alone.
    for (const char* c : kColunasReceber)
        campos << QStringLiteral("CONTASARECEBER.") + QString::fromLatin1(c);
    campos << QStringLiteral("CLIENTES.FANTASIA") << QStringLiteral("CLIENTES.NOME") << QStringLiteral("PLANODECONTAS.DESCRPLAN")
           << QStringLiteral("MEIOPGTO.DESCRMEIO") << QStringLiteral("CONTA.DESCRCONTA");
    ConsultaHistorico c;
    c.campos = campos.join(QStringLiteral(", "));
    // Left joins keep a title that has no account plan, payment means or bank account; its
    // description is then null. The client is an inner join, as the condition asks for one client
    // anyway.
    c.tabelas = QStringLiteral("CONTASARECEBER join CLIENTES on CLIENTES.CDCLIE = CONTASARECEBER.CDCLIE"
                               " left join PLANODECONTAS on PLANODECONTAS.CDPLAN = CONTASARECEBER.CDPLAN"
                               " left join MEIOPGTO on MEIOPGTO.CDMPG = CONTASARECEBER.CDMPG"
                               " left join CONTA on CONTA.CODCONTA = CONTASARECEBER.CODCONTA");
    c.condicao = QStringLiteral("where CONTASARECEBER.CDCLIE = :Cdclie");
    c.ordem = QStringLiteral(" order by CONTASARECEBER.SITUACAO, CONTASARECEBER.DTVNC");
    c.parametro = QStringLiteral("Cdclie");
    c.tabelaItem = QStringLiteral("CONTASARECEBER");
    // DESCRMEIO is the one grid column that does not come from CONTASARECEBER.
    c.tabelaDaColuna = {{QStringLiteral("DESCRMEIO"), QStringLiteral("MEIOPGTO")}};
    return c;
}

TFrm_ConsultaContasAReceberCliente::TFrm_ConsultaContasAReceberCliente(const QVariant& cdclie, QWidget* parent)
    : THistoricoCliente(*DmQuiroval->Qr_ContasAReceber, Consulta(), cdclie, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaContasAReceberCliente"));
    TituloBarra = QStringLiteral("Contas a receber ");
    GridTop = 60;
    GridAltura = 490;
    Colunas = {{QStringLiteral("SITUACAO"), QStringLiteral("Sit")},
               {QStringLiteral("CDLOJA"), QStringLiteral("Local")},
               {QStringLiteral("NBOLETO"), QStringLiteral("Nº da venda")},
               {QStringLiteral("NTITULO"), QStringLiteral("Nota fiscal")},
               {QStringLiteral("DTITULO"), QStringLiteral("Data do título")},
               {QStringLiteral("DTVNC"), QStringLiteral("Data do vencimento")},
               {QStringLiteral("DTREC"), QStringLiteral("Data do recebimento")},
               {QStringLiteral("VLTIT"), QStringLiteral("Valor do título")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("JUROS"), QStringLiteral("Juros")},
               {QStringLiteral("TAXAS"), QStringLiteral("Taxas R$")},
               {QStringLiteral("DESCRMEIO"), QStringLiteral("Meio de Pagamento")},
               {QStringLiteral("DUPLICATA"), QStringLiteral("Duplicata")},
               {QStringLiteral("FORMA"), QStringLiteral("Pedido de talão / Obs")}};
    for (const char* c : {"VLTIT", "DESCONTO", "JUROS", "TAXAS"})
        Qr_Lista->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PnlTotais"));
    painel->setFrameShape(QFrame::Panel);
    // The top edge is GridTop + GridAltura + 2, that is 60 + 490 + 2 = 552, written out as a
    // number: if either value changes, this one must follow.
    painel->setGeometry(1, 552, 912, 30);
    // Each total takes 220 pixels, 130 for the caption and 90 for the value. The starts lie 226
    // apart, which leaves a gap of 6, and the last value ends at 682 + 220 = 902, inside the 912
    // of the panel.
    auto total = [&](const char* titulo, int x) {
        auto* rotulo = new QLabel(QString::fromUtf8(titulo), painel);
        rotulo->setGeometry(x, 6, 130, 18);
        auto* valor = new QLabel(QStringLiteral("0,00"), painel);
        valor->setGeometry(x + 130, 6, 90, 18);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return valor;
    };
    LblAtrasado = total("Total Atrasado (R$)", 4);
    LblAtrasado->setObjectName(QStringLiteral("LblAtrasado"));
    LblAVencer = total("Total a Vencer (R$)", 230);
    LblAVencer->setObjectName(QStringLiteral("LblAVencer"));
    LblAberto = total("Total em Aberto (R$)", 456);
    LblAberto->setObjectName(QStringLiteral("LblAberto"));
    lblreceb = total("Total recebido (R$)", 682);
    lblreceb->setObjectName(QStringLiteral("lblreceb"));
}

TFrm_ConsultaContasAReceberCliente::~TFrm_ConsultaContasAReceberCliente()
{
    if (Frm_ConsultaContasAReceberCliente == this)
        Frm_ConsultaContasAReceberCliente = nullptr;
}

void TFrm_ConsultaContasAReceberCliente::showEvent(QShowEvent* event)
{
    THistoricoCliente::showEvent(event);
    TFrameBase1->Tblistar->hide();
    // Set before the sums and kept for CorTextoLinha, so a window left open past midnight goes on
    // colouring by the day its totals were made for.
    hoje_ = QDate::currentDate();
    protegido([&] {
        // All four sums are read before the first label changes, so a failure in one of them
        // leaves the labels as they were.
        const TotaisContasAReceber t = SomaContasAReceber(*DmQuiroval->IbqAux, Cliente, hoje_);
        LblAtrasado->setText(br::number(t.atrasado, 2, true));
        LblAVencer->setText(br::number(t.aVencer, 2, true));
        LblAberto->setText(br::number(t.aberto, 2, true));
        lblreceb->setText(br::number(t.recebido, 2, true));
    });
}

// Looks values up by column name, so the order of Colunas does not matter here. With 10 March as
// the day, an open title due on the 9th is red and one due on the 10th is blue.
QColor TFrm_ConsultaContasAReceberCliente::CorTextoLinha(int linha) const
{
    const QString situacao = ValorNaLinha(linha, QStringLiteral("SITUACAO")).toString();
    if (situacao == QLatin1String("A")) {
        const QDate vencimento = ValorNaLinha(linha, QStringLiteral("DTVNC")).toDate();
        // A row may be painted before showEvent has set hoje_; the current date stands in until
        // then.
        const QDate hoje = hoje_.isValid() ? hoje_ : QDate::currentDate();
        // A title without a due date is as late as one past due.
        return !vencimento.isValid() || vencimento < hoje ? QColor(Qt::red) : QColor(Qt::blue);
    }
    if (situacao == QLatin1String("R"))
        return clNavy;
    return {};
}
