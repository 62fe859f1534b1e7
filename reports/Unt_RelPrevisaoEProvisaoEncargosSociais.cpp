/*
 * Works out a month's payroll charges for the current store and prints them on one page.
 * CalculaEncargosSociais gets the payroll base from two sums, applies the store's percentages to
 * it and returns the figures, which the form keeps in Encargos. The layout is built once and its
 * expressions read Encargos while printing, so the calculation has to finish before the preview.
 * kLinhasEncargos ties both halves together, giving the selected columns, the split into groups
 * and the printed captions.
 */
#include "reports/Unt_RelPrevisaoEProvisaoEncargosSociais.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/EnterVisualiza.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "sales/RegrasVendas.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

TFrm_RelPrevisaoEProvisaoEncargosSociais* Frm_RelPrevisaoEProvisaoEncargosSociais = nullptr;

// Position carries meaning: the first 8 entries form group 1 and the other 5 group 2, and an
// entry's index is also its column in the percentage query. Index 8, PERCAVISOPREVIO, thus becomes
// grupo2[0]. Moving a line across that boundary changes its group and therefore the reincidence
// figure.
const std::array<LinhaEncargo, EncargosSociais::kGrupo1 + EncargosSociais::kGrupo2> kLinhasEncargos = {{
    {"PERCINSS", "INSS"},
    {"PERCSENAC", "SENAC / SENAI"},
    {"PERCSESC", "SESC / SESI"},
    {"PERCINCRA", "INCRA"},
    {"PERCSEBRAE", "SEBRAE"},
    {"PERCSALEDUCACAO", "Salário Educação"},
    {"PERCSEGACIDTRAB", "Seguro Acidente Trabalho"},
    {"PERCFGTS", "FGTS"},
    {"PERCAVISOPREVIO", "Aviso Prévio Indenizado"},
    {"PERC13SALARIO", "13º Salário Proporcional"},
    {"PERCFERIAS", "Férias Proporcionais"},
    {"PERCFERIADOS", "Feriados"},
    {"PERCAUXDOENCA", "Auxílio Doença"},
}};

namespace Unt_RelPrevisaoEProvisaoEncargosSociais {

// Runs a query that yields a single value. A sum over no rows comes back null and is taken as
// zero. Closing before and after lets the caller reuse one Query for one statement after another.
Decimal Soma(Query& q, const QString& sql, const QVariantMap& parametros)
{
    q.close();
    q.setSql(sql);
    for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
        q.setParam(p.key(), p.value());
    q.open();
    const Decimal soma = q.eof() || q.field(0).isNull() ? ZeroRel() : ExatoRel(q.field(0));
    q.close();
    return soma;
}

} // namespace Unt_RelPrevisaoEProvisaoEncargosSociais

