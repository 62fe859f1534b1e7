/*
 * Lists the titles owed to one supplier and sums them in a panel below the grid.
 * AbreConsultaContasAPagarFornec creates the window, has AbreParte load the party and shows the
 * window only if that succeeds. The constructor hands the base its SQL pieces and columns; each
 * showing then places the panel and runs Totais, which has the database do the sums instead of
 * adding up grid rows. Row colours come from the loaded rows and the current date.
 */
#include "partners/Unt_ConsultaContasAPagarFornec.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTableView>

TFrm_ConsultaContasAPagarFornec* Frm_ConsultaContasAPagarFornec = nullptr;

namespace {

// Title value plus interest less discount, a missing interest or discount counting as nothing.
const char kValorContasAPagarFornec[] =
    " Select Sum(coalesce(VlTit,0)+coalesce(juros,0)-coalesce(Desconto,0)) as Valor From ContasAPagar where ";

} // namespace

TFrm_ConsultaContasAPagarFornec::TFrm_ConsultaContasAPagarFornec(QWidget* parent)
    : TConsultaFornecedor(*DmQuiroval->Qr_ContasAPagar, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaContasAPagarFornec"));
    TituloBarra = QStringLiteral("Contas a pagar ");
    GridTop = 60;
    GridAltura = 490;
    IconeFecha = false;
    Tabela = QStringLiteral("Fornec F, ContasAPagar P LEFT JOIN planoDeContas ON P.CdPlan=PlanoDeContas.CDPlan"
                            " LEFT JOIN MeioPgto ON P.CdMpg=MeioPgto.CdMpg LEFT JOIN conta ON P.CodConta=Conta.CodConta");
    // The party is joined explicitly: an outer join may only name the tables joined before it.
    SelectConsulta = QStringLiteral(" Select P.*, F.FantasiaFornec,PlanoDeContas.Descrplan,MeioPgto.DescrMeio,Conta.DescrConta"
                                    " from ContasAPagar P join Fornec F on P.Cdfrn=F.CdFrn"
                                    " LEFT JOIN planoDeContas ON P.CdPlan=PlanoDeContas.CDPlan"
                                    " LEFT JOIN MeioPgto ON P.CdMpg=MeioPgto.CdMpg"
                                    " LEFT JOIN conta ON P.CodConta=Conta.CodConta ");
    CondicaoBusca = QStringLiteral(" where P.Cdfrn=F.CdFrn and p.CdFrn=:CdFrn");
    // Open titles ('A') sort ahead of paid ones ('P'), and each group runs by due date.
    OrdemConsulta = QStringLiteral(" order by P.situacao,P.dtVenc");
    TabelaItens = QStringLiteral("P");
    TabelaDoCampo = {{QStringLiteral("FANTASIAFORNEC"), QStringLiteral("F")}};
    // CorTextoLinha reads these columns by position, counting from zero: SITUACAO has to stay at 1
    // and DTVENC at 5, or the numbers there must change as well.
    Colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Empresa")},
               {QStringLiteral("SITUACAO"), QStringLiteral("Sit")},
               {QStringLiteral("DTITULO"), QStringLiteral("Data")},
               {QStringLiteral("NTITULO"), QStringLiteral("Doc.")},
               {QStringLiteral("NDUPLIC"), QStringLiteral("Duplicata nº")},
               {QStringLiteral("DTVENC"), QStringLiteral("Dt.Venc")},
               {QStringLiteral("VLTIT"), QStringLiteral("Vlr Título")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("TAXAS"), QStringLiteral("Taxas R$")},
               {QStringLiteral("JUROS"), QStringLiteral("Juros")},
               {QStringLiteral("DTPAG"), QStringLiteral("Dt Pgto")},
               {QStringLiteral("TOTAL"), QStringLiteral("Vlr.Total")},
               {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")}};

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);
    auto* g = new QGridLayout(Panel2);
    // Puts a caption in row 0 and its value label in row 1 of the same layout column, and returns
    // the value label for Totais to fill. Panel2 is the parent of both, so they are destroyed with
    // the window.
    auto total = [&](const char* nome, const QString& titulo, int coluna) {
        g->addWidget(new QLabel(titulo, Panel2), 0, coluna);
        auto* l = new QLabel(Panel2);
        l->setObjectName(QString::fromLatin1(nome));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(l, 1, coluna);
        return l;
    };
    LblAtrasado = total("LblAtrasado", QStringLiteral("Total Atrasado (R$)"), 0);
    LblAVencer = total("LblAVencer", QStringLiteral("Total a Vencer (R$)"), 1);
    LblAberto = total("LblAberto", QStringLiteral("Total em Aberto (R$)"), 2);
    lblreceb = total("lblreceb", QStringLiteral("Total recebido (R$)"), 3);
}

