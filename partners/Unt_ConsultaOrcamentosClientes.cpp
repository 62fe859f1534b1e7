/*
 * Lists the items of all sales quotes, not those of one client. It uses the client-history base
 * class without a client: Consulta leaves the condition and its parameter unset, and the
 * constructor passes an empty QVariant in the client's place.
 */
#include "partners/Unt_ConsultaOrcamentosClientes.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"

TFrm_ConsultaOrcamentosClientes* Frm_ConsultaOrcamentosClientes = nullptr;

ConsultaHistorico TFrm_ConsultaOrcamentosClientes::Consulta()
{
    ConsultaHistorico c;
    c.campos = QStringLiteral("MERCORC.*, MERCAD.DESCRMERC, MERCAD.CDUND, CLIENTES.NOME");
    // The client is reached through the quote's header, as the join needs its CDCLIE, and is there
    // to supply NOME for the grid.
    c.tabelas = QStringLiteral("MERCORC join CABORCVENDAS on CABORCVENDAS.NORCAMENTO = MERCORC.NORCAMENTO"
                               " join MERCAD on MERCAD.CDMRC = MERCORC.CDMRC"
                               " join CLIENTES on CLIENTES.CDCLIE = CABORCVENDAS.CDCLIE");
    // Keeps the rows of one product together: a product found in quotes 12 and 30 gives two
    // neighbouring rows.
    c.ordem = QStringLiteral(" order by MERCORC.CDMRC, MERCORC.NORCAMENTO");
    c.tabelaItem = QStringLiteral("MERCORC");
    c.tabelaDaColuna = {{QStringLiteral("DESCRMERC"), QStringLiteral("MERCAD")}, {QStringLiteral("NOME"), QStringLiteral("CLIENTES")}};
    return c;
}

TFrm_ConsultaOrcamentosClientes::TFrm_ConsultaOrcamentosClientes(QWidget* parent)
    : THistoricoCliente(*DmQuiroval->Qr_Mercorc2, Consulta(), QVariant(), parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaOrcamentosClientes"));
    TituloBarra = QStringLiteral("Produtos do Orçamento ");
    Colunas = {{QStringLiteral("NORCAMENTO"), QStringLiteral("Orçamento nº")},
               {QStringLiteral("CDMRC"), QStringLiteral("Código")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição")},
               {QStringLiteral("QTORCAMENTO"), QStringLiteral("Qtde ")},
               {QStringLiteral("PRUNIT"), QStringLiteral("Preço Unitário")},
               {QStringLiteral("NOME"), QStringLiteral("Cliente")}};
    Qr_Lista->setDisplayFormat(QStringLiteral("PRUNIT"), QStringLiteral(",0.00"));
}

TFrm_ConsultaOrcamentosClientes::~TFrm_ConsultaOrcamentosClientes()
{
    if (Frm_ConsultaOrcamentosClientes == this)
        Frm_ConsultaOrcamentosClientes = nullptr;
}

void TFrm_ConsultaOrcamentosClientes::showEvent(QShowEvent* event)
{
    THistoricoCliente::showEvent(event);
    // This window has no print of its own, so the base frame's button is hidden at each showing,
    // after the base has handled the event.
    TFrameBase1->Tblistar->hide();
}