EncargosSociais CalculaEncargosSociais(Transaction& transacao, const QString& loja, const QDate& de, const QDate& ate)
{
    using Unt_RelPrevisaoEProvisaoEncargosSociais::Soma;
    Query q(transacao.database(), transacao);
    EncargosSociais e;
    // The between takes in both end days, so the caller passes the first and last day of the
    // month.
    e.comissoes = Soma(q,
                       QStringLiteral("select ") + SqlSomaPercentualVenda(QStringLiteral("TOTBOLETO"), QStringLiteral("PERCCOMIS"))
                           + QStringLiteral(" from CABVENDAS where CDLOJA = :CdLoja and DTVND between :Data1 and :Data2"),
                       {{QStringLiteral("CdLoja"), loja}, {QStringLiteral("Data1"), de}, {QStringLiteral("Data2"), ate}});
    // There is no date condition here: whatever month is asked for, the salaries are those in
    // SALARIOATUAL now, for staff now active.
    e.salarios = Soma(q, QStringLiteral("select sum(SALARIOATUAL) from COMIS where STATUS = 'A' and CDLOJA = :CdLoja"),
                      {{QStringLiteral("CdLoja"), loja}});
    e.base = MaisRel(e.comissoes, e.salarios);

    QStringList colunas;
    for (const LinhaEncargo& l : kLinhasEncargos)
        colunas << QString::fromLatin1(l.coluna);
    // Added after the 13 table columns, so it lands at index 13, which is kGrupo1 + kGrupo2, where
    // the penalty is read further down.
    colunas << QStringLiteral("PERCMULTA");
    q.setSql(QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" from LOJA where CDLOJA = :CdLoja"));
    q.setParam(QStringLiteral("CdLoja"), loja);
    q.open();
    // Each charge its percentage of the base to the cent, half up, once; the totals add the charges
    // as printed.
    const auto percentual = [&q](int i) { return q.eof() || q.field(i).isNull() ? ZeroRel() : ExatoRel(q.field(i)); };
    Decimal s1 = ZeroRel(), s2 = ZeroRel();
    for (int i = 0; i < EncargosSociais::kGrupo1; ++i) {
        // Two sums run side by side: s1 adds the raw percentages for the reincidence, while total1
        // adds the amounts already rounded. They are not interchangeable, as total1 can differ by
        // some cents from s1 applied to the base.
        s1 = MaisRel(s1, percentual(i));
        e.grupo1[i] = PercentualDaVenda(percentual(i), e.base);
        SomaRel(e.total1, e.grupo1[i]);
    }
    for (int i = 0; i < EncargosSociais::kGrupo2; ++i) {
        const int c = EncargosSociais::kGrupo1 + i;
        s2 = MaisRel(s2, percentual(c));
        e.grupo2[i] = PercentualDaVenda(percentual(c), e.base);
        SomaRel(e.total2, e.grupo2[i]);
    }
    e.multaFgts = PercentualDaVenda(percentual(EncargosSociais::kGrupo1 + EncargosSociais::kGrupo2), e.base);
    q.close();
    // Group 1's percentage of group 2's percentage of the base: s1 x s2 / 10000 of it, exactly,
    // rounded once.
    const std::optional<Decimal> porcentagens = s1.times(s2, s1.scale() + s2.scale());
    const std::optional<Decimal> produto =
        porcentagens ? e.base.times(*porcentagens, e.base.scale() + porcentagens->scale()) : std::nullopt;
    // Raising the scale by 4 with the same units divides by 10000 without rounding; rescaled(2)
    // then rounds. With s1 36.80, s2 40.00 and a base of 10000.00, the products are 1472.0000 and
    // 14720000.000000, and the result is 1472.00, that is 14.72% of the base.
    const std::optional<Decimal> reincidencia = produto ? Decimal(produto->units(), produto->scale() + 4).rescaled(2) : std::nullopt;
    // A failure in either product or in the rescaling arrives here as an empty value, and the run
    // stops instead of printing a partial total.
    if (!reincidencia)
        throw ErroDeEntrada(QStringLiteral("A base dos encargos é grande demais para o relatório."));
    e.reincidencia = *reincidencia;
    e.totalGeral = MaisRel(MaisRel(e.total1, e.total2), MaisRel(e.reincidencia, e.multaFgts));
    return e;
}

TFrm_RelPrevisaoEProvisaoEncargosSociais::TFrm_RelPrevisaoEProvisaoEncargosSociais(QWidget* parent)
    : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelPrevisaoEProvisaoEncargosSociais"));
    setWindowTitle(QStringLiteral("Relatório de previsão e provisão de encargos sociais"));
    resize(665, 200);
    Panel1->setGeometry(0, 69, 665, 131);
    auto* legenda = new QLabel(QStringLiteral("Mês e Ano"), Panel1);
    legenda->setGeometry(12, 14, 80, 17);
    Edt_MesAno = CriaMascaraTela(Panel1, "Edt_MesAno", "99/9999");
    Edt_MesAno->setGeometry(96, 12, 80, 21);
    Controla(Edt_MesAno);
    new TEnterVisualiza(Edt_MesAno, [this] { TFrame11TbListarClick(); });
    NovoAviso(12, 48);
    LblAviso->setText(QStringLiteral("Aguarde, o relatório está sendo emitido ..."));
    MontaRelatorio();
}

TFrm_RelPrevisaoEProvisaoEncargosSociais::~TFrm_RelPrevisaoEProvisaoEncargosSociais()
{
    if (Frm_RelPrevisaoEProvisaoEncargosSociais == this)
        Frm_RelPrevisaoEProvisaoEncargosSociais = nullptr;
}

void TFrm_RelPrevisaoEProvisaoEncargosSociais::FormShow()
{
    move(105, 113);
    // The text is set as six digits without the slash, such as 032025 for March 2025.
    Edt_MesAno->setText(QDate::currentDate().toString(QStringLiteral("MMyyyy")));
    Edt_MesAno->setFocus();
}

