/*
 * Configures the common list for the table of cost centres, over a query of its own and not one of
 * the data module's. NovaConsultaCentroCusto creates that query before the base class is built,
 * and the constructor then makes the form its parent. The remaining settings tell the base what to
 * show, search, print and check before a deletion, and CriaDetalhe supplies the dialog for one
 * cost centre.
 */
#include "registers/unt_consultacentrocusto.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"
#include "registers/UNT_DETALHESCENTROCUSTO.h"

TFrm_consultacentrocusto* Frm_consultacentrocusto = nullptr;

namespace {
// The form's own query, made before the list that binds to it; the form adopts it.
Query& NovaConsultaCentroCusto()
{
    // Made on the heap with no parent, so nobody owns it until the constructor body calls
    // setParent. It still uses the connection and transaction of the data module, which must exist
    // by now.
    auto* q = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    q->setObjectName(QStringLiteral("Qr_Centrocusto"));
    return *q;
}
} // namespace

// The base is built before any member, so the query cannot start life as a member of this class.
// Qr_Centrocusto is a second pointer to the query the base already holds, not another query.
TFrm_consultacentrocusto::TFrm_consultacentrocusto(QWidget* parent)
    : TListaCadastro(NovaConsultaCentroCusto(), parent), Qr_Centrocusto(Qr_Lista)
{
    // From here Qt deletes the query together with the form, so nothing else may delete it.
    Qr_Centrocusto->setParent(this);
    setObjectName(QStringLiteral("Frm_consultacentrocusto"));
    Tabela = QStringLiteral("CENTROCUSTO");
    SqlLista = QStringLiteral("Select * from centrocusto order by cdcusto ");
    // Ends open so that a column can follow; SqlLista, by contrast, already orders by the code.
    SqlOrdenada = QStringLiteral("Select * from centrocusto order by ");
    TituloBarra = QStringLiteral("Centros de custo ");
    Colunas = {{QStringLiteral("CDCUSTO"), QStringLiteral("Código")}, {QStringLiteral("DESCRCUSTO"), QStringLiteral("Descrição")}};
    CampoChave = QStringLiteral("CDCUSTO");
    CampoDescricao = QStringLiteral("DESCRCUSTO");
    CaptionInclusao = QStringLiteral("Inclusão de centros de custo ");
    CaptionAlteracao = QStringLiteral("Alteração de centros de custo ");
    // Purchases that name a cost centre do not keep it.
    VerificacoesUso = {
        {QStringLiteral("ContasAReceber"), QStringLiteral("CdCusto = :CdCusto"),
         QStringLiteral("Existem contas a receber com este centro de custo. A exclusão não será realizada.")},
        {QStringLiteral("ContasAPagar"), QStringLiteral("CdCusto = :CdCusto"),
         QStringLiteral("Existem contas a pagar com este centro de custo. A exclusão não será realizada.")},
    };
    LimitePesquisa = {{QStringLiteral("Descrição"), 30}};
    TituloRelatorio = QStringLiteral("Relatório de centros de custo");
    ColunasRelatorio = {{QStringLiteral("CDCUSTO"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRCUSTO"), QStringLiteral("Descrição"), 400}};
}

TFrm_consultacentrocusto::~TFrm_consultacentrocusto()
{
    if (Frm_consultacentrocusto == this)
        Frm_consultacentrocusto = nullptr;
}

TDetalheCadastro* TFrm_consultacentrocusto::CriaDetalhe()
{
    // Keeps the new dialog in its global pointer as well as returning it; it has no parent of its
    // own at this point.
    return Frm_DetalhesCentrocusto = new TFrm_DetalhesCentrocusto;
}
