/*
 * Shows the stock movements that carry a batch and whose variant still has stock, in a read-only
 * list over the data module's Qr_Validade. The opener has the main window fill that query first
 * and then runs the list modally. A click on a column title runs this unit's own select again in
 * that column's order, hands the pieces of the select to the main window and opens the column
 * search. The field, table and condition texts are shared by the reload and the search, so both
 * work on the same rows.
 */
#include "stock/Validade.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Marca.h"
#include "core/PesqGeral.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "stock/TelaMovi.h"

#include <QLabel>
#include <QTableView>

// The list window last opened, or null; set by the opener and cleared by the window's destructor.
TFrm_Validade* Frm_Validade = nullptr;

namespace {

// Every field carries its table, since names such as CDMRC and COR stand in both LANCAMOVIM and
// MERLOJ. SDATEST comes from MERLOJ: it is the stock balance of the variant, not a figure of the
// movement.
const char kCamposValidade[] =
    "FORNEC.FANTASIAFORNEC, CLIENTES.FANTASIA, CLIENTES.NOME, LANCAMOVIM.OBS, LANCAMOVIM.IDLANCAMOVIM, "
    "LANCAMOVIM.CDMRC, LANCAMOVIM.LOJAORG, LANCAMOVIM.LOJADES, LANCAMOVIM.DTMVMRC, LANCAMOVIM.NDCASS, "
    "LANCAMOVIM.CDMOVIM, LANCAMOVIM.CDFRN, LANCAMOVIM.NF, LANCAMOVIM.COR, MERLOJ.SDATEST, LANCAMOVIM.CDCLIE, "
    "LANCAMOVIM.CDCOM, LANCAMOVIM.QUANTIDADE, LANCAMOVIM.VALOR, MOVIM.DESCRMOVIM, MOVIM.E_S, COMIS.NOMECOMIS, "
    "LANCAMOVIM.USUARIO, LANCAMOVIM.DATAUSUARIO, LANCAMOVIM.PALET, LANCAMOVIM.PRAT, LANCAMOVIM.VALIDADE, "
    "LANCAMOVIM.LOTE, LANCAMOVIM.PRUNIT";
// The movement's own variant in the movement's store, as the list is first filled: a movement
// without a variant belongs to the product's row without one.
const char kTabelasValidade[] =
    "LANCAMOVIM JOIN MERLOJ ON MERLOJ.CDMRC = LANCAMOVIM.CDMRC "
    "AND coalesce(MERLOJ.COR, '') = coalesce(LANCAMOVIM.COR, '') "
    "AND MERLOJ.LOJA = LANCAMOVIM.LOJAORG "
    "JOIN MOVIM ON MOVIM.CDMOVIM = LANCAMOVIM.CDMOVIM "
    "LEFT JOIN FORNEC ON FORNEC.CDFRN = LANCAMOVIM.CDFRN "
    "LEFT JOIN CLIENTES ON CLIENTES.CDCLIE = LANCAMOVIM.CDCLIE "
    "LEFT JOIN COMIS ON COMIS.CDCOM = LANCAMOVIM.CDCOM";
// The leading space matters, as this text is appended straight after the last join. A null balance
// fails the comparison and is left out like a zero one.
const char kCondicaoValidade[] = " where MERLOJ.SDATEST > 0 and LANCAMOVIM.LOTE is not null";

// Qualifies a grid field with its table for the order and the search: "SDATEST" gives
// "MERLOJ.SDATEST", while "lote" falls through to "LANCAMOVIM.LOTE". A new grid column taken from
// another table needs its own case here, or it is looked for in LANCAMOVIM.
QString ColunaValidade(const QString& campo)
{
    const QString c = campo.toUpper();
    if (c == QLatin1String("SDATEST"))
        return QStringLiteral("MERLOJ.SDATEST");
    if (c == QLatin1String("DESCRMOVIM") || c == QLatin1String("E_S"))
        return QStringLiteral("MOVIM.") + c;
    if (c == QLatin1String("FANTASIAFORNEC"))
        return QStringLiteral("FORNEC.FANTASIAFORNEC");
    if (c == QLatin1String("FANTASIA"))
        return QStringLiteral("CLIENTES.FANTASIA");
    return QStringLiteral("LANCAMOVIM.") + c;
}

} // namespace

