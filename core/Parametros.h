#pragma once
// The store parameters form: the PARAMETROS row of the current store (one row per store, created
// by the first save) and, on its page "Cores", the logged-in user's display settings. Both are
// written by "Salvar" in the main transaction and committed together.
#include "core/GrupoRadio.h"
#include "core/ParametrosCores.h"
#include "core/RegistroLido.h"

#include <QDialog>
#include <QGroupBox>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class DataSetModel;
class TCoresGrade;
class TFrame2;

// The last fiscal-note number given to the store, advanced by one in the same statement (inside
// the caller's transaction, the note's save), so that two saves never take the same number.
// 0 when the store has no parameters row.
int ProximoNumeroNotaFiscal(Database& db, const QString& loja);

class TFrm_Parametros : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Parametros(QWidget* parent = nullptr);
    ~TFrm_Parametros() override;

    QTabWidget* PageControl1;
    QWidget* TabIniciar;        // "Iniciar Variáveis"
    QWidget* TabCores;          // "Cores"
    QWidget* TabNotaFiscal;     // "Nota Fiscal Saída"
    QWidget* TabCheques;        // "Compensação de Cheques"
    QWidget* TabOutros;         // "Outros"
    TFrame2* TFrame21;

    // ------------------------------------------------------------ "Iniciar Variáveis"
    QLineEdit* Edt_MeioPgCompra;    // CDMPGRECNF
    QLineEdit* Edt_ContaCompra;     // CODCONTACOMPRA
    QLineEdit* Med_PlanoFrete;      // CDPLANFRETE, "99.99.99.9999"
    QLineEdit* Med_PlanoCompra;     // CDPLANCOMPRA
    QLineEdit* Edt_MeioPgVenda;     // CDMPGVENDA
    QLineEdit* Edt_ContaVenda;      // CODCONTAVENDA
    QLineEdit* Edt_ChequeVista;     // CHEQUEVISTA
    QLineEdit* Edt_ChequePre;       // CHEQUEPRE
    QLineEdit* Edt_Cliente;         // CLIENTESDIVERSOS
    QLineEdit* Edt_ContaPdv;        // CODCONTACAIXA
    QLabel* Lbl_MeioPgCompra;
    QLabel* Lbl_ContaCompra;
    QLabel* Lbl_PlanoFrete;
    QLabel* Lbl_PlanoCompra;
    QLabel* Lbl_MeioPgVenda;
    QLabel* Lbl_ContaVenda;
    QLabel* Lbl_Cliente;
    QLabel* Lbl_ContaPdv;
    QPushButton* Btn_MeioPgCompra;
    QPushButton* Btn_ContaCompra;
    QPushButton* Btn_PlanoFrete;
    QPushButton* Btn_PlanoCompra;
    QPushButton* Btn_MeioPgVenda;
    QPushButton* Btn_ContaVenda;
    QPushButton* Btn_ChequeVista;
    QPushButton* Btn_ChequePre;
    QPushButton* Btn_Cliente;
    QPushButton* Btn_ContaPdv;
    TRadioGroup* Rdg_MostraHint;
    TRadioGroup* Rdg_GerarFinanceiro;   // hidden
    TRadioGroup* Rdg_Decimais;
    TRadioGroup* Rdg_Casas;
    TRadioGroup* Rdg_MontaProdutos;
    TRadioGroup* Rdg_AlteraOrc;
    TRadioGroup* Rdg_MostraPedidos;     // hidden
    TRadioGroup* Rdg_TamDescricao;
    TRadioGroup* Rdg_ExecutaAltera;
    TRadioGroup* Rdg_Rateio;            // hidden

    // ------------------------------------------------------------ "Cores"
    QPushButton* Btn_CorLinhaFixa;
    QPushButton* Btn_FonteLinhaFixa;
    QPushButton* Btn_FonteLinhas;
    QPushButton* Btn_CorTela;
    QPushButton* Btn_CoresDefault;
    QLineEdit* Edt_Teste;
    QPushButton* Btn_CorFoco;
    QTableView* Dbg_Visualizacao;
    TCoresUsuario Cores;            // the pending values

    // ------------------------------------------------------------ "Nota Fiscal Saída"
    QLineEdit* Edt_NotaInicial;
    QLineEdit* Edt_NotaFinal;
    QLineEdit* Edt_LinhasNota;
    TRadioGroup* Rdg_TipoNota;
    QLineEdit* Edt_UltimaNota;
    QLineEdit* Edt_Modelo;
    QLineEdit* Edt_Impressora;
    QPushButton* Btn_Impressora;
    QLabel* Lbl_Impressora;
    TRadioGroup* Rdg_TipoNotaCfop;

    // ------------------------------------------------------------ "Compensação de Cheques"
    QLineEdit* Edt_DiasSuperior;
    QLineEdit* Edt_DiasInferior;
    QLineEdit* Edt_DiasInterSuperior;
    QLineEdit* Edt_DiasInterInferior;

    // ------------------------------------------------------------ "Outros"
    QLineEdit* Edt_Validade;
    QLineEdit* Edt_Condicao;
    QLineEdit* Edt_FatMinimo;
    QLineEdit* Edt_PrazoEntrega;
    TRadioGroup* Rdg_MarcaEmpresas;
    TRadioGroup* Rdg_ProdAutomatico;
    TRadioGroup* Rdg_MostraOcultos;   // the installation's hidden menu branches

    // ------------------------------------------------------------ handlers
    void FormShow();
    // The code check: false when a code was not found (after its message).
    bool DescricoesF2();
    void Rdg_DecimaisClick();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();
    void Btn_CorLinhaFixaClick();
    void Btn_FonteLinhaFixaClick();
    void Btn_FonteLinhasClick();
    void Btn_CorTelaClick();
    void Btn_CorFocoClick();
    void Btn_CoresDefaultClick();
    // Paints the preview grid and the sample edit with the pending values.
    void AtualizaVisualizacao();

    // One lookup button's settings (the table in Parametros.cpp).
    struct Busca;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void abreBusca(const Busca& busca, QLineEdit* destino, QLabel* rotulo);
    void carregaParametros();
    void carregaCores();
    void gravaParametros();
    QWidget* criaPaginaIniciar();
    QWidget* criaPaginaCores();
    QWidget* criaPaginaNotaFiscal();
    QWidget* criaPaginaCheques();
    QWidget* criaPaginaOutros();
    QLineEdit* novoEdit(const char* nome, int tamanho, QWidget* pai, bool comFoco = true);
    QLabel* novoRotulo(const char* nome, QWidget* pai);
    QPushButton* novoBotaoBusca(const char* nome, QWidget* pai);
    QList<QLineEdit*> numericos_;   // edits of numbers and codes: letters are refused as typed
    DataSetModel* modeloVisualizacao_ = nullptr;
    TCoresGrade* coresVisualizacao_ = nullptr;
    bool mostrado_ = false;
    bool verificando_ = false;
    RegistroLido lido_;             // the row as shown: a change elsewhere since then stops the save
};

extern TFrm_Parametros* Frm_Parametros;
