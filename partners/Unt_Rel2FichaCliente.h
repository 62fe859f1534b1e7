#pragma once
// The client list report: the active clients, one line each with every column of their register,
// written to a text file for a spreadsheet or another program. Every filter is a range of codes.
#include "partners/FiltroRelClientes.h"
#include "platform/Report.h"

#include <memory>

class TFrm_Rel2FichaCliente : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_Rel2FichaCliente(QWidget* parent = nullptr);
    ~TFrm_Rel2FichaCliente() override;

    QLineEdit* Edt_EstEntr = nullptr;
    QLineEdit* Edt_EstCob = nullptr;
    QLineEdit* Edt_CidEntr = nullptr;
    QLineEdit* Edt_CidCob = nullptr;
    QLineEdit* Edt_baiEntr = nullptr;
    QLineEdit* Edt_BaiCob = nullptr;
    QLineEdit* Edt_CdClie = nullptr;
    QLineEdit* Edt_Cdclie2 = nullptr;
    QLineEdit* Edt_CdCom = nullptr;
    QLineEdit* Edt_CdCom2 = nullptr;
    QLineEdit* Edt_CdRat = nullptr;
    QLineEdit* Edt_CdRat2 = nullptr;
    QLineEdit* Edt_CdArea1 = nullptr;
    QLineEdit* Edt_CdArea2 = nullptr;
    QLabel* LblUfOutros1 = nullptr;
    QLabel* LblUfOutros2 = nullptr;
    QLabel* LblCidadeOutros1 = nullptr;
    QLabel* LblCidadeOutros2 = nullptr;
    QLabel* LblBaiOutros1 = nullptr;
    QLabel* LblBaiOutros2 = nullptr;
    QLabel* LblCliente1 = nullptr;
    QLabel* LblCliente2 = nullptr;
    QLabel* LblComissionado1 = nullptr;
    QLabel* LblComissionado2 = nullptr;
    QLabel* LblRamo = nullptr;
    QLabel* LblRamo2 = nullptr;
    QLabel* LblArea1 = nullptr;
    QLabel* LblArea2 = nullptr;

    std::unique_ptr<Query> Qr_Relatorio;
    report::Report QuickRep1;   // the text layout, exported only

    void TFrame11TbListarClick() override;
    // Rebuilds and opens the query from the ranges; false (after the message) when no client matches.
    bool MontaConsulta();

protected:
    void FormShow() override;

private:
    void MontaTexto();
    QString documento_, identidade_, endereco_;
};

extern TFrm_Rel2FichaCliente* Frm_Rel2FichaCliente;
