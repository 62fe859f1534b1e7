#pragma once
// The return of one sale: the editor a returns list creates into its global instance and shows
// modally, the mode in the caption's first five characters ("Inclu": "Inclusão de devolução de
// vendas de uma nota ", "Alter": "Alteração de devolução de vendas"); the list hands it its row
// (AbreDocumento) or an inclusion (IncluiDocumento). The sale's items load into
// an in-memory item table, the discounted receivables into another; the item dialog and the
// discount windows change only those tables, through this instance. The save posts both in one
// transaction (returns/DevolucaoVenda.h); leaving writes nothing, except the removal of a stored
// return that has no items, after its question.
#include "returns/EditorDevolucaoVenda.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

class TFrm_CabDevVendas : public TEditorDevolucaoVenda {
    Q_OBJECT
public:
    explicit TFrm_CabDevVendas(QWidget* parent = nullptr);
    ~TFrm_CabDevVendas() override;

    // The header's own fields; the shared ones (the number, empty for a new return; "Data"; "NFe
    // Entrada" in Edt_Nf; the freight, CFOP and carrier; the credit box; the grid, its total, the
    // bottom bar) are the base's. Edt_Pgto (the payment indicator, "0") and Edt_Icms (the header
    // ICMS, "0,00") are hidden here.
    QLineEdit* Edt_Venda;              // "Nº Espelho"
    QPushButton* BtnVenda;
    QLineEdit* edt_NfeVenda;           // "NFe Venda", read only
    TRadioGroup* RgCarregar;           // "Carregar produtos": "Sim", "Não"
    QLineEdit* Edt_Obs;                // "Observação"

    int CdClie = 0;                    // the client of the sale (or of the stored return)

    bool Inclusao() const;
    // An alteration of a return whose NF is no sale of this store to its client: a return of
    // several notes, with its own note number and the client's receivables.
    bool VariasNotas() const;

    // ------------------------------------------------------------ handlers
    void FormShow() override;
    void CarregaProdDaVenda();
    void CarregaProdutos();
    void CarregaTitulos();
    // False when the sale was not found (told).
    bool Edt_VendaExit();
    void BtnVendaClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick() override;

protected:
    // A stored return: its number and caption, the sale and the date locked (its rows are read
    // when it is shown).
    void AoAbrir(const DataSet& linha) override;
    bool ConfereDocumento() override;
    // The sale's client, or the stored return's.
    bool ConfereChave() override;
    TItemDevolucaoVenda* NovoItem() override;
    void SaidaDoCampo(QObject* campo) override;

private:
    void TravaVenda();
};

extern TFrm_CabDevVendas* Frm_CabDevVendas;

// The stored items and discounts of a return into the data module's queries, as the editor's
// alteration reads them (Qr_ProdDevVendas, Qr_DevTitulosVendas).
void AbreDevolucaoVendaGravada(const QString& loja, int numero);
