/*
 * Sets up the list of posting descriptions on the shared code-and-text list, with the row count
 * shown. The constructor only fills in what the base works from, and the base runs the list and
 * asks CriaDetalhe for the dialog when it needs one.
 */
#include "registers/Unt_Desclanc.h"

#include "core/DTMQUIROVAL.h"
#include "registers/Unt_Detalhesdesclanc.h"

TFrm_DescLanc* Frm_DescLanc = nullptr;

TFrm_DescLanc::TFrm_DescLanc(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_DescLanc, true, parent)
{
    setObjectName(QStringLiteral("Frm_DescLanc"));
    Tabela = QStringLiteral("DescLanc");
    SqlLista = QStringLiteral("Select * from DescLanc");
    SqlOrdenada = QStringLiteral("Select * from DescLanc Order by ");
    TituloBarra = QStringLiteral("Descrições ");
    Colunas = {{QStringLiteral("SEQUENCIA"), QStringLiteral("Seq.")},
               {QStringLiteral("DESCRHIST"), QStringLiteral("Descrição")}};
    CampoChave = QStringLiteral("SEQUENCIA");
    CampoDescricao = QStringLiteral("DESCRHIST");
    CaptionInclusao = QStringLiteral("Inclusão de descrições");
    CaptionAlteracao = QStringLiteral("Alteração de descrições");
    // Names the column by its caption, as shown in Colunas, and not by its field DESCRHIST.
    LimitePesquisa = {{QStringLiteral("Descrição"), 50}};
    TituloRelatorio = QStringLiteral("Relatório de descrições");
    ColunasRelatorio = {{QStringLiteral("SEQUENCIA"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRHIST"), QStringLiteral("Descrição"), 500}};
}

TFrm_DescLanc::~TFrm_DescLanc()
{
    if (Frm_DescLanc == this)
        Frm_DescLanc = nullptr;
}

TDetalheCadastro* TFrm_DescLanc::CriaDetalhe()
{
    // The global is set along with the result, so other code can reach the dialog through it.
    return Frm_DetalhesDesclanc = new TFrm_DetalhesDesclanc;
}
