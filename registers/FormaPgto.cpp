/*
 * Adapts the shared register list to the FORMAPGTO table and creates its editor on request. The
 * instalment columns of the grid are generated from the editor's own count, so the two stay in
 * step.
 */
#include "registers/FormaPgto.h"

#include "core/DTMQUIROVAL.h"
#include "registers/TelaForma.h"

TFrm_FormaPgto* Frm_FormaPgto = nullptr;

TFrm_FormaPgto::TFrm_FormaPgto(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Forma, parent)
{
    setObjectName(QStringLiteral("Frm_FormaPgto"));
    Tabela = QStringLiteral("FormaPgto");
    SqlLista = QStringLiteral("Select * from FORMAPGTO");
    SqlOrdenada = QStringLiteral("Select * from FORMAPGTO order by ");
    TituloBarra = QStringLiteral("Formas de pagamento ");
    Colunas = {{QStringLiteral("CDFPG"), QStringLiteral("Código")}, {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}};
    // Appends PRAZO1 titled "Prazo 1", PRAZO2 titled "Prazo 2" and so on up to kPrazos; the table
    // needs a column for each number.
    for (int i = 1; i <= TFrm_DetalhesForma::kPrazos; ++i)
        Colunas.append({QStringLiteral("PRAZO%1").arg(i), QStringLiteral("Prazo %1").arg(i)});
    CampoChave = QStringLiteral("CDFPG");
    CampoDescricao = QStringLiteral("DESCRICAO");
    CaptionInclusao = QStringLiteral("Inclusão na tabela de formas de pagamento");
    CaptionAlteracao = QStringLiteral("Alteração na tabela de forma de pagamento");
    // A form whose code stands in the FP column of a client is in use and is kept.
    VerificacoesUso = {{QStringLiteral("clientes"), QStringLiteral("FP = :FP"),
                        QStringLiteral("Existem clientes com esta forma de pagamento. A exclusão não será realizada.")}};
    LimitePesquisa = {{QStringLiteral("Código"), 2}, {QStringLiteral("Descrição"), 20}};
    TituloRelatorio = QStringLiteral("Relatório de meios de pagamento");
    // The printed report leaves the instalments out and shows the code and description.
    ColunasRelatorio = {{QStringLiteral("CDFPG"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 400}};
}

TFrm_FormaPgto::~TFrm_FormaPgto()
{
    if (Frm_FormaPgto == this)
        Frm_FormaPgto = nullptr;
}

TDetalheCadastro* TFrm_FormaPgto::CriaDetalhe()
{
    return Frm_DetalhesForma = new TFrm_DetalhesForma;
}
