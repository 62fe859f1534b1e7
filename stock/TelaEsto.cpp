/*
 * Shows the stock position of the current store by setting up TNavegadorEstoque, which does the
 * listing itself. The constructor switches off the way to the movements and names the columns.
 * AbreDetalhesEstoque then supplies what depends on the moment of opening: the store's name in the
 * caption, the initial filter, the bar's label and the colour. All of that must be set before the
 * modal call, which holds control while the window is open.
 */
#include "stock/TelaEsto.h"

#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/TelaPar.h"
#include "platform/Dialogs.h"

#include <QComboBox>

TFrm_DetalhesEstoque* Frm_DetalhesEstoque = nullptr;

// ------------------------------------------------------------------ TFrm_DetalhesEstoque

TFrm_DetalhesEstoque::TFrm_DetalhesEstoque(QWidget* parent) : TNavegadorEstoque(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesEstoque"));
    // This flag of the base class is what keeps the list from leading on to the movement list.
    AbreMovimentos = false;
    // Each pair is a field of the base's query and its heading; a field name that the query does
    // not return has nothing to show.
    Colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Ref.")},
               {QStringLiteral("COR"), QStringLiteral("Embalagem")},
               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
               {QStringLiteral("PRBASE"), QStringLiteral("Pr. Venda")},
               {QStringLiteral("MARCAMERCAD"), QStringLiteral("Marca")},
               {QStringLiteral("CDMRCFRN"), QStringLiteral("Cód.Fab")},
               {QStringLiteral("SDATEST"), QStringLiteral("Est.")},
               {QStringLiteral("DISPONIVEL"), QStringLiteral("Disp.")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor")},
               {QStringLiteral("IPI"), QStringLiteral("Ipi")},
               {QStringLiteral("VALIDADE"), QStringLiteral("Validade")},
               {QStringLiteral("PEDFORN"), QStringLiteral("Pedido de compra")},
               {QStringLiteral("PEDCLIE"), QStringLiteral("Pedido de venda")},
               {QStringLiteral("ESTMIN"), QStringLiteral("Estoque mínimo")},
               {QStringLiteral("ESTMAX"), QStringLiteral("Estoque máximo")},
               {QStringLiteral("DTULCMP"), QStringLiteral("Dt.Custo")}};
}

TFrm_DetalhesEstoque::~TFrm_DetalhesEstoque()
{
    // Clears the global only when it is this window's, so a window opened later keeps its pointer.
    if (Frm_DetalhesEstoque == this)
        Frm_DetalhesEstoque = nullptr;
}

void AbreDetalhesEstoque()
{
    auto* janela = new TFrm_DetalhesEstoque;
    Frm_DetalhesEstoque = janela;
    // Without a main window or its store box the caption simply ends after the colon instead of
    // dereferencing null.
    janela->setWindowTitle(QStringLiteral("Posição de estoque da empresa : ")
                           + (Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString()));
    // Picks the fourth option, as the index counts from 0; it goes before the modal call so that
    // the list is already filtered when the user sees it.
    janela->RgSituacao->setItemIndex(3);
    janela->DefineTituloBarraEstoque(QStringLiteral("Posição de estoque "));
    janela->TFrameBase1->setCor(CorMarca);
    ui::modal(janela);
}
