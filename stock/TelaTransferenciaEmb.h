#pragma once
// The transfers between the packagings of the current store: the list (TFrm_ConsultaTransfEmb:
// include, delete with the reversal, print), the document form (TFrm_CabTransferenciaEmb) and its
// line dialog (TFrm_DetalhesMercTransfEmb). Each line moves one product of one packaging in the
// direction of the movement code chosen on it; a saved document is never altered.
#include "stock/TelaTransferencia.h"

struct LinhaTransfEmb;

class TFrm_CabTransferenciaEmb : public TDocumentoTransferencia {
    Q_OBJECT
public:
    explicit TFrm_CabTransferenciaEmb(QWidget* parent = nullptr);
    ~TFrm_CabTransferenciaEmb() override;

    void PreparaInclusao();

    void Btn_SalvarClick() override;
    void Btn_IncluirClick() override;
    void Btn_ExcluirClick() override;
    void Btn_SairClick() override;

    void AdicionaLinha(const LinhaTransfEmb& linha, const QString& descricao);
    QList<LinhaTransfEmb> Linhas() const;
};

class TFrm_DetalhesMercTransfEmb : public TItemTransferencia {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercTransfEmb(TFrm_CabTransferenciaEmb& documento, QWidget* parent = nullptr);
    ~TFrm_DetalhesMercTransfEmb() override;

    QLineEdit* Edt_Qtde;
    QLineEdit* Edt_Motivo;
    QToolButton* btnBtnMovim;
    QLabel* lblDsMotivo;
    QLineEdit* Edt_Custo;
    QLineEdit* Edt_Lote;
    QLineEdit* Edt_Cor;

    void BtnMercClick() override;
    void btnBtnMovimClick();
    bool VerificaProduto();
    bool VerificaMovimento();
    void Edt_CustoExit();
    void Btn_SalvarClick() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_CabTransferenciaEmb& documento_;
};

class TFrm_ConsultaTransfEmb : public TListaTransferencia {
    Q_OBJECT
public:
    explicit TFrm_ConsultaTransfEmb(QWidget* parent = nullptr);
    ~TFrm_ConsultaTransfEmb() override;

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override { }
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

protected:
    QString CondicaoDaPesquisa() const override;
    void MontaRelatorio() override;
    void ExcluiDoBanco(int numero) override;
    void AbreItensRelatorio() override;
};

extern TFrm_ConsultaTransfEmb* Frm_ConsultaTransfEmb;
extern TFrm_CabTransferenciaEmb* Frm_CabTransferenciaEmb;
extern TFrm_DetalhesMercTransfEmb* Frm_DetalhesMercTransfEmb;

void AbreConsultaTransfEmb();
