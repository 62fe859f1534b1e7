#include "purchases/BuscasCompras.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"
#include "partners/TelaForn.h"
#include "products/TelaMrc.h"

#include <QPointer>

void BuscaFornecedorCompras(QLineEdit* edit, QLabel* rotulo, const OpcoesBuscaFornecedor& o)
{
    const SelecaoFornec selecao = o.transportador ? SelecaoFornec::Transportadores : SelecaoFornec::Fornecedores;
    BuscaTelaCampo b = BuscaFornecedoresDocumento(selecao, ColunasBuscaFornec::Documentos, o.soAtivos);
    b.ordem = QStringLiteral(" order by CDFRN");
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

bool BuscaProdutoDaLojaCompras(QLineEdit* edit, QLabel* rotulo, const QString& loja, const QString& maisJuncoes,
                               const QString& campos, const QList<ColunaBusca>& colunas)
{
    QPointer<QDialog> inclusao(new TFrm_DetalhesMrc);
    inclusao->setWindowTitle(QStringLiteral("Inclusão de produtos"));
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
