#pragma once
// The per-store and packaging record: one item in one packaging in one store (a MERLOJ row), with
// its cost and sale prices and their previous values, the cost with tax substitution, the date of
// the last cost change, the stock limits, the initial stock, the restriction message and the
// status. Included for every store the user ticks in the store chooser, or altered for the row
// opened. The caption tells the mode: one that begins with "Incl" includes.
#include "core/ListaCadastro.h"

#include <QDate>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

// The item the per-store window shows in its labels.
struct ProdutoNoLocal {
    QString codigo;
    QString marca;
    QString descricao;
    QString fabricante;
};

// Reads a number as the record's edits hold it: points are thousands separators, the comma is the
// decimal, an empty text is 0. Throws ErroDeEntrada for a text that is not a number.
double ValorDoLocal(const QString& texto);

class TFrm_CotacaoMrc : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_CotacaoMrc(QWidget* parent = nullptr);
    ~TFrm_CotacaoMrc() override;

    QLineEdit* Edt_codigo;           // "Referência"
    QLineEdit* edt_marca;
    QLineEdit* Edt_Descricao;
    QLineEdit* edt_Fab;
    QLineEdit* Edt_Cor;              // "Embalagem"
    QLineEdit* Edt_PrUnit;           // "Custo R$"
    QLineEdit* Edt_PrBase;           // "Venda  R$"
    QLineEdit* Edt_PrUnitAnt;        // "Custo R$ Ant."
    QLineEdit* Edt_PrBaseAnt;        // "Venda  R$ Ant."
    QLineEdit* Edt_PrFrn;            // "Custo ST"
    QDateEdit* Dtp_Data;             // "Data Ult.Alt.Custo"
    QLineEdit* Edt_EstMin;
    QLineEdit* Edt_EstMax;
    QLineEdit* Edt_Estoque;          // "Estoque atual" (include only)
    QLineEdit* Edt_CdMrs;            // "Mensagem de restrição" (a LINHA code)
    QPushButton* BitBtn2;            // its lookup
    QLabel* LblDescMens;
    TRadioGroup* RgStatus;           // "Ativo" / "Inativo"
    QFrame* Panel1;
    QPushButton* Btn1_SalvarGrp;     // "Salva&r"
    QPushButton* Btn_SalvarGrp;      // "&Sair"
    // Hidden fields.
    QLineEdit* Edt_PrUnit1;          // the stored cost
    QLineEdit* Edt_Loja;             // the current store
    QLineEdit* Edt_DescricaoLocal;   // DESCRICAO
    QLineEdit* Edt_Abrev;
    QLineEdit* Edt_Conteudo;
    QLineEdit* Edt_UnMed;
    QLineEdit* Edt_UnRefPr;
    QLineEdit* Edt_PesoLiq;
    QLineEdit* Edt_IndImp;
    QLineEdit* Edt_PrSubs;

    // Include: the item of the per-store window.
    void PreparaInclusao(const ProdutoNoLocal& produto);
    // Alter: the edits filled from the per-store row (a Qr_Merloj row).
    void PreencheDaLinha(const ProdutoNoLocal& produto, const DataSet& merloj);

    // ------------------------------------------------------------ handlers
    void FormShow();
    void Edt_PrUnitEnter();
    void Edt_PrUnitExit();
    void Edt_PrBaseEnter();
    void Edt_PrBaseExit();
    bool Edt_CorExit();
    bool Edt_CdMrsExit();
    void RgStatusClick();
    void BitBtn2Click();
    void Btn1_SalvarGrpClick();
    void Btn_SalvarGrpClick();

protected:
    void GravaRegistro(Transaction& transacao) override;
    void PosicionaLista(Query& lista) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The restriction message as MERLOJ.CDMRS keeps it (a number), null when empty.
    QVariant CodigoRestricao() const;
    void InsereNoLocal(Transaction& transacao, const QString& loja);
    QString custoLembrado_;
    QString vendaLembrada_;
    QStringList lojas_;              // the stores ticked for an include
    QString chaveCor_, chaveLoja_;   // the row altered
    bool mostrado_ = false;
};

extern TFrm_CotacaoMrc* Frm_CotacaoMrc;

// The per-store window's "Incluir": the record of `produto` captioned "Inclusão de produtos no
// local"; true when it saved. Qr_Merloj, when open, is reopened on the new row.
bool IncluiProdutoNoLocal(const ProdutoNoLocal& produto);
// Its "Alterar": the record of the current row of `merloj` (Qr_Merloj) captioned "Alteração de
// produtos da empresa"; true when it saved, and `merloj` is reopened on the row.
bool AlteraProdutoNoLocal(const ProdutoNoLocal& produto, Query& merloj);
