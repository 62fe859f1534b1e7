/*
 * Shows the colours of products by describing the Cor table to the list class it derives from:
 * statements, columns, captions, the use check before an exclusion and the printed report are set
 * as data in the constructor. The overrides supply the record window and the look of the report.
 * DmQuiroval must exist before the window is built, since its Qr_Cor is dereferenced on the way to
 * the base constructor.
 */
#include "products/Cor.h"

#include "core/DTMQUIROVAL.h"
#include "products/TelaCor1.h"

#include <QLabel>

TFrm_Cor* Frm_Cor = nullptr;

TFrm_Cor::TFrm_Cor(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_Cor, true, parent)
{
    setObjectName(QStringLiteral("Frm_Cor"));
    lbl_totitens->setText(QStringLiteral("0000"));
    LegendaTotal->setText(QStringLiteral("Total de cores cadastradas:"));
    Tabela = QStringLiteral("Cor");
    SqlLista = QStringLiteral("Select * from Cor ");
    SqlOrdenada = QStringLiteral("Select * from Cor order by ");
    TituloBarra = QStringLiteral("Cores de produtos ");
    Colunas = {{QStringLiteral("CDCOR"), QStringLiteral("Código")},
               {QStringLiteral("DESCRCOR"), QStringLiteral("Côr"), 817}};
    CampoChave = QStringLiteral("CDCOR");
    CampoDescricao = QStringLiteral("DESCRCOR");
    CaptionInclusao = QStringLiteral("Inclusão de cores");
    CaptionAlteracao = QStringLiteral("Alteração de cores");
    // The products' tax rows carry the colour.
    VerificacoesUso = {{QStringLiteral("ImpostoMerc"), QStringLiteral("CdCor = :CdCor"),
                        QStringLiteral("Existem produtos com esta cor. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de cores");
    ColunasRelatorio = {{QStringLiteral("CDCOR"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRCOR"), QStringLiteral("Cor"), 500}};

    TFrameBase1->TbIncluir->setToolTip(QStringLiteral("Incluir um registro na tabela de cores de produtos."));
    TFrameBase1->TbAlterar->setToolTip(QStringLiteral("Alterar um registro na tabela de cores de produtos."));
    TFrameBase1->TbExcluir->setToolTip(QStringLiteral("Excluir um registro na tabela de cores de produtos."));
    TFrameBase1->Tblistar->setToolTip(QStringLiteral(
        "Visualizar os registros da tabela de cores de produtos na ordem em que o usuário solicitar."));
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair da tabela de cores de produtos."));
}

TFrm_Cor::~TFrm_Cor()
{
    // A newer window may already have taken the global pointer, so it is cleared while it still
    // points here.
    if (Frm_Cor == this)
        Frm_Cor = nullptr;
}

TDetalheCadastro* TFrm_Cor::CriaDetalhe()
{
    // The global is set in the same statement, so it names the record window before the caller
    // receives it.
    return Frm_DetalhesCor1 = new TFrm_DetalhesCor1;
}

void TFrm_Cor::MontaRelatorio()
{
    TListaCodigoENome::MontaRelatorio();
    // Taken by reference: the bold font must reach the report's own band, after the inherited
    // layout is built.
    report::Band& linha = QuickRep1.detail();
    QFont negrito = QuickRep1.font;
    negrito.setBold(true);
    linha.font = negrito;
}
