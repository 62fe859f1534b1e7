/*
 * Keeps the NF-e writers in one table, built on first use; registering a name again replaces its
 * writer, and an unknown name gives an empty function.
 */
#include "sales/EscritoresNfeCortesia.h"

#include <QHash>

namespace {

QHash<QString, EscritorNfeCortesia>& EscritoresNfeCortesia()
{
    static QHash<QString, EscritorNfeCortesia> escritores;
    return escritores;
}

} // namespace

void RegistraEscritorNfeCortesia(const QString& nome, EscritorNfeCortesia escritor)
{
    EscritoresNfeCortesia().insert(nome, std::move(escritor));
}

EscritorNfeCortesia EscritorNfeCortesiaRegistrado(const QString& nome)
{
    return EscritoresNfeCortesia().value(nome);
}
