#pragma once
// The car dialog, and the kind of dialog it shares with the client classifications and the
// standard posting descriptions: a typed code and one text. On saving an inclusion the code is
// tested first, then the two edits for emptiness; the code cannot change in an alteration.
#include "registers/DetalhesCadastro.h"

class Query;

struct DefinicaoCodigoENome {
    QString tabela;
    QString colunaCodigo;
    QString colunaNome;
    QString rotuloCodigo;
    int limiteCodigo = 3;
    QString rotuloNome;
    int limiteNome = 20;
    int larguraNome = 200;
    QString codigoExistente;        // leaving the code edit while including
    QString codigoRepetido;         // saving an inclusion
    QString codigoVazio;
    QString nomeVazio;
    bool vazioComoDigitado = false; // a code or text of blanks is not empty
    bool teclasCompletas = true;    // Up goes back and Page Down saves
};

class TDetalheCodigoENome : public TDetalheCodigoDigitado {
public:
    // `lista` is the data-module query reopened and placed on the saved code after a save.
    TDetalheCodigoENome(const DefinicaoCodigoENome& definicao, Query* lista, QWidget* parent = nullptr);

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;

protected:
    QString Duplicidade() override;
    // Also leaves the saved code for a lookup that opened the dialog as its include form.
    void PosicionaLista(Query& lista) override;

private:
    bool Vazio(const QLineEdit* edit) const;
    DefinicaoCodigoENome definicao_;
};

class TFrm_Detalhescarro : public TDetalheCodigoENome {
public:
    explicit TFrm_Detalhescarro(QWidget* parent = nullptr);
    ~TFrm_Detalhescarro() override;
};

extern TFrm_Detalhescarro* Frm_Detalhescarro;
