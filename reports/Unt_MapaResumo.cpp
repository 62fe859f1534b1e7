/*
 * Computes seven totals of one store in centavos and shows them in a window of labels. FormShow
 * takes today's date and the current store, hands them with a shared query to CalculaMapaResumo,
 * and writes the returned struct into the labels. Each sum goes through SomaMapaResumo, which
 * reuses that one query, so the sums must run one after another. The constructor builds the labels
 * once, and each showing blanks and fills them again.
 */
#include "reports/Unt_MapaResumo.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"

#include <QCloseEvent>
#include <QLabel>

TFrm_MapaResumo* Frm_MapaResumo = nullptr;

namespace {

// Runs one sum and returns it in centavos. The query is closed before its text changes, because
// the previous user may have left it open, and closed again at the end so that the next sum finds
// it free.
qint64 SomaMapaResumo(Query& q, const QString& sql, const QString& loja, const QDate& hoje)
{
    q.close();
    q.setSql(sql);
    q.setParam(QStringLiteral("CdLoja"), loja);
    // The date is bound where the text names :Data1. The general totals and the account sums have
    // no such parameter.
    if (sql.contains(QLatin1String(":Data1")))
        q.setParam(QStringLiteral("Data1"), hoje);
    q.open();
    // A sum without "group by" gives one row even when no title matches, so eof alone does not
    // tell an empty result; the value of that row is then null.
    const qint64 total = q.eof() ? 0 : CentavosDe(q.field(0).value());
    q.close();
    return total;
}

} // namespace

FigurasMapaResumo CalculaMapaResumo(Query& q, const QString& loja, const QDate& hoje)
{
    // An empty interest, discount or fee counts as zero rather than dropping its title.
    const QString receber = QStringLiteral(
        "select sum(coalesce(VLTIT, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0) - coalesce(TAXAS, 0)) from CONTASARECEBER"
        " where SITUACAO = 'A' and CDLOJA = :CdLoja");
    const QString pagar = QStringLiteral(
        "select sum(coalesce(VLTIT, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0) + coalesce(TAXAS, 0)) from CONTASAPAGAR"
        " where SITUACAO = 'A' and CDLOJA = :CdLoja");
    // Balance of one account type: credits (DC = 'C') minus debits ('D'), as two queries. The
    // first arg fills %1 and leaves %2 in the text; each later arg returns a copy, so the same
    // template serves both letters.
    const auto saldo = [&](const char* tipo) {
        const QString sql = QStringLiteral(
                                "select sum(MOVCCORRENTE.VALOR) from MOVCCORRENTE join CONTA on CONTA.CODCONTA = MOVCCORRENTE.CDCC"
                                " where MOVCCORRENTE.LOJA = :CdLoja and CONTA.TIPO = '%1' and MOVCCORRENTE.DC = '%2'")
                                .arg(QString::fromLatin1(tipo));
        return SomaMapaResumo(q, sql.arg(QStringLiteral("C")), loja, hoje) - SomaMapaResumo(q, sql.arg(QStringLiteral("D")), loja, hoje);
    };
    FigurasMapaResumo f;
    f.receber = SomaMapaResumo(q, receber, loja, hoje);
    f.pagar = SomaMapaResumo(q, pagar, loja, hoje);
    // The text so far ends inside its where clause, so the date condition can simply be appended.
    // The column differs between the tables: DTVNC for receivables, DTVENC for payables. These
    // amounts are already part of the general totals and do not enter the result again.
    f.receberHoje = SomaMapaResumo(q, receber + QStringLiteral(" and DTVNC = :Data1"), loja, hoje);
    f.pagarHoje = SomaMapaResumo(q, pagar + QStringLiteral(" and DTVENC = :Data1"), loja, hoje);
    f.caixa = saldo("Caixa");
    f.bancos = saldo("Banco");
    // Example in centavos: 100000 to receive + 50000 in banks + 20000 in cash − 80000 to pay =
    // 90000, that is 900,00.
    f.resultado = f.receber + f.bancos + f.caixa - f.pagar;
    return f;
}

