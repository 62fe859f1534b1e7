#pragma once
// The logged-in user's display settings: the colours and fonts of the list grids, the colour of
// the main window and of the focused edit, and the balloon-tip choice. The parameters form edits
// them on its page "Cores" and saves them with the store's parameters, in the same transaction.
//
// Colours are kept as their stored text (Cores.h) until the user picks another one, so that a
// colour nobody changed is written back exactly as it was read.
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>

class Database;
class Query;
class QComboBox;
class QSpinBox;

struct TFonteUsuario {
    QString Nome;
    int Tamanho = 0;
    int Estilo = 0;     // EstiloNegrito | EstiloItalico
    QString Cor;        // colour text

    QFont fonte() const;
};

struct TCoresUsuario {
    QString CorBarraFixa;
    QString CorTelaPrincipal;
    TFonteUsuario Titulo;
    TFonteUsuario Linhas;
    QString CorLinha1;
    QString CorLinha2;
    QString CorFoco;
    bool MostraHint = false;

    // From the current record of a query over USUARIO. A style text that is none of the four
    // keeps the style already pending.
    void Le(const Query& usuario);
    // "Carregar Cores Default": everything but the balloon-tip choice. `versaoWindows` as
    // VersaoWindows() gives it ("98" or another).
    void CarregaPadrao(const QString& versaoWindows);
    // Any change of the grid's fixed row or fonts starts the row colours over.
    void ReiniciaLinhas();
    // One update of the user's 14 columns in the database's default transaction; both styles are
    // written "Bold" (a style chosen in the font dialog shows in the preview only).
    void Grava(Database& db, const QString& usuario) const;
};

// The font dialog of the page "Cores": family, size, style and colour.
class TDialogoFonte : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoFonte(const TFonteUsuario& inicial, QWidget* parent = nullptr);

    QComboBox* Cbx_Fonte;
    QSpinBox* Spn_Tamanho;
    QComboBox* Cbx_Estilo;   // "Normal", "Negrito", "Itálico", "Negrito Itálico"
    QComboBox* Cbx_Cor;      // the sixteen basic colours

    // What the user chose; the colour keeps its text when the user left it as it was.
    TFonteUsuario Escolha() const;
    // Selects the colour of that value among the sixteen (false when it is not one of them).
    bool SelecionaCor(const QString& textoCor);

private:
    TFonteUsuario inicial_;
    int corInicial_ = -1;
};

// The colour dialog; true, and the colour's text in *escolhida, when the user chose one.
bool EscolheCor(QWidget* parent, const QString& atual, QString* escolhida);
