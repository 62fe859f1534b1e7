#pragma once
// The line editor of a composition: one component of the open product, its quantity in one unit
// of the product (three decimals) and its sale price inside the composition. The caption tells
// the mode: one that begins with "Inclusão" includes, any other alters.
#include "core/ListaCadastro.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

// The wording and the kind of component, by the open product's kit flag.
struct TextosComposicao {
    QString rotulo;              // LblMateria
    QString inclusaoLista;       // include caption from the list
    QString inclusaoBusca;       // include caption after the lookup
    QString alteracao;
    QString tipoBusca;           // TIPOPRODUTO the lookup offers
    QString mesmoCodigo;         // the component is the product itself
    QString jaAssociado;         // the component is already in the composition
};
const TextosComposicao& TextosDaComposicao(bool kitCombo);

class TFrm_ComposicaoMrc : public TDetalheCadastro {
    Q_OBJECT
public:
    // `produto`: the composed item's code; `kitCombo`: its kit flag.
    TFrm_ComposicaoMrc(const QString& produto, bool kitCombo, QWidget* parent = nullptr);
    ~TFrm_ComposicaoMrc() override;

    QLabel* LblMateria;
    QLineEdit* Edt_Materia;
    QPushButton* BtnMateria;
    QLabel* LblDsFantasia1;
    QLineEdit* Edt_qtde;
    QLineEdit* Edt_PrVenda;
    QFrame* Panel1;
    QLineEdit* edt_Custo1;
    QLineEdit* edt_PrVenda1;
    QLineEdit* edt_ValorCombo;
    QLineEdit* edt_ValorHabitual;
    QLineEdit* Edt_Focus;
    QPushButton* Btn1_SalvarGrp;     // "Salva&r"
    QPushButton* Btn_SalvarGrp;      // "&Sair"

    // Alter mode: the editor filled from the list's current row.
    void PreencheDaLinha(const DataSet& linha);

    // ------------------------------------------------------------ handlers
    void FormShow();
    void Edt_MateriaExit();
    void Edt_QtdeExit();
    void Edt_PrVendaExit();
    void mnuPPTbl_ContaClick();
    void Btn1_SalvarGrpClick();
    void Btn_SalvarGrpClick();

protected:
    void GravaRegistro(Transaction& transacao) override;
    void PosicionaLista(Query& lista) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The checks of a save, each with its message and the focus on the field to mend.
    bool PodeGravar();
    QString produto_;
    bool kit_;
    bool mostrado_ = false;
};

extern TFrm_ComposicaoMrc* Frm_ComposicaoMrc;
