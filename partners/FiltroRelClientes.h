#pragma once
// What the client report forms share: the filter panel's code edits with their lookup buttons and
// description labels, the check of the filled codes, the edit colours and keys, the lookups of
// each kind of code, and the client values the reports print.
#include "core/UnitTelaCampo.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QDate;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TFrame1;

// One code filter: the edit, its lookup button and description label, and the lookup that names
// the code (field, key column, table; a numeric key takes only a whole number).
struct FiltroCodigoRel {
    QLineEdit* edit = nullptr;
    QPushButton* botao = nullptr;
    QLabel* rotulo = nullptr;
    QString campo, chave, tabela;
    bool numerico = false;
    QString mensagem;   // shown when the code names nothing
    bool bipa = false;  // a beep before the message
    // A further condition on the row found (`filtroCampo` = `filtroValor`): an active product.
    QString filtroCampo{}, filtroValor{};
};

// The lookups of the client reports' codes, at the usual place and size, without "Incluir".
enum class TipoCodigoRel { Estado, Cidade, Bairro, Cliente, ClienteAtivo, Representante, Ramo, Area };
BuscaTelaCampo BuscaCodigoRel(TipoCodigoRel tipo);

// The client's document as the reports print it: the CNPJ formatted for a company (TIPO other
// than "F"), the CPF for a person.
QString DocumentoRelCliente(const QString& tipo, const QString& cgc, const QString& cpf);
// "12345-678" from the stored digits; a client without a CEP gives a lone "-".
QString CepRelCliente(const QString& cep);
// The client sheet's address: the kind of street, two blanks, the street, the number and the
// complement.
QString EnderecoFichaCliente(const QString& logradouro, const QString& endereco, const QString& numero,
                             const QString& complemento);

// The select and joins of the client reports' query: every column of CLIENTES with the names of
// its district, city and state (a client without them is still listed).
QString SelectRelClientes();

// The base of the client report forms: the report bar, the filter panel, the code check
// (DescricoesF2) and the edit colours and keys.
class TRelClientesBase : public QDialog {
    Q_OBJECT
public:
    explicit TRelClientesBase(QWidget* parent = nullptr);
    ~TRelClientesBase() override;

    TFrame1* TFrame11 = nullptr;
    QWidget* Panel1 = nullptr;

    // Checks the filled codes in order: an empty one clears its label; a code found writes its
    // name; the first one not found shows its message, takes the focus back and answers false.
    bool DescricoesF2();
    virtual void TFrame11TbListarClick() = 0;
    void TFrame11TbFecharClick();

protected:
    enum class Teclas { Completas, SoEnter, ListaSemConferir };
    // A caption, an edit (and its button and label) on a row of the panel.
    QLineEdit* NovoEdit(const char* nome, const QString& legenda, int x, int y, int largura, int tamanho);
    QPushButton* NovoBotao(const char* nome, QLineEdit* edit, TipoCodigoRel tipo, QLabel* rotulo);
    // A lookup button whose lookup the form sets up itself.
    QPushButton* NovoBotao(const char* nome, QLineEdit* edit, std::function<BuscaTelaCampo()> busca, QLabel* rotulo);
    QLabel* NovoRotulo(const char* nome, QLineEdit* edit);
    void AdicionaFiltro(const FiltroCodigoRel& filtro) { filtros_.append(filtro); }
    // Every control of the panel enters the colour and key handling (in the order added).
    void Controla(QWidget* controle);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void FormShow();
    // Opens the report's query on the text with its parameters: false when it failed (the error
    // shown) or found no row (after `semLinhas`).
    static bool AbreConsultaRelatorio(Query& q, const QStringList& sql, const QVariantMap& parametros,
                                      const QString& semLinhas);

    Teclas teclas_ = Teclas::Completas;
    QList<FiltroCodigoRel> filtros_;
    QList<QWidget*> controles_;
    // The edits whose exit runs the check (empty: every edit of the panel).
    QList<QWidget*> conferidos_;

private:
    bool ConfereAoSair(QWidget* controle);
    bool ConfereCodigos();
    static void PintaEdicao(QWidget* controle, const QColor& cor);
    bool mostrada_ = false;
    bool conferindo_ = false;
};
