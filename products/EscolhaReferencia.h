#pragma once
// The three choosers that follow every save of a reference: colours, then sizes, then stores;
// the store chooser's Ok makes one product per chosen colour and size (MERCAD, IMPOSTOMERC and one
// MERLOJ row per ticked store) from the values the reference window still shows. The colours and
// sizes this user ticks travel in memory to the generation, so two users generating at once never
// clear or mix each other's choice.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QListWidget;
class TFrame2;
class TFrm_DetalhesRef;
class Transaction;

// One checkable line of a chooser: its key and its description.
struct EscolhaMarcada {
    QString codigo;
    QString descricao;
};

// The small frameless check list all three share: title, list, "Ok" and Sair with its question.
class TEscolhaReferencia : public QDialog {
    Q_OBJECT
public:
    TEscolhaReferencia(const char* nome, const char* nomeLista, const QString& pergunta, QWidget* parent);

    QLabel* LblTitulo;
    QListWidget* Lista;
    TFrame2* TFrame21;

    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();
    // The ticked lines, in list order.
    QList<EscolhaMarcada> Marcadas() const;
    bool ConfirmadoComOk() const { return confirmado_; }

protected:
    // Fills the list when the window is shown.
    virtual void Preenche() = 0;
    // What Ok does before the window closes; false keeps it open.
    virtual bool AoConfirmar() { return true; }
    void Adiciona(const QString& codigo, const QString& separador, const QString& descricao, bool marcada);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString pergunta_;
    bool mostrada_ = false;
    bool confirmado_ = false;
};

class TFrm_EscolhaCor : public TEscolhaReferencia {
    Q_OBJECT
public:
    explicit TFrm_EscolhaCor(QWidget* parent = nullptr);
    ~TFrm_EscolhaCor() override;
    QListWidget* ChkCor;

protected:
    void Preenche() override;
};

class TFrm_EscolhaTam : public TEscolhaReferencia {
    Q_OBJECT
public:
    explicit TFrm_EscolhaTam(QWidget* parent = nullptr);
    ~TFrm_EscolhaTam() override;
    QListWidget* ChkTam;

protected:
    void Preenche() override;
};

// The stores: Ok generates the products of the chosen colours and sizes and commits; a failure
// rolls the run back and leaves the window open for another Ok.
class TFrm_EscolhaLocal1 : public TEscolhaReferencia {
    Q_OBJECT
public:
    TFrm_EscolhaLocal1(const TFrm_DetalhesRef& referencia, QList<EscolhaMarcada> cores, QList<EscolhaMarcada> tamanhos,
                       QWidget* parent = nullptr);
    ~TFrm_EscolhaLocal1() override;
    QListWidget* ChkLojas;
    // The codes of the products the last Ok made.
    const QStringList& ProdutosGerados() const { return gerados_; }

protected:
    void Preenche() override;
    bool AoConfirmar() override;

private:
    const TFrm_DetalhesRef& referencia_;
    QList<EscolhaMarcada> cores_;
    QList<EscolhaMarcada> tamanhos_;
    QStringList gerados_;
};

extern TFrm_EscolhaCor* Frm_EscolhaCor;
extern TFrm_EscolhaTam* Frm_EscolhaTam;
extern TFrm_EscolhaLocal1* Frm_EscolhaLocal1;

// Writes one product per colour and size (colours in code order, then sizes in code order) with
// its tax row and a stock row per store, in the transaction; returns the new codes.
QStringList GeraProdutosReferencia(Transaction& transacao, const TFrm_DetalhesRef& referencia, QList<EscolhaMarcada> cores,
                                   QList<EscolhaMarcada> tamanhos, const QStringList& lojas);

// Shows the three choosers one after the other for the reference just saved.
void GeraProdutosDaReferencia(const TFrm_DetalhesRef& referencia);
