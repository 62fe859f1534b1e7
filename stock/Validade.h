#pragma once
// The batch and expiry list: the stock movements that carry a batch, over all stores, of the
// variants that still have stock in the movement's store, soonest expiry first (Qr_Validade, which
// the main window fills). Read-only.
#include "core/ListaCadastro.h"

class QLabel;

class TFrm_Validade : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_Validade(QWidget* parent = nullptr);
    ~TFrm_Validade() override;

    QLabel* LblStatus;

    // The bar's label, as the opener gives it.
    void DefineTituloBarraValidade(const QString& titulo) { TituloBarra = titulo; }

    // ------------------------------------------------------------ handlers
    void Dbg_GridTitleClick(int coluna) override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    void TFrameBase1TbIncluirClick() override { }
    void TFrameBase1TbAlterarClick() override { }
    void TFrameBase1TbExcluirClick() override { }

    // The same rows ordered by a column of the grid (its field).
    void CarregaValidade(const QString& campo);

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
};

extern TFrm_Validade* Frm_Validade;

// The menu item: fills Qr_Validade (an empty result is said and the window opens anyway), then
// the window under the main window's caption, with the edition's colour; modal.
void AbreValidadeLotes();
