#pragma once
// What the staff register and the installer register share: the two-page editor of a person
// (identification, address, payroll data) with its key filters, address lookups and checks, the
// list of people with its printed list by store, and the consultation of the items sold under
// a person's code.
#include "core/GrupoRadio.h"
#include "core/ListaCadastro.h"

#include <QDialog>
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Query;

// ------------------------------------------------------------------ small pieces

// "Selecionar os registros ": "Ativos", "Inativos", "Todos" side by side, "Ativos" chosen.
TRadioGroup* CriaSelecaoSituacao(QWidget* pai);

// An amount typed as "1.234,56", "1234,5" or "": empty is 0; false for anything else (two
// commas, letters), with the number left untouched.
bool LeValor(const QString& texto, double* valor);
// "###,##0.00": thousands points and two decimals.
QString FormataValor(double valor);

// Digits, ",", the thousands point and Backspace, the keypad's "." typed as ","; any other character beeps and is dropped. Keys
// that type nothing (Enter, arrows, Ctrl+V ...) go on to the edit.
void FiltroNumerico(QLineEdit* edit);

// ------------------------------------------------------------------ the editor

class TDetalhesPessoa : public QDialog {
    Q_OBJECT
public:
    explicit TDetalhesPessoa(QWidget* parent = nullptr);
    ~TDetalhesPessoa() override;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;      // "Identificação"
    QWidget* TabSheet2;      // "Dados Complementares"
    QFrame* Panel1;
    QPushButton* Btn_Salvar;
    QPushButton* BtnVendas;
    QPushButton* Btn_Sair;

    QLineEdit* Edt_CdFunc;
    QLineEdit* Edt_Nome;
    QLineEdit* Edt_comissao;
    QLineEdit* edt_Telef;
    QLineEdit* Edt_Celular;
    QLineEdit* Edt_Cpf;
    QLineEdit* Edt_Cnpj;
    QComboBox* edt_logra;
    QLineEdit* Edt_End;
    QLineEdit* edt_numero;
    QLineEdit* edt_complemento;
    QLineEdit* Edt_Cep;
    QLineEdit* edt_Bairro;
    QPushButton* BtnBaiRes;
    QLabel* LblBaiRes;
    QLineEdit* Edt_Cidade;
    QPushButton* BtnCidRes;
    QLabel* LblCidRes;
    QLineEdit* Edt_Estado;
    QPushButton* BtnEstRes;
    QLabel* LblUfRes;
    TRadioGroup* RgStatus;

    QLineEdit* Edt_SalarioAtual;
    QLineEdit* Edt_Filhos;
    QLineEdit* Edt_SalarioFamilia;
    QLineEdit* Edt_ValeTransporte;
    QLineEdit* Edt_Cargo;
    QLineEdit* Edt_Banco;
    QLineEdit* Edt_Cesta;
    QLineEdit* Edt_Agencia;
    QLineEdit* Edt_CartaoAlimentacao;
    TRadioGroup* RgFuncionario;
    TRadioGroup* RgNivel;

    // The list query the save reopens and places on the saved row (Qr_Func, Qr_Instalador).
    Query* QueryLista = nullptr;

    // The mode, from the caption.
    bool Inclusao() const;
    bool Alteracao() const;

    void FormShow();
    void Btn_SalvarClick();
    void Btn_SairClick();
    virtual void BtnVendasClick() = 0;
    void BtnBaiResClick();
    void BtnCidResClick();
    void BtnEstResClick();
    // The address names (and what a register adds); false after the message when a code is unknown.
    virtual bool DescricoesF2();
    // The edits whose exit runs DescricoesF2: the district, city and state codes.
    virtual bool CampoDeDescricao(const QWidget* edit) const;
    void Edt_CdFuncExit();
    void Edt_CpfExit();
    void Edt_CnpjExit();
    void Edt_CepExit();

    // Copies a row of the register's table into the controls.
    virtual void PreencheDe(const Query& linha);

protected:
    // ------------------------------------------------------------ what a register states
    QString Tabela;                // COMIS, INSTALADOR
    QString ColunaCodigo;          // CDCOM, CDINST
    RegistroLido Lido;             // the altered row as shown: a save over a row changed elsewhere is refused
    QString ColunaNome;            // NOMECOMIS, NOMEINST
    QString MensagemArea;          // "Marque a área do ..."
    QString MensagemCodigoVazio;
    QString MensagemCodigoNaExclusiva;   // the code edit's exit: code used by any row
    bool CodigoExitSoLojaAtual = false;  // the exit tests only the current store's rows

