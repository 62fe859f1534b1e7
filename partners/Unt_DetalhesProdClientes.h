#pragma once
// Links one product to the client the client editor shows (PRODUTOSCLIENTE): the code typed or
// looked up among the active products, its description shown, and the editor's product grid
// reopened on it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFrame2;
class TFrm_DetalhesClientes;

class TFrm_DetalhesProdClientes : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesProdClientes(TFrm_DetalhesClientes* editor, QWidget* parent = nullptr);
    ~TFrm_DetalhesProdClientes() override;

    QLineEdit* Edt_CdMrc;
    QPushButton* BtnMercIni;
    QLabel* LblDsProduto;
    TFrame2* TFrame21;

    // The product's description into LblDsProduto; true when the code is empty or found.
    bool descricoesf2();
    void BtnMercIniClick();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_DetalhesClientes* editor_;
    bool mostrada_ = false;
    bool saindo_ = false;
};

extern TFrm_DetalhesProdClientes* Frm_DetalhesProdClientes;
