#pragma once
// The inventory of the current store: the list of its active sale-product rows with their counts
// (Qr_MerlojAtivas), the count of one row, the count date for the whole store, the clearing of
// the count, the count with a bar-code reader and the adjustment run; the counting sheet and the
// difference report open from it.
#include "core/ListaCadastro.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TFrame2;

class TFrm_DetalhesCont : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_DetalhesCont(QWidget* parent = nullptr);
    ~TFrm_DetalhesCont() override;

    QPushButton* SpeedButton1;       // "Zerar Dados"
    QPushButton* SpeedButton2;       // "Atualizar Data"
    QPushButton* Btn_RelDiferenca;   // "Rel. diferença de inventário"
    QPushButton* Btn_RelContagem;    // "Folha de contagem de estoque"
    QPushButton* Btn_Ajuste;         // "Ajuste de estoque"
    QPushButton* SpeedButton3;       // "Contagem com leitor de dados"

    // The bar's label, as the opener gives it.
    void DefineTituloBarraCont(const QString& titulo) { TituloBarra = titulo; }
    // The store of the inventory (the current store).
    QString Loja() const;
    // Re-reads the list and returns to the row of that product and variant (when it is still there).
    void RelerLista(const QString& produto = QString(), const QString& cor = QString());

    // ------------------------------------------------------------ handlers
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Btn_AjusteClick();
    void Btn_RelContagemClick();
    void Btn_RelDiferencaClick();
    void Dbg_GridTitleClick(int coluna) override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    // The count of the selected row (double click, Enter).
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbIncluirClick() override { }
    void TFrameBase1TbExcluirClick() override { }

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    void showEvent(QShowEvent* event) override;

private:
    bool aberta_ = false;
};

extern TFrm_DetalhesCont* Frm_DetalhesCont;

// The menu item "Inventário": caption, bar label and colour; modal.
void AbreInventario();

// The count of one row.
class TFrm_Cnt1 : public QDialog {
    Q_OBJECT
public:
    // The row counted: product, variant, store, its count date (invalid: today) and count.
    TFrm_Cnt1(const QString& produto, const QString& cor, const QString& loja, const QDate& data, double contagem,
              QWidget* parent = nullptr);
    ~TFrm_Cnt1() override;

    QDateEdit* Edt_Data;             // "Data"
    QLineEdit* Edt_EstFisico;        // "Quantidade"
    TFrame2* TFrame21;

    void TFrame21Btn_SalvarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString produto_, cor_, loja_;
};

extern TFrm_Cnt1* Frm_Cnt1;

// The count date of every active row of the store.
class TFrm_AtualizaData : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_AtualizaData(const QString& loja, QWidget* parent = nullptr);
    ~TFrm_AtualizaData() override;

    QDateEdit* Edt_Data;
    QPushButton* BtnSalvar;          // "&Salvar"
    QPushButton* BtnSair;            // "&Sair"

    void BtnSalvarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString loja_;
};

extern TFrm_AtualizaData* Frm_AtualizaData;

// Counting piece by piece: each code the reader types and ends with Enter counts one piece.
class TFrm_Telacoletor : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Telacoletor(TFrm_DetalhesCont* inventario, QWidget* parent = nullptr);
    ~TFrm_Telacoletor() override;

    QLineEdit* Edt_MercIni;          // "Produto"
    QToolButton* BtnMercIni;
    QLabel* LblDsProduto;
    QPushButton* BtnSair;            // "&Sair"

    // Enter in the product field: one piece of the typed product.
    void Edt_MercIniEnter();
    void BtnMercIniClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_DetalhesCont* inventario_;
};

extern TFrm_Telacoletor* Frm_Telacoletor;

// The adjustment run.
class TFrm_Ajuste : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Ajuste(const QString& loja, QWidget* parent = nullptr);
    ~TFrm_Ajuste() override;

    QLabel* PnlTitulo;               // "ANDAMENTO"
    QWidget* PnlStatus;              // hidden until the run starts
    QProgressBar* Gauge1;
    TFrame2* TFrame21;               // "      Iniciar" and "Sair"

    void TFrame21Btn_SalvarClick();

private:
    QString loja_;
};

extern TFrm_Ajuste* Frm_Ajuste;
