#include "reports/JanelasRelatoriosComissao.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UntFrameRelatorios.h"
#include "platform/Dialogs.h"
#include "reports/Unt_RelBoletoVendas6.h"
#include "reports/Unt_RelComissaoVendedor.h"
#include "reports/Unt_RelRepresentanteAnual.h"
#include "reports/unt_relComissaoProdutos.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>

namespace {

// Created into its global with its caption, shown modally; it frees itself on closing.
// `empresa`: the caption is followed by the store box's text and the bar's label is in 12 points.
template <class Janela>
void AbreRelatorioComissao(Janela*& global, const QString& legenda, TFrm_principal* empresa = nullptr)
{
    global = new Janela;
    global->setWindowTitle(empresa ? legenda + empresa->ComboEmpresa->currentText() : legenda);
    if (empresa) {
        QFont f = global->TFrame11->Label1->font();
        f.setPointSize(12);
        global->TFrame11->Label1->setFont(f);
    }
    ui::modal(global);
}

} // namespace

void RegistraRelatoriosComissao()
{
    RegistraEntradaMenu(QStringLiteral("RelComissaoPagamento"), [](TFrm_principal&) {
        AbreRelatorioComissao(Frm_RelComissaoVendedor, QStringLiteral("Comissão de representante"));
    });
    RegistraEntradaMenu(QStringLiteral("RelComissaoProdutos"), [](TFrm_principal&) {
        AbreRelatorioComissao(Frm_RelComissaoProdutos, QStringLiteral("Comissão por produtos"));
    });
    RegistraEntradaMenu(QStringLiteral("RelVendasAnoRepresentante"), [](TFrm_principal&) {
        AbreRelatorioComissao(Frm_RelRepresentanteAnual, QStringLiteral("Vendas por representante -  anual"));
    });
    RegistraEntradaMenu(QStringLiteral("RelFaturamentoDiario"), [](TFrm_principal& principal) {
        AbreRelatorioComissao(Frm_RelBoletoVendas6, QStringLiteral("Faturamento diário da empresa: "), &principal);
    });
}
