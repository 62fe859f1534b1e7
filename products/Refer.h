#pragma once
// The references list: REFERENCIA with its supplier, group and sub-group over Qr_Refer, the
// references of type "P" until a title click (then every type, in the clicked column's order).
// "Incluir" and "Alterar" open the reference window; "Excluir" deletes the reference row alone,
// with its audit row (its tax row and the products made from it stay).
#include "core/ListaCadastro.h"

class TFrm_Refer : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_Refer(QWidget* parent = nullptr);
    ~TFrm_Refer() override;

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    bool PodeExcluir() override;
    RegistroAuditoria AuditoriaExclusao() override;
    void ExcluiRegistro(Transaction& transacao) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool iniciada_ = false;
};

extern TFrm_Refer* Frm_Refer;

// The menu entry "Referencia".
void AbreReferencias();
