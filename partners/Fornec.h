#pragma once
// The supplier list: the parties of one kind of FORNEC (the main window's TipoFornecedor:
// "Fornecedores", "Outros Fornecedores" or "Transportadores") in a read-only grid over
// DmQuiroval->Qr_Fornec, the status filter, the column search, the bar that includes and alters
// through the supplier editor, deletes (when no purchase order, purchase, payable, product or
// client's carrier names the party, with an audit row) and prints the list.
#include "core/ListaCadastro.h"

class TRadioGroup;
class TFrm_DetalhesFornec;

class TFrm_Fornec : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_Fornec(QWidget* parent = nullptr);
    ~TFrm_Fornec() override;

    TRadioGroup* RgSituacao;   // "Ativos", "Inativos", "Todos"
    QWidget* dbnvgr1;           // first, prior, next, last over the list

    void RgSituacaoClick();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    // Red for an inactive party, navy for an active one.
    QColor CorTextoLinha(int linha) const override;

    // The kind condition of the list ("Tipo='F'", ...), from TipoFornecedor.
    static QString CondicaoTipo();

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    RegistroAuditoria AuditoriaExclusao() override;
    QString CondicaoDaPesquisa() const override;
    void PreparaPesquisa(const QString& campo) override;
    void MontaRelatorio() override;
    void showEvent(QShowEvent* event) override;
    void FormCloseFornec();
    void closeEvent(QCloseEvent* event) override;
    void done(int resultado) override;

private:
    QString CondicaoSituacao() const;
    bool carregada_ = false;
};

extern TFrm_Fornec* Frm_Fornec;

// The menu entries "Fornecedores de produtos", "Outros fornecedores" and "Transportadoras".
void RegistraJanelasFornecedores();
