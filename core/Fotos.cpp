/*
 * Decodes a stored photo through checks of rising cost: the path and file type, the byte size,
 * then the dimensions in the image header, and the pixels last. The first check that fails ends
 * the read with a null image. The length test of a chosen path stands apart from it.
 */
#include "core/Fotos.h"

#include "core/UnitUtil.h"
#include "platform/Caminhos.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <filesystem>

QImage LeFoto(const QString& caminho)
{
    if (caminho.trimmed().isEmpty())
        return {};
    const QString local = caminhos::local(caminho.trimmed());
    std::error_code erro;
    const std::filesystem::path arquivo(local.toStdString());
    // Only a regular file: a folder, a device or a pipe is never opened.
    if (!std::filesystem::is_regular_file(arquivo, erro) || erro)
        return {};
    const auto tamanho = std::filesystem::file_size(arquivo, erro);
    if (erro || tamanho == 0 || tamanho > static_cast<std::uintmax_t>(kMaxBytesFoto))
        return {};
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.read(kMaxBytesFoto + 1);
    // One byte past the limit was asked for, so a file that grew after file_size() is refused here
    // instead of being cut at the limit.
    if (bytes.size() > kMaxBytesFoto)
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    // size() takes the dimensions without decoding the pixels; a format that cannot report them
    // gives an invalid size and is refused.
    const QSize dimensoes = leitor.size();
    if (!dimensoes.isValid() || dimensoes.width() > kMaxLadoFoto || dimensoes.height() > kMaxLadoFoto)
        return {};
    QImage imagem;
    if (!leitor.read(&imagem))
        return {};
    return imagem;
}

bool CaminhoDeFotoCabe(const QString& caminho, int limite)
{
    if (caminho.size() <= limite)
        return true;
    AvisoUsuario(QStringLiteral("O caminho da foto tem mais de %1 caracteres. Escolha uma foto numa pasta de caminho menor.")
                     .arg(limite),
                 QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}
