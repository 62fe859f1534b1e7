#pragma once
// The item dialog of a one-note consignment return: a product added to the editor's list, or the
// quantity of a listed one changed, always within what is outstanding on its consignment item. It
// works only on the editor's list and total (through the editor's global instance); the save's
// guarded raise stays the last word. Its mode is its caption ("Inclu..." adds a row).
#include <QDialog>
#include <QVariant>

#include <optional>

class MemTable;
class QLabel;
class QLineEdit;
class QToolButton;
class TFrame2;
class TFrm_CabDevConsignacao;

class TFrm_DetalhesMercDevConsig : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercDevConsig(QWidget* parent = nullptr);
    ~TFrm_DetalhesMercDevConsig() override;

    QLineEdit* Edt_codigo;
    QToolButton* BtnMerc;
    QLabel* LblDescricao;
    QLineEdit* Edt_Restante;       // disabled: the outstanding quantity
    QLineEdit* Edt_Qtde;
    QLineEdit* Edt_Lote;           // disabled
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_CfOp;
    QToolButton* BitBtn2;
    QLabel* LblOperacao;
    QLineEdit* edt_custo;          // hidden: the consignment item's CUSTO
    TFrame2* TFrame21;             // save (left) and leave (right)

    bool Inclusao() const;
    // The alteration's values as the editor hands them.
    void PreencheAlteracao(const QString& produto, double quantidade, double restante, const QString& lote,
                           const QVariant& icms, const QString& cfop, double preco);

    // ------------------------------------------------------------ handlers
    void FormShow();
    // True when the product may be returned here (the description, ICMS, CFOP and outstanding
    // quantity then filled).
    virtual bool Edt_CodigoExit();
    virtual void mnuPPTbl_ContaClick();
    void BitBtn2Click();
    // True when the item reached the editor's list.
    virtual bool Btn1_SalvarGrpClick();
    void Btn_SalvarGrpClick();     // the leave button: the editor's total, then close

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The editor the dialog works on.
    virtual TFrm_CabDevConsignacao* Editor() const;
    // Enter in the quantity saves and leaves (the several-note dialog moves on instead).
    virtual bool EnterNaQuantidadeSalva() const { return true; }
    bool ProdutoAtivoNaLoja(const QString& produto, QString* descricao) const;
    // ProdutoAtivoNaLoja, or "O produto não foi cadastrado." told and the focus on the code.
    bool ConfereProdutoAtivo(const QString& produto, QString* descricao);
    // The quantity within what is outstanding and not empty; none after the message.
    std::optional<double> QuantidadeAceita();
    // The editor's row the save writes: a new one in inclusion, the selected one in alteration.
    MemTable* LinhaDoEditor(TFrm_CabDevConsignacao& editor);
    // The ICMS box as a whole number; null when empty.
    QVariant IcmsDaCaixa() const;
    bool mostrado_ = false;
    bool avisando_ = false;
    bool fechando_ = false;
};

extern TFrm_DetalhesMercDevConsig* Frm_DetalhesMercDevConsig;
