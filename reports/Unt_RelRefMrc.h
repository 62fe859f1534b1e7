#pragma once
// The price list by supplier reference: the store's sale products, one line per reference with the
// description and first sale price of the product that stands for it, in blocks by group. The
// lines go through the work table REFMRC, each user's run with its own rows.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TRadioGroup;

class TFrm_RelRefMrc : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelRefMrc(QWidget* parent = nullptr);
    ~TFrm_RelRefMrc() override;

    QLineEdit* Edt_MercIni;
    QLineEdit* Edt_Grupo;
    QLineEdit* Edt_SGrupo;
    QLineEdit* Edt_FornecIni;
    QLabel* LblDsProduto;
    QLabel* LblDsGrupo1;
    QLabel* LblDescSubGrupo;
    QLabel* LblDsFornecedor;
    QPushButton* BtnMercIni;
    QPushButton* BtnGrupoIni;
    QPushButton* BtnSGrupoClick;
    QPushButton* BtnfornecIni;
    TRadioGroup* RgOrdem;   // "Código do material", "Descrição", "Fornecedor/Descrição"

    std::unique_ptr<Query> Qr_Relatorio;
    std::unique_ptr<Query> Qr_RefMrc;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QRLabel1 = nullptr;

    void TFrame11TbListarClick() override;
    // The user's rows of REFMRC written again from the products the filters select, the deletion
    // and the refill committed together, then shown; false (REFMRC as it was) when no product is
    // found or the refill fails.
    bool PreencheRefMrc();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
};

extern TFrm_RelRefMrc* Frm_RelRefMrc;
