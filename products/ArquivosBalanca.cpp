/*
 * Builds the scale's three fixed-width files in memory and then writes them as a set. One pass
 * over the items pads and cuts their fields and appends a line to each of three buffers, so the
 * files keep the same item order. A price that does not fit ends the pass before the folder is
 * touched. The writer fills three temporary files from the buffers and starts replacing the old
 * files after the last one has been written.
 */
#include "products/ArquivosBalanca.h"

#include "db/BrLocale.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace {

// Blanks behind up to the width, then cut to it.
QString BalancaTexto(const QString& texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

// Zeros in front up to the width, then its first `largura` characters.
QString BalancaZeros(const QString& texto, int largura)
{
    return texto.rightJustified(largura, QLatin1Char('0')).left(largura);
}

QByteArray BalancaLinha(const QString& linha)
{
    return br::paraWindows1252(linha) + QByteArrayLiteral("\r\n");
}

} // namespace

// "7891234" gives "9123" and then "009123"; "2012345" skips the first rule, loses its leading "2"
// and gives "000123".
QString CodigoBalancaProduto(const QString& cdmrc)
{
    QString codigo = cdmrc;
    if (cdmrc.size() > 4 && !cdmrc.startsWith(QLatin1Char('2')))
        codigo = cdmrc.trimmed().mid(cdmrc.size() - 5, 4);
    // This test also sees the result of the step above: "7820134" gives "2013" there, then "013"
    // here, and ends as "000013".
    if (codigo.startsWith(QLatin1Char('2')))
        codigo = codigo.mid(1, 4);
    return BalancaZeros(codigo.trimmed(), 6);
}

// A price of 12,50 becomes 1250 cents and then "0001250"; 9999999 is the largest count seven
// digits can hold.
std::optional<QString> PrecoBalanca(const Decimal& preco)
{
    const std::optional<Decimal> centavos = preco.rescaled(2);
    if (!centavos || centavos->units() < 0 || centavos->units() > 9999999)
        return std::nullopt;
    return QString::number(centavos->units()).rightJustified(7, QLatin1Char('0'));
}

// 63 is followed by 65, and 167 by 169.
int ProximoIndiceBalanca(int atual)
{
    int proximo = atual + 1;
    if (proximo == 64 || proximo == 168)
        ++proximo;
    return proximo;
}

std::optional<ConteudoBalanca> MontaArquivosBalanca(const QList<ItemBalanca>& itens, LinhaItemBalanca linha,
                                                     QString* erro)
{
    ConteudoBalanca c;
    int indice = 0;
    for (const ItemBalanca& item : itens) {
        const std::optional<QString> preco = PrecoBalanca(item.preco);
        if (!preco) {
            if (erro)
                *erro = QStringLiteral("O preço do produto ") + item.cdmrc.trimmed() + QStringLiteral(" (")
                        + br::number(item.preco.toDouble(), 2)
                        + QStringLiteral(") não cabe no arquivo da balança, que aceita de 0,00 a 99.999,99.");
            return std::nullopt;
        }
        const QString codigo = BalancaZeros(item.codigo.trimmed(), 6);
        const QString setor = BalancaTexto(item.setor, 12);
        QString itemLinha = codigo + QLatin1Char('P') + BalancaTexto(item.descricao, 22) + *preco;
        if (linha == LinhaItemBalanca::ComBrancosNoFim)
            itemLinha += QStringLiteral("   ");
        // Advanced before it is written, so the first item carries 001.
        indice = ProximoIndiceBalanca(indice);
        c.cadtxt += BalancaLinha(itemLinha);
        c.setortxt += BalancaLinha(setor + codigo + BalancaZeros(QString::number(indice), 3) + QStringLiteral("000"));
        c.recAss += BalancaLinha(setor + codigo + codigo + BalancaTexto(item.unidade, 6) + QLatin1Char('@'));
    }
    return c;
}

bool GravaArquivosBalanca(const QList<ItemBalanca>& itens, const QString& pastaWindows, LinhaItemBalanca linha,
                          QString* erro)
{
    const std::optional<ConteudoBalanca> conteudo = MontaArquivosBalanca(itens, linha, erro);
    if (!conteudo)
        return false;
    const auto falha = [&](const QString& motivo) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar os arquivos da balança em ") + pastaWindows
                    + QStringLiteral(":\r") + motivo;
        return false;
    };
    const QString pasta = caminhos::local(pastaWindows);
    if (!QFileInfo(pasta).isDir())
        return falha(QStringLiteral("a pasta não existe."));
    const std::pair<const char*, const QByteArray*> arquivos[] = {
        {kArquivoItensBalanca, &conteudo->cadtxt},
        {kArquivoSetoresBalanca, &conteudo->setortxt},
        {kArquivoReceitasBalanca, &conteudo->recAss},
    };
    // All three are written to temporary files first; the old files are replaced only afterwards.
    std::vector<std::unique_ptr<QSaveFile>> novos;
    for (const auto& [nome, bytes] : arquivos) {
        auto f = std::make_unique<QSaveFile>(caminhos::local(pastaWindows + QString::fromLatin1(nome)));
        // Without the fallback, opening fails when no temporary file can be made beside the old
        // one, instead of writing straight over it.
        f->setDirectWriteFallback(false);
        if (!f->open(QIODevice::WriteOnly) || f->write(*bytes) != bytes->size())
            return falha(f->errorString());
        // Kept open and uncommitted: a return from this loop destroys them, and a QSaveFile
        // destroyed before its commit discards what it wrote.
        novos.push_back(std::move(f));
    }
    for (auto& f : novos)
        if (!f->commit())
            return falha(f->errorString());
    return true;
}
