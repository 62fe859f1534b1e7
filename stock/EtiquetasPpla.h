#pragma once
// The jobs of the bar-code label windows in the PPLA printer language: every command a line ended
// by CR LF, STX the byte 2, texts in Windows-1252. A job is one label format (STX "L" ... "E"),
// followed by STX "Q"; the clothes tags print two across, the left and right tag of one strip in
// one job.
#include <QByteArray>
#include <QList>
#include <QString>

struct EtiquetaPpla {
    QString cdmrc;
    QString descricao;
    QString referencia;     // MERCAD.CDMRCFRN (clothes tags)
    int quantidade = 1;     // copies
    double preco = 0;       // MERCAD.PRVENDA1
};

// One job per copy of every line: the jewellery label on a continuous strip.
QByteArray JobsEtiquetaJoias(const QList<EtiquetaPpla>& etiquetas);

enum class ModeloEtiquetaRoupa {
    TresLinhas,   // three bar codes, the store's name on top
    DuasLinhas,   // two bar codes, the store's name in double height
    Marca,        // the brand's hang tag
};

// The lines expanded into tags, two to a strip, one job per strip; `loja` is the main window's
// store box text (its characters 8 to 27 name the store on the tag).
QByteArray JobsEtiquetaRoupas(const QList<EtiquetaPpla>& etiquetas, ModeloEtiquetaRoupa modelo, const QString& loja);

// The price digits of the jewellery label: thousands points and two decimals, without the "." and
// "," (1.234,50 gives "123450").
QString DigitosPrecoEtiqueta(double preco);
