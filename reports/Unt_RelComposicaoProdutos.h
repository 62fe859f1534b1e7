#pragma once
// The product composition report: for one product, the products of one group or all products,
// each product's composition exploded down to four levels, each component with its quantity in
// one unit of the top product, its unit cost and the cost of that quantity.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>

class MemTable;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;

class TFrm_RelComposicaoProdutos : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelComposicaoProdutos(QWidget* parent = nullptr);
    ~TFrm_RelComposicaoProdutos() override;

    QLineEdit* Edt_MercIni;
    QLineEdit* Edt_Grupo;
    QPushButton* BtnMercIni;
    QPushButton* BtnGrupo;
    QLabel* LblDsProduto;
    QLabel* LblDescGrupo;

    std::unique_ptr<Query> qr1;          // the products selected
    std::unique_ptr<MemTable> Linhas;    // each product's line followed by its components' lines
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;

    void TFrame11TbListarClick() override;
    // Selects the products, explodes their compositions and shows them: false when nothing was shown.
    bool Monta();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
};

extern TFrm_RelComposicaoProdutos* Frm_RelComposicaoProdutos;
