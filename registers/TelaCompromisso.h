#pragma once
// The commitment editor: includes or alters one appointment of a representative. A new
// commitment takes its number from the configuration row's counter SEQAGENDA, advanced and read
// inside the saving transaction, so that a failed save gives its number back.
#include "registers/DetalhesCadastro.h"
#include "core/UnitTelaCampo.h"
#include "core/MontaTela.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

class TFrm_DetalhesCompromisso : public TDetalheComCodigos {
public:
    explicit TFrm_DetalhesCompromisso(QWidget* parent = nullptr);
    ~TFrm_DetalhesCompromisso() override;

    QTabWidget* PageControl1;
    QWidget* TabDados;          // "Dados Cadastrais"
    QWidget* TabObs;            // "Observações"
    QGroupBox* Panel1;          // "Dados do compromisso"
    QDateEdit* Dtp_Compromisso;
    QLineEdit* Edt_Hora;
    QComboBox* edt_Status;
    QLineEdit* Edt_Compromisso;
    QLineEdit* Edt_Local;
    QLineEdit* Edt_Duracao;
    QLineEdit* Edt_CdCom;
    QToolButton* BtnComis;
    QLabel* LblComis;
    QLineEdit* Edt_CdTp;
    QToolButton* btn1;
    QLabel* LblTp;
    QPlainTextEdit* Memo1;

    // A new commitment: today, "PENDENTE", every other box and the notes empty.
    void Limpa();

    // ------------------------------------------------------------ handlers
    void FormShow();
    // The code check: the type's and the representative's names into their labels; false (after
    // the message, the focus in the box) at the first code not found.
    bool Descricoesf2() override;
    void BtnComisClick();
    void btn1Click();
    void Salvar() override;

    // The number the last inclusion took from the counter.
    int SequenciaGravada() const { return sequencia_; }

    // The commitment type's name, empty when the code does not exist.
    static QString NomeDoTipo(const QString& codigo);
    // The lookup of the commitment types (the editor's and the list's).
    static BuscaTelaCampo BuscaTipos();

protected:
    void GravaRegistro(Transaction& transacao) override;
    void PosicionaLista(Query& lista) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Hora() const;
    bool mostrado_ = false;
    int sequencia_ = 0;
};

extern TFrm_DetalhesCompromisso* Frm_DetalhesCompromisso;
