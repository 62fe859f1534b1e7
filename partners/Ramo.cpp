/*
 * Gives the shared code-and-name list the settings it works from: table, selects, columns,
 * captions, report and the uses that forbid a deletion. The constructor takes its query from
 * DmQuiroval, so the data module must exist before the window.
 */
#include "partners/Ramo.h"

#include "core/DTMQUIROVAL.h"
#include "partners/TelaRam.h"

TFrm_Ramo* Frm_Ramo = nullptr;

TFrm_Ramo::TFrm_Ramo(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_Ramo, false, parent)
{
    setObjectName(QStringLiteral("Frm_Ramo"));
    Tabela = QStringLiteral("ramo");
    SqlLista = QStringLiteral("Select RAMO.CDRAT, RAMO.DescrRat from RAMO ");
    // Left open after "Order by ": a column name has to follow, as in "Order by CDRAT".
    SqlOrdenada = QStringLiteral("Select RAMO.CDRAT, RAMO.DescrRat from RAMO Order by ");
    TituloBarra = QStringLiteral("Ramos de atividade ");
    Colunas = {{QStringLiteral("CDRAT"), QStringLiteral("Código")},
               {QStringLiteral("DESCRRAT"), QStringLiteral("Descrição")}};
    CampoChave = QStringLiteral("CDRAT");
    CampoDescricao = QStringLiteral("DESCRRAT");
    CaptionInclusao = QStringLiteral("Inclusão de ramo de atividade");
    CaptionAlteracao = QStringLiteral("Alteração de ramo de atividade");
    // Clients carry the line of business as suppliers do: neither may be left pointing at nothing.
    VerificacoesUso = {
        {QStringLiteral("Fornec"), QStringLiteral("CdRat = :CdRat"),
         QStringLiteral("Existem fornecedores com este ramo de atividade. A exclusão não será realizada..")},
        {QStringLiteral("Clientes"), QStringLiteral("CdRat = :CdRat"),
         QStringLiteral("Existem clientes com este ramo de atividade. A exclusão não será realizada.")},
    };
    TituloRelatorio = QStringLiteral("Relatório de Ramos de Atividade");
    ColunasRelatorio = {{QStringLiteral("CDRAT"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRRAT"), QStringLiteral("Descrição"), 400}};
}

TFrm_Ramo::~TFrm_Ramo()
{
    // Cleared only while it still points here, so that the end of an older window leaves a newer
    // one's pointer alone.
    if (Frm_Ramo == this)
        Frm_Ramo = nullptr;
}

TDetalheCadastro* TFrm_Ramo::CriaDetalhe()
{
    // The new editor is also published in the global Frm_DetalhesRam.
    return Frm_DetalhesRam = new TFrm_DetalhesRam;
}
