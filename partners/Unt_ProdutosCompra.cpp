/*
 * Sets up the shared supplier query window to list purchase items and opens it for one supplier.
 * The constructor fills in the SQL pieces, field map and grid columns that the base class works
 * from. AbreProdutosCompra then builds the window, loads it through AbreParte and shows it modally
 * only if that succeeds.
 */
#include "partners/Unt_ProdutosCompra.h"

#include "core/DTMQUIROVAL.h"
#include "platform/Dialogs.h"

TFrm_ProdutosCompra* Frm_ProdutosCompra = nullptr;

TFrm_ProdutosCompra::TFrm_ProdutosCompra(QWidget* parent) : TConsultaFornecedor(*DmQuiroval->Qr_MercCompras, parent)
{
    setObjectName(QStringLiteral("Frm_ProdutosCompra"));
    TituloBarra = QStringLiteral("Produtos comprados ");
    Tabela = QStringLiteral("MercCompras ,CabCompras ,Mercad, Loja ");
    CamposBusca = QStringLiteral("MercCompras.*, Mercad.DescrMerc, Mercad.CdUnd,Loja.Fantasia");
    // Built from CamposBusca, so the field list is written once. The space at the end keeps the
    // "where" of CondicaoBusca apart.
    SelectConsulta = QStringLiteral("select ") + CamposBusca + QStringLiteral(" from MercCompras, CabCompras, Mercad, Loja ");
    // A purchase is told by its supplier and document together.
    CondicaoBusca = QStringLiteral("where MercCompras.NDocum=CabCompras.NDocum and MercCompras.CdFrn=CabCompras.CdFrn"
                                   " and MercCompras.CdMrc=Mercad.CdMrc and MercCompras.CdLoja=Loja.CdLoja"
                                   " and MercCompras.CdFrn=:CdFrn");
    OrdemConsulta = QStringLiteral(" order by CabCompras.DtEntr");
    TabelaItens = QStringLiteral("MercCompras");
    // These two fields come from joined tables and not from MercCompras, so each is paired with
    // the table that holds it.
    TabelaDoCampo = {{QStringLiteral("DESCRMERC"), QStringLiteral("Mercad")}, {QStringLiteral("FANTASIA"), QStringLiteral("Loja")}};
    Colunas = {{QStringLiteral("NDOCUM"), QStringLiteral("Documento")},
               {QStringLiteral("NPEDIDO"), QStringLiteral("Pedido nº")},
               {QStringLiteral("CDMRC"), QStringLiteral("Código")},
               {QStringLiteral("COR"), QStringLiteral("Embalagem")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição")},
               {QStringLiteral("QUANTFAT"), QStringLiteral("Qtde")},
               {QStringLiteral("PRUNIT"), QStringLiteral("Preço Unitário")},
               {QStringLiteral("DESCONTORATEIO"), QStringLiteral("Desconto rateado")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("IPI"), QStringLiteral("Ipi")},
               {QStringLiteral("FRETE"), QStringLiteral("Frete rateado")},
               {QStringLiteral("TOTAL"), QStringLiteral("Total")},
               {QStringLiteral("PERCIPI"), QStringLiteral("% IPI")},
               {QStringLiteral("PERCICMS"), QStringLiteral("% ICMS")}};
}

TFrm_ProdutosCompra::~TFrm_ProdutosCompra()
{
    // Cleared only when it still points here, so destroying an older window leaves a newer one's
    // pointer alone.
    if (Frm_ProdutosCompra == this)
        Frm_ProdutosCompra = nullptr;
}

void AbreProdutosCompra(const QVariant& cdfrn, const QString& fantasia)
{
    // The constructor dereferences DmQuiroval, so this test has to come before the window is
    // created.
    if (!DmQuiroval)
        return;
    auto* janela = Frm_ProdutosCompra = new TFrm_ProdutosCompra;
    // On false the window has not been shown, so it is deleted here, and its destructor resets the
    // global pointer.
    if (!janela->AbreParte(cdfrn)) {
        delete janela;
        return;
    }
    janela->setWindowTitle(QStringLiteral("Produtos comprados de: ") + fantasia);
    ui::modal(janela);
}
