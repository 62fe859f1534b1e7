/*
 * Adapts the shared register list to the FERIADO table, whose rows are identified by their date
 * rather than by a code, and supplies the matching editor.
 */
#include "registers/Feriado.h"

#include "core/DTMQUIROVAL.h"
#include "registers/TelaFer.h"

TFrm_Feriado* Frm_Feriado = nullptr;

TFrm_Feriado::TFrm_Feriado(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Feriado, parent)
{
    setObjectName(QStringLiteral("Frm_Feriado"));
    Tabela = QStringLiteral("feriado");
    SqlLista = QStringLiteral("Select * from FERIADO ");
    SqlOrdenada = QStringLiteral("Select * from FERIADO order by ");
    TituloBarra = QStringLiteral("Feriados ");
    Colunas = {{QStringLiteral("DATA"), QStringLiteral("Data")}, {QStringLiteral("DESCRFER"), QStringLiteral("Descrição")}};
    CampoChave = QStringLiteral("DATA");
    CampoDescricao = QStringLiteral("DESCRFER");
    CaptionInclusao = QStringLiteral("Inclusão de feriados");
    CaptionAlteracao = QStringLiteral("Alteração de feriados");
    // Keyed by the grid titles, not the field names: a title changed in Colunas has to change here
    // too.
    LimitePesquisa = {{QStringLiteral("Data"), 10}, {QStringLiteral("Descrição"), 30}};
    TituloRelatorio = QStringLiteral("Relatório de Feriados");
    ColunasRelatorio = {{QStringLiteral("DATA"), QStringLiteral("Data"), 100},
                        {QStringLiteral("DESCRFER"), QStringLiteral("Feriado"), 400}};
}

TFrm_Feriado::~TFrm_Feriado()
{
    if (Frm_Feriado == this)
        Frm_Feriado = nullptr;
}

TDetalheCadastro* TFrm_Feriado::CriaDetalhe()
{
    return Frm_DetalhesFer = new TFrm_DetalhesFer;
}

void TFrm_Feriado::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // Comes after the base handler so that this fixed position has the last word; it is applied
    // again at each show.
    move(105, 113);
}
