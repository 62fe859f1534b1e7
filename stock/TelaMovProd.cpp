/*
 * Shows the movements of one product variant for the product register and starts new ones from
 * there. AbreMovimentacaoProduto fills the shared Qr_MovimLoja first and creates the window only
 * if that gave rows, so the window presents a list already loaded. An insert opens TFrm_Mov6,
 * which reopens that same list when it is accepted.
 */
#include "stock/TelaMovProd.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "platform/Dialogs.h"
#include "stock/TelaMov2.h"

#include <QLabel>
#include <QPushButton>

TFrm_Telamovprod* Frm_Telamovprod = nullptr;

TFrm_Telamovprod::TFrm_Telamovprod(const ProdutoMovimentado& produto, QWidget* parent)
    : TListaMovimentos(produto, parent)
{
    setObjectName(QStringLiteral("Frm_Telamovprod"));
    // Grid position and columns are this window's own; the rest of the list's behaviour comes from
    // TListaMovimentos.
    GridTop = 92;
    GridAltura = 425;
    Colunas = {{QStringLiteral("DTMVMRC"), QStringLiteral("Data")},
               {QStringLiteral("LOJAORG"), QStringLiteral("Empresa ativa")},
               {QStringLiteral("LOJADES"), QStringLiteral("Empresa passiva")},
               {QStringLiteral("CDMOVIM"), QStringLiteral("Motivo")},
               {QStringLiteral("DESCRMOVIM"), QStringLiteral("Movimento")},
               {QStringLiteral("E_S"), QStringLiteral("E/S")},
               {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde")},
               {QStringLiteral("NDCASS"), QStringLiteral("Documento")},
               {QStringLiteral("NF"), QStringLiteral("N.F./NF-e")},
               {QStringLiteral("OBS"), QStringLiteral("Obs")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Cliente")},
               {QStringLiteral("USUARIO"), QStringLiteral("Cadastrado por")},
               {QStringLiteral("DATAUSUARIO"), QStringLiteral("Em")},
               {QStringLiteral("VALOR"), QStringLiteral("Valor total R$")}};
    lblMercadoria = new QLabel(produto.produto, this);
    lblMercadoria->setObjectName(QStringLiteral("lblMercadoria"));
    lblMercadoria->hide();
    BtnSaldo->setGeometry(650, 60, 160, 26);
}

TFrm_Telamovprod::~TFrm_Telamovprod()
{
    // A window that has already been replaced in the global pointer leaves it alone.
    if (Frm_Telamovprod == this)
        Frm_Telamovprod = nullptr;
}

void TFrm_Telamovprod::TFrameBase1TbIncluirClick()
{
    // The list's own product, variant and store: never another row the product register moved to.
    auto* dialogo = new TFrm_Mov6;
    Frm_Mov6 = dialogo;
    // Has to run before the dialog is shown: TFrm_Mov6 has no field for product, variant or store
    // and would otherwise post a line without them.
    dialogo->PreparaInclusao(produto_.produto, produto_.cor, produto_.loja);
    ui::modal(dialogo);
}

void AbreMovimentacaoProduto(const ProdutoMovimentado& produto)
{
    // A failed select also gives false here, so it ends with the same message as a product without
    // movements.
    if (!CarregaMovimentosProduto(produto)) {
        AvisoUsuario(QString::fromUtf8(kAvisoSemMovimento), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    auto* lista = new TFrm_Telamovprod(produto);
    Frm_Telamovprod = lista;
    lista->setWindowTitle(produto.descricao.left(40));
    lista->DefineTituloBarra(QStringLiteral("Movimentação de estoque "));
    lista->TFrameBase1->TbIncluir->hide();
    lista->TFrameBase1->TbExcluir->hide();
    ui::modal(lista);
}
