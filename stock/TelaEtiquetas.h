#pragma once
// The bar-code label windows for PPLA label printers: a list of products with their number of
// labels, kept in memory while the window is open, sent to the printer on the chosen port. One
// design, four layouts: jewellery (TFrm_Etiquetasjoias), clothes tags with three or two bar codes
// (TFrm_EtiquetasRoupas, TFrm_EtiquetasRoupas2) and the brand's hang tag (TFrm_EtiquetasRoupas3).
#include "stock/EtiquetasPpla.h"

#include <QDialog>

class DataSetModel;
class MemTable;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

class TEtiquetasPpla : public QDialog {
    Q_OBJECT
public:
    enum class Layout { Joias, Roupas3, Roupas2, Marca };
    explicit TEtiquetasPpla(Layout layout, QWidget* parent = nullptr);
    ~TEtiquetasPpla() override;

    QLineEdit* Edt_Merc;
    QToolButton* BtnProduto;
    QLabel* lbldsproduto;
    QLabel* LBLREF = nullptr;         // clothes forms
    QLineEdit* edt_quantidade;
    QPushButton* Button1;             // "Incluir"
    QPushButton* Button2;             // "Excluir"
    QGroupBox* RgPorta;
    QButtonGroup* Portas;
    QGroupBox* RgPadrao = nullptr;    // 2-line and brand forms
    QButtonGroup* Padroes = nullptr;
    QPushButton* Button3;             // prints
    QPushButton* Button4;             // closes
    QTableView* DBGrid1;
    MemTable* Etiquetas;

    QString PortaEscolhida() const;
    QString PadraoEscolhido() const;
    QList<EtiquetaPpla> Linhas() const;

    // ------------------------------------------------------------ handlers
    bool Edt_MercExit();
    void BtnProdutoClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Layout layout_;
    DataSetModel* modelo_;
};

class TFrm_Etiquetasjoias : public TEtiquetasPpla {
    Q_OBJECT
public:
    explicit TFrm_Etiquetasjoias(QWidget* parent = nullptr) : TEtiquetasPpla(Layout::Joias, parent) { }
};
class TFrm_EtiquetasRoupas : public TEtiquetasPpla {
    Q_OBJECT
public:
    explicit TFrm_EtiquetasRoupas(QWidget* parent = nullptr) : TEtiquetasPpla(Layout::Roupas3, parent) { }
};
class TFrm_EtiquetasRoupas2 : public TEtiquetasPpla {
    Q_OBJECT
public:
    explicit TFrm_EtiquetasRoupas2(QWidget* parent = nullptr) : TEtiquetasPpla(Layout::Roupas2, parent) { }
};
class TFrm_EtiquetasRoupas3 : public TEtiquetasPpla {
    Q_OBJECT
public:
    explicit TFrm_EtiquetasRoupas3(QWidget* parent = nullptr) : TEtiquetasPpla(Layout::Marca, parent) { }
};

// Registers the four windows on their menu entries.
void RegistraEtiquetasPpla();
