/*
 * Configures the shared code-and-name list for SUBGRUPO and adds one field to it, the print place.
 * The constructor only fills in settings: SQL, columns, titles, the check before deletion and the
 * report. CriaDetalhe supplies the edit window and PreencheDetalhe loads the current row into it,
 * so the two must agree on the window's type.
 */
#include "products/SGRUPOS.h"

#include "core/DTMQUIROVAL.h"
#include "db/Field.h"
#include "db/Query.h"
#include "products/TelaSgr.h"

#include <QLineEdit>

TFrm_SGrupo* Frm_SGrupo = nullptr;

TFrm_SGrupo::TFrm_SGrupo(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_SGrupos, false, parent)
{
    setObjectName(QStringLiteral("Frm_SGrupo"));
    Tabela = QStringLiteral("SUBGRUPO");
    // The columns are named one by one, and LOCALIMPRESSAO has to stay among them although the
    // grid does not show it: PreencheDetalhe reads it from the current row.
    SqlLista = QStringLiteral("Select SUBGRUPO.CDSGRUPO, SUBGRUPO.DESCRSGRUPO, SUBGRUPO.LOCALIMPRESSAO from SUBGRUPO "
                              "order by cdsgrupo ");
    SqlOrdenada = QStringLiteral("Select * from SUBGRUPO order by ");
    TituloBarra = QStringLiteral("Subgrupos ");
    Colunas = {{QStringLiteral("CDSGRUPO"), QStringLiteral("Código"), 93},
               {QStringLiteral("DESCRSGRUPO"), QStringLiteral("Descrição"), 785}};
    DestacaTitulos = false;
    CampoChave = QStringLiteral("CDSGRUPO");
    CampoDescricao = QStringLiteral("DESCRSGRUPO");
    CaptionInclusao = QStringLiteral("Inclusão de subgrupos");
    CaptionAlteracao = QStringLiteral("Alteração de subgrupos");
    // The condition uses the product's own column, CdsGrup, which is spelled differently from the
    // key CDSGRUPO.
    VerificacoesUso = {{QStringLiteral("Mercad"), QStringLiteral("CdsGrup = :CdsGrup"),
                        QStringLiteral("Existem produtos com este sub grupo. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de subgrupos");
    ColunasRelatorio = {{QStringLiteral("CDSGRUPO"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRSGRUPO"), QStringLiteral("Descrição"), 500}};

    TFrameBase1->TbIncluir->setToolTip(QStringLiteral("Incluir um registro na tabela de subgrupos."));
    TFrameBase1->TbAlterar->setToolTip(QStringLiteral("Alterar um registro na tabela de subgrupos."));
    TFrameBase1->TbExcluir->setToolTip(QStringLiteral("Excluir um registro na tabela de subgrupos."));
    TFrameBase1->Tblistar->setToolTip(
        QStringLiteral("Visualizar os registros da tabela de subgrupos na ordem em que o usuário solicitar."));
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair da tabela de subgrupos."));
}

TFrm_SGrupo::~TFrm_SGrupo()
{
    // Another instance may already have taken the global pointer; only this one's is cleared.
    if (Frm_SGrupo == this)
        Frm_SGrupo = nullptr;
}

TDetalheCadastro* TFrm_SGrupo::CriaDetalhe()
{
    // Sets the global pointer and returns the same window.
    return Frm_DetalhesSgr = new TFrm_DetalhesSgr;
}

void TFrm_SGrupo::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    // The base fills the fields common to such lists first; only the print place is added here.
    TListaCodigoENome::PreencheDetalhe(detalhe);
    // The cast is unchecked and holds only because CriaDetalhe creates a TFrm_DetalhesSgr.
    static_cast<TFrm_DetalhesSgr&>(detalhe).edt_Local->setText(Qr_Lista->fieldByName(QStringLiteral("LOCALIMPRESSAO")).asString());
}
