/*
 * Lists the items a client has returned and prints the return of the selected row. Consulta
 * supplies the SQL pieces that the constructor passes to the base class. The print itself is a
 * function kept in ImprimeDevolucaoCliente, which has to be assigned before a window is built,
 * because the button's state is decided once, in the constructor.
 */
#include "partners/Unt_ConsultaDevVendasClientes.h"

#include "core/ItensDoDocumento.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/Unt_FrameBase.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QComboBox>

TFrm_ConsultaDevVendasClientes* Frm_ConsultaDevVendasClientes = nullptr;

// Returns a reference so that callers can assign the function as well as read it. As a local
// static it is created on the first call, whichever unit makes it, and stays empty until assigned.
ImpressaoDevolucaoCliente& ImprimeDevolucaoCliente()
{
    static ImpressaoDevolucaoCliente imprime;
    return imprime;
}

ConsultaHistorico TFrm_ConsultaDevVendasClientes::Consulta()
{
    ConsultaHistorico c;
    c.campos = QStringLiteral("DEVMERCVENDAS.*, MERCAD.DESCRMERC, MERCAD.CDUND, CABDEVVENDAS.DTDEVOL, CABDEVVENDAS.NF,"
                              " CABDEVVENDAS.NF1, LOJA.FANTASIA");
    // Return numbers repeat from store to store: an item is joined to the return of its own store.
    c.tabelas = QStringLiteral("DEVMERCVENDAS join CABDEVVENDAS on ")
                + JuncaoItensDoDocumento(DocumentoComItens::DevolucaoVenda, QStringLiteral("DEVMERCVENDAS"),
                                         QStringLiteral("CABDEVVENDAS"))
                + QStringLiteral(" join MERCAD on MERCAD.CDMRC = DEVMERCVENDAS.CDMRC"
                               " join CLIENTES on CLIENTES.CDCLIE = CABDEVVENDAS.CDCLIE"
                               " join LOJA on LOJA.CDLOJA = CABDEVVENDAS.CDLOJA");
    c.condicao = QStringLiteral("where CABDEVVENDAS.CDCLIE = :CdClie");
    c.parametro = QStringLiteral("CdClie");
    c.tabelaItem = QStringLiteral("DEVMERCVENDAS");
    // Names the source table of the grid columns that do not come from the item table.
    c.tabelaDaColuna = {{QStringLiteral("FANTASIA"), QStringLiteral("LOJA")}, {QStringLiteral("NF1"), QStringLiteral("CABDEVVENDAS")},
                        {QStringLiteral("DTDEVOL"), QStringLiteral("CABDEVVENDAS")}, {QStringLiteral("DESCRMERC"), QStringLiteral("MERCAD")}};
    return c;
}

TFrm_ConsultaDevVendasClientes::TFrm_ConsultaDevVendasClientes(const QVariant& cdclie, QWidget* parent)
    : THistoricoCliente(*DmQuiroval->Qr_DevMerc, Consulta(), cdclie, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaDevVendasClientes"));
    TituloBarra = QStringLiteral("Produtos devolvidos ");
    Colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Local")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Empresa")},
               {QStringLiteral("NBOLETO"), QStringLiteral("Devolução nº")},
               {QStringLiteral("NF1"), QStringLiteral("N.F.")},
               {QStringLiteral("DTDEVOL"), QStringLiteral("Data ")},
               {QStringLiteral("CDMRC"), QStringLiteral("Código")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição")},
               {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde")},
               {QStringLiteral("PRUNIT"), QStringLiteral("Preço unitário")}};
    Qr_Lista->setDisplayFormat(QStringLiteral("PRUNIT"), QStringLiteral(",0.00"));
    TFrameBase1->Tblistar->setEnabled(static_cast<bool>(ImprimeDevolucaoCliente()));
}

void TFrm_ConsultaDevVendasClientes::TFrameBase1TbListarClick()
{
    // Works on a copy, so replacing the registered function during a print does not affect the one
    // running.
    const ImpressaoDevolucaoCliente imprime = ImprimeDevolucaoCliente();
    if (!imprime || ListaVazia())
        return;
    // The row's own store: a client's returns may come from any store.
    imprime(Qr_Lista->fieldByName(QStringLiteral("CDLOJA")).asString().trimmed(),
            Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).asInteger(),
            Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString(), this);
}

TFrm_ConsultaDevVendasClientes::~TFrm_ConsultaDevVendasClientes()
{
    if (Frm_ConsultaDevVendasClientes == this)
        Frm_ConsultaDevVendasClientes = nullptr;
}
