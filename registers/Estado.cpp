/*
 * Adapts the shared register list to the Estado table. The constructor fills the base class's
 * settings: statements, grid and report columns, key, captions and the checks on clients'
 * addresses. Two overrides then supply the editor and add a sound before a deletion is confirmed.
 */
#include "registers/Estado.h"

#include "core/DTMQUIROVAL.h"
#include "registers/TelaEst.h"

#include <QApplication>

TFrm_Estado* Frm_Estado = nullptr;

TFrm_Estado::TFrm_Estado(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Estado, parent)
{
    setObjectName(QStringLiteral("Frm_Estado"));
    Tabela = QStringLiteral("Estado");
    SqlLista = QStringLiteral("Select * from Estado order by cdest");
    // Left open after "order by " so that a column name can be appended; the trailing space has to
    // stay.
    SqlOrdenada = QStringLiteral("Select * from Estado order by ");
    TituloBarra = QStringLiteral("Estados ");
    Colunas = {{QStringLiteral("CDEST"), QStringLiteral("Sigla")},
               {QStringLiteral("DESCREST"), QStringLiteral("Estado")},
               {QStringLiteral("CDIBGE"), QStringLiteral("Cód. IBGE")}};
    CampoChave = QStringLiteral("CDEST");
    CampoDescricao = QStringLiteral("DESCREST");
    CaptionInclusao = QStringLiteral("Inclusão de estados");
    CaptionAlteracao = QStringLiteral("Alteração de estados");
    const QString clientes = QStringLiteral("Existem clientes com este estado. A exclusão não será realizada.");
    // Only the addresses of clients stop the deletion of a state.
    VerificacoesUso = {
        {QStringLiteral("clientes"), QStringLiteral("EstRes=:EstRes"), clientes},
        {QStringLiteral("clientes"), QStringLiteral("EstCob=:EstCob"), clientes},
        {QStringLiteral("clientes"), QStringLiteral("EstEntr=:EstEntr"), clientes},
    };
    TituloRelatorio = QStringLiteral("Relatório de Estados");
    ColunasRelatorio = {{QStringLiteral("CDEST"), QStringLiteral("Sigla"), 80},
                        {QStringLiteral("DESCREST"), QStringLiteral("Estado"), 400},
                        {QStringLiteral("CDIBGE"), QStringLiteral("IBGE"), 80}};
}

TFrm_Estado::~TFrm_Estado()
{
    // Another instance may have taken the global over, so it is cleared just when it still points
    // here.
    if (Frm_Estado == this)
        Frm_Estado = nullptr;
}

TDetalheCadastro* TFrm_Estado::CriaDetalhe()
{
    return Frm_DetalhesEst = new TFrm_DetalhesEst;
}

bool TFrm_Estado::PodeExcluir()
{
    // The base class decides first: a deletion it refuses ends here without the beep.
    if (!TListaCadastro::PodeExcluir())
        return false;
    QApplication::beep();   // before the question
    return true;
}
