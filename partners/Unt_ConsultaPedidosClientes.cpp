/*
 * Lists the items of a client's pending orders and prints the order of the selected row. The
 * constructor passes the query from Consulta to the base class and enables the print button only
 * if ImprimePedido is already set. A click then takes the order number from the current row and
 * hands it to that function.
 */
#include "partners/Unt_ConsultaPedidosClientes.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "db/Field.h"
#include "db/Query.h"

TFrm_ConsultaPedidosClientes* Frm_ConsultaPedidosClientes = nullptr;
// One function shared by all windows of this class; setting it later does not enable the button of
// a window already built.
std::function<void(int, QWidget*)> TFrm_ConsultaPedidosClientes::ImprimePedido;

ConsultaHistorico TFrm_ConsultaPedidosClientes::Consulta()
{
    ConsultaHistorico c;
    c.campos = QStringLiteral("MERCPEDVENDAS.*, MERCAD.DESCRMERC, MERCAD.CDUND, LOJA.FANTASIA");
    c.tabelas = QStringLiteral("MERCPEDVENDAS join CABPEDVENDAS on CABPEDVENDAS.NPEDIDO = MERCPEDVENDAS.NPEDIDO"
                               " join MERCAD on MERCAD.CDMRC = MERCPEDVENDAS.CDMRC"
                               " join LOJA on LOJA.CDLOJA = CABPEDVENDAS.CDLOJA"
                               " join CLIENTES on CLIENTES.CDCLIE = CABPEDVENDAS.CDCLIE");
    // Tests the situation of the order's header. The SITUACAO shown in the grid is the item's own,
    // since it comes with MERCPEDVENDAS.*, so the two can differ.
    c.condicao = QStringLiteral("where CABPEDVENDAS.SITUACAO = 'P' and CABPEDVENDAS.CDCLIE = :CdClie");
    // Sorts by a header column that is not selected; rows with the same date have no further
    // order.
    c.ordem = QStringLiteral(" order by CABPEDVENDAS.DTPEDIDO desc");
    c.parametro = QStringLiteral("CdClie");
    c.tabelaItem = QStringLiteral("MERCPEDVENDAS");
    c.tabelaDaColuna = {{QStringLiteral("DESCRMERC"), QStringLiteral("MERCAD")}};
    return c;
}

TFrm_ConsultaPedidosClientes::TFrm_ConsultaPedidosClientes(const QVariant& cdclie, QWidget* parent)
    : THistoricoCliente(*DmQuiroval->Qr_MercPedVendas, Consulta(), cdclie, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaPedidosClientes"));
    TituloBarra = QStringLiteral("Pedidos em aberto ");
    Colunas = {{QStringLiteral("NPEDIDO"), QStringLiteral("Pedido nº")},
               {QStringLiteral("CDMRC"), QStringLiteral("Código")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição")},
               {QStringLiteral("QTPEDIDA"), QStringLiteral("Qtde pedida")},
               {QStringLiteral("QTATEND"), QStringLiteral("Qtde Atendida")},
               {QStringLiteral("PRUNIT"), QStringLiteral("Preço Unitário")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("OC"), QStringLiteral("Ordem de compra")},
               {QStringLiteral("COMISSAOPRODVENDA"), QStringLiteral("Comissão")},
               {QStringLiteral("SITUACAO"), QStringLiteral("Situação")}};
    for (const char* c : {"PRUNIT", "DESCONTO", "COMISSAOPRODVENDA"})
        Qr_Lista->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));
    TFrameBase1->Tblistar->setEnabled(static_cast<bool>(ImprimePedido));
}

TFrm_ConsultaPedidosClientes::~TFrm_ConsultaPedidosClientes()
{
    if (Frm_ConsultaPedidosClientes == this)
        Frm_ConsultaPedidosClientes = nullptr;
}

void TFrm_ConsultaPedidosClientes::TFrameBase1TbListarClick()
{
    if (!ImprimePedido || ListaVazia())
        return;
    // Stays 0 if the number cannot be read, and a null or nonpositive number is not printed
    // either. The print runs after the guarded read, outside protegido.
    int npedido = 0;
    protegido([&] { npedido = Qr_Lista->fieldByName(QStringLiteral("NPEDIDO")).asInteger(); });
    if (npedido > 0)
        ImprimePedido(npedido, this);
}
