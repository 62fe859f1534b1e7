#pragma once
// What the product fix-ups share (the code change and the four bulk fix-ups): the panel of inputs over the TFrame2 bar, the field
// rules (the supplier with its lookup, the group, the pair of units looked up together, the factors
// with four decimals, codes in capitals, Enter moving on, the colours), and the run: its statements
// in the program's one transaction with one commit, nothing left of a failed one.
#include <QDialog>
#include <QString>

#include <QList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TFrame2;

class TAcertoProdutos : public QDialog {
    Q_OBJECT
public:
    TAcertoProdutos(QWidget* parent, const QString& objeto, const QString& titulo, int altura);
    ~TAcertoProdutos() override;

    TFrame2* TFrame21 = nullptr;
    QWidget* Panel1 = nullptr;

    virtual void TFrame21Btn_SalvarClick() = 0;

protected:
    // An edit with its caption; `maiusculas` keeps it in capitals.
    QLineEdit* NovoEdit(const char* nome, const QString& legenda, int x, int y, int largura, int tamanho, bool maiusculas = true);
    QLabel* NovoRotulo(const char* nome, int x, int y, int largura);
    QPushButton* NovoBotao(const char* nome, int x, int y);
    // The supplier: digits and the comma, the trade name or "O código do fornecedor não foi encontrado.".
    void ComoFornecedor(QLineEdit* edit, QPushButton* botao, QLabel* rotulo);
    // The group: its description or "O código do grupo não foi encontrado.".
    void ComoGrupo(QLineEdit* edit, QPushButton* botao, QLabel* rotulo);
    // The two units, looked up together on leaving either, the first one first.
    void ComoUnidades(QLineEdit* atual, QPushButton* botaoAtual, QLabel* rotuloAtual, QLineEdit* final,
                      QPushButton* botaoFinal, QLabel* rotuloFinal);
    // A factor: digits and the comma, rewritten with four decimals on leaving ("0,0000" empty).
    void ComoFator(QLineEdit* edit);
    static double Fator(const QLineEdit* edit);
    bool ConfereUnidades();
    // The fix-up's statements; true when they ran (a refusal inside returns false). A failure is
    // rolled back and told; true only after the commit.
    bool Executa(const std::function<bool()>& trabalho);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The check of an edit when it is left; a window with edits of its own adds theirs.
    virtual bool ConfereAoSair(QLineEdit* edit);

private:
    QList<QLineEdit*> fatores_;
    QLineEdit* fornecedor_ = nullptr;
    QLabel* rotuloFornecedor_ = nullptr;
    QLineEdit* grupo_ = nullptr;
    QLabel* rotuloGrupo_ = nullptr;
    QLineEdit* unidade_[2] = {nullptr, nullptr};
    QLabel* rotuloUnidade_[2] = {nullptr, nullptr};
    bool conferindo_ = false;
    bool fechando_ = false;   // leaving the window checks no edit
};
