#pragma once
// The list of the current store's purchase returns with the lines of the current one: include and
// alter through the editor, the deletion with the reversal of everything the return posted, the
// printed return "Devolução de compra de fornecedor" and the NF-e text of the current return.
#include "core/ComandosChaveNfe.h"
#include "core/ListaDaLoja.h"
#include "db/Decimal.h"

class Query;
class QTableView;

class TFrm_ConsultaDevCompras : public TListaDaLoja {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDevCompras(QWidget* parent = nullptr);
    ~TFrm_ConsultaDevCompras() override;

    QTableView* DBGrid1;              // the current return's lines
    DataSetModel* ModeloItens;
    Query* qry_Mercad;
    // "Chave NF-e" and "XML autorizados": the key of the document's authorised note.
    ComandosChaveNfe ComandosChave;

    void CarregaItens();

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    // The NF-e text of the current return ("Duplicata").
    void GeraNfeTxt() override;

    // The print's labels.
    report::Label* LblNota = nullptr;
    report::Label* LblData = nullptr;
    report::Label* LblFornecedor = nullptr;
    report::Label* LblMotivo1 = nullptr;
    report::Label* LblMotivo2 = nullptr;
    report::Label* LblTotalLinha = nullptr;
    report::Label* LblIpiLinha = nullptr;
    report::Label* LblTotalProdutos = nullptr;
    report::Label* LblTotalIpi = nullptr;
    report::Label* LblTotalTitulos = nullptr;

protected:
    void MontaRelatorio() override;
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    bool PreparaImpressao() override;

private:
    // The lines as printed.
    Decimal totalProdutos_ = Decimal(0, 2), totalIpi_ = Decimal(0, 2), totalTitulos_ = Decimal(0, 2);
};

extern TFrm_ConsultaDevCompras* Frm_ConsultaDevCompras;

// The menu entry "Compras" > "Devoluções" > "Cadastro".
void RegistraJanelasDevolucaoCompras();
