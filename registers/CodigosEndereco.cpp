/*
 * Checks and looks up the district, city and state codes of an address. ConfereCodigoEndereco
 * turns a typed code into a name for the label, EstadoDaCidade follows a city to its state, and
 * BuscaEndereco describes the lookup window for each kind. The first two read through the data
 * module's database and pass exceptions to TrataErro, so a caller sees only the result.
 */
#include "registers/CodigosEndereco.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"

#include <QLabel>
#include <QLineEdit>

bool ConfereCodigoEndereco(TipoEndereco tipo, const QString& codigo, QLabel* rotulo, const QString& mensagem)
{
    const QString c = codigo.trimmed();
    // Blank counts as valid, spaces included, so an address may leave the code out; the old name
    // goes from the label.
    if (c.isEmpty()) {
        if (rotulo)
            rotulo->clear();
        return true;
    }
    // Without the data module nothing can be looked up, so the code passes and the label keeps its
    // text.
    if (!DmQuiroval)
        return true;
    QString nome;
    QString padrao;
    try {
        Database& db = DmQuiroval->DbQuiroval;
        switch (tipo) {
        case TipoEndereco::Bairro:
            // The arguments are the column wanted, the key column and the table. District and city
            // codes use the numeric search, while a state is found by its letters through
            // BuscaCampo.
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
    // Set even when nothing was found: the empty name then wipes the one left by the previous
    // code.
    if (rotulo)
        rotulo->setText(nome);
    // A row that exists but has an empty name is also treated as not found.
    if (!nome.isEmpty())
        return true;
    AvisoUsuario(mensagem.isEmpty() ? padrao : mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

void EstadoDaCidade(const QString& cidade, QLineEdit* estado, QLabel* rotuloEstado)
{
    const QString c = cidade.trimmed();
    if (c.isEmpty() || !estado || !DmQuiroval)
        return;
    try {
        Database& db = DmQuiroval->DbQuiroval;
        const QString sigla =
            BuscaCampoNumerico(QStringLiteral("ESTADO"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db, c).trimmed().toUpper();
        // Both searches must succeed before either control is written, so the state's letters and
        // name change together or not at all. A city stored with " sp " is searched and shown as
        // "SP".
        if (sigla.isEmpty())
            return;
        const QString nome = BuscaCampo(QStringLiteral("DESCREST"), QStringLiteral("CDEST"), QStringLiteral("ESTADO"), db, sigla);
        if (nome.isEmpty())
            return;
        estado->setText(sigla);
        if (rotuloEstado)
            rotuloEstado->setText(nome);
    } catch (const std::exception& e) {
        TrataErro(e);
    }
}

// Fills only what depends on the kind; the order and search caption stay unset for the caller. The
// query belongs to the data module and is only pointed at.
BuscaTelaCampo BuscaEndereco(TipoEndereco tipo, TDmQuiroval& dm)
{
    BuscaTelaCampo b;
    switch (tipo) {
    case TipoEndereco::Bairro:
        b.consulta = dm.Qr_Bairro;
        b.sql = QStringLiteral("select * from Bairro");
        b.tabela = QStringLiteral("Bairro");
        b.colunas = {{QStringLiteral("bairro"), QStringLiteral("Bairro"), 900}};
        b.chave = QStringLiteral("CodBai");
        b.descricao = QStringLiteral("Bairro");
        b.titulo = QStringLiteral("Bairros");
        b.entradaInclusao = QStringLiteral("Bairros");
        break;
    case TipoEndereco::Cidade:
        b.consulta = dm.Qr_Cidade;
        b.sql = QStringLiteral("select * from Cidade");
        b.tabela = QStringLiteral("Cidade");
        b.colunas = {{QStringLiteral("cidade"), QStringLiteral("Cidade"), 450},
                     {QStringLiteral("Estado"), QStringLiteral("Estado"), 430}};
        b.chave = QStringLiteral("CodCid");
        b.descricao = QStringLiteral("Cidade");
        b.titulo = QStringLiteral("Cidades");
        b.entradaInclusao = QStringLiteral("Cidades");
        break;
    // No entradaInclusao is given here, which is what leaves the states without an "Incluir".
    case TipoEndereco::Estado:
        b.consulta = dm.Qr_Estado;
        b.sql = QStringLiteral("select * from Estado");
        b.tabela = QStringLiteral("Estado");
        b.colunas = {{QStringLiteral("cdest"), QStringLiteral("Sigla")},
                     {QStringLiteral("DescrEst"), QStringLiteral("Estado"), 835}};
        b.chave = QStringLiteral("CdEst");
        b.descricao = QStringLiteral("DescrEst");
        b.titulo = QStringLiteral("Estados");
        break;
    }
    return b;
}