TFrm_ConsultaContasAPagarFornec::~TFrm_ConsultaContasAPagarFornec()
{
    if (Frm_ConsultaContasAPagarFornec == this)
        Frm_ConsultaContasAPagarFornec = nullptr;
}

void TFrm_ConsultaContasAPagarFornec::showEvent(QShowEvent* event)
{
    TConsultaFornecedor::showEvent(event);
    // With the constructor's 60 and 490 the panel starts at 552 and, being 50 high, ends at 602.
    // The window is then made at least 606 high, while a taller one keeps its height.
    Panel2->setGeometry(1, GridTop + GridAltura + 2, 912, 50);
    resize(width(), std::max(height(), GridTop + GridAltura + 56));
    Totais(QDate::currentDate());
}

// Runs one sum per label, each with its own condition. A null DtVenc meets neither date test, so
// such a title counts only in LblAberto. For example, open titles of 100 due yesterday, 50 due
// today and 30 without a date give 100 overdue, 50 to fall due and 180 open.
void TFrm_ConsultaContasAPagarFornec::Totais(const QDate& hoje)
{
    const struct {
        QLabel* rotulo;
        const char* condicao;
    } totais[] = {
        {LblAtrasado, "DtVenc<:Data and situacao='A' and CdFrn=:CdFrn"},
        {LblAVencer, "DtVenc>=:Data and situacao='A' and CdFrn=:CdFrn"},
        {LblAberto, "situacao='A' and CdFrn=:CdFrn"},
        {lblreceb, "situacao='P' and CdFrn=:CdFrn"},
    };
    protegido([&] {
        for (const auto& t : totais) {
            Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            q.setSql(QString::fromLatin1(kValorContasAPagarFornec) + QString::fromLatin1(t.condicao));
            // Only the first two conditions contain :Data, so the date is bound only where the
            // text names it; all four need CdFrn.
            if (QString::fromLatin1(t.condicao).contains(QLatin1String(":Data")))
                q.setParam(QStringLiteral("Data"), hoje);
            q.setParam(QStringLiteral("CdFrn"), parte_);
            q.open();
            // A sum over no rows still returns one row, holding null, which is shown as zero.
            const double valor = q.eof() || q.field(0).isNull() ? 0.0 : q.field(0).asFloat();
            t.rotulo->setText(br::number(valor, 2, true));
        }
    });
}

// Reads the edit values, not the displayed text, so that the due date can be compared as a date. A
// title due today is still blue and turns red the day after.
QColor TFrm_ConsultaContasAPagarFornec::CorTextoLinha(int linha) const
{
    const QString situacao = Modelo->index(linha, 1).data(Qt::EditRole).toString();
    if (situacao == QLatin1String("P"))
        return QColor(0, 0, 128);
    if (situacao == QLatin1String("A")) {
        const QDate vencimento = Modelo->index(linha, 5).data(Qt::EditRole).toDate();
        return vencimento.isValid() && vencimento < QDate::currentDate() ? QColor(Qt::red) : QColor(Qt::blue);
    }
    return {};
}

void AbreConsultaContasAPagarFornec(const QVariant& cdfrn, const QString& fantasia)
{
    if (!DmQuiroval)
        return;
    auto* janela = Frm_ConsultaContasAPagarFornec = new TFrm_ConsultaContasAPagarFornec;
    if (!janela->AbreParte(cdfrn)) {
        // The destructor also resets the global, which was set before the load was tried.
        delete janela;
        return;
    }
    janela->setWindowTitle(QStringLiteral("Contas a pagar de : ") + fantasia);
    ui::modal(janela);
}
