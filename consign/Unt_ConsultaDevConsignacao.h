#pragma once
// The list of the consignment returns whose origin (the consignee) is the current store, with the
// items of the current one: include, alter and delete one-note returns through their editor and
// the deletion that takes everything back, the printed return, and the NF-e text of a return.
// The several-note list (TFrm_ConsultaDevConsignacao1) is the same window for the other kind.
#include "core/ComandosChaveNfe.h"
#include "core/ListaDaLoja.h"
#include "db/Decimal.h"

class Query;
class QTableView;
class TFrm_CabDevConsignacao;

class TFrm_ConsultaDevConsignacao : public TListaDaLoja {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDevConsignacao(QWidget* parent = nullptr);
    ~TFrm_ConsultaDevConsignacao() override;

    QTableView* dbg1;                 // the current return's items
    DataSetModel* ModeloItens;
    Query* Qr_Itens;
    // "Chave NF-e" and "XML autorizados": the key of the document's authorised note.
    ComandosChaveNfe ComandosChave;

    void CarregaItens();
    bool VariasNotas() const { return variasNotas_; }

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    // The NF-e text of the current return ("Duplicata").
    void GeraNfeTxt() override;

    // The print's labels.
    report::Label* LblDocumento = nullptr;
    report::Label* LblData = nullptr;
    report::Label* LblRepresentante = nullptr;
    report::Label* LblOrigem = nullptr;
    report::Label* LblDestino = nullptr;
    report::Label* LblConsignacao = nullptr;
    report::Label* LblNf = nullptr;
    report::Label* LblNfe = nullptr;
    report::Label* LblIcms = nullptr;
    report::Label* LblCfop = nullptr;
    report::Label* LblValorItem = nullptr;
    report::Label* LblFichaTecnica = nullptr;
    report::Label* LblItens = nullptr;
    report::Label* LblTotal = nullptr;
    report::Label* LblObs = nullptr;

protected:
    TFrm_ConsultaDevConsignacao(bool variasNotas, QWidget* parent);
    void MontaRelatorio() override;
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    bool PreparaImpressao() override;
    // The editor of the list's kind, for include or alter.
    virtual TFrm_CabDevConsignacao* CriaEditor();

private:
    const bool variasNotas_;
    bool fichaTecnica_ = false;
    double somaQuantidade_ = 0;
    Decimal somaValor_{0, 2};   // the printed lines added
    int somaItens_ = 0;
};

extern TFrm_ConsultaDevConsignacao* Frm_ConsultaDevConsignacao;

// The menu entries "Vendas" > "Devolução de consignação" > "Devolução de uma nota" and
// "Devolução de várias notas".
void RegistraJanelasDevolucaoConsignacao();
