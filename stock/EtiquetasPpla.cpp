/*
 * Turns lists of tags into the bytes of PPLA print jobs, which are returned to the caller and not
 * sent from here. Jewellery tags get one job per copy, written record by record. Clothes tags are
 * first spread out into single copies and then paired, left and right, with both sides drawn from
 * one table of records chosen by the model. The right side reuses the left side's records with
 * another column and, in places, another fixed text.
 */
#include "stock/EtiquetasPpla.h"

#include "db/BrLocale.h"

#include <functional>
#include <vector>

namespace {

const char kStxPpla = '\x02';

// Text goes out in Windows-1252, one byte per character, so accented letters do not become the
// multi-byte sequences of UTF-8.
void LinhaPpla(QByteArray& saida, const QString& texto)
{
    saida += br::paraWindows1252(texto);
    saida += "\r\n";
}

// Differs from LinhaPpla by the leading STX byte; the command is appended as it stands, without
// conversion, so it should stay plain ASCII.
void ComandoPpla(QByteArray& saida, const char* comando)
{
    saida += kStxPpla;
    saida += comando;
    saida += "\r\n";
}

// Characters a to b (counted from 1) of the text.
QString TrechoPpla(const QString& texto, int de, int ate)
{
    // For 26 to 49 this is mid(25, 24). A text that ends earlier gives what is left or an empty
    // string, so the record is still written, just without data.
    return texto.mid(de - 1, ate - de + 1);
}

// One record of a clothes tag: the left tag's 15 characters with its fixed text, the right tag's
// fixed text where it differs, and the data.
struct RegistroRoupaPpla {
    // The first 15 characters are the prefix and the rest is printed text: "10110000225001015
    // dias" splits into "101100002250010" and "15 dias". The prefix must keep exactly that length.
    const char* esquerda;
    const char* textoDireita;   // null: the left one's
    // Left empty for records of fixed text only; RegistroDoLadoPpla tests it before calling.
    std::function<QString(const EtiquetaPpla&, const QString& loja)> dado;
};

// The right tag's column of a left column.
QString ColunaDireitaPpla(const QString& coluna)
{
    // Both known columns move by 183. A table record with any other column would come back
    // unchanged and print the right tag's text over the left one's, so a new column needs its own
    // case here.
    if (coluna == QLatin1String("0010"))
        return QStringLiteral("0193");
    if (coluna == QLatin1String("0014"))
        return QStringLiteral("0197");
    return coluna;
}

// The column is the last four characters of the prefix. On the right side "101100001800014" keeps
// "10110000180" and gets "0197" in place of "0014".
QString RegistroDoLadoPpla(const RegistroRoupaPpla& r, bool direita, const EtiquetaPpla& e, const QString& loja)
{
    const QString esquerda = QString::fromLatin1(r.esquerda);
    QString prefixo = esquerda.left(15);
    QString fixo = esquerda.mid(15);
    if (direita) {
        prefixo = prefixo.left(11) + ColunaDireitaPpla(prefixo.mid(11, 4));
        if (r.textoDireita)
            fixo = QString::fromLatin1(r.textoDireita);
    }
    return prefixo + fixo + (r.dado ? r.dado(e, loja) : QString());
}

// The tables are static, built on the first call and kept for the life of the program, so the
// returned reference stays valid. The store name is therefore passed at each call and not
// captured.
const std::vector<RegistroRoupaPpla>& RegistrosRoupaPpla(ModeloEtiquetaRoupa modelo)
{
    using E = EtiquetaPpla;
    // Skips the first seven characters of the store text and keeps up to 20; a text of seven or
    // fewer prints as nothing.
    const auto loja = [](const E&, const QString& l) { return l.mid(7, 20).trimmed(); };
    const auto codigo = [](const E& e, const QString&) { return e.cdmrc; };
    const auto referencia = [](const E& e, const QString&) { return e.referencia; };
    const auto preco = [](const E& e, const QString&) { return br::number(e.preco, 2, true); };
    const auto trecho = [](int de, int ate) {
        // The limits are captured by value because the inner lambda outlives this call inside the
        // static tables.
        return [de, ate](const E& e, const QString&) { return TrechoPpla(e.descricao, de, ate); };
    };
    static const std::vector<RegistroRoupaPpla> tres = {
        {"101100002500010", nullptr, loja},
        {"101100002350010Prazo de troca em ate", nullptr, {}},
        {"10110000225001015 dias com a etiqueta", nullptr, {}},
        {"101100002100010REF: ", nullptr, referencia},
        {"101100001800010", nullptr, trecho(1, 25)},
        {"101100001600010", nullptr, trecho(26, 49)},
        {"101100001420010", nullptr, codigo},
        {"101100001310010", nullptr, trecho(1, 25)},
        {"1a2102001090010", nullptr, codigo},
        {"101100000880010", nullptr, codigo},
        {"101100000780010", nullptr, trecho(1, 25)},
        {"1a2102000540010", nullptr, codigo},
        {"101100000350010", nullptr, codigo},
        {"101100000240010R$ ", nullptr, preco},
        {"1a2102000020010", nullptr, codigo},
    };
    static const std::vector<RegistroRoupaPpla> duas = {
        {"101200002500010", nullptr, loja},
        {"101100002350010   Prazo de troca em ate", nullptr, {}},
        {"101100002250010 8 dias com esta etiqueta", " 7 dias com esta etiqueta", {}},
        {"101100002000014REF: ", nullptr, referencia},
        {"101100001800014", nullptr, trecho(1, 25)},
        {"101100001600014", nullptr, trecho(26, 49)},
        {"101100001320014", nullptr, codigo},
        {"101100001210014", nullptr, trecho(1, 25)},
        {"1a2102000990014", nullptr, codigo},
        {"101100000640014", nullptr, codigo},
        {"101100000500014", nullptr, trecho(1, 25)},
        {"101100000380014R$ ", nullptr, preco},
        {"1a2102000120014", nullptr, codigo},
    };
    static const std::vector<RegistroRoupaPpla> marca = {
        {"101200002000010MIRDOVA", nullptr, {}},
        {"101100001500010Prazo de troca em ate", nullptr, {}},
        {"10110000140001015 dias com a etiqueta", nullptr, {}},
        {"102100001300014Ref: ", nullptr, codigo},
        {"101100001150014", nullptr, trecho(1, 30)},
        {"101100001000014", nullptr, referencia},
        {"102100000780014Ref: ", "Ref : ", [](const E& e, const QString&) { return e.cdmrc.trimmed(); }},
        {"1a2102000510014", nullptr, codigo},
        {"101100000300014Ref : ", nullptr,
         [](const E& e, const QString&) {
             // The trim reaches only the outer ends, so blanks padding the code on its right stay
             // between it and the price.
             return (e.cdmrc + QStringLiteral("   R$ ") + br::number(e.preco, 2, true)).trimmed();
         }},
        {"1a2102000030014", nullptr, codigo},
    };
    switch (modelo) {
    case ModeloEtiquetaRoupa::TresLinhas: return tres;
    case ModeloEtiquetaRoupa::DuasLinhas: return duas;
    case ModeloEtiquetaRoupa::Marca: break;
    }
    // Reached for Marca and also for a value outside the enumeration, so every path returns a
    // table.
    return marca;
}

} // namespace