TFrm_Validade::TFrm_Validade(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Validade, parent)
{
    setObjectName(QStringLiteral("Frm_Validade"));
    Tabela = QLatin1String(kTabelasValidade);
    CampoChave = QStringLiteral("IDLANCAMOVIM");
    Colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Referência")},
               {QStringLiteral("COR"), QStringLiteral("Medida")},
               {QStringLiteral("VALIDADE"), QStringLiteral("Validade")},
               {QStringLiteral("SDATEST"), QStringLiteral("Estoque")},
               {QStringLiteral("PALET"), QStringLiteral("Palet")},
               {QStringLiteral("PRAT"), QStringLiteral("Prat")},
               {QStringLiteral("LOTE"), QStringLiteral("Lote")},
               {QStringLiteral("CDMOVIM"), QStringLiteral("Motivo")},
               {QStringLiteral("DESCRMOVIM"), QStringLiteral("Movimento")},
               {QStringLiteral("DTMVMRC"), QStringLiteral("Data Movimento")},
               {QStringLiteral("E_S"), QStringLiteral("E/S")},
               {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde")},
               {QStringLiteral("NDCASS"), QStringLiteral("Documento")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Cliente")},
               {QStringLiteral("USUARIO"), QStringLiteral("Cadastrado por")},
               {QStringLiteral("LOJADES"), QStringLiteral("Empresa passiva")},
               {QStringLiteral("DATAUSUARIO"), QStringLiteral("Em")}};
    // The include, change and delete handlers are empty overrides as well, so hiding the buttons
    // is not all that keeps the list read-only.
    for (TBotaoPainel* b : {TFrameBase1->TbIncluir, TFrameBase1->TbAlterar, TFrameBase1->TbExcluir, TFrameBase1->Tblistar})
        b->hide();
    Dbg_Grid->setToolTip(QStringLiteral("Tecle na coluna desejada e será aberta a tela de pesquisa."));
    // The grid ends at 90 + 495 = 585, just above the status label at 592.
    GridTop = 90;
    GridAltura = 495;
    CriaNavegadorEstoque(this, *Qr_Lista, 8, 62);
    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 592, 700, 20);
}

TFrm_Validade::~TFrm_Validade()
{
    // Another window may have taken the pointer since; it is cleared only while it still names
    // this one.
    if (Frm_Validade == this)
        Frm_Validade = nullptr;
}

void TFrm_Validade::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers)
{
    // Read-only: Escape is the only key of the list.
    if (tecla == Qt::Key_Escape)
        TFrameBase1TbFecharClick();
}

// The field name becomes part of the SQL text, so it must be one of the grid's columns and not
// free input. The query is closed before its SQL is replaced, and the list ends on its first row.
void TFrm_Validade::CarregaValidade(const QString& campo)
{
    Qr_Lista->close();
    Qr_Lista->setSql(QStringLiteral("SELECT ") + QLatin1String(kCamposValidade) + QStringLiteral(" FROM ")
                     + QLatin1String(kTabelasValidade) + QLatin1String(kCondicaoValidade) + QStringLiteral(" order by ")
                     + ColunaValidade(campo));
    Qr_Lista->open();
    Qr_Lista->first();
}

void TFrm_Validade::Dbg_GridTitleClick(int coluna)
{
    if (coluna < 0 || coluna >= Colunas.size())
        return;
    const ColunaLista& c = Colunas[coluna];
    // Refused before the title is marked or the query touched, so the present order stays as it
    // is.
    if (c.campo == QLatin1String("CDMOVIM") || c.campo == QLatin1String("DESCRMOVIM")) {
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    MarcaTitulo(coluna);
    LblStatus->setText(QStringLiteral("ATENÇÃO:  Aguarde o final da ordenação dos movimentos deste produto.."));
    protegido([&] {
        // Reloaded first, so that the search opens on rows already in the order of its column.
        CarregaValidade(c.campo);
        const QString campo = ColunaValidade(c.campo);
        // Leaves the main window the same select in four pieces. A click on "Estoque" sets the
        // order to " order by MERLOJ.SDATEST", again with its leading space.
        if (Frm_principal) {
            Frm_principal->TabelaPesquisa = QLatin1String(kTabelasValidade);
            Frm_principal->CamposPesquisa = QLatin1String(kCamposValidade);
            Frm_principal->CondicaoPesquisa = QLatin1String(kCondicaoValidade);
            Frm_principal->OrdemPesquisa = QStringLiteral(" order by ") + campo;
        }
        // Cleared before the search opens, as the sorting is over by then. The clearing after the
        // block covers a reload that failed before reaching this line.
        LblStatus->clear();
        AbrePesquisaColuna(this, *Qr_Lista, c.titulo, campo);
    });
    LblStatus->clear();
}

void AbreValidadeLotes()
{
    // An empty result has been said; the window opens anyway.
    if (Frm_principal)
        Frm_principal->PreencheValidade();
    auto* janela = new TFrm_Validade;
    // Set before the modal run, so that the pointer is valid while the window is open.
    Frm_Validade = janela;
    janela->setWindowTitle(Frm_principal ? Frm_principal->windowTitle() : QString());
    janela->DefineTituloBarraValidade(QStringLiteral("Validade do lote "));
    janela->TFrameBase1->setCor(CorMarca);
    ui::modal(janela);
}
