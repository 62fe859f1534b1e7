#pragma once
// The bar-code label windows for PPLA label printers: a list of products with their number of
// labels, kept in memory while the window is open, sent to the printer on the chosen port. One
// design, four layouts: jewellery (TFrm_Etiquetasjoias), clothes tags with three or two bar codes
// (TFrm_EtiquetasRoupas, TFrm_EtiquetasRoupas2) and the brand's hang tag (TFrm_EtiquetasRoupas3),
// which with "PPLB" prints through its report on an ordinary printer (TfrmEtiquetaMird).
// The same list prints product labels on sheets through a report on an ordinary printer: the
// inkjet price labels (TFrm_RelEtiqJt) and the shelf labels (TFrm_RelEtiqGondola), one row per
// label copied first into the work table ETIQUETA, which the report reads in code order.
#include "platform/Report.h"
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
    enum class Layout { Joias, Roupas3, Roupas2, Marca, JatoTinta, Gondola };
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

    // The sheet labels: the report and its rows (four or three labels each, from ETIQUETA).
    report::Report Relatorio;
    MemTable* LinhasRelatorio = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PorRelatorio() const { return layout_ == Layout::JatoTinta || layout_ == Layout::Gondola; }
    void ImprimeRelatorio();
    void MontaRelatorio();
    Layout layout_;
    DataSetModel* modelo_;
    bool relatorioMontado_ = false;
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

class TFrm_RelEtiqJt : public TEtiquetasPpla {
    Q_OBJECT
public:
    explicit TFrm_RelEtiqJt(QWidget* parent = nullptr) : TEtiquetasPpla(Layout::JatoTinta, parent) { }
};
class TFrm_RelEtiqGondola : public TEtiquetasPpla {
    Q_OBJECT
public:
    explicit TFrm_RelEtiqGondola(QWidget* parent = nullptr) : TEtiquetasPpla(Layout::Gondola, parent) { }
};

// The labels a sheet row holds.
int EtiquetasPorLinha(TEtiquetasPpla::Layout layout);

// Registers the label windows on their menu entries.
void RegistraEtiquetasPpla();
