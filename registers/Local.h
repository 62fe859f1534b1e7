#pragma once
// The list of the stores of the group ("Empresas", LOJA.TLOJA "P") or of the consignees
// ("Consignados", TLOJA "C"), as the main window's ContextoMenu says; the way in to the store form.
#include "core/ListaCadastro.h"

#include <functional>

// The store form belongs to the store register's own unit, which sets this opener; while it is
// unset the list cannot include or alter. It receives the mode and the caption the list chose
// ("Inclusão de empresa", "Alteração do consignado : 002" ...), prepares the form as that mode
// asks (for an inclusion "0" as the last NF-e number and the copy source shown; for an
// alteration the current row of Qr_Local, the code disabled, the copy source hidden) and returns
// it unshown; the list shows it modally. It may return null to show nothing.
using CriaFormLoja = std::function<QDialog*(bool inclusao, const QString& caption)>;
extern CriaFormLoja CriaDetalhesLoja;

class TFrm_Local : public TListaCadastro {
public:
    explicit TFrm_Local(QWidget* parent = nullptr);
    ~TFrm_Local() override;

    // ContextoMenu "Consignados": consignees; any other value: companies.
    static bool Consignados();

    // The list's own handlers where it differs from the common flow.
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }   // the store form comes from CriaDetalhesLoja
    bool PodeExcluir() override;
    QString RecusaExclusao(Transaction& transacao) override;
    void ExcluiRegistro(Transaction& transacao) override;
    void MontaRelatorio() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int resultado) override;
    // The column search stays within the list's kind of rows.
    QString CondicaoDaPesquisa() const override { return CondicaoDoTipo(); }

private:
    QString CondicaoDoTipo() const;
    // Closing clears the scratch queries and the search strings; Qr_Local stays open for the
    // windows that read it (the main window's store box, the store form).
    void FechaAuxiliares();
};

extern TFrm_Local* Frm_Local;
