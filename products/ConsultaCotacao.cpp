/*
 * Lists the TABMCR rows of one product in a modal window. AbreConsultaCotacao is the way in: it
 * reopens the shared Qr_CotacaoMrc for the product, then builds and shows the window. The
 * constructor and PreparaPesquisa give the list the same filtered select and differ only in the
 * ordering. The data module must exist before the window is built.
 */
#include "products/ConsultaCotacao.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

TFrm_ConsultaCotacao* Frm_ConsultaCotacao = nullptr;

namespace {
// Ends at the condition so that each user can append its own "Order by". The CDMRC parameter has
// to be set along with the text.
const QString kConsultaCotacaoSql = QStringLiteral("SELECT * FROM TABMCR WHERE TABMCR.CDMRC=:CDMRC");
}

TFrm_ConsultaCotacao::TFrm_ConsultaCotacao(const QString& produto, QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_TabMcr, parent), produto_(produto)
{
    setObjectName(QStringLiteral("Frm_ConsultaCotacao"));
    Tabela = QStringLiteral("TABMCR");
    TituloBarra = QStringLiteral("Embalagens");
    Colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Produto")},
               {QStringLiteral("COR"), QStringLiteral("Unidade de medida")},
               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 260},
               {QStringLiteral("PRUNIT"), QStringLiteral("Custo R$")},
               {QStringLiteral("PRBASE"), QStringLiteral("Venda R$")},
               {QStringLiteral("PRUNITANT"), QStringLiteral("Custo R$ Ant.")},
               {QStringLiteral("PRBASEANT"), QStringLiteral("Venda R$ ant.")},
               {QStringLiteral("PRFRN"), QStringLiteral("Custo r$ St.")},
               {QStringLiteral("PRSUBS"), QStringLiteral("Subst. R$")},
               {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque")}};
    // CDMRC is the same on every line of this list, so COR is what tells one row from another.
    CampoChave = QStringLiteral("CDMRC;COR");
    CampoDescricao = QStringLiteral("DESCRICAO");
    DestacaTitulos = false;
    // The item's packagings are listed from the start, in their order.
    protegido([&] {
        // The query gets its text and parameter here but is not opened.
        Qr_Lista->close();
        Qr_Lista->setSql(kConsultaCotacaoSql + QStringLiteral(" Order by TABMCR.COR"));
        Qr_Lista->setParam(QStringLiteral("CDMRC"), produto_);
    });
}

TFrm_ConsultaCotacao::~TFrm_ConsultaCotacao()
{
    // A newer window may already have taken the global, so it is cleared only when it points to
    // this one.
    if (Frm_ConsultaCotacao == this)
        Frm_ConsultaCotacao = nullptr;
}

void TFrm_ConsultaCotacao::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // The base handling runs at every show; hiding the buttons is needed once.
    if (mostrada_)
        return;
    mostrada_ = true;
    // Nothing to print or include here.
    TFrameBase1->Tblistar->hide();
    TFrameBase1->TbIncluir->hide();
}

void TFrm_ConsultaCotacao::TFrameBase1TbAlterarClick()
{
    int cotacoes = 0;
    protegido([&] {
        cotacoes = Frm_principal ? Frm_principal->TotalRegistros(QStringLiteral("COTACAOMRC"), QStringLiteral("CDMRC = :CDMRC"),
                                                                 {{QStringLiteral("CDMRC"), produto_}})
                                 : 0;
    });
    if (cotacoes == 0)
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
}

void TFrm_ConsultaCotacao::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Insert, Delete and Shift end here, so the base class never acts on them; other keys keep
    // their usual handling.
    if (tecla == Qt::Key_Insert || tecla == Qt::Key_Delete || tecla == Qt::Key_Shift)
        return;
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

QString TFrm_ConsultaCotacao::ColunaPesquisa(int coluna) const
{
    // The table name is put before the column: column 1 gives "TABMCR.COR".
    return QStringLiteral("TABMCR.") + Colunas.value(coluna).campo;
}

// Reorders the list by the given column and leaves the same search, in parts, in Frm_principal.
// Both descriptions must stay alike, or a search built from those parts would show other rows. The
// name goes into the SQL as plain text, so it must be a column name such as ColunaPesquisa
// returns, never something typed by the user.
void TFrm_ConsultaCotacao::PreparaPesquisa(const QString& campo)
{
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = QStringLiteral("TABMCR");
        Frm_principal->CondicaoPesquisa = QStringLiteral("where TABMCR.CDMRC = :CDMRC");
        Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
        Frm_principal->CamposPesquisa = QStringLiteral("TABMCR.*");
        Frm_principal->QueryPesquisa = Qr_Lista;
    }
    Qr_Lista->close();
    Qr_Lista->setSql(kConsultaCotacaoSql + QStringLiteral(" Order by ") + campo);
    Qr_Lista->setParam(QStringLiteral("CDMRC"), produto_);
    Qr_Lista->open();
    Qr_Lista->first();
}

void AbreConsultaCotacao(const QString& produto, const QString& descricao)
{
    protegido([&] {
        Query& cotacoes = *DmQuiroval->Qr_CotacaoMrc;
        // Closed first so that reopening reads the rows of the new product instead of keeping
        // those of the previous one.
        cotacoes.close();
        cotacoes.setParam(QStringLiteral("CDMRC"), produto);
        cotacoes.open();
    });
    // The global is set before the modal call, so it is valid while the window is open; the
    // destructor resets it.
    Frm_ConsultaCotacao = new TFrm_ConsultaCotacao(produto);
    Frm_ConsultaCotacao->setWindowTitle(QStringLiteral("PRODUTO: ") + descricao);
    ui::modal(Frm_ConsultaCotacao);
}
