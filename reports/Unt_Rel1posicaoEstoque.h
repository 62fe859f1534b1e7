#pragma once
// The stock position by group and sub-group: the stock of each product of the current store at a
// date in whole units (entries and exits each summed and rounded), valued at the register's cost
// and first sale price, with sub-group, group and report totals.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TGrupoOpcoes;

class TFrm_Rel1posicaoestoque : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_Rel1posicaoestoque(QWidget* parent = nullptr);
    ~TFrm_Rel1posicaoestoque() override;

    QDateEdit* Dtp_Data;
    QLineEdit* Edt_FornecIni;
    QLineEdit* Edt_MercIni;
    QLineEdit* Edt_Grupo;
    QLineEdit* Edt_sgrupo;
    QLabel* LblDsFornecedor;
    QLabel* LblDsProduto;
    QLabel* LblDescGrupo;
    QLabel* LblDescSGrupo;
    QLabel* LblAviso;
    TGrupoOpcoes* RgOrdem;     // "Código material", "Descrição"
    TGrupoOpcoes* RgTipo;      // "Produtos venda", "Matéria prima", "Uso e consumo", "Todos"
    TGrupoOpcoes* RgValores;   // "Imprimir preços  de custo e de venda": "Sim", "Não"

    std::unique_ptr<Query> Qr_Relat;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;

    void TFrame11TbListarClick() override;
    bool Monta();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Totais {
        double custo = 0, venda = 0;
    };
    void MontaRelatorio();
    double estoque_ = 0;
    Totais subgrupo_, grupo_, geral_;
    std::vector<report::Item*> precos_;
};

extern TFrm_Rel1posicaoestoque* Frm_Rel1posicaoestoque;
