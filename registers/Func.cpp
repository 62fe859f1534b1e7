/*
 * Sets up two windows over the same data module query, Qr_Func: the representatives register and
 * the list of today's birthdays. The register is mostly configuration that TListaPessoal reads,
 * with statements chosen by status and store. The birthday list strips the shared list down
 * instead, cutting its header and double-click connections, hiding its editing buttons and
 * dropping keys other than Esc. As the query is shared, a statement set through one window is what
 * the other one sees.
 */
#include "registers/Func.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UsuarioFez.h"
#include "db/Query.h"
#include "registers/DetalhesFun.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

TFrm_Func* Frm_Func = nullptr;
TFrm_Func1* Frm_Func1 = nullptr;

TFrm_Func::TFrm_Func(QWidget* parent) : TListaPessoal(*DmQuiroval->Qr_Func, parent)
{
    setObjectName(QStringLiteral("Frm_Func"));
    Tabela = QStringLiteral("comis");
    SqlLista = QStringLiteral("Select * from COMIS");
    // The index is the position of the chosen status option: 0 active, 1 inactive, 2 both.
    // RgSituacaoClick picks the statement by it, so the order must match the radio group's.
    SqlSituacao[0] = QStringLiteral("Select * from comis where status='A' order by cdcom");
    SqlSituacao[1] = QStringLiteral("Select * from comis where status='I' order by cdcom");
    SqlSituacao[2] = QStringLiteral("Select * from comis order by cdcom");
    // Same index as SqlSituacao, but limited to one store and left open for a column name.
    // TitleClick supplies the cdloja parameter, so the three texts have to keep it.
    SqlPesquisaSituacao[0] = QStringLiteral("Select * from COMIS where status='A' and cdloja=:cdloja order by ");
    SqlPesquisaSituacao[1] = QStringLiteral("Select * from COMIS where status='I' and cdloja=:cdloja order by ");
    SqlPesquisaSituacao[2] = QStringLiteral("Select * from COMIS where cdloja=:cdloja order by ");
    SqlRelatorio = QStringLiteral("Select COMIS.*,LOJA.FANTASIA  From Comis, loja where Comis.cdloja=loja.Cdloja "
                                  "order by Comis.Cdloja,Comis.nomecomis");
    // Makes the report replace SqlRelatorio, just before printing, with a statement built from the
    // list's own, so that it prints the people the grid is showing.
    RelatorioComoALista = true;
    TituloBarra = QStringLiteral("Representantes ");
    Colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Empresa")},
               {QStringLiteral("CDCOM"), QStringLiteral("Código")},
               {QStringLiteral("NOMECOMIS"), QStringLiteral("Nome")},
               {QStringLiteral("DT_ANIVERSARIO"), QStringLiteral("Data de aniversário")},
               {QStringLiteral("PERCCOMIS"), QStringLiteral("Comissão % <Representante>")},
               {QStringLiteral("COMISSAOGERENTE"), QStringLiteral("Comissão % do gerente")},
               {QStringLiteral("GERENTE"), QStringLiteral("Gerente <S/N>")},
               {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
               {QStringLiteral("CPF"), QStringLiteral("CPF")}};
    CampoChave = QStringLiteral("CDCOM");
    CampoDescricao = QStringLiteral("NOMECOMIS");
    // Names the report's name column and also its sort order within a store.
    ColunaNomeRel = QStringLiteral("NOMECOMIS");
    EditorInclusao = QStringLiteral("Inclusão de representante");
    EditorAlteracao = QStringLiteral("Alteração de representante");
    // These five tables refer to a representative by CDCOM; a row in one of them is reason enough
    // to keep the representative.
    VerificacoesUso = {
        {QStringLiteral("CLIENTES"), QStringLiteral("CDCOM = :CDCOM"),
         QStringLiteral("Existem clientes com este representante. A exclusão não será realizada.")},
        {QStringLiteral("CABPEDVENDAS"), QStringLiteral("CDCOM = :CDCOM"),
         QStringLiteral("Existem pedidos de venda com este representante. A exclusão não será realizada.")},
        {QStringLiteral("CABVENDAS"), QStringLiteral("CDCOM = :CDCOM"),
         QStringLiteral("Existem vendas com este representante. A exclusão não será realizada.")},
        {QStringLiteral("CONTASAPAGAR"), QStringLiteral("CDCOM = :CDCOM"),
         QStringLiteral("Existem contas a pagar com este representante. A exclusão não será realizada..")},
        {QStringLiteral("CONTASARECEBER"), QStringLiteral("CDCOM = :CDCOM"),
         QStringLiteral("Existem contas a receber com este representante. A exclusão não será realizada.")},
    };
    // Stored as a function and called by AuditoriaExclusao with the code and name of the current
    // row.
    Auditoria = &AuditoriaExclusaoRepresentante;
    TituloRelatorio = QStringLiteral("Relatório de representantes por empresa ");
}

