/*
 * Sets up the register list of product sizes. The constructor hands Qr_Tamanho to the base list
 * and fills in the table, statements, columns, captions and report that the base works from;
 * CriaDetalhe supplies the dialog for a single size. The window and its dialog are each reachable
 * through a global pointer.
 */
#include "products/Tamanho.h"

#include "core/DTMQUIROVAL.h"
#include "products/TelaTam.h"

#include <QLabel>

TFrm_Tamanho* Frm_Tamanho = nullptr;

TFrm_Tamanho::TFrm_Tamanho(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_Tamanho, true, parent)
{
    setObjectName(QStringLiteral("Frm_Tamanho"));
    lbl_totitens->setText(QStringLiteral("0000"));
    LegendaTotal->setText(QStringLiteral("Total de tamanhos cadastrados:"));
    Tabela = QStringLiteral("Tamanho");
    SqlLista = QStringLiteral("Select * from Tamanho ");
    // Incomplete as it stands: a column name has to be appended before it can run.
    SqlOrdenada = QStringLiteral("Select * from Tamanho order by ");
    TituloBarra = QStringLiteral("Tamanhos de produtos ");
    Colunas = {{QStringLiteral("CDTAM"), QStringLiteral("Código")},
               {QStringLiteral("DESCRTAM"), QStringLiteral("Tamanho"), 817}};
    CampoChave = QStringLiteral("CDTAM");
    CampoDescricao = QStringLiteral("DESCRTAM");
    CaptionInclusao = QStringLiteral("Inclusão de tamanhos");
    CaptionAlteracao = QStringLiteral("Alteração de tamanhos");
    // The products' tax rows carry the size.
    VerificacoesUso = {{QStringLiteral("ImpostoMerc"), QStringLiteral("CdTam = :CdTam"),
                        QStringLiteral("Existem produtos com este tamanho. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de tamanhos");
    ColunasRelatorio = {{QStringLiteral("CDTAM"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRTAM"), QStringLiteral("Tamanho"), 500}};

    TFrameBase1->TbIncluir->setToolTip(QStringLiteral("Incluir um registro na tabela de tamanhos de produtos."));
    TFrameBase1->TbAlterar->setToolTip(QStringLiteral("Alterar um registro na tabela de tamanhos de produtos."));
    TFrameBase1->TbExcluir->setToolTip(QStringLiteral("Excluir um registro na tabela de tamanhos de produtos."));
    TFrameBase1->Tblistar->setToolTip(QStringLiteral(
        "Visualizar os registros da tabela de tamanhos de produtos na ordem em que o usuário solicitar."));
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair da tabela de tamanhos de produtos."));
}

TFrm_Tamanho::~TFrm_Tamanho()
{
    // Compared first, because the global may already point at a newer window, which must not be
    // lost when an older one is destroyed.
    if (Frm_Tamanho == this)
        Frm_Tamanho = nullptr;
}

TDetalheCadastro* TFrm_Tamanho::CriaDetalhe()
{
    // The new dialog has no parent here, and the same pointer goes to the global and to the
    // caller.
    return Frm_DetalhesTam = new TFrm_DetalhesTam;
}