    // The columns of the row to write, by name (a register adds its own to the shared ones).
    virtual QVariantMap Valores(bool* valido);
    // The amount edits, with the column each one fills and whether an empty one writes 0.
    struct CampoValor {
        QLineEdit* edit;
        QString coluna;
    };
    QList<CampoValor> Valores_;
    // A date of the form: a filled mask must be a date (the message names it), an empty one is null.
    struct CampoData {
        QLineEdit* edit;
        QString coluna;
        QString mensagem;
    };
    QList<CampoData> Datas_;

    // A caption and an edit on a page; returns the edit.
    QLineEdit* Campo(QWidget* pagina, const QString& rotulo, const QString& nome, int x, int y, int largura,
                     int limite, bool maiusculas = true);
    QLineEdit* CampoMascara(QWidget* pagina, const QString& rotulo, const QString& nome, int x, int y,
                            int largura, const QString& mascara);
    QLineEdit* CampoValorEdit(QWidget* pagina, const QString& rotulo, const QString& nome, int x, int y,
                              const QString& coluna);
    QLineEdit* CampoDataEdit(QWidget* pagina, const QString& rotulo, const QString& nome, int x, int y,
                             const QString& coluna, const QString& mensagem);
    // Every edit of the form gets the colours, Enter/Up/Page Down/Esc; called once the register's
    // own controls exist.
    void PreparaEdits();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void AmountExit(QLineEdit* edit);
    void DateExit(const CampoData& d);
    bool mostrado_ = false;
    bool saindo_ = false;
};

// ------------------------------------------------------------------ the list

class TListaPessoal : public TListaCadastro {
    Q_OBJECT
public:
    TListaPessoal(Query& lista, QWidget* parent = nullptr);

    TRadioGroup* RgSituacao;   // "Ativos", "Inativos", "Todos"
    // The report's own query: the register's rows joined with their store's fantasy name.
    Query* IBQryFunc;

    void RgSituacaoClick();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    // The column search of the current store, in the selected status.
    void TitleClick(int coluna);
    RegistroAuditoria AuditoriaExclusao() override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    // The register's editor, captioned by the caller.
    virtual TDetalhesPessoa* CriaEditor() = 0;
    void MontaRelatorio() override;
    QString SqlRelatorioDaLista() const;
    void showEvent(QShowEvent* event) override;
    // The column search keeps the selected status and the current store.
    QString CondicaoDaPesquisa() const override { return CondicaoPesquisa_; }

    QString SqlSituacao[3];          // active, inactive, all
    QString SqlPesquisaSituacao[3];  // the same of the current store, up to " order by "
    QString SqlRelatorio;            // IBQryFunc's text
    QString ColunaNomeRel;           // the name printed on each line
    QString EditorInclusao;
    QString EditorAlteracao;
    bool StatusNoRelatorio = true;
    // The printed list holds the rows the list shows (its status, its search and store), by
    // store and name; otherwise it prints SqlRelatorio, every row of every store.
    bool RelatorioComoALista = false;
    RegistroAuditoria (*Auditoria)(const QString&, const QString&) = nullptr;

private:
    QString CondicaoPesquisa_;
};

// ------------------------------------------------------------------ the consultation

class TConsultaVendasPessoa : public TListaCadastro {
    Q_OBJECT
public:
    // The opening query of the person's code; the caption "Venda de: " + name is set by the caller.
    TConsultaVendasPessoa(const QString& sqlAbertura, const QString& parametro, const QString& codigo,
                          QWidget* parent = nullptr);

    // Opens Qr_MercVendas on the person's items; false (after "Arquivo vazio.") when none.
    bool Abre();
    void TitleClick(int coluna);
    // "Imprimir" and Shift in the grid: the current row's sale of the current store that names
    // the person, then the opening query again (the grid back at its first row, unsorted).
    void TFrameBase1TbListarClick() override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    void TFrameBase1TbIncluirClick() override {}
    void TFrameBase1TbAlterarClick() override {}
    void TFrameBase1TbExcluirClick() override {}
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    void showEvent(QShowEvent* event) override;

    QString SqlAbertura;
    QString Parametro;
    QString Codigo;
};
