#pragma once
// The purchase-return editor: the supplier and the purchase (checked, then locked), the purchase's
// items as the return's lines, the fiscal data, the payables to discount, and the save that writes
// the header and posts the lines and discounts in one transaction (returns/LancamentoDevCompras.h).
// The line dialog and the discount windows change only its two in-memory lists, which they reach
// through its global instance; nothing reaches the database before "Salvar". The header is the
// editor's field table (core/EditorDocumento.h): the list hands it its row (AbreDocumento) or an
// inclusion (IncluiDocumento), and its save is the base's one flow.
#include "returns/LancamentoDevCompras.h"

#include "core/DialogoComSaida.h"
#include "core/EditorDocumento.h"
#include <QPointer>

class MemTable;
class DataSetModel;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TBotaoPainel;
class TFrameBotoesDeBaixo;
class TFrm_ConsultaDevTitulos;

class TFrm_DetalhesCabDevCompras : public TDialogoComSaida, public EditorDocumento {
    Q_OBJECT
public:
    explicit TFrm_DetalhesCabDevCompras(QWidget* parent = nullptr);
    ~TFrm_DetalhesCabDevCompras() override;

    QLabel* LblBoleto;
    QLineEdit* Edt_Fornec;
    QToolButton* BtnFornec;
    QLabel* LblFornecedor1;
    QLineEdit* Edt_Compra;
    QToolButton* BtnCompra;
    QLineEdit* Edt_NfDev;
    QDateEdit* Dtp_Data;
    QCheckBox* Ckbox;
    QPushButton* BtnTitulos;
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_CfOp1;
    QToolButton* BtnCfop;
    QLabel* LblOperacao1;
    QLineEdit* Edt_Motivo1;
    QLineEdit* Edt_Motivo2;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    QLabel* LblTotalNota;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;
    QPushButton* BtnExcluirProdutos;

    // The lines (CdMrc, DescrMerc, Cor, Qtde, prunit, Ipi, Total) and the discount entries
    // (NPARCELA, SeqContasPagar, obs, Descontar, CdMpg, descrmeio, dtvenc).
    MemTable* ClientDataSet;
    MemTable* ClientDataSetTit;

    bool Inclusao() const;
    QString Loja() const;
    int Numero() const;           // 0 for a return not saved
    int Fornecedor() const;

    // ------------------------------------------------------------ handlers
    void FormShow();
    // The supplier and purchase check; true when it passed.
    bool Descricoesf2();
    void Edt_CfOp1Exit();
    void Edt_CompraExit();
    void Edt_IcmsExit();
    void CarregaProdCompras();
    void CarregaProdutos();
    void CarregaTitulos();
    void Totaliza();
    void BtnFornecClick();
    void BtnCompraClick();
    void BtnCfopClick();
    void BtnTitulosClick();
    void Btn_AlterarClick();
    void Btn_ExcluirClick();
    void BtnExcluirProdutosClick();
    void Btn_SalvarClick();
    void Btn_SairClick();

    // The lists as the save reads them.
    QList<LinhaDevCompra> Linhas() const;
    QList<TituloDevCompra> Titulos() const;
    // The total label read back, in centavos.
    Centavos TotalMostrado() const;
    // The entries' sum equals the total shown.
    bool TotalBateComTotalTitulos() const;

protected:
    // A stored return: its number and caption, the purchase and the date locked.
    void AoAbrir(const DataSet& linha) override;
    bool ConfereDocumento() override;
    // "Confirma a gravação ?" and, with entries whose total is not the lines', whether to save anyway.
    bool ConfirmaGravacao() override;
    QVariant GravaDocumento(Transaction& transacao) override;
    QVariant ValorDaChave(const QString& coluna, const QVariant& documento) const override;
    void AposGravar(const QVariant& numero) override;
    void FechaDocumento() override { Fecha(); }
    void showEvent(QShowEvent* event) override;
    void PedeSaida() override { Btn_SairClick(); }
    void AoFechar() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AcrescentaLinhas(const QList<LinhaDevCompra>& linhas);
    void ReabreLista(int numero);
    QList<LinhaDevCompra> linhasGravadas_;
    QList<TituloDevCompra> titulosGravados_;
    bool mostrada_ = false;
    bool avisando_ = false;
};

extern TFrm_DetalhesCabDevCompras* Frm_DetalhesCabDevCompras;
