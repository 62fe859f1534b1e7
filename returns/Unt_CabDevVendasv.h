#pragma once
// A new sales return that gathers goods from any of a client's sales: the editor the several-note
// list creates into its global instance and shows modally ("Inclusão de devolução de vendas de
// várias notas "). It starts from the client; each item is picked from the client's sales in the
// item dialog, the discounted receivables gathered by the discount windows, both in in-memory
// tables until the save posts them in one transaction (returns/DevolucaoVenda.h). A stored
// return is altered in the one-note editor, never here.
#include "returns/EditorDevolucaoVenda.h"

class QLineEdit;
class QPushButton;

class TFrm_CabDevVendasv : public TEditorDevolucaoVenda {
    Q_OBJECT
public:
    explicit TFrm_CabDevVendasv(QWidget* parent = nullptr);
    ~TFrm_CabDevVendasv() override;

    // The header's own field; the shared ones are the base's: the number (empty until a save learns
    // it), and in the group enabled once the client edit has been left, "Data", "N.F." (Edt_Nf, the
    // return's own note), "ICMS %" (Edt_Icms) and the credit box; the freight, "Pgto a vista <0>/
    // Pgto a Prazo <1> NF-E" (Edt_Pgto), the CFOP, the carrier, the grid, its total, the bottom bar.
    QLineEdit* Edt_Cliente;            // "Cliente"
    QPushButton* BtnCliente;

    int Cliente() const;               // the client edit's code (0 when none)

    // ------------------------------------------------------------ handlers
    void FormShow() override;
    void CarregaTitulos();
    // The items are the client's purchases: the client is fixed while the table holds any.
    void TravaClienteComItens();
    void Edt_ClienteExit();
    void Edt_IcmsExit();
    void BtnClienteClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick() override;

protected:
    bool ConfereDocumento() override;
    bool PostaVariasNotas() const override { return true; }
    // The client, among those the user may see.
    bool ConfereChave() override;
    TItemDevolucaoVenda* NovoItem() override;
    void ItensMudaram() override { TravaClienteComItens(); }
    void SaidaDoCampo(QObject* campo) override;
};

extern TFrm_CabDevVendasv* Frm_CabDevVendasv;


// "Incluir" of a returns list: a new return of several notes in the editor, shown modally; the
// list's query `lista` is reopened on the new return after a save.
void NovaDevolucaoVariasNotas(Query* lista, QWidget* pai);
