/*
 * Produces the product file's lines and name, and readies the folder it is written to. The local
 * formatters bring text, money and descriptions to fixed widths; LinhaProdutoPdv joins their
 * results with commas, and CodigoDescricaoPdv uses the same ones, so a product looks alike in both
 * places. PreparaArquivoProdutosPdv belongs before the writing, since it decides whether an
 * existing file goes on or a new one starts.
 */
#include "exchange/ArquivoProdutosPdv.h"

#include "exchange/ArquivoMovimento.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace {

QString ProdutosPdvTexto(const QString& texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '));
}

QString ProdutosPdvValor(double valor)
{
    // Rounds to whole cents before formatting: 12.5 goes in as 1250.
    return FormaValorMovimento(std::llround(valor * 100), 15);
}

QString ProdutosPdvDescricao(const QString& descricao)
{
    // The cut comes before the tabs are removed, so two tabs among the first 59 characters leave
    // 57 and three blanks; later characters are not pulled in.
    return QString(descricao.left(59)).remove(QLatin1Char('\t')).leftJustified(60, QLatin1Char(' '));
}

} // namespace

QString CodigoDescricaoPdv(const ProdutoPdv& p)
{
    return ProdutosPdvTexto(p.produto, 14) + QStringLiteral(" - ") + ProdutosPdvDescricao(p.descricao);
}

QString LinhaProdutoPdv(const ProdutoPdv& p)
{
    // The order of the fields is the layout. An invalid date still fills its 19 positions, which
    // keeps the line's length.
    const QStringList campos{
        ProdutosPdvTexto(p.produto, 14),
        ProdutosPdvDescricao(p.descricao),
        ProdutosPdvTexto(p.unidade, 3),
        ProdutosPdvTexto(p.codigoFornecedor, 25),
        ProdutosPdvTexto(p.aliquota, 2),
        ProdutosPdvTexto(p.loja, 3),
        ProdutosPdvValor(p.preco1),
        FormaQuantidadeMovimento(p.estoque, 15),
        ProdutosPdvTexto(p.status, 1),
        ProdutosPdvValor(p.preco2),
        ProdutosPdvValor(p.preco3),
        p.alteracao.isValid() ? p.alteracao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString(19, QLatin1Char(' ')),
    };
    return campos.join(QLatin1Char(','));
}

QString NomeArquivoProdutosPdv(const QDate& dia, bool completo)
{
    return QStringLiteral("Prod_Esc_Pdv_") + dia.toString(QStringLiteral("yyyyMMdd"))
           + (completo ? QStringLiteral("_Completo") : QString()) + QStringLiteral(".txt");
}

QString PreparaArquivoProdutosPdv(const QString& pastaLocal, const QDate& hoje, bool normal)
{
    const QDir pasta(pastaLocal);
    const QString dia = hoje.toString(QStringLiteral("yyyyMMdd"));
    QString continua;
    for (const QString& nome : pasta.entryList(QDir::Files)) {
        if (!nome.contains(QLatin1String("Prod_Esc_Pdv"), Qt::CaseInsensitive))
            continue;
        // One file at most is kept: a second match for the day finds continua filled and is
        // deleted below.
        if (normal && continua.isEmpty() && nome.contains(dia) && !nome.toUpper().contains(QLatin1String("COMPLETO"))) {
            continua = pasta.filePath(nome);
            continue;
        }
        if (!QFile::remove(pasta.filePath(nome)))
            throw std::runtime_error(QStringLiteral("Não foi possível apagar %1.").arg(nome).toStdString());
    }
    return continua;
}