TFrm_Func::~TFrm_Func()
{
    if (Frm_Func == this)
        Frm_Func = nullptr;
}

TDetalhesPessoa* TFrm_Func::CriaEditor()
{
    return Frm_DetalhesFun = new TFrm_DetalhesFun;
}

// ------------------------------------------------------------------ the birthday list

namespace {

// The mobile as the mask "(99) 99999-9999" shows it; plain rows, no colours.
class TCelularComMascara : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Eleven digits are cut 2, 5 and 4: "11987654321" becomes "(11) 98765-4321". A value of
        // another length is shown as it is stored.
        const QString d = value.toString().trimmed();
        if (d.size() != 11)
            return QStyledItemDelegate::displayText(value, locale);
        return QStringLiteral("(") + d.left(2) + QStringLiteral(") ") + d.mid(2, 5) + QStringLiteral("-") + d.mid(7);
    }
};

} // namespace

TFrm_Func1::TFrm_Func1(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Func, parent)
{
    setObjectName(QStringLiteral("Frm_Func1"));
    // CustomizeWindowHint drops the default title bar buttons and just the title is asked back, so
    // the window has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Local")},
               {QStringLiteral("NOMECOMIS"), QStringLiteral("Nome")},
               {QStringLiteral("CELULAR"), QStringLiteral("Celular")},
               {QStringLiteral("DT_ANIVERSARIO"), QStringLiteral("Aniversário")}};
    CampoChave = QStringLiteral("CDCOM");
    TituloBarra = QStringLiteral("Aniversariantes do dia ");
    Dbg_Grid->setItemDelegate(new QStyledItemDelegate(Dbg_Grid));
    // Column 2 is CELULAR in Colunas above, and the index must follow if the columns are
    // reordered. A column's delegate takes precedence over the one set for the whole grid.
    Dbg_Grid->setItemDelegateForColumn(2, new TCelularComMascara(Dbg_Grid));
    // Cuts what the base class connected: a click on a title or a double click on a row no longer
    // reaches this window.
    disconnect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, nullptr);
    disconnect(Dbg_Grid, &QTableView::doubleClicked, this, nullptr);
}

TFrm_Func1::~TFrm_Func1()
{
    if (Frm_Func1 == this)
        Frm_Func1 = nullptr;
}

void TFrm_Func1::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // Done after the base handler so that nothing it does to the buttons undoes this. The casts
    // give the braced list one element type.
    for (QWidget* w : {static_cast<QWidget*>(TFrameBase1->TbIncluir), static_cast<QWidget*>(TFrameBase1->Image2),
                       static_cast<QWidget*>(TFrameBase1->TbAlterar), static_cast<QWidget*>(TFrameBase1->TbExcluir),
                       static_cast<QWidget*>(TFrameBase1->Tblistar)}) {
        w->hide();
        w->setEnabled(false);
    }
}

void TFrm_Func1::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Other keys are dropped here, so the base list's keyboard commands do not reach this window.
    if (tecla == Qt::Key_Escape)
        TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}
