#pragma once
// The register of standard texts for a fiscal note's additional data: the list over
// QR_Mensagens, its entry dialog (a typed code and four shown lines; a fifth line is kept
// hidden), and the picker the note editors and the sale header use.
#include "core/ListaCadastro.h"

#include <QStringList>

#include <optional>

class QLineEdit;

class TFrm_MensagensNF : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_MensagensNF(QWidget* parent = nullptr);
    ~TFrm_MensagensNF() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    void MontaRelatorio() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TFrm_DetalhesMensagens : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMensagens(QWidget* parent = nullptr);
    ~TFrm_DetalhesMensagens() override;

    QLineEdit* Edt_CdMensagem;
    QLineEdit* Edt_Descr1;
    QLineEdit* Edt_Descr2;
    QLineEdit* Edt_Descr3;
    QLineEdit* Edt_Descr4;
    QLineEdit* Edt_Descr5;   // hidden: loaded and written back so that what it holds survives

protected:
    // Not a duplicate but the one test of the lines: at least one of lines 1 to 4.
    QString Duplicidade() override;
};

extern TFrm_MensagensNF* Frm_MensagensNF;
extern TFrm_DetalhesMensagens* Frm_DetalhesMensagens;

// The message lookup: lines 1 to 4 of the chosen message, or nothing when the window was closed
// without a choice (Esc, the exit button, an empty register). `todasAsLinhas` shows lines 2 to 5
// in the grid too (the sale header's picker).
std::optional<QStringList> EscolheMensagemNF(bool todasAsLinhas = false);
// The picker into four observation edits; a picker closed without a choice changes nothing.
void CopiaMensagemNF(QLineEdit* obs1, QLineEdit* obs2, QLineEdit* obs3, QLineEdit* obs4, bool todasAsLinhas = false);

void AbreMensagensNF();
