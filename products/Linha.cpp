/*
 * Sets up the shared code-and-name list for the LINHA table and guards its deletions. The
 * constructor fills the base class's fields, including the use checks on tables that name the line
 * by its code. RecusaExclusao runs the base class's refusal first and then looks in MERLOJ, which
 * needs a numeric comparison that those checks do not make. The data module must exist before the
 * list is built.
 */
#include "products/Linha.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Query.h"
#include "products/TelaLinha.h"
#include "registers/Cadastros.h"

#include <QLabel>

TFrm_Linha* Frm_Linha = nullptr;

namespace {
// Shared by the three table checks and the MERLOJ check, so the user reads the same refusal
// wherever the line is in use.
const QString kLinhaEmUso = QStringLiteral("Existem produtos com esta mensagem. A exclusão não será realizada.");
}

TFrm_Linha::TFrm_Linha(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_Linha, true, parent)
{
    setObjectName(QStringLiteral("Frm_Linha"));
    lbl_totitens->setText(QStringLiteral("0000"));
    LegendaTotal->setText(QStringLiteral("Total de mensagens cadastradas:"));
    Tabela = QStringLiteral("Linha");
    SqlLista = QStringLiteral("Select * from Linha ");
    SqlOrdenada = QStringLiteral("Select * from Linha order by ");
    TituloBarra = QStringLiteral("Mensagens de restrição ");
    Colunas = {{QStringLiteral("CDLINHA"), QStringLiteral("Código")},
               {QStringLiteral("DESCRLINHA"), QStringLiteral("Mensagem de restrição"), 815}};
    CampoChave = QStringLiteral("CDLINHA");
    CampoDescricao = QStringLiteral("DESCRLINHA");
    CaptionInclusao = QStringLiteral("Inclusão de mensagem");
    CaptionAlteracao = QStringLiteral("Alteração de mensagem");
    // A line is in use wherever a product, a reference or the older per-store table names it;
    // deleting it would leave the product editor refusing to save on a code it no longer finds.
    VerificacoesUso = {{QStringLiteral("TabMcr"), QStringLiteral("CdLinha = :CdLinha"), kLinhaEmUso},
                       {QStringLiteral("Mercad"), QStringLiteral("CdLinha = :CdLinha"), kLinhaEmUso},
                       {QStringLiteral("Referencia"), QStringLiteral("CdLinha = :CdLinha"), kLinhaEmUso}};
    TituloRelatorio = QStringLiteral("Relatório de coleções");
    ColunasRelatorio = {{QStringLiteral("CDLINHA"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRLINHA"), QStringLiteral("Coleção"), 500}};

    TFrameBase1->TbIncluir->setToolTip(QStringLiteral("Incluir um registro na tabela de linha de produtos."));
    TFrameBase1->TbAlterar->setToolTip(QStringLiteral("Alterar um registro na tabela de linha de produtos."));
    TFrameBase1->TbExcluir->setToolTip(QStringLiteral("Excluir um registro na tabela de linha de produtos."));
    TFrameBase1->Tblistar->setToolTip(QStringLiteral(
        "Visualizar os registros da tabela de linha de produtos na ordem em que o usuário solicitar."));
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair da tabela de linha de produtos."));
}

TFrm_Linha::~TFrm_Linha()
{
    // Leaves the global alone when it already points to another list.
    if (Frm_Linha == this)
        Frm_Linha = nullptr;
}

TDetalheCadastro* TFrm_Linha::CriaDetalhe()
{
    return Frm_DetalhesLinha = new TFrm_DetalhesLinha;
}

QString TFrm_Linha::RecusaExclusao(Transaction& transacao)
{
    // The base refusal goes first and is passed on unchanged. An empty text means that nothing
    // stands against the deletion.
    const QString recusa = TListaCodigoENome::RecusaExclusao(transacao);
    if (!recusa.isEmpty())
        return recusa;
    // MERLOJ.CDMRS keeps the message as a number: only a code of digits can be there ("01" as 1).
    const QString codigo = ChaveAtual().value(0).toString().trimmed();
    bool numero = false;
    // The codes "1" and "01" both give 1, so a store row holding 1 blocks the deletion of either.
    // A code such as "A1", an empty one or one too large for an int fails the conversion, and then
    // no MERLOJ row is looked for.
    const int valor = codigo.toInt(&numero);
    if (!numero)
        return {};
    // Reads in the transaction the caller passes in, so it also sees that transaction's own
    // uncommitted changes.
    Query q(transacao.database(), transacao);
    // One row is enough to prove the use, so the search stops at the first.
    q.setSql(QStringLiteral("select first 1 1 from MERLOJ where CDMRS = :CDMRS"));
    q.setParam(QStringLiteral("CDMRS"), valor);
    q.open();
    const bool emUso = !q.eof();
    q.close();
    return emUso ? kLinhaEmUso : QString();
}

void AbreLinhasProdutos()
{
    AbreLista(Frm_Linha, QStringLiteral("Mensagens de restrição"));
}
