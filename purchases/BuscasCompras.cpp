/*
 * Sets up the shared lookup dialog for the suppliers, carriers and store products of the purchase
 * windows, and reads what a typed product code stands for. The two lookups fill a BuscaTelaCampo
 * and hand it over with the edit and label that receive the choice. The product lookup runs on the
 * shared query DmQuiroval->Qr_MerlojAtivas, so DmQuiroval has to exist and each call replaces what
 * that query held. The typed code goes straight to the database and touches neither.
 */
#include "purchases/BuscasCompras.h"

#include "core/BuscaCampo.h"
#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"
#include "partners/TelaForn.h"
#include "products/TelaMrc.h"
#include "db/Field.h"

#include <QPointer>

void BuscaFornecedorCompras(QLineEdit* edit, QLabel* rotulo, const OpcoesBuscaFornecedor& o)
{
    // The same kind goes to the lookup and to the include form, so a supplier included from the
    // carrier lookup is taken as a carrier.
    const SelecaoFornec selecao = o.transportador ? SelecaoFornec::Transportadores : SelecaoFornec::Fornecedores;
    BuscaTelaCampo b = BuscaFornecedoresDocumento(selecao, ColunasBuscaFornec::Documentos, o.soAtivos);
    b.ordem = QStringLiteral(" order by CDFRN");
    // Relies on the Documentos column set having at least three columns, with the trade name
    // third; a change of that set has to be followed here.
    b.colunas[2].titulo = QStringLiteral("Nome fantasia");
    b.titulo = o.titulo;
    if (o.transportador)
        b.tituloPesquisa = QStringLiteral("Pesquisa em transportador");
    if (!o.incluir)
        AbreBusca(b, edit, rotulo);
    else
        AbreBuscaFornecedores(b, edit, rotulo, selecao,
                              o.transportador ? QStringLiteral("Inclusão de transportador") : QStringLiteral("Inclusão de Fornecedores"));
}

// `loja` travels as a parameter, but `campos` and `maisJuncoes` are pasted into the statement, so
// they must be SQL text written by the caller.
bool BuscaProdutoDaLojaCompras(QLineEdit* edit, QLabel* rotulo, const QString& loja, const QString& maisJuncoes,
                               const QString& campos, const QList<ColunaBusca>& colunas)
{
    // The form has no parent, so the delete below is what frees it. Should it be destroyed while
    // the lookup runs, the QPointer turns null and that delete does nothing.
    QPointer<QDialog> inclusao(new TFrm_DetalhesMrc);
    inclusao->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    // The inner join drops store rows without a MERCAD record, while the left join keeps products
    // that have no supplier.
    QString de = QStringLiteral("MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
                                "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN");
    if (!maisJuncoes.isEmpty())
        de += QLatin1Char(' ') + maisJuncoes;
    const QString condicao = QStringLiteral("where MERLOJ.STATUS = 'A' and MERLOJ.LOJA = :LOJA");
    BuscaTelaCampo b;
    b.consulta = DmQuiroval->Qr_MerlojAtivas;
    b.sql = QStringLiteral("select ") + campos + QStringLiteral(" from ") + de + QLatin1Char(' ') + condicao;
    b.tabela = de;
    b.campos = campos;
    b.condicao = condicao;
    b.colunas = colunas;
    // These two names must be among the columns `campos` selects, since the chosen row's code and
    // description are taken by them.
    b.chave = QStringLiteral("CDMRC");
    b.descricao = QStringLiteral("descrmerc");
    b.titulo = QStringLiteral("Produtos");
    b.entradaInclusao = QStringLiteral("Produtos");
    b.tituloPesquisa = QStringLiteral("Pesquisa em produtos");
    b.parametros = {{QStringLiteral("LOJA"), loja}};
    const bool escolhido = AbreBusca(b, edit, rotulo, inclusao.data());
    delete inclusao.data();
    return escolhido;
}

ProdutoDoItemCompra LeProdutoDoItemCompra(Database& db, const QString& loja, const QString& produto, const QString& cor)
{
    ProdutoDoItemCompra p;
    const QString codigo = produto.trimmed();
    // A blank code returns with `existe` false without going to the database.
    if (codigo.isEmpty())
        return p;
    QVariantMap parametros{{QStringLiteral("LOJA"), loja}, {QStringLiteral("CDMRC"), codigo}};
    const QString embalagem = cor.trimmed();
    if (!embalagem.isEmpty())
        parametros.insert(QStringLiteral("COR"), embalagem);
    // The COR condition is added only when a packaging was typed, together with its parameter.
    // Otherwise the order by decides: with active rows "AZ" and "BR", "AZ" comes back.
    const QVariantMap l = BuscaLinha(db,
                                     QStringLiteral("select first 1 l.COR, l.DESCRICAO, l.PRUNIT, m.DESCRMERC, m.CUSTO "
                                                    "from MERLOJ l join MERCAD m on m.CDMRC = l.CDMRC "
                                                    "where l.LOJA = :LOJA and l.CDMRC = :CDMRC and l.STATUS = 'A' ") +
                                         (embalagem.isEmpty() ? QString() : QStringLiteral("and coalesce(l.COR, '') = :COR ")) +
                                         QStringLiteral("order by l.COR"),
                                     parametros);
    if (l.isEmpty())
        return p;
    p.existe = true;
    p.cor = dbvalue::toString(l.value(QStringLiteral("COR")));
    p.descricao = dbvalue::toString(l.value(QStringLiteral("DESCRICAO"))).trimmed();
    if (p.descricao.isEmpty())
        p.descricao = dbvalue::toString(l.value(QStringLiteral("DESCRMERC"))).trimmed();
    p.custo = dbvalue::toDouble(l.value(QStringLiteral("PRUNIT")));
    // Zero or negative counts as no store cost: PRUNIT 0 with CUSTO 12.50 gives 12.50. A null
    // CUSTO is not told apart from zero by the caller.
    if (p.custo <= 0)
        p.custo = dbvalue::toDouble(l.value(QStringLiteral("CUSTO")));
    return p;
}
