/*
 * Adapts the one-note returns list to returns of several notes. The base constructor builds the
 * query, grids and connections first, and this class then replaces the columns, the item columns
 * and the printer. Item loading, deletion and search remain inherited, over the same list query
 * and store filter. Insertion goes to the several-note editor instead.
 */
#include "returns/Unt_consultadevVendasv.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "platform/Dialogs.h"
#include "returns/ImpressaoDevolucaoVenda.h"
#include "returns/Unt_CabDevVendasv.h"

#include <QTableView>

TFrm_ConsultaDevVendasV* Frm_ConsultaDevVendasV = nullptr;

TFrm_ConsultaDevVendasV::TFrm_ConsultaDevVendasV(QWidget* parent) : TFrm_ConsultaDevVendas(parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaDevVendasV"));
    TituloBarra = QStringLiteral("Devolução de várias notas ");
    auto col = [](const char* campo, const char* titulo, int largura = 0) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo), largura};
    };
    Colunas = {col("DTDEVOL", "Data"),          col("NBOLETO", "Devolução nº", 119),  col("NF", "Nota Fiscal", 147),
               col("NFE", "Nf-e"),              col("NOME", "Nome / Razão Social", 269), col("FANTASIA", "Nome Fantasia"),
               col("USUARIOCAD", "Cadastro por", 121), col("DATACAD", "Em "),          col("ICMS", "ICMS %"),
               col("CFOP", "CFOP"),             col("TOTBOLETO", "Total da devolução")};
    // COR enters at index 2, which moves the description and the columns after it one place to the
    // right of the base layout.
    ModeloItens->setColumns({QStringLiteral("NBOLETO"), QStringLiteral("CDMRC"), QStringLiteral("COR"), QStringLiteral("DESCRMERC"),
                             QStringLiteral("QUANTIDADE"), QStringLiteral("PRUNIT"), QStringLiteral("Total")},
                            {QStringLiteral("Devolução nº"), QStringLiteral("Código"), QStringLiteral("Embalagem"),
                             QStringLiteral("Descrição"), QStringLiteral("Qtde"), QStringLiteral("Valor unitário"),
                             QStringLiteral("Total R$")});
    // The several-note page header: the return's note under "Boleto de Venda:".
    Impressao = std::make_unique<TImpressaoDevolucaoVenda>(DmQuiroval->DbQuiroval, true);
}

TFrm_ConsultaDevVendasV::~TFrm_ConsultaDevVendasV()
{
    // The base destructor runs next and compares its own global, so each class clears only the
    // pointer it owns.
    if (Frm_ConsultaDevVendasV == this)
        Frm_ConsultaDevVendasV = nullptr;
}

void TFrm_ConsultaDevVendasV::showEvent(QShowEvent* event)
{
    TFrm_ConsultaDevVendas::showEvent(event);
    // Enter still alters; the bar offers only what this list adds.
    TFrameBase1->TbAlterar->hide();
    // The base set widths for its own order, with quantity at 3 and unit price at 4. Here they are
    // at 4 and 5, so the widths are given again, at each show.
    dbg1->setColumnWidth(0, 110);
    dbg1->setColumnWidth(3, 383);
    dbg1->setColumnWidth(4, 54);
    dbg1->setColumnWidth(5, 130);
    dbg1->setColumnWidth(6, 74);
}

void TFrm_ConsultaDevVendasV::TFrameBase1TbIncluirClick()
{
    NovaDevolucaoVariasNotas(Qr_CabDevVendas, this);
    // The items are reloaded because the new return may have changed the current row.
    edt_pedidoChange();
}

// Must run before the menu entry can open this list; its pointer is separate from the one-note
// list's.
void RegistraJanelasDevolucaoVendasV()
{
    RegistraEntradaMenu(QStringLiteral("DevolucaoVendasVariasNotas"), [](TFrm_principal& principal) {
        auto* lista = Frm_ConsultaDevVendasV = new TFrm_ConsultaDevVendasV;
        lista->setWindowTitle(QStringLiteral("Devolução de vendas de várias notas da empresa: ") + principal.CodigoEmpresa());
        lista->TFrameBase1->setCor(CorMarca);
        ui::modal(lista);   // the list frees itself when it closes
    });
}
