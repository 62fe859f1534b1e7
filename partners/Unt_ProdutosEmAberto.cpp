/*
 * Sets up the same kind of supplier query window for purchase-order items that are still open. The
 * constructor supplies the tables, joins, sort order and columns, and AbreProdutosEmAberto creates
 * the window, loads one supplier's rows and shows it modally. The load comes before the caption
 * and the display, so a failed load discards a window the user never saw.
 */
#include "partners/Unt_ProdutosEmAberto.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "platform/Dialogs.h"

TFrm_ProdutosEmAberto* Frm_ProdutosEmAberto = nullptr;

TFrm_ProdutosEmAberto::TFrm_ProdutosEmAberto(QWidget* parent) : TConsultaFornecedor(*DmQuiroval->Qr_MercPedForn, parent)
{
    setObjectName(QStringLiteral("Frm_ProdutosEmAberto"));
    TituloBarra = QStringLiteral("Pedidos de compra em aberto ");
    GridAltura = 515;
    Tabela = QStringLiteral("MercPedFornec,CabPedForn,Mercad,Loja ");
    SelectConsulta = QStringLiteral("select MercPedFornec.*, Mercad.DescrMerc, Mercad.CdUnd, Loja.Fantasia"
                                    " from MercPedFornec, CabPedForn, Mercad, Loja ");
    // The 'P' test is on the item and not on the order header, so an order with some items in
    // another state lists just those still 'P'. The supplier arrives as the :CdFrn parameter.
    CondicaoBusca = QStringLiteral("where MercPedFornec.NPedido=CabPedForn.NPedido and MercPedFornec.CdMrc=Mercad.CdMrc"
                                   " and MercPedFornec.CdLoja=Loja.CdLoja and MercPedFornec.Situacao='P'"
                                   " and MercPedFornec.CdFrn=:CdFrn");
    OrdemConsulta = QStringLiteral(" order by MercPedFornec.NPedido");
    TabelaItens = QStringLiteral("MercPedFornec");
    // DESCRMERC and FANTASIA belong to the joined Mercad and Loja tables, the rest of the select
    // list coming from MercPedFornec except CdUnd.
    TabelaDoCampo = {{QStringLiteral("DESCRMERC"), QStringLiteral("Mercad")}, {QStringLiteral("FANTASIA"), QStringLiteral("Loja")}};
    Colunas = {{QStringLiteral("NPEDIDO"), QStringLiteral("Pedido nº")},
               {QStringLiteral("CDMRC"), QStringLiteral("Código do Produto")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição")},
               {QStringLiteral("CDLOJA"), QStringLiteral("Cd.")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Local")},
               {QStringLiteral("QUANTPED"), QStringLiteral("Qtd Ped")},
               {QStringLiteral("QUANTATEND"), QStringLiteral("Qtd Atend")},
               {QStringLiteral("saldo"), QStringLiteral("Saldo")},
               {QStringLiteral("PRUNIT"), QStringLiteral("Pr Unit.")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("IPI"), QStringLiteral("IPI")}};
}

TFrm_ProdutosEmAberto::~TFrm_ProdutosEmAberto()
{
    // Another window may have taken over the global pointer by now, hence the comparison.
    if (Frm_ProdutosEmAberto == this)
        Frm_ProdutosEmAberto = nullptr;
}

void AbreProdutosEmAberto(const QVariant& cdfrn, const QString& fantasia)
{
    // Without the data module the constructor would dereference a null pointer for its query.
    if (!DmQuiroval)
        return;
    auto* janela = Frm_ProdutosEmAberto = new TFrm_ProdutosEmAberto;
    // Deleting the window also clears Frm_ProdutosEmAberto, so no dangling pointer is left after
    // an early return.
    if (!janela->AbreParte(cdfrn)) {
        delete janela;
        return;
    }
    janela->setWindowTitle(QStringLiteral("Pedidos de compra em aberto de: ") + fantasia);
    ui::modal(janela);
}
