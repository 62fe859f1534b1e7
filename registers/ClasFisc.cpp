/*
 * Sets up the common list window for the CLASFISC table, with queries, columns and captions given
 * to the base in the constructor. CriaDetalhe makes the dialog, and PreencheDetalhe then fills it
 * from the current list row, replacing the two rate texts with an editable form.
 */
#include "registers/ClasFisc.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"
#include "registers/TabelasFiscais.h"
#include "registers/TelaClas.h"

#include <QLineEdit>

TFrm_ClasFisc* Frm_ClasFisc = nullptr;

TFrm_ClasFisc::TFrm_ClasFisc(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Clasfisc, parent)
{
    setObjectName(QStringLiteral("Frm_ClasFisc"));
    Tabela = QStringLiteral("CLASFISC");
    SqlLista = QStringLiteral("Select * from CLASFISC order by codigo");
    SqlOrdenada = QStringLiteral("Select * from CLASFISC order by ");
    TituloBarra = QStringLiteral("Classificacão fiscal ");
    Colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
               {QStringLiteral("ALIQIPI"), QStringLiteral("Alíquota de IPI")},
               {QStringLiteral("DESCRCLAS"), QStringLiteral("Descrição"), 400},
               {QStringLiteral("CODREDUZIDO"), QStringLiteral("Cód Reduzido")}};
    CampoChave = QStringLiteral("CODIGO");
    CampoDescricao = QStringLiteral("DESCRCLAS");
    CaptionInclusao = QStringLiteral("Inclusão de código de classificação fiscal");
    CaptionAlteracao = QStringLiteral("Alteração de código de classificação fiscal");
    LimitePesquisa = {{QStringLiteral("Descrição"), 50}};
    TituloRelatorio = QStringLiteral("Relatório de Classificação Fiscal");
    ColunasRelatorio = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 150},
                        {QStringLiteral("DESCRCLAS"), QStringLiteral("Descrição"), 400}};
    // Affects how the rate is displayed, with two decimals; PreencheDetalhe reads the field's
    // value instead of this text.
    Qr_Lista->setDisplayFormat(QStringLiteral("ALIQIPI"), QStringLiteral(",0.00"));
}

TFrm_ClasFisc::~TFrm_ClasFisc()
{
    if (Frm_ClasFisc == this)
        Frm_ClasFisc = nullptr;
}

TDetalheCadastro* TFrm_ClasFisc::CriaDetalhe()
{
    return Frm_DetalhesClas = new TFrm_DetalhesClas;
}

// The base fills the dialog first and the rates are set after it, as the other order would let the
// base write over them. The cast holds because CriaDetalhe creates a TFrm_DetalhesClas; changing
// the class there means changing it here.
void TFrm_ClasFisc::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    TListaCadastro::PreencheDetalhe(detalhe);
    // The rates as plain numbers that the save reads back ("1,5"; "0" for none).
    auto& d = static_cast<TFrm_DetalhesClas&>(detalhe);
    d.Edt_Ipi->setText(DecimalParaEdicao(Qr_Lista->fieldByName(QStringLiteral("ALIQIPI")).value()));
    d.Edt_Reduzida->setText(DecimalParaEdicao(Qr_Lista->fieldByName(QStringLiteral("ALIQRED")).value()));
}
