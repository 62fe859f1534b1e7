/*
 * Configures the list of units of measure and ties it to its dialog. The constructor passes
 * Qr_Unidade to the shared list form and fills the settings for the queries, grid, captions, use
 * check and report. CriaDetalhe supplies the unit dialog, and PreencheDetalhe adds the factor of
 * the list's row to what the base fills in.
 */
#include "products/Unidade.h"

#include "core/DTMQUIROVAL.h"
#include "db/Field.h"
#include "db/Query.h"
#include "products/TelaUnd.h"

#include <QLineEdit>

TFrm_Unidade* Frm_Unidade = nullptr;

// The data module must exist before this window is created: the query is dereferenced on the way
// to the base, whereas the unit dialog accepts a missing module.
TFrm_Unidade::TFrm_Unidade(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_Unidade, false, parent)
{
    setObjectName(QStringLiteral("Frm_Unidade"));
    Tabela = QStringLiteral("unidade");
    // FATOR has to stay among the columns because PreencheDetalhe reads it by name, and QTDE
    // because the report lists it although the grid does not. The ordered form below needs the
    // same columns.
    SqlLista = QStringLiteral("Select UNIDADE.CDUND, UNIDADE.DESCRUND, UNIDADE.QTDE, UNIDADE.FATOR from UNIDADE ");
    // Incomplete as it stands: a column must be appended after "order by ", whose trailing blank
    // keeps the words apart.
    SqlOrdenada =
        QStringLiteral("Select UNIDADE.CDUND, UNIDADE.DESCRUND, UNIDADE.QTDE, UNIDADE.FATOR from UNIDADE order by ");
    TituloBarra = QStringLiteral("Unidades de medida ");
    Colunas = {{QStringLiteral("CDUND"), QStringLiteral("Código")},
               {QStringLiteral("DESCRUND"), QStringLiteral("Descrição"), 743},
               {QStringLiteral("FATOR"), QStringLiteral("Fator")}};
    CampoChave = QStringLiteral("CDUND");
    CampoDescricao = QStringLiteral("DESCRUND");
    CaptionInclusao = QStringLiteral("Inclusão de unidades");
    CaptionAlteracao = QStringLiteral("Alteração de unidades");
    VerificacoesUso = {{QStringLiteral("Mercad"), QStringLiteral("CdUnd = :CdUnd"),
                        QStringLiteral("Existem produtos com esta unidade de medida. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de unidades de medida");
    ColunasRelatorio = {{QStringLiteral("CDUND"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRUND"), QStringLiteral("Descrição"), 400},
                        {QStringLiteral("QTDE"), QStringLiteral("Qtde"), 100}};

    TFrameBase1->TbIncluir->setToolTip(QStringLiteral("Incluir um registro na tabela de unidade de medida."));
    TFrameBase1->TbAlterar->setToolTip(QStringLiteral("Alterar um registro na tabela de unidade de medida."));
    TFrameBase1->TbExcluir->setToolTip(QStringLiteral("Excluir um registro na tabela de unidade de medida."));
    TFrameBase1->Tblistar->setToolTip(QStringLiteral(
        "Visualizar os registros da tabela de unidade de medida na ordem em que o usuário solicitar."));
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair da tabela de unidade de medida."));
}

TFrm_Unidade::~TFrm_Unidade()
{
    if (Frm_Unidade == this)
        Frm_Unidade = nullptr;
}

// The concrete type created here is what PreencheDetalhe relies on for its cast. The global is set
// along with the result, and the dialog's destructor clears it.
TDetalheCadastro* TFrm_Unidade::CriaDetalhe()
{
    return Frm_DetalhesUnd = new TFrm_DetalhesUnd;
}

void TFrm_Unidade::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    // The base goes first, so the factor text set afterwards is the one that stays in the edit. A
    // null factor leaves the edit empty.
    TListaCodigoENome::PreencheDetalhe(detalhe);
    static_cast<TFrm_DetalhesUnd&>(detalhe).Edt_Fator->setText(
        TFrm_DetalhesUnd::TextoFator(Qr_Lista->fieldByName(QStringLiteral("FATOR")).value()));
}

QString TFrm_Unidade::PerguntaExclusao()
{
    // Trimmed so that blanks padding the description do not open a gap before the question mark.
    return QStringLiteral("Deseja excluir ") + DescricaoAtual().trimmed() + QStringLiteral(" ?");
}