// Removes both separators, with or without thousands grouping: 1234.5 becomes "123450", the last
// two digits being the cents.
QString DigitosPrecoEtiqueta(double preco)
{
    QString texto = br::number(preco, 2, true).trimmed();
    texto.remove(QLatin1Char(','));
    texto.remove(QLatin1Char('.'));
    return texto;
}

QByteArray JobsEtiquetaJoias(const QList<EtiquetaPpla>& etiquetas)
{
    QByteArray saida;
    // A quantity of zero or less yields no job. The description is cut into three pieces of 12
    // characters, and anything past the 36th is dropped.
    for (const EtiquetaPpla& e : etiquetas)
        for (int copia = 0; copia < e.quantidade; ++copia) {
            ComandoPpla(saida, "L");
            LinhaPpla(saida, QStringLiteral("H16"));
            ComandoPpla(saida, "c0095");
            LinhaPpla(saida, QStringLiteral("101100000350010Fostavink"));
            LinhaPpla(saida, QStringLiteral("101100000350088") + TrechoPpla(e.descricao, 1, 12));
            LinhaPpla(saida, QStringLiteral("1e2100900230002") + e.cdmrc);
            LinhaPpla(saida, QStringLiteral("101100000250088") + TrechoPpla(e.descricao, 13, 24));
            LinhaPpla(saida, QStringLiteral("101100000060010") + e.cdmrc.trimmed());
            LinhaPpla(saida, QStringLiteral("101100000150088") + TrechoPpla(e.descricao, 25, 36));
            // A price of 12.90 gives "QV1290JO" after the prefix.
            LinhaPpla(saida, QStringLiteral("101100000050089QV") + DigitosPrecoEtiqueta(e.preco) + QStringLiteral("JO"));
            LinhaPpla(saida, QStringLiteral("E"));
            ComandoPpla(saida, "Q");
        }
    return saida;
}

QByteArray JobsEtiquetaRoupas(const QList<EtiquetaPpla>& etiquetas, ModeloEtiquetaRoupa modelo, const QString& loja)
{
    // Holds pointers into the caller's list, which stays unchanged during the call. Spreading the
    // copies first lets a pair mix products: quantities 3 and 1 give the pairs A-A and A-B.
    QList<const EtiquetaPpla*> sequencia;
    for (const EtiquetaPpla& e : etiquetas)
        for (int copia = 0; copia < e.quantidade; ++copia)
            sequencia << &e;
    const std::vector<RegistroRoupaPpla>& registros = RegistrosRoupaPpla(modelo);
    const bool tres = modelo == ModeloEtiquetaRoupa::TresLinhas;
    QByteArray saida;
    for (int i = 0; i < sequencia.size(); i += 2) {
        ComandoPpla(saida, "L");
        ComandoPpla(saida, "c0000");
        LinhaPpla(saida, tres ? QStringLiteral("H16") : QStringLiteral("H10"));
        for (const RegistroRoupaPpla& r : registros)
            LinhaPpla(saida, RegistroDoLadoPpla(r, false, *sequencia[i], loja));
        // With an odd number of copies the last job carries the left tag alone; this test also
        // keeps the index inside the list.
        if (i + 1 < sequencia.size())
            for (const RegistroRoupaPpla& r : registros)
                LinhaPpla(saida, RegistroDoLadoPpla(r, true, *sequencia[i + 1], loja));
        if (!tres)
            LinhaPpla(saida, QStringLiteral("Q0001"));
        LinhaPpla(saida, QStringLiteral("E"));
        ComandoPpla(saida, "Q");
    }
    return saida;
}
