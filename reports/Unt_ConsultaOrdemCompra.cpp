/*
 * Configures a list window over the data module's Qr_MercPedVendas query: the constructor fills in
 * the SQL, columns and parameters that the base class works from. The overrides supply the
 * search's join condition, its parameter and qualified column names. An active client restriction
 * adds the order and client tables, and its condition goes into both the list and the search so
 * that they show the same items. CosultaOC1Click reads the restriction first and then opens the
 * window with it.
 */
#include "reports/Unt_ConsultaOrdemCompra.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/Unt_FrameBase.h"
#include "db/Query.h"
#include "core/UnitUtil.h"
#include "platform/Dialogs.h"

#include <QFont>
#include <QObject>
#include <QShowEvent>
#include <QTableView>

TFrm_ConsultaOrdemCompra* Frm_ConsultaOrdemCompra = nullptr;

TFrm_ConsultaOrdemCompra::TFrm_ConsultaOrdemCompra(const RestricaoClientes& clientes, QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_MercPedVendas, parent), clientes_(clientes)
{
    setObjectName(QStringLiteral("Frm_ConsultaOrdemCompra"));
    // No caption and no border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    // These tables are joined by the condition in CondicaoDaPesquisa, so a table added here needs
    // its join added there.
    Tabela = QStringLiteral("MercPedVendas,mercad");
    // Ends in "order by " so that a sort column can be appended to it, as SqlLista does below with
    // the OC number.
    SqlOrdenada = QStringLiteral("select MERCPEDVENDAS.*, MERCAD.DESCRMERC from MERCPEDVENDAS"
                                 " join MERCAD on MERCAD.CDMRC = MERCPEDVENDAS.CDMRC order by ");
    if (clientes_.Ativa()) {
        // The item's client is its order's.
        Tabela += QStringLiteral(",CabPedVendas,Clientes");
        SqlOrdenada = QStringLiteral("select MERCPEDVENDAS.*, MERCAD.DESCRMERC from MERCPEDVENDAS"
                                     " join MERCAD on MERCAD.CDMRC = MERCPEDVENDAS.CDMRC"
                                     " join CABPEDVENDAS on CABPEDVENDAS.NPEDIDO = MERCPEDVENDAS.NPEDIDO"
                                     " join CLIENTES on CLIENTES.CDCLIE = CABPEDVENDAS.CDCLIE where ")
                      + clientes_.Condicao() + QStringLiteral(" order by ");
        // A virtual call made in a constructor reaches this class's own version; clientes_ is
        // already set by the initializer list.
        ParametrosLista = ParametrosDaPesquisa();
    }
    SqlLista = SqlOrdenada + QStringLiteral("MERCPEDVENDAS.OC");
    TituloBarra = QStringLiteral("Consulta OC ");
    Colunas = {{QStringLiteral("NPEDIDO"), QStringLiteral("Pedido"), 60},
               {QStringLiteral("OC"), QStringLiteral("Ordem de compra")},
               {QStringLiteral("CDMRC"), QStringLiteral("Cód Produto"), 103},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição do produto")},
               {QStringLiteral("DTENTREGA"), QStringLiteral("Dt Entrega")},
               {QStringLiteral("QTPEDIDA"), QStringLiteral("Qtde pedida")},
               {QStringLiteral("PRUNIT"), QStringLiteral("Pr Unit")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("TOTAL"), QStringLiteral("Total")}};
    DmQuiroval->Qr_MercPedVendas->setDisplayFormat(QStringLiteral("TOTAL"), QStringLiteral(",0.00"));
    // Hiding the buttons goes with the empty click overrides in the class, which keep the actions
    // inert if they are called some other way.
    for (QWidget* w : {static_cast<QWidget*>(TFrameBase1->TbIncluir), static_cast<QWidget*>(TFrameBase1->TbAlterar),
                       static_cast<QWidget*>(TFrameBase1->TbExcluir), static_cast<QWidget*>(TFrameBase1->Tblistar),
                       static_cast<QWidget*>(TFrameBase1->Image2)})
        w->hide();
    // The help text is the balloon tip alone, and only while tips are on.
    Dbg_Grid->setToolTip(QString());
    QFont fonte(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt choose another typewriter face.
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setBold(true);
    Dbg_Grid->setFont(fonte);
}

TFrm_ConsultaOrdemCompra::~TFrm_ConsultaOrdemCompra()
{
    if (Frm_ConsultaOrdemCompra == this)
        Frm_ConsultaOrdemCompra = nullptr;
}

void TFrm_ConsultaOrdemCompra::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // Applied after the base's own show handling, so that this geometry is the one that stays.
    Dbg_Grid->setGeometry(1, 58, 912, 525);
}

QString TFrm_ConsultaOrdemCompra::CondicaoDaPesquisa() const
{
    if (!clientes_.Ativa())
        return QStringLiteral("where Mercad.cdmrc=mercpedvendas.cdmrc");
    // Chains item to order to client. Without either join the comma list of tables would pair
    // items with clients they do not belong to.
    return QStringLiteral("where Mercad.cdmrc=mercpedvendas.cdmrc and CabPedVendas.NPedido=MercPedVendas.NPedido"
                          " and Clientes.CdClie=CabPedVendas.CdClie and ")
        + clientes_.Condicao();
}

QVariantMap TFrm_ConsultaOrdemCompra::ParametrosDaPesquisa() const
{
    if (!clientes_.Ativa())
        return {};
    // The name has to match the placeholder used in the restriction's condition, and is bound only
    // when that condition is present.
    return {{QStringLiteral("cdcom"), clientes_.cdcom}};
}

QString TFrm_ConsultaOrdemCompra::ColunaPesquisa(int coluna) const
{
    // The product code and the discount are columns of both tables: sorted and searched as the item's.
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    // Left unqualified, these two names would be ambiguous to the database in the join.
    if (campo == QLatin1String("CDMRC") || campo == QLatin1String("DESCONTO"))
        return QStringLiteral("MERCPEDVENDAS.") + campo;
    return campo;
}

void TFrm_ConsultaOrdemCompra::Dbg_GridTitleClick(int coluna)
{
    // The total's title is marked as clicked, but the base's handling is skipped. A grid column
    // with no entry in Colunas gives a null pointer here and goes on to the base.
    if (const ColunaLista* c = ColunaDaGrade(coluna); c && c->campo == QLatin1String("TOTAL")) {
        MarcaTitulo(coluna);
        AvisoUsuario(QStringLiteral("O campo total é um campo calculado e não poder ser ordenado."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    TListaCadastro::Dbg_GridTitleClick(coluna);
}

void TFrm_ConsultaOrdemCompra::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers)
{
    // Only Escape does anything: the base's key handling is not called.
    if (tecla == Qt::Key_Escape)
        TFrameBase1TbFecharClick();
}

void CosultaOC1Click(TFrm_principal&)
{
    // No value means that the restriction could not be read. A user without one gets an inactive
    // restriction instead, and the window opens.
    const std::optional<RestricaoClientes> clientes = RestricaoClientes::ParaListar();
    if (!clientes)
        return;
    Frm_ConsultaOrdemCompra = new TFrm_ConsultaOrdemCompra(*clientes);
    QObject::connect(Frm_ConsultaOrdemCompra, &QObject::destroyed, [] { Frm_ConsultaOrdemCompra = nullptr; });
    ui::modal(Frm_ConsultaOrdemCompra);
}
