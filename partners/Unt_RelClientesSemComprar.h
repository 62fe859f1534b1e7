#pragma once
// The active clients whose last purchase is older than a number of days, or who never bought,
// grouped by their representative and previewed.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>

class TFrm_RelClientesSemComprar : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelClientesSemComprar(QWidget* parent = nullptr);
    ~TFrm_RelClientesSemComprar() override;

    QLineEdit* Edt_CdCom = nullptr;
    QLineEdit* Edt_Estado = nullptr;
    QLineEdit* Edt_Cidade = nullptr;
    QLineEdit* Edt_bairro = nullptr;
    QLineEdit* EdtQtde = nullptr;
    QPushButton* BtnCdCom1 = nullptr;
    QPushButton* BtnEstOutro1 = nullptr;
    QPushButton* BtnCidOutro1 = nullptr;
    QPushButton* BtnBaiOutro1 = nullptr;
    QLabel* LblComis = nullptr;
    QLabel* LblUf = nullptr;
    QLabel* LblCidade = nullptr;
    QLabel* LblBairro = nullptr;

    std::unique_ptr<Query> Qr_clientes;
    report::Report QuickRep1;
    report::Label* LblEmpresa = nullptr;
    report::Label* Lbltitulo = nullptr;
    report::Label* LblParametros = nullptr;

    void TFrame11TbListarClick() override;
    // Checks the day count, rebuilds and opens the query; false (after the message) otherwise.
    bool MontaConsulta();
    // Today, for the day count (a test fixes it).
    QDate Hoje;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
};

extern TFrm_RelClientesSemComprar* Frm_RelClientesSemComprar;
