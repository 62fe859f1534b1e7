/*
 * Fills in the shared person register for installers. The constructors hand the base classes their
 * table names, SQL texts, columns and messages, and the base code does the listing, editing and
 * searching with them. The list creates the editor through CriaEditor, and the editor's sales
 * button opens the consultation for the code in its edit. Each form has a global pointer which its
 * destructor clears; the editor's is set in CriaEditor and the consultation's in its constructor.
 */
#include "registers/Instalador.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UsuarioFez.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

TFrm_Instalador* Frm_Instalador = nullptr;
TFrm_DetalhesInstalador* Frm_DetalhesInstalador = nullptr;
TFrm_ConsultaVendasInstalador* Frm_ConsultaVendasInstalador = nullptr;

namespace {

// The font of an active installer navy, of any other red; no alternating background.
class TCorDoStatus : public QStyledItemDelegate {
public:
    // The query is borrowed, not owned: it must outlive the delegate, which reads it while
    // painting.
    TCorDoStatus(Query* lista, QObject* parent) : QStyledItemDelegate(parent), lista_(lista) {}

protected:
    // Runs for each cell painted. The base call comes first because it fills the option from the
    // model; a colour set before it could be overwritten.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        QString status;
        // A failed read must not escape into Qt's painting code. It leaves the status empty, and
        // the cell is then drawn red like any status other than "A".
        try {
            // The row is that of the cell being painted, not the list's current one, so grid rows
            // and query rows must keep the same numbering. Without a STATUS column the status
            // stays empty.
            for (int i = 0; i < lista_->fieldCount(); ++i)
                if (lista_->field(i).name().compare(QLatin1String("STATUS"), Qt::CaseInsensitive) == 0)
                    status = lista_->valueAt(index.row(), i).toString();
        }
        catch (const std::exception&) {
        }
        option->palette.setColor(QPalette::Text, status == QLatin1String("A") ? QColor(0, 0, 128) : QColor(Qt::red));
    }

private:
    Query* lista_;
};

} // namespace

