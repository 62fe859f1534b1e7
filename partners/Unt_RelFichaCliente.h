#pragma once
// The client sheet: five lines for every client that matches the filled filters, previewed, or the
// same clients one line each in a text file laid out on the text export's character grid.
#include "partners/FiltroRelClientes.h"
#include "platform/Report.h"

#include <memory>

class QDateEdit;
class TRadioGroup;

// What the detail bands of the client reports print for the current client, computed before the
// band prints.
struct ValoresFichaCliente {
    QString documento, cep, endereco, representanteUltimaVenda, representantesCadastro;
};

class TFrm_RelFichaCliente : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelFichaCliente(QWidget* parent = nullptr);
    ~TFrm_RelFichaCliente() override;

    QLineEdit* Edt_EstEntr = nullptr;
    QLineEdit* Edt_CidEntr = nullptr;
    QLineEdit* Edt_baiEntr = nullptr;
    QLineEdit* Edt_CdClie = nullptr;
    QLineEdit* Edt_CdCom = nullptr;
    QLineEdit* Edt_CdRat = nullptr;
    QLineEdit* Edt_CdArea1 = nullptr;
    QLineEdit* Edt_Status = nullptr;
    QDateEdit* Data = nullptr;
    QPushButton* BtnEstOutro1 = nullptr;
    QPushButton* BtnCidOutro1 = nullptr;
    QPushButton* BtnBaiOutro1 = nullptr;
    QPushButton* BtnCliente1 = nullptr;
    QPushButton* BtnComissionado1 = nullptr;
    QPushButton* BtnRamo1 = nullptr;
    QPushButton* BtnArea1 = nullptr;
    QLabel* LblUfOutros1 = nullptr;
    QLabel* LblCidadeOutros1 = nullptr;
    QLabel* LblBaiOutros1 = nullptr;
    QLabel* LblCliente1 = nullptr;
    QLabel* LblComissionado1 = nullptr;
    QLabel* LblRamo = nullptr;
    QLabel* LblArea1 = nullptr;
    TRadioGroup* RgTxt = nullptr;     // "Gerar arquivo TXT": "Sim", "Não"
    TRadioGroup* RgOrdem = nullptr;   // "Ordenar por": "Nome", "Cep"

    std::unique_ptr<Query> Qr_Relatorio;
    report::Report QuickRep1;          // the sheet
    report::Report QuickRep2;          // the text layout
    report::Label* QrLblEmpresa = nullptr;

    void TFrame11TbListarClick() override;
    // Rebuilds and opens the query from the filters; false (after the message) when no client matches.
    bool MontaConsulta();
    // The values of the current client, as the detail bands print them.
    void QRBand7BeforePrint();
    const ValoresFichaCliente& Valores() const { return valores_; }

protected:
    void FormShow() override;

private:
    void MontaFicha();
    void MontaTexto();
    ValoresFichaCliente valores_;
};

extern TFrm_RelFichaCliente* Frm_RelFichaCliente;

// The client list's print button and its "Txt" panel open the client sheet and the client list
// report; the main menu runs the clients without purchases.
void RegistraRelatoriosFichaCliente();
