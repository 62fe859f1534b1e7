#pragma once
// What the finance dialogs share: the chart code typed through the mask "99.99.99.9999" and
// stored as digits, the keys number fields accept, the reading of a typed Brazilian number, and
// the chart lookup.
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

// ------------------------------------------------------------------ chart codes

inline const QString kMascaraPlano = QStringLiteral("99.99.99.9999;_");

// The four groups of the masked text (characters 1-2, 4-5, 7-8 and 10-13), blanks removed.
struct GruposPlano {
    QString grupo[4];
};
GruposPlano GruposDoPlano(const QString& textoMascara);
// The digits the code is stored as: the first group always with two digits, each later group
// that is filled appended with two (four for the last); a blank group is skipped, so a later one
// moves up into its place.
QString ZerosNoPlano(const QString& textoMascara);
// The level of the code: the last filled group, 0 "Cabeçalho" to 3 "Sub Conta"; -1 for none.
int NivelDoPlano(const QString& textoMascara);
// Stored digits go back into the mask's text through FormataPlano (core/UnitUtil.h).
// Stored digits as lists, grids and prints show them: the filled groups joined by dots ("01.01.02"),
// a whole code as its edits' mask writes it ("01.01.03.0001").
QString PlanoComPontos(const QString& digitos);
// The digits of a masked edit's text, without dots and blanks.
QString DigitosDoPlano(const QString& textoMascara);

// ------------------------------------------------------------------ number fields

// The keys of a number field: digits and Backspace, and the comma when asked, a typed point
// becoming a comma; any other character beeps and is dropped. Navigation keys pass.
class TFiltroTeclasNumero : public QObject {
    Q_OBJECT
public:
    TFiltroTeclasNumero(QLineEdit* edit, bool aceitaVirgula);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool aceitaVirgula_;
};

// A typed number as br::leNumero reads it: '.' only between groups of three, the comma as the
// decimal separator. Empty text gives 0; nullopt when the text is not a number.
std::optional<double> LeNumeroDigitado(const QString& texto);

// ------------------------------------------------------------------ lookups

// A lookup window over one register, without its include button: the chosen row's key into the
// edit (a masked one when asked) and its description into the label.
struct BuscaFinanceira {
    struct Coluna {
        QString campo;
        QString titulo;
        int largura;
    };
    QString titulo;
    QString tabela;
    QString sql;
    QString ordem;              // " order by ..." or empty
    QList<Coluna> colunas;
    QString chave;
    QString descricao;
    bool mascara = false;
    QString tituloPesquisa;     // the caption of the column search of its titles; empty: the window's own
};
void AbreBuscaFinanceira(const BuscaFinanceira& busca, QLineEdit* edit, QLabel* rotulo);
// The lookups every finance window opens alike: the payment means, the accounts (captioned as
// the window asks) and the cost centres.
BuscaFinanceira BuscaDeMeios();
BuscaFinanceira BuscaDeContas(const QString& tituloJanela);
BuscaFinanceira BuscaDeCentros();

// The description of the chart account with those digits; empty when there is none.
QString DescricaoDoPlano(const QString& digitos);
// The lookup over PLANODECONTAS ordered by code, into a masked code edit.
void AbreBuscaPlano(QLineEdit* edit, QLabel* rotulo);
