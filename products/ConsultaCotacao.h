#pragma once
// The packagings of one item in the older per-store table (TABMCR), with their costs, prices and
// stock; its price quotations (COTACAOMRC) are what "Alterar" looks for.
#include "core/ListaCadastro.h"

class TFrm_ConsultaCotacao : public TListaCadastro {
    Q_OBJECT
public:
    // The packagings of `produto`; the caller opens Qr_CotacaoMrc and sets the caption.
    explicit TFrm_ConsultaCotacao(const QString& produto, QWidget* parent = nullptr);
    ~TFrm_ConsultaCotacao() override;

    const QString& Produto() const { return produto_; }

    // ------------------------------------------------------------ handlers
    void TFrameBase1TbIncluirClick() override {}
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override {}
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    void showEvent(QShowEvent* event) override;

private:
    QString produto_;
    bool mostrada_ = false;
};

extern TFrm_ConsultaCotacao* Frm_ConsultaCotacao;

// Opens the packagings of an item captioned "PRODUTO: " + its description, with its quotations
// in Qr_CotacaoMrc, modally.
void AbreConsultaCotacao(const QString& produto, const QString& descricao);
