#pragma once
// The products for sale with the current product's photo beside the grid (the sale-price-1 list's
// panel) and the product register's actions: include and alter through the product editor, the
// deletion with its checks and audit row, the printed list with cost and margin, the product's
// notes, its rows per store, its movements, its quotations and the shop scale's files.
#include "products/Produtos.h"
#include "products/Produtos1.h"

class QPushButton;

class TFrm_Produtos3 : public TFrm_Produtos1 {
    Q_OBJECT
public:
    explicit TFrm_Produtos3(QWidget* parent = nullptr);
    ~TFrm_Produtos3() override;

    QPushButton* BtnFicha;
    QPushButton* BtnEmpresas;
    QPushButton* BtnMovimentacao;
    QPushButton* BtnCotacao;
    QPushButton* btnExportar;    // "Balança": the shop scale's three files

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void BtnFichaClick();
    // "Empresas" (the rows maintained, captioned with the balance of every store) and "Movim".
    void AbreEmpresas(const QString& contexto);
    void BtnCotacaoClick();

protected:
    bool PodeExcluir() override;
    RegistroAuditoria AuditoriaExclusao() override;
    void ExcluiRegistro(Transaction& transacao) override;
    void MontaRelatorio() override;

private:
    void AbreEditor(const QString& modo, const QString& codigo);
    ImpostosLinhaProduto impostosLinha_;
};

extern TFrm_Produtos3* Frm_Produtos3;

// The desktop's "Produtos com foto".
void RegistraListaProdutosComFoto();
