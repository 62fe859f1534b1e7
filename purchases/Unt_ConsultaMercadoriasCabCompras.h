#pragma once
// The item grid of the purchase being entered: the entry's in-memory items with their totals, the
// include and alter through the item dialog, the delete that renumbers the rest, and a title click
// that sorts. Read-only in place: rows change only through the dialog's checks.
#include <QDialog>

class DataSetModel;
class QLabel;
class QPushButton;
class TBotaoPainel;
class QTableView;
class TFrameBase;
class TFrm_DetalhesCabCompras;

class TFrm_ConsultaMercadoriasCabCompras : public QDialog {
    Q_OBJECT
public:
    TFrm_ConsultaMercadoriasCabCompras(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent = nullptr);
    ~TFrm_ConsultaMercadoriasCabCompras() override;

    TFrameBase* TFrameBase1;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    QLabel* LblTotProdutos;
    QLabel* lbldescnota;
    QLabel* LblTotNota;
    QLabel* lblit;
    // The include of the variant dialog (reference, colour, size): hidden unless the installation
    // offers it (IncluiVariantesCompra), for shops whose products are variants.
    TBotaoPainel* TbIncluir;

    void TotalizaProdutos();
    void TFrameBase1TbIncluirClick();
    void TbIncluirClick();
    void TFrameBase1TbAlterarClick();
    void TFrameBase1TbExcluirClick();
    void Dbg_GridTitleClick(int coluna);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AbreDialogo(bool inclusao);
    TFrm_DetalhesCabCompras& cab_;
};

extern TFrm_ConsultaMercadoriasCabCompras* Frm_ConsultaMercadoriasCabCompras;

// Where the installation shows the hidden windows (its one setting, `[menu] mostrar_ocultos`, set
// in the parameters window): the grid offers the include by the supplier's reference, colour and
// size. Off without it.
bool IncluiVariantesCompra();

// The header's products window: the grid above, modal.
void MostraProdutosDaCompra(TFrm_DetalhesCabCompras& cabecalho, const QString& caption);
