#include "purchases/BuscasCompras.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"
#include "partners/TelaForn.h"
#include "products/TelaMrc.h"

#include <QPointer>

void BuscaFornecedorCompras(QLineEdit* edit, QLabel* rotulo, const OpcoesBuscaFornecedor& o)
{
    const QString condicao = QStringLiteral("where TIPO = '%1'").arg(o.transportador ? QLatin1Char('T') : QLatin1Char('F')) +
                             (o.soAtivos ? QStringLiteral(" and STATUS = 'A'") : QString());
    QPointer<QDialog> inclusao;
    if (o.incluir) {
        Frm_DetalhesFornec = new TFrm_DetalhesFornec;
        Frm_DetalhesFornec->setWindowTitle(o.transportador ? QStringLiteral("Inclusão de transportador")
                                                           : QStringLiteral("Inclusão de Fornecedores"));
        Frm_DetalhesFornec->setProperty(TFrm_TelaCampo::EntradaMenu, o.transportador ? QStringLiteral("Transportadoras")
                                                                                     : QStringLiteral("FornecedoresProdutos"));
        Frm_DetalhesFornec->PreparaInclusao();
        inclusao = Frm_DetalhesFornec;
    }
    BuscaTelaCampo b{DmQuiroval->Qr_Fornec,
                     QStringLiteral("select * from FORNEC ") + condicao,
                     QStringLiteral("FORNEC"),
                     {},
                     condicao,
                     QStringLiteral(" order by CdFrn"),
                     {{QStringLiteral("cdFrn"), QStringLiteral("Código"), 60},
                      {QStringLiteral("Razao"), QStringLiteral("Nome/Razão Social"), 340},
                      {QStringLiteral("FantasiaFornec"), QStringLiteral("Nome fantasia "), 340},
                      {QStringLiteral("CGC"), QStringLiteral("CNPJ "), 135}},
                     QStringLiteral("cdFrn"),
                     QStringLiteral("FantasiaFornec"),
                     o.titulo,
                     {},
                     false,
                     {},
                     o.transportador ? QStringLiteral("Pesquisa em transportador") : QStringLiteral("Pesquisa em fornecedores")};
    AbreBusca(b, edit, rotulo, inclusao.data());
    delete inclusao.data();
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
