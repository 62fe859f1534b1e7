#pragma once
// The kinds of detail dialog that several registers share: one whose key the database numbers on
// insert, one whose code the user types and that is tested when the code edit is left, and one
// whose code boxes name rows of other registers.
#include "core/ListaCadastro.h"

#include <QVariant>

class QKeyEvent;
class QLineEdit;
class QWidget;

// A caption over an edit of the dialog (at left 16, the caption at `topo`, the edit 16 below it),
// limited to `limite` characters and, when asked, typing upper case. Returns the edit.
QLineEdit* CriaCampoDetalhe(QWidget* dialogo, const QString& rotulo, const QString& nome, int topo, int largura,
                            int limite, bool maiusculas = true);

// The insert returns the key the table's trigger took, so that after the save the list, and the
// lookup that opened the dialog, stand on the new row whatever the stored text became (accents
// removed, upper case): the key of a lookup is never taken from another row.
class TDetalheChaveGerada : public TDetalheCadastro {
public:
    using TDetalheCadastro::TDetalheCadastro;
    // The key of the row the last save wrote.
    const QVariant& ChaveGravada() const { return chaveGravada_; }

protected:
    void GravaRegistro(Transaction& transacao) override;
    void PosicionaLista(Query& lista) override;

private:
    QVariant chaveGravada_;
};

// The code is typed (Edt_Chave), and an alteration writes the row of the (disabled) code edit,
// whoever opened the dialog: a lookup or a caller without a list gives no list row.
class TDetalheCodigoDigitado : public TDetalheCadastro {
public:
    using TDetalheCadastro::TDetalheCadastro;

protected:
    // A row with the typed code exists in Tabela.
    bool CodigoExiste();
    void GravaRegistro(Transaction& transacao) override;
};

// The code boxes name rows of other registers: Page Down checks them before it saves, and the
// user's leaving one of them checks them once the event is done, the box painted back in the
// leaving colour only when they are found.
class TDetalheComCodigos : public TDetalheCadastro {
public:
    using TDetalheCadastro::TDetalheCadastro;
    // The names of the typed codes into their labels; false (after the message, the focus in the
    // box) at the first code not found.
    virtual bool Descricoesf2() = 0;
    // The dialog's own checks, then the common save.
    virtual void Salvar() = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // For the event filter, on the user's leaving the code box `caixa`.
    void ConfereAoSairDoCodigo(QWidget* caixa);
};