// The list works on the data module's own query, so DmQuiroval must exist before this form is
// built.
TFrm_Instalador::TFrm_Instalador(QWidget* parent) : TListaPessoal(*DmQuiroval->Qr_Instalador, parent)
{
    setObjectName(QStringLiteral("Frm_Instalador"));
    Tabela = QStringLiteral("instalador");
    SqlLista = QStringLiteral("Select * from INSTALADOR");
    SqlSituacao[0] = QStringLiteral("Select * from instalador where status='A' order by cdinst");
    SqlSituacao[1] = QStringLiteral("Select * from instalador where status='I' order by cdinst");
    SqlSituacao[2] = QStringLiteral("Select * from instalador order by cdinst");
    // These texts must end in "order by " with its blank, since the column name follows directly:
    // "order by " and "NOMEINST" make "order by NOMEINST". Unlike the opening lists above, they
    // need the parameter cdloja.
    SqlPesquisaSituacao[0] = QStringLiteral("Select * from INSTALADOR where status='A' and cdloja=:cdloja order by ");
    SqlPesquisaSituacao[1] = QStringLiteral("Select * from INSTALADOR where status='I' and cdloja=:cdloja order by ");
    SqlPesquisaSituacao[2] = QStringLiteral("Select * from INSTALADOR where cdloja=:cdloja order by ");
    // The join is an inner one: an installer whose CDLOJA has no row in LOJA is left out of the
    // report.
    SqlRelatorio = QStringLiteral("Select INSTALADOR.*,LOJA.FANTASIA  From Instalador, loja where Instalador.cdloja=loja.Cdloja "
                                  "order by Instalador.Cdloja,Instalador.nomeinst");
    TituloBarra = QStringLiteral("Instalador ");
    Colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Empresa")},
               {QStringLiteral("CDINST"), QStringLiteral("Código")},
               {QStringLiteral("NOMEINST"), QStringLiteral("Nome")},
               {QStringLiteral("PERCCOMIS"), QStringLiteral("Comissão %")},
               {QStringLiteral("CPF"), QStringLiteral("CPF")},
               {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")}};
    CampoChave = QStringLiteral("CDINST");
    CampoDescricao = QStringLiteral("NOMEINST");
    ColunaNomeRel = QStringLiteral("NOMEINST");
    StatusNoRelatorio = false;
    EditorInclusao = QStringLiteral("Inclusão de instalador");
    EditorAlteracao = QStringLiteral("Alteração de instalador");
    // The condition names no store, so a sale under this code in whichever store stops the
    // deletion.
    VerificacoesUso = {{QStringLiteral("CABVENDAS"), QStringLiteral("CDINST = :CDINST"),
                        QStringLiteral("Existem vendas com este instalador. A exclusão não será realizada.")}};
    Auditoria = &AuditoriaExclusaoInstalador;
    TituloRelatorio = QStringLiteral("Relatório de instaladores por empresa ");
    // A Qt view does not take ownership of its delegate; the grid is passed as parent so that the
    // delegate is deleted with it.
    Dbg_Grid->setItemDelegate(new TCorDoStatus(Qr_Lista, Dbg_Grid));
}

TFrm_Instalador::~TFrm_Instalador()
{
    // Cleared only when it still points here: if a newer form has taken the global, the end of the
    // older one must not wipe it.
    if (Frm_Instalador == this)
        Frm_Instalador = nullptr;
}

TDetalhesPessoa* TFrm_Instalador::CriaEditor()
{
    // One assignment both publishes the editor in the global and returns it. It has no Qt parent,
    // so no parent window will delete it.
    return Frm_DetalhesInstalador = new TFrm_DetalhesInstalador;
}

// ------------------------------------------------------------------ the editor

TFrm_DetalhesInstalador::TFrm_DetalhesInstalador(QWidget* parent) : TDetalhesPessoa(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesInstalador"));
    Tabela = QStringLiteral("INSTALADOR");
    ColunaCodigo = QStringLiteral("CDINST");
    ColunaNome = QStringLiteral("NOMEINST");
    MensagemArea = QStringLiteral("Marque a área do instalador.");
    MensagemCodigoVazio = QStringLiteral("O código do instalador não pode ser deixado em branco.");
    MensagemCodigoNaExclusiva = QStringLiteral("o código já foi cadastrado.");
    // With this set, code 5 already used in store 001 raises no message on leaving the edit while
    // store 002 is current.
    CodigoExitSoLojaAtual = true;
    // The caption has no member of its own, so it is found through its buddy, the commission edit.
    // If the label loses that link, the base caption simply stays.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == Edt_comissao)
            l->setText(QStringLiteral("Comissão (%)"));
    RgFuncionario->setTitle(QStringLiteral("Área do instalador"));
    // The city and the state start holding one blank, kept when nothing is typed.
    Edt_Cidade->setText(QStringLiteral(" "));
    Edt_Estado->setText(QStringLiteral(" "));
    PreparaEdits();
}

TFrm_DetalhesInstalador::~TFrm_DetalhesInstalador()
{
    if (Frm_DetalhesInstalador == this)
        Frm_DetalhesInstalador = nullptr;
}

// Uses the code as it stands in the edit, saved or not, without outer blanks. Abre has already
// told the user when there are no items, so the unseen window is just deleted; the caption is set
// only once there is something to show.
void TFrm_DetalhesInstalador::BtnVendasClick()
{
    auto* c = new TFrm_ConsultaVendasInstalador(Edt_CdFunc->text().trimmed());
    if (!c->Abre()) {
        delete c;
        return;
    }
    c->setWindowTitle(QStringLiteral("Istalações de: ") + Edt_Nome->text());
    ui::modal(c);
}

// ------------------------------------------------------------------ the consultation

QString TFrm_ConsultaVendasInstalador::SqlAbertura()
{
    // Gives one row per item sold, with its sale, product, client and installer. LOJA lends no
    // column but still filters: a sale whose store has no row drops out, as does one without its
    // client or product. The function is static because the constructor calls it before the object
    // exists.
    return QStringLiteral(
        " Select MercVendas.*,Mercad.DescrMerc, Mercad.CdUnd,Cabvendas.CdClie,Cabvendas.nBoleto,clientes.Fantasia,instalador.nomeinst,Instalador.cdinst"
        " from Mercvendas ,Mercad,Loja,CabVendas,Clientes,Instalador "
        " Where CabVendas.CdInst=Instalador.CdInst and Mercvendas.Cdmrc=Mercad.CdMrc and Mercvendas.nBoleto=Cabvendas.nboleto and Loja.Cdloja=Cabvendas.cdloja and"
        " Cabvendas.Cdclie=Clientes.Cdclie and Cabvendas.cdInst=:cdinst");
}

TFrm_ConsultaVendasInstalador::TFrm_ConsultaVendasInstalador(const QString& cdinst, QWidget* parent)
    : TConsultaVendasPessoa(SqlAbertura(), QStringLiteral("cdinst"), cdinst, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaVendasInstalador"));
    // Set here rather than by the caller, so the global is already valid when Abre runs.
    Frm_ConsultaVendasInstalador = this;
    TituloBarra = QStringLiteral("Produtos vendidos com o instalador ");
    // The names must match fields of the opening query. FANTASIA is the client's there, not the
    // store's, hence the title "Cliente".
    Colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Local")},
               {QStringLiteral("NBOLETO"), QStringLiteral("Venda nº")},
               {QStringLiteral("NPEDIDO"), QStringLiteral("Pedido nº")},
               {QStringLiteral("CDMRC"), QStringLiteral("Código")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição")},
               {QStringLiteral("PRUNIT"), QStringLiteral("Preço unitário")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde")},
               {QStringLiteral("COMISSAOPRODVENDA"), QStringLiteral("Comissão")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Cliente")}};
}

TFrm_ConsultaVendasInstalador::~TFrm_ConsultaVendasInstalador()
{
    // Also runs for a consultation that found no items and was deleted unshown, so the global does
    // not keep its address.
    if (Frm_ConsultaVendasInstalador == this)
        Frm_ConsultaVendasInstalador = nullptr;
}
