#include "registers/CodigosEndereco.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"

#include <QLabel>

bool ConfereCodigoEndereco(TipoEndereco tipo, const QString& codigo, QLabel* rotulo, const QString& mensagem)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty()) {
        if (rotulo)
            rotulo->clear();
        return true;
    }
    if (!DmQuiroval)
        return true;
    QString nome;
    QString padrao;
    try {
        Database& db = DmQuiroval->DbQuiroval;
        switch (tipo) {
        case TipoEndereco::Bairro:
            nome = BuscaCampoNumerico(QStringLiteral("BAIRRO"), QStringLiteral("CODBAI"), QStringLiteral("BAIRRO"), db, c);
            padrao = QStringLiteral("O código do bairro não foi encontrado.");
            break;
        case TipoEndereco::Cidade:
            nome = BuscaCampoNumerico(QStringLiteral("CIDADE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db, c);
            padrao = QStringLiteral("O código da cidade não foi encontrado.");
            break;
        case TipoEndereco::Estado:
            nome = BuscaCampo(QStringLiteral("DESCREST"), QStringLiteral("CDEST"), QStringLiteral("ESTADO"), db, c);
            padrao = QStringLiteral("A sigla do estado não foi encontrada.");
            break;
        }
    }
    catch (const std::exception& e) {
        TrataErro(e);
        return false;
    }
    if (rotulo)
        rotulo->setText(nome);
    if (!nome.isEmpty())
        return true;
    AvisoUsuario(mensagem.isEmpty() ? padrao : mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}
