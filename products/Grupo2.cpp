/*
 * Sets up the shared code-and-name list for the GRUPO table. The constructor fills the base
 * class's fields with the statements, columns, captions and checks, and CriaDetalhe supplies the
 * editor window. The data module must exist first, because the constructor dereferences it to
 * reach Qr_Grupos.
 */
#include "products/Grupo2.h"

#include "core/DTMQUIROVAL.h"
#include "products/TelaGrp.h"

#include <QLabel>

TFrm_Grupo* Frm_Grupo = nullptr;

TFrm_Grupo::TFrm_Grupo(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_Grupos, true, parent)
{
    setObjectName(QStringLiteral("Frm_Grupo"));
    Tabela = QStringLiteral("grupo");
    SqlLista = QStringLiteral("Select GRUPO.CDGRUPO, GRUPO.DESCRGRUPO from GRUPO ");
    // Left open after "order by": it is not a complete statement until a column is added.
    SqlOrdenada = QStringLiteral("Select * from GRUPO order by ");
    TituloBarra = QStringLiteral("Grupos de produtos");
    Colunas = {{QStringLiteral("CDGRUPO"), QStringLiteral("Código"), 83},
               {QStringLiteral("DESCRGRUPO"), QStringLiteral("Descrição"), 794}};
    CampoChave = QStringLiteral("CDGRUPO");
    CampoDescricao = QStringLiteral("DESCRGRUPO");
    CaptionInclusao = QStringLiteral("Inclusão de grupos");
    CaptionAlteracao = QStringLiteral("Alteração de grupos");
    // Table, condition and refusal message of one use check. The parameter has the same name as
    // the key field in CampoChave.
    VerificacoesUso = {{QStringLiteral("Mercad"), QStringLiteral("CdGrupo = :CdGrupo"),
                        QStringLiteral("Existem produtos com este grupo. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de Grupos");
    ColunasRelatorio = {{QStringLiteral("CDGRUPO"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRGRUPO"), QStringLiteral("Grupo"), 500}};

    TFrameBase1->TbIncluir->setToolTip(QStringLiteral("Incluir um registro na tabela de grupos."));
    TFrameBase1->TbAlterar->setToolTip(QStringLiteral("Alterar um registro na tabela de grupos."));
    TFrameBase1->TbExcluir->setToolTip(QStringLiteral("Excluir um registro na tabela de grupos."));
    TFrameBase1->Tblistar->setToolTip(
        QStringLiteral("Visualizar os registros da tabela de grupos na ordem em que o usuário solicitar."));
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair da tabela de grupos."));
}

TFrm_Grupo::~TFrm_Grupo()
{
    // A newer list may already have taken the global, which then has to stay.
    if (Frm_Grupo == this)
        Frm_Grupo = nullptr;
}

TDetalheCadastro* TFrm_Grupo::CriaDetalhe()
{
    // The new editor is created without a parent and published in its global as it is returned.
    return Frm_DetalhesGrp = new TFrm_DetalhesGrp;
}
