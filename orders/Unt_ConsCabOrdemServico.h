#pragma once
// The assembly orders of the current store by situation: opens an order in its header
// (TFrm_CabOrdemServico), deletes a pending order with its audit row in one commit, and prints the
// supplies summary of an order through the printout form. Served orders are listed navy, pending
// ones red. Assembly orders are made from sales orders, not here.
#include "core/ListaCadastro.h"

class TRadioGroup;

class TFrm_ConsCabOrdemServico : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsCabOrdemServico(QWidget* parent = nullptr);
    ~TFrm_ConsCabOrdemServico() override;

    TRadioGroup* RgSituacao;   // "Pendentes", "Atendidos", "Todos"

    void RgSituacaoClick();
    // Reloads with the situation filter and stands on the order.
    void PosicionaOrdem(int ordem);
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    QColor CorTextoLinha(int linha) const override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int OrdemAtual() const;
    QString situacao() const;
    bool iniciada_ = false;
};

extern TFrm_ConsCabOrdemServico* Frm_ConsCabOrdemServico;

// The menu entry's list: the caption with the store box, shown modally.
void AbreConsCabOrdemServico();
