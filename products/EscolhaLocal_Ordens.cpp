// The chooser's assembly-order lists: "Pedidos" (the sales orders to assemble) and "Ordem" (the
// product groups of an assembly order).
#include "products/EscolhaLocal.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/FuncBase.h"

#include <QListWidget>
#include <QLabel>

namespace {

// The list given as parent appends the item and owns it. The explicit check state is what makes Qt
// draw the box; the flag alone does not.
QListWidgetItem* LinhaEscolhaOrdem(QListWidget* lista, const QString& texto)
{
    auto* item = new QListWidgetItem(texto, lista);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

} // namespace

void TFrm_EscolhaLocal::ListaPedidosMontagem()
{
    LblTitulo->setText(QStringLiteral("Escolha os pedidos para montagem"));
    Query* pedidos = DmQuiroval ? DmQuiroval->Qr_CabPedVendas : nullptr;
    if (!pedidos)
        return;
    // "Pendentes" and "Atendidos" read again the store's orders of that situation not sent to
    // assembly; the other filters list the rows of the sales-order list as they are.
    const int filtro = SituacaoPedidos;
    if (filtro == 0 || filtro == 1) {
        // Qr_CabPedVendas is shared through DmQuiroval, so its former SQL and rows are replaced
        // for later readers too, not just for this list.
        pedidos->close();
        // The left joins keep an order whose store or client row is missing. A null, empty or
        // blank FABRICACAO passes the coalesce test; a filled one drops the order.
        pedidos->setSql(QStringLiteral(
            "select CABPEDVENDAS.*, LOJA.FANTASIA, CLIENTES.* from CABPEDVENDAS left join LOJA on LOJA.CDLOJA = "
            "CABPEDVENDAS.CDLOJA left join CLIENTES on CLIENTES.CDCLIE = CABPEDVENDAS.CDCLIE where CABPEDVENDAS.CDLOJA = :LOJA "
            "and CABPEDVENDAS.SITUACAO = :SITUACAO and coalesce(trim(CABPEDVENDAS.FABRICACAO), '') = '' "
            "order by CABPEDVENDAS.NPEDIDO"));
        // Relies on FormShow having checked Frm_principal before it calls this method.
        pedidos->setParam(QStringLiteral("LOJA"), Frm_principal->CodigoEmpresa());
        pedidos->setParam(QStringLiteral("SITUACAO"), filtro == 0 ? QStringLiteral("P") : QStringLiteral("A"));
        pedidos->open();
    }
    if (pedidos->active())
        for (pedidos->first(); !pedidos->eof(); pedidos->next())
            LinhaEscolhaOrdem(ChkLojas, CompletaStr(pedidos->fieldByName(QStringLiteral("NPEDIDO")).asString(),
                                                    QStringLiteral(" "), QStringLiteral("A"), 11)
                                            + QLatin1Char(' ') + pedidos->fieldByName(QStringLiteral("NOME")).asString());
    // With nothing to choose Ok is disabled, which leaves Sair as the way out.
    TFrame21->Btn_Salvar->setEnabled(ChkLojas->count() > 0);
}

void TFrm_EscolhaLocal::ListaGruposOrdem()
{
    LblTitulo->setText(QStringLiteral("Assinale os Grupos da ordem escolhida a imprimir."));
    Query* ordens = DmQuiroval ? DmQuiroval->Qr_CabOrdemServico : nullptr;
    // Needs an open query with a current row, as the order number is read from that row.
    const bool temOrdem = ordens && ordens->active() && ordens->recNo() >= 0;
    if (temOrdem) {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // The distinct reduces the order's items to their groups: three items of group 10 and one
        // of group 20 give two rows. A group without a GRUPO row still appears, with an empty
        // description.
        q.setSql(QStringLiteral(
            "select distinct M.CDGRUPO, G.DESCRGRUPO from MERCORDEMSERVICO I join MERCAD M on M.CDMRC = I.CDMRC "
            "left join GRUPO G on G.CDGRUPO = M.CDGRUPO where I.ORDEM = :ORDEM and M.VENDASN = 'S' "
            "and exists (select 1 from COMPOSICAOMRC C where C.CDMRC = I.CDMRC) order by M.CDGRUPO"));
        q.setParam(QStringLiteral("ORDEM"), ordens->fieldByName(QStringLiteral("ORDEM")).asInteger());
        for (q.open(); !q.eof(); q.next())
            LinhaEscolhaOrdem(ChkLojas, q.field(0).asString() + QLatin1Char(' ') + q.field(1).asString());
    }
    // Tells an order without matching products from having no order: the first warns and rejects,
    // with confirmado_ still false from FormShow, while the second leaves the list empty without a
    // message.
    if (temOrdem && ChkLojas->count() == 0) {
        AvisoUsuario(QStringLiteral("Esta ordem de montagem não tem produtos com insumos em sua composição."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        reject();
    }
}
