/*
 * Lists the items sold to a client, optionally newest sale first, and prints the sale of the
 * selected row. Consulta builds the query for the constructor, which passes it to the base class.
 * Printing starts from the button or the Shift key, and both go through TFrameBase1TbListarClick,
 * which reloads the list before calling the function held by ImprimeVendaUnica. Rows of cancelled
 * sales stand out by colour.
 */
#include "partners/Unt_ConsultaVendasClientes.h"

#include "core/ImpressaoVendaUnica.h"
#include "core/ItensDoDocumento.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "db/Field.h"
#include "db/Query.h"

TFrm_ConsultaVendasClientes* Frm_ConsultaVendasClientes = nullptr;

ConsultaHistorico TFrm_ConsultaVendasClientes::Consulta(bool ordenada)
{
    ConsultaHistorico c;
    c.campos = QStringLiteral("MERCVENDAS.*, MERCAD.DESCRMERC, MERCAD.CDUND, MERCAD.MARCA, CABVENDAS.DTVND, CABVENDAS.CDMOVIM,"
                              " CABVENDAS.NF, CABVENDAS.NFE, CABVENDAS.CDCOM, CABVENDAS.CANCELADO, LOJA.FANTASIA,"
                              " COMIS.NOMECOMIS, CLIENTES.NOME");
    // An item belongs to the sale of its own store; the representative is joined only to name it,
    // so a sale without a known one is still listed.
    c.tabelas = QStringLiteral("MERCVENDAS join CABVENDAS on ")
                + JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS"))
                + QStringLiteral(" join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                               " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE"
                               " join LOJA on LOJA.CDLOJA = CABVENDAS.CDLOJA"
                               " left join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM");
    c.condicao = QStringLiteral("where CABVENDAS.CDCLIE = :CdClie");
    // Without `ordenada` the query asks for no order, and the rows come as the database returns
    // them.
    if (ordenada)
        c.ordem = QStringLiteral(" order by CABVENDAS.DTVND desc");
    c.parametro = QStringLiteral("CdClie");
    c.tabelaItem = QStringLiteral("MERCVENDAS");
    // Lists the grid columns taken from the sale's header or from a joined table; the others
    // belong to MERCVENDAS.
    c.tabelaDaColuna = {{QStringLiteral("CANCELADO"), QStringLiteral("CABVENDAS")}, {QStringLiteral("FANTASIA"), QStringLiteral("LOJA")},
                        {QStringLiteral("NFE"), QStringLiteral("CABVENDAS")},       {QStringLiteral("MARCA"), QStringLiteral("MERCAD")},
                        {QStringLiteral("DTVND"), QStringLiteral("CABVENDAS")},     {QStringLiteral("DESCRMERC"), QStringLiteral("MERCAD")},
                        {QStringLiteral("NOMECOMIS"), QStringLiteral("COMIS")},     {QStringLiteral("CDMOVIM"), QStringLiteral("CABVENDAS")}};
    return c;
}

TFrm_ConsultaVendasClientes::TFrm_ConsultaVendasClientes(const QVariant& cdclie, bool ordenada, QWidget* parent)
    : THistoricoCliente(*DmQuiroval->Qr_Mercv1, Consulta(ordenada), cdclie, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaVendasClientes"));
    TituloBarra = QStringLiteral("Produtos vendidos ");
    Colunas = {{QStringLiteral("CANCELADO"), QStringLiteral("Nf-e cancelada ?")},
               {QStringLiteral("CDLOJA"), QStringLiteral("Local")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Empresa")},
               {QStringLiteral("NBOLETO"), QStringLiteral("Venda nº")},
               {QStringLiteral("CFOP"), QStringLiteral("CFOP")},
               {QStringLiteral("NFE"), QStringLiteral("NF-e")},
               {QStringLiteral("MARCA"), QStringLiteral("Marca")},
               {QStringLiteral("NPEDIDO"), QStringLiteral("Pedido nº")},
               {QStringLiteral("DTVND"), QStringLiteral("Data ")},
               {QStringLiteral("CDMRC"), QStringLiteral("Código")},
               {QStringLiteral("COR"), QStringLiteral("Embalagem")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição")},
               {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde")},
               {QStringLiteral("PRUNIT"), QStringLiteral("Preço unitário")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("COMISSAOPRODVENDA"), QStringLiteral("Comissão")},
               {QStringLiteral("NOMECOMIS"), QStringLiteral("Representante")},
               {QStringLiteral("CDMOVIM"), QStringLiteral("Movimento")},
               {QStringLiteral("ICMS"), QStringLiteral("ICMS %")}};
    for (const char* c : {"PRUNIT", "DESCONTO", "COMISSAOPRODVENDA"})
        Qr_Lista->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));
    // The sale's print is the sales list's, handed in by its subsystem.
    TFrameBase1->Tblistar->setEnabled(static_cast<bool>(ImprimeVendaUnica()));
}

TFrm_ConsultaVendasClientes::~TFrm_ConsultaVendasClientes()
{
    if (Frm_ConsultaVendasClientes == this)
        Frm_ConsultaVendasClientes = nullptr;
}

// Matches the press of the Shift key itself, not Shift held as a modifier, and treats it as a
// click on the print button. Other keys go on to the base class.
void TFrm_ConsultaVendasClientes::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla == Qt::Key_Shift)
        TFrameBase1TbListarClick();
    else
        THistoricoCliente::Dbg_GridKeyDown(tecla, modificadores);
}

void TFrm_ConsultaVendasClientes::TFrameBase1TbListarClick()
{
    const ImpressaoVendaUnica imprime = ImprimeVendaUnica();
    // Checked again here because the Shift key reaches this method without passing through the
    // button, which may be disabled.
    if (!imprime || !Qr_Lista->active() || Qr_Lista->isEmpty())
        return;
    // Declared outside the lambda because the print needs it after the reload.
    QVariant venda;
    protegido([&] {
        // Has to be read before the query is closed: the reload ends on the first row, so reading
        // later would give that row's sale. With the third row selected, the third row's number is
        // printed although the cursor then stands on the first.
        venda = Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).value();
        Qr_Lista->close();
        Qr_Lista->setSql(SqlGrade(QString()));
        // Bound after setSql, since the parameter belongs to the new text, and before open, which
        // needs its value.
        Qr_Lista->setParam(Partes.parametro, Cliente);
        Qr_Lista->open();
        Qr_Lista->first();
    });
    imprime(QStringLiteral("CABVENDAS.NBOLETO = :nBoleto"), {{QStringLiteral("nBoleto"), venda}}, this);
}

// Gives no colour for any row, returning an invalid QColor; this window colours its rows through
// CorTextoLinha alone.
QColor TFrm_ConsultaVendasClientes::Dbg_GridDrawColumnCell(int) const
{
    return {};
}

// Only an exact "S" counts as cancelled; a null or any other value gives navy.
QColor TFrm_ConsultaVendasClientes::CorTextoLinha(int linha) const
{
    return ValorNaLinha(linha, QStringLiteral("CANCELADO")).toString() == QLatin1String("S") ? QColor(Qt::red) : clNavy;
}
