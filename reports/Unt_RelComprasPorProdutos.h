#pragma once
// Purchases by product: the purchase items of the current store entered in a range of dates,
// summed per store, product and colour in quantity and cost, with supplier and product ranges, a
// group and a sub-group. The controlled products' text file stands on the same panel.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;

class TFrm_RelComprasPorProduto : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelComprasPorProduto(QWidget* parent = nullptr);
    ~TFrm_RelComprasPorProduto() override;

    QLineEdit* Edt_FornecIni;
    QLineEdit* Edt_FornecFim;
    QLineEdit* Edt_MercIni;
    QLineEdit* Edt_mercfim;
    QDateEdit* data1;
    QDateEdit* data2;
    QLineEdit* Edt_Grupo;
    QLineEdit* Edt_sgrupo;
    QLabel* LblDsFornecedor;
    QLabel* LblDsFornecedor1;
    QLabel* LblDsProduto;
    QLabel* LblDsProduto1;
    QLabel* LblDescGrupo;
    QLabel* LblDescSGrupo;
    QLabel* LblAviso;
    QPushButton* BtnfornecIni;
    QPushButton* BtnFornecFim;
    QPushButton* BtnMercIni;
    QPushButton* BtnMercFim;
    QPushButton* BtnGrupo;
    QPushButton* BtnSubgrupo;

    std::unique_ptr<Query> Qr_relatorio;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    // Builds the query and the filter line; none after its message.
    virtual std::optional<ConsultaRel> Monta();
    QString Parametros() const { return parametros_; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    // The tables, joins and conditions both reports share, from "from" on; the filter line when given.
    QString OrigemECondicoes(QVariantMap& parametros, QString* linha) const;
    std::unique_ptr<Query> QrProdutos;   // the product lookup's own rows
    QString parametros_;

private:
    void MontaRelatorio();
    double totalQuantidade_ = 0;
    Decimal totalCusto_ = Decimal(0, 2);
};

extern TFrm_RelComprasPorProduto* Frm_RelComprasPorProduto;
