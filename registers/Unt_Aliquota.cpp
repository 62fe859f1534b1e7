/*
 * Configures the generic fiscal list for ICMS rates and adapts it in three places. The constructor
 * supplies the queries, columns, captions, report and the check that precedes a deletion.
 * CriaDetalhe provides the editor, PreencheDetalhe fills it from the current row, and
 * PerguntaExclusao words the deletion question.
 */
#include "registers/Unt_Aliquota.h"

#include "core/DTMQUIROVAL.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/Unt_DetalhesAliquotas.h"

#include <QLineEdit>

TFrm_Aliquota* Frm_Aliquota = nullptr;

// The data module is dereferenced before the body runs, so it must exist before this form is
// created.
TFrm_Aliquota::TFrm_Aliquota(QWidget* parent) : TListaFiscal(*DmQuiroval->Qr_Aliquota, parent)
{
    setObjectName(QStringLiteral("Frm_Aliquota"));
    Tabela = QStringLiteral("ALIQUOTA");
    SqlLista = QStringLiteral("Select * from Aliquota ");
    // Left open at the end: the sort column has to be appended.
    SqlOrdenada = QStringLiteral("Select * from Aliquota order by ");
    TituloBarra = QStringLiteral("Alíquotas de ICMS ");
    Colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
               {QStringLiteral("PERCENTUAL"), QStringLiteral("Aliquota (%)"), 100}};
    CampoChave = QStringLiteral("CODIGO");
    CampoDescricao = QStringLiteral("PERCENTUAL");
    CaptionInclusao = QStringLiteral("Inclusão de aliquotas");
    CaptionAlteracao = QStringLiteral("Alteração de aliquotas");
    // A MERCAD row holding the rate's code blocks the deletion with this message.
    VerificacoesUso = {{QStringLiteral("MERCAD"), QStringLiteral("CDALIQUOTA = :CDALIQUOTA"),
                        QStringLiteral("Existem produtos com esta aliquota. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de Aliquotas");
    ColunasRelatorio = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 100},
                        {QStringLiteral("PERCENTUAL"), QStringLiteral("Alíquota (%)"), 120}};
    Qr_Lista->setDisplayFormat(QStringLiteral("PERCENTUAL"), QStringLiteral(",0.00"));
}

TFrm_Aliquota::~TFrm_Aliquota()
{
    if (Frm_Aliquota == this)
        Frm_Aliquota = nullptr;
}

TDetalheCadastro* TFrm_Aliquota::CriaDetalhe()
{
    // Created without a Qt parent, so no parent will delete it; the global and the returned
    // pointer are the same object.
    return Frm_DetalhesAliquotas = new TFrm_DetalhesAliquotas;
}

void TFrm_Aliquota::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    // The base class fills the edits first; in the other order it could overwrite the text set
    // below. The cast relies on CriaDetalhe having created the dialog.
    TListaFiscal::PreencheDetalhe(detalhe);
    // The rate as the save reads it back: "17,5", not the stored "17.50".
    static_cast<TFrm_DetalhesAliquotas&>(detalhe).Edt_aliquota->setText(
        DecimalParaEdicao(Qr_Lista->fieldByName(QStringLiteral("PERCENTUAL")).value()));
}

QString TFrm_Aliquota::PerguntaExclusao()
{
    // The question names the rate, not its code.
    return QStringLiteral("Deseja Excluir ") + DecimalParaEdicao(Qr_Lista->fieldByName(QStringLiteral("PERCENTUAL")).value())
        + QStringLiteral(" ?");
}
