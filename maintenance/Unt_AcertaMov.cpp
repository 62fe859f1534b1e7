#include "maintenance/Unt_AcertaMov.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"

#include <QProgressBar>

TFrm_AcertaMov* Frm_AcertaMov = nullptr;

namespace {

TJanelaAcerto::Textos acertamovTextos()
{
    TJanelaAcerto::Textos t;
    t.objeto = QStringLiteral("Frm_AcertaMov");
    t.titulo = QStringLiteral("Atualização de valores para movimentação de vendas ");
    t.iniciar = QStringLiteral("      Iniciar");
    t.pergunta = QStringLiteral("Confirma a atualização dos valores ?");
    t.aguarde = QStringLiteral("Aguarde, os valores estão sendo atualizados   ...");
    t.concluido = QStringLiteral("Valores atualizados.");
    return t;
}

} // namespace

TFrm_AcertaMov::TFrm_AcertaMov(QWidget* parent) : TJanelaAcerto(parent, acertamovTextos()) {}

TFrm_AcertaMov::~TFrm_AcertaMov()
{
    if (Frm_AcertaMov == this)
        Frm_AcertaMov = nullptr;
}

void TFrm_AcertaMov::Executa()
{
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    // Without a document: the first sale price of the product, when there is one.
    q->setSql(QStringLiteral("update LANCAMOVIM L set VALOR = L.QUANTIDADE * (select M.PRVENDA1 from MERCAD M where M.CDMRC = L.CDMRC) "
                             "where L.CDMOVIM = '51' and coalesce(trim(L.NDCASS), '') = '' "
                             "and exists (select 1 from MERCAD M where M.CDMRC = L.CDMRC)"));
    q->execSql();
    // With one: its own sale item of the movement's store, product and colour (a sale may carry the
    // product in several colours at several prices); a movement whose item is gone (the sales
    // clean-up keeps the movements) keeps the value its posting wrote.
    q->setSql(QStringLiteral("update LANCAMOVIM L set VALOR = L.QUANTIDADE * (select first 1 coalesce(I.PRUNIT, 0) - coalesce(I.DESCONTO, 0) "
                             "from MERCVENDAS I where I.CDLOJA = L.LOJAORG and cast(I.NBOLETO as varchar(20)) = trim(L.NDCASS) "
                             "and I.CDMRC = L.CDMRC and coalesce(I.COR, '') = coalesce(L.COR, '') order by I.ITEM) "
                             "where L.CDMOVIM = '51' and coalesce(trim(L.NDCASS), '') <> '' and exists (select 1 from MERCVENDAS I "
                             "where I.CDLOJA = L.LOJAORG and cast(I.NBOLETO as varchar(20)) = trim(L.NDCASS) and I.CDMRC = L.CDMRC "
                             "and coalesce(I.COR, '') = coalesce(L.COR, ''))"));
    q->execSql();
    q->close();
    Gauge1->setValue(Gauge1->maximum());
}
