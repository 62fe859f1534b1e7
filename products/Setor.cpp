/*
 * Configures the shared code-and-name list for SETOR, where a product's location is described by
 * street, shelf unit and shelf. Everything particular to it is set in the constructor: the SQL,
 * the grid, the checks before deletion and the report. The only behaviour it overrides is the
 * choice of edit window, in CriaDetalhe.
 */
#include "products/Setor.h"

#include "core/DTMQUIROVAL.h"
#include "products/TelaSet.h"

TFrm_Setor* Frm_Setor = nullptr;

TFrm_Setor::TFrm_Setor(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_Setor, false, parent)
{
    setObjectName(QStringLiteral("Frm_Setor"));
    Tabela = QStringLiteral("setor");
    // Without an "order by" the rows come in whatever order the database returns them.
    SqlLista = QStringLiteral("Select * from SETOR ");
    SqlOrdenada = QStringLiteral("Select * from SETOR order by ");
    TituloBarra = QStringLiteral("Localização ");
    // DESCRSETOR is titled "Rua" in the grid but "Setor" in the report below; both show the same
    // column.
    Colunas = {{QStringLiteral("CDSET"), QStringLiteral("Código")},
               {QStringLiteral("DESCRSETOR"), QStringLiteral("Rua"), 318},
               {QStringLiteral("ESTANTE"), QStringLiteral("Estante"), 261},
               {QStringLiteral("PRATELEIRA"), QStringLiteral("Prateleira"), 235}};
    CampoChave = QStringLiteral("CDSET");
    CampoDescricao = QStringLiteral("DESCRSETOR");
    CaptionInclusao = QStringLiteral("Inclusão de localização");
    CaptionAlteracao = QStringLiteral("Alteração de localização");
    // Deleting a location that products still name would leave them pointing at nothing.
    const QString emUso = QStringLiteral("Existem produtos com esta localização. A exclusão não será realizada.");
    // Both the product table and its per-store table hold a CdSet, so each needs its own entry;
    // they share one message.
    VerificacoesUso = {{QStringLiteral("Mercad"), QStringLiteral("CdSet = :CdSet"), emUso},
                       {QStringLiteral("Merloj"), QStringLiteral("CdSet = :CdSet"), emUso}};
    TituloRelatorio = QStringLiteral("Relatório de localização do produto");
    ColunasRelatorio = {{QStringLiteral("CDSET"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRSETOR"), QStringLiteral("Setor"), 500}};

    TFrameBase1->TbIncluir->setToolTip(QStringLiteral("Incluir um registro na tabela de localização do produto."));
    TFrameBase1->TbAlterar->setToolTip(QStringLiteral("Alterar um registro na tabela de localização do produto."));
    TFrameBase1->TbExcluir->setToolTip(QStringLiteral("Excluir um registro na tabela de localização do produto."));
    TFrameBase1->Tblistar->setToolTip(QStringLiteral(
        "Visualizar os registros da tabela de localização do produto na ordem em que o usuário solicitar."));
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair da tabela de localização do produto."));
}

TFrm_Setor::~TFrm_Setor()
{
    // Leaves the pointer alone when it already belongs to another instance.
    if (Frm_Setor == this)
        Frm_Setor = nullptr;
}

TDetalheCadastro* TFrm_Setor::CriaDetalhe()
{
    // The assignment also yields the pointer, so the global and the caller get the same window.
    return Frm_DetalhesSet = new TFrm_DetalhesSet;
}