void TFrm_RelPrevisaoEProvisaoEncargosSociais::TFrame11TbListarClick()
{
    // A month outside 01-12, or a year short of four digits, is no month: told as an empty one
    // rather than failing in the dates.
    int mes = 0, ano = 0;
    if (!MesAnoDaMascaraRel(Edt_MesAno, mes, ano)) {
        AvisoUsuario(QStringLiteral("Informe o mês e o ano."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_MesAno->setFocus();
        return;
    }
    const QDate primeiro(ano, mes, 1);
    // The last day follows the month's length, so February 2024 runs from the 1st to the 29th.
    const QDate ultimo(ano, mes, DiasNoMes(primeiro));
    protegido([&] {
        Aguarde aguarde(LblAviso);
        // If this throws, the assignment and the preview are both skipped and Encargos still holds
        // the previous run's figures.
        Encargos = CalculaEncargosSociais(DmQuiroval->IBTransactionQuiroval, LojaAtual(), primeiro, ultimo);
        QrLblEmpresa->setText(EmpresaAtual());
        QrEncargos.preview(this);
    });
}

void TFrm_RelPrevisaoEProvisaoEncargosSociais::MontaRelatorio()
{
    report::Report& r = QrEncargos;
    r.documentTitle = QStringLiteral("Relatório de Previsão e Provisão de Encargos Sociais");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Portrait;

    constexpr double xLegenda = 40, xValor = 420, lValor = 140, linha = 20;
    // The height starts at 0 because it depends on the lines placed below; it is set at the end,
    // once y is known.
    report::Band& cab = r.pageHeader(0);
    cab.name = QStringLiteral("Cabecalho");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Página :"), 600, 2);
    cab.addSystemData(report::SysKind::PageNumber, 660, 2);
    cab.addLabel(QStringLiteral("Data :"), 0, 22);
    cab.addSystemData(report::SysKind::Date, 44, 22);
    cab.addLabel(QStringLiteral("Hora: "), 0, 38);
    cab.addSystemData(report::SysKind::Time, 44, 38);
    cab.addLabel(QStringLiteral("Relatório de Previsão e Provisão de Encargos Sociais"), 0, 60)
        .fullWidth()
        .alignCenter()
        .bold()
        .fontSize(11);
    cab.addHLine(0, 84);

    double y = 96;
    // Places one caption and amount at the current y, then moves down 20. The amount is passed as
    // a function and copied into the expression, because it is evaluated at print time, long after
    // this method and its locals are gone.
    const auto valor = [&](const QString& legenda, std::function<Decimal()> quantia, bool destaque = false) {
        auto& l = cab.addLabel(legenda, xLegenda, y);
        auto& v = cab.addExpression([quantia] { return ValorRel(quantia()); }, xValor, y, lValor);
        v.alignRight();
        if (destaque) {
            l.bold();
            v.bold();
        }
        y += linha;
    };
    const auto titulo = [&](const QString& texto) {
        cab.addLabel(texto, 0, y).bold().fontSize(10);
        y += linha + 2;
    };
    titulo(QStringLiteral("GRUPO 1"));
    // The index is captured by value, so each line keeps its own position after the loop ends.
    for (int i = 0; i < EncargosSociais::kGrupo1; ++i)
        valor(QString::fromUtf8(kLinhasEncargos[i].legenda), [this, i] { return Encargos.grupo1[i]; });
    valor(QStringLiteral("TOTAL"), [this] { return Encargos.total1; }, true);
    y += linha / 2;
    titulo(QStringLiteral("GRUPO 2"));
    for (int i = 0; i < EncargosSociais::kGrupo2; ++i)
        valor(QString::fromUtf8(kLinhasEncargos[EncargosSociais::kGrupo1 + i].legenda), [this, i] { return Encargos.grupo2[i]; });
    valor(QStringLiteral("TOTAL"), [this] { return Encargos.total2; }, true);
    y += linha / 2;
    titulo(QStringLiteral("Reincidência"));
    valor(QStringLiteral("TOTAL"), [this] { return Encargos.reincidencia; }, true);
    y += linha / 2;
    valor(QStringLiteral("Multa Compensatória do FGTS"), [this] { return Encargos.multaFgts; }, true);
    y += linha / 2;
    cab.addHLine(0, y);
    y += 6;
    valor(QStringLiteral("TOTAL GERAL"), [this] { return Encargos.totalGeral; }, true);
    // The whole report sits in this header band, so its height must cover the last line. As laid
    // out, y ends at 568 and the band at 572; added lines are accounted for automatically.
    cab.height = y + 4;
}
