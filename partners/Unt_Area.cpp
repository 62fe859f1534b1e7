/*
 * Sets up the shared code-and-description list for the Area table: the constructor fills the
 * base's fields with the SQL, columns, captions, in-use check and report layout, and two overrides
 * supply the editor window and the deletion question.
 */
#include "partners/Unt_Area.h"

#include "core/DTMQUIROVAL.h"
#include "partners/Unt_DetalhesAreas.h"

TFrm_Area* Frm_Area = nullptr;

TFrm_Area::TFrm_Area(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_Area, false, parent)
{
    setObjectName(QStringLiteral("Frm_Area"));
    Tabela = QStringLiteral("Area");
    SqlLista = QStringLiteral("Select Area.CdArea, Area.DESCRArea from Area ");
    // Ends in "order by " on purpose: it is only valid SQL once a column name is appended.
    SqlOrdenada = QStringLiteral("Select Area.CdArea, Area.DescrArea from Area order by ");
    TituloBarra = QStringLiteral("Áreas de venda ");
    Colunas = {{QStringLiteral("CDAREA"), QStringLiteral("Código"), 68},
               {QStringLiteral("DESCRAREA"), QStringLiteral("Descrição"), 807}};
    CampoChave = QStringLiteral("CDAREA");
    CampoDescricao = QStringLiteral("DESCRAREA");
    CaptionInclusao = QStringLiteral("Inclusão de áreas de venda");
    CaptionAlteracao = QStringLiteral("Alteração de áreas de venda");
    VerificacoesUso = {{QStringLiteral("Clientes"), QStringLiteral("CdArea = :CdArea"),
                        QStringLiteral("Existem clientes com esta área. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de áreas de venda");
    ColunasRelatorio = {{QStringLiteral("CDAREA"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRAREA"), QStringLiteral("Descrição"), 400}};
}

TFrm_Area::~TFrm_Area()
{
    // Clears the global only if it still points here, so that destroying an older window does not
    // lose a newer one.
    if (Frm_Area == this)
        Frm_Area = nullptr;
}

TDetalheCadastro* TFrm_Area::CriaDetalhe()
{
    return Frm_DetalhesArea = new TFrm_DetalhesArea;
}

QString TFrm_Area::PerguntaExclusao()
{
    return QStringLiteral("Deseja excluir ") + DescricaoAtual().trimmed() + QStringLiteral(" ?");
}