TFrm_MapaResumo::TFrm_MapaResumo(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_MapaResumo"));
    setWindowTitle(QStringLiteral("Mapa Resumo"));
    resize(665, 420);
    // The list button has nothing to do here: the figures are computed on showing, and
    // TFrame11TbListarClick is empty.
    TFrame11->TBLISTAR->hide();
    Panel1->setGeometry(0, 69, 665, 351);

    const QColor azul(Qt::blue);
    const QColor vermelho(Qt::red);
    // The two lambdas below share y by reference and move it down 24 for each row, so the order of
    // the calls is the order on screen. Thirteen rows put the last one at 8 + 12 × 24 = 296,
    // ending at 316, within the panel's height of 351. A new row must still fit there.
    int y = 8;
    const auto titulo = [this, &y](const QString& texto, bool grande = false) {
        auto* l = new QLabel(texto, Panel1);
        QFont fonte = l->font();
        fonte.setBold(true);
        if (grande)
            fonte.setPointSize(fonte.pointSize() + 2);
        l->setFont(fonte);
        l->setGeometry(8, y, 640, 20);
        y += 24;
        return l;
    };
    // Adds a caption and, on the same row, the right-aligned value label it returns. An invalid
    // QColor keeps the default text colour, as for the banks and for the result, whose colour
    // depends on its sign.
    const auto figura = [this, &y](const char* nome, const QString& legenda, const QColor& cor) {
        auto* l = new QLabel(legenda, Panel1);
        l->setGeometry(24, y, 300, 20);
        auto* v = new QLabel(Panel1);
        v->setObjectName(QString::fromLatin1(nome));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setGeometry(330, y, 160, 20);
        if (cor.isValid()) {
            QPalette p = v->palette();
            p.setColor(QPalette::WindowText, cor);
            v->setPalette(p);
        }
        y += 24;
        return v;
    };
    titulo(QStringLiteral("Totais do financeiro até o momento"), true);
    titulo(QStringLiteral("Entradas"));
    LblReceber = figura("LblReceber", QStringLiteral("Total do contas a receber                  R$"), azul);
    titulo(QStringLiteral("Saídas"));
    LblPagar = figura("LblPagar", QStringLiteral("Total do contas a pagar                     R$"), vermelho);
    titulo(QStringLiteral("Saldos Conta Corrente / Caixa"));
    LblBancos = figura("LblBancos", QStringLiteral("Saldo de Bancos                                 R$"), QColor());
    LblCaixa = figura("LblCaixa", QStringLiteral("Saldo  Caixa                                       R$"), azul);
    titulo(QStringLiteral("Resultado"));
    LblResultado = figura("LblResultado", QStringLiteral("Valor                                               R$"), QColor());
    LblTotaisEm = titulo(QStringLiteral("Totais em"));
    LblReceberHoje = figura("LblReceberHoje", QStringLiteral("Total do contas a receber                  R$"), azul);
    LblPagarHoje = figura("LblPagarHoje", QStringLiteral("Total do contas a pagar                     R$"), vermelho);
}

TFrm_MapaResumo::~TFrm_MapaResumo()
{
    // Clears the global pointer if it still refers to this window, so that destroying one instance
    // does not lose another.
    if (Frm_MapaResumo == this)
        Frm_MapaResumo = nullptr;
}

void TFrm_MapaResumo::FormShow()
{
    move(105, 113);
    // Blanked before the query, so that a failure leaves empty figures instead of those of an
    // earlier showing.
    for (QLabel* l : {LblReceber, LblPagar, LblBancos, LblCaixa, LblResultado, LblReceberHoje, LblPagarHoje})
        l->clear();
    const QDate hoje = QDate::currentDate();
    LblTotaisEm->setText(QStringLiteral("Totais em ") + hoje.toString(QStringLiteral("dd/MM/yyyy")));
    protegido([&] {
        // All the sums finish before the first label is written, so the window does not mix new
        // figures with blanks.
        const FigurasMapaResumo f = CalculaMapaResumo(*DmQuiroval->IBQAux2, LojaAtual(), hoje);
        LblReceber->setText(FormataCentavos(f.receber));
        LblPagar->setText(FormataCentavos(f.pagar));
        LblReceberHoje->setText(FormataCentavos(f.receberHoje));
        LblPagarHoje->setText(FormataCentavos(f.pagarHoje));
        LblCaixa->setText(FormataCentavos(f.caixa));
        LblBancos->setText(FormataCentavos(f.bancos));
        LblResultado->setText(FormataCentavos(f.resultado));
        QPalette p = LblResultado->palette();
        // A result of exactly zero takes the colour of the positive ones.
        p.setColor(QPalette::WindowText, f.resultado >= 0 ? QColor(Qt::darkCyan) : QColor(Qt::red));
        LblResultado->setPalette(p);
    });
}

void TFrm_MapaResumo::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    TFiltroRelatorio::closeEvent(event);
}
