#pragma once
// The birthdays report: the clients whose birthday falls between two day-and-month values (the day
// range and the month range apply each on its own), ordered by month and day, with their address
// and contacts, narrowed by state, city, district, client and representative.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>

class TFrm_RelAniversario : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelAniversario(QWidget* parent = nullptr);
    ~TFrm_RelAniversario() override;

    QLineEdit* Edt_EstEntr;
    QLineEdit* Edt_CidEntr;
    QLineEdit* Edt_baiEntr;
    QLineEdit* Edt_CdClie;
    QLineEdit* Edt_CdCom;
    QLineEdit* Datai;            // masked 99/99: day, then month
    QLineEdit* Dataf;
    QPushButton* BtnEstOutro1;
    QPushButton* BtnCidOutro1;
    QPushButton* BtnBaiOutro1;
    QPushButton* BtnCliente1;
    QPushButton* BtnComissionado1;
    QLabel* LblUfOutros1;
    QLabel* LblCidadeOutros1;
    QLabel* LblBaiOutros1;
    QLabel* LblCliente1;
    QLabel* LblComissionado1;
    std::unique_ptr<Query> Qr_Relatorio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LBlCpf = nullptr;
    report::Label* LblCep = nullptr;
    report::Label* LblLogradouro = nullptr;
    report::Label* LblQuantidade = nullptr;

    void TFrame11TbListarClick() override;
    // Builds and opens the query; false after the message when a box is wrong or nobody is found.
    bool Monta();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    void QRBand7BeforePrint();
    int quantidade_ = 0;
};

extern TFrm_RelAniversario* Frm_RelAniversario;
