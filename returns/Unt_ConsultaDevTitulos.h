#pragma once
// The payable-discount windows of a purchase return: the list of the editor's discount entries and
// the dialog of one entry, over the open payables of the returned purchase (the editor's supplier,
// purchase note and the current store). Both change only the editor's entry list, one entry per
// payable; nothing reaches the database before the editor's save.
#include "finance/Titulos.h"

#include <QDialog>

class DataSetModel;
class MemTable;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class TCurencyEdit;
class TFrame2;
class TFrameBase;

class TFrm_ConsultaDevTitulos : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDevTitulos(QWidget* parent = nullptr);
    ~TFrm_ConsultaDevTitulos() override;

    TFrameBase* TFrameBase1;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;

    void TbIncluirClick();
    void TbAlterarClick();
    void TbExcluirClick();

protected:
    void done(int resultado) override;

private:
    // The editor's entries; none (after "Arquivo vazio.") when the list is empty.
    MemTable* Entradas();
};

class TFrm_DetalhesDevTitulos : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesDevTitulos(QWidget* parent = nullptr);
    ~TFrm_DetalhesDevTitulos() override;

    QLineEdit* Edt_Parcela;
    QToolButton* BtnParcela;
    QLabel* LblParcela;
    QLabel* LblVencimento;
    QLabel* LblValor;
    QLabel* LblDesconto;
    QLabel* LblAPagar;
    QLabel* LblCdMpg;
    QLabel* LblDescricao;
    QLabel* LblSequencia;    // hidden: the payable's SEQUENCIA
    TCurencyEdit* Edt_Valor;
    QLineEdit* Edt_Historico;
    TFrame2* TFrame21;

    bool Inclusao() const;
    // Fills the labels from the open payable of the instalment typed; false (told) when none.
    bool Edt_ParcelaExit();
    void BtnParcelaClick();
    void Edt_ValorExit();
    void Btn_SalvarClick();

protected:
    void done(int resultado) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LimpaTitulo();
    Centavos APagar() const;
    bool achado_ = false;
    Centavos proposto_ = 0;   // the value the instalment proposed, replaced when another is chosen
    bool fechando_ = false;
    bool avisando_ = false;
};

extern TFrm_ConsultaDevTitulos* Frm_ConsultaDevTitulos;
extern TFrm_DetalhesDevTitulos* Frm_DetalhesDevTitulos;
