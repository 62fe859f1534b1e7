#pragma once
// The agency sales report ("Vendas de terceiros", Letter landscape): the agency sales of the
// current store in a period with the firm's and the representative's commission on each, then
// the totals per representative and per payment means, under eight filters whose values are all
// bound parameters.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <memory>

class QDateEdit;

class TFrm_RelBoletoVendas1 : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoVendas1(QWidget* parent = nullptr);
    ~TFrm_RelBoletoVendas1() override;

    QDateEdit* Dtp_Data1;              // "Data inicial"
    QDateEdit* Dtp_Data2;              // "Data final"
    QLineEdit* Edt_CdCom;              // "Representante"
    QLineEdit* Edt_CdFrn;              // "Fornecedor"
    QLineEdit* Edt_clienteini;         // "Cliente"
    QLineEdit* Edt_EstEntr;            // "Estado"
    QLineEdit* Edt_CidEntr;            // "Cidade"
    QLineEdit* Edt_baiEntr;            // "Bairro"
    QLineEdit* Edt_CdRat;              // "Ramo de atividade"
    QLabel* LblComis;
    QLabel* LblFornecedor;
    QLabel* LblCliente;
    QLabel* LblEstado;
    QLabel* LblCidade;
    QLabel* LblBairro;
    QLabel* LblRamo;
    std::unique_ptr<Query> Qr_Boleto;
    std::unique_ptr<Query> Qr_Vendedores;
    std::unique_ptr<Query> Qr_Meio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblParametros = nullptr;

    // The parameters text of the filters as filled.
    QString TextoParametros() const;
    // Opens the three queries and shows the report; false when nothing was shown.
    bool Monta();
    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    Decimal totalVendas_{0, 2}, totalComissao_{0, 2}, totalComissaoRepr_{0, 2};
    Decimal totalRepresentantes_[3] = {{0, 2}, {0, 2}, {0, 2}};
    Decimal totalMeios_{0, 2};
};

extern TFrm_RelBoletoVendas1* Frm_RelBoletoVendas1;
