#pragma once
// The annual product sales: for one year and the current store, the units of each product sold in
// each month less the units clients returned that month, folded into the work table
// ClientDataSetProdutos and previewed, or written as text.
#include "platform/Report.h"
#include "reports/FiltroVendasProduto.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class MemTable;
class QDate;
class QLabel;
class QLineEdit;
class Query;
class TRadioGroup;

class TFrm_RelVendasPorProduto6 : public TFiltroVendasProduto {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorProduto6(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorProduto6() override;

    QLineEdit* Edt_Ano;
    TRadioGroup* RgVende;   // "Txt ?": "Sim " writes the text file, "Não" previews
    QLabel* LblNota;

    // One row a product: cdmrc, descrmerc, vndjan/devjan ... vnddez/devdez, item.
    std::unique_ptr<MemTable> ClientDataSetProdutos;
    Query* Qr_relatorio;    // the sale lines
    Query* Qr_Relatorio1;   // the return lines
    report::Report QckRelPosicao;   // the preview
    report::Report QuickRep1;       // the text layout
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    // The month fields, January first.
    static const char* const kMesesVenda[12];

    void TFrame11TbListarClick() override;
    // The year as typed: four digits, else none.
    std::optional<int> Ano() const;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CriaTabela();
    // One sale (sinal 1) or return (sinal -1) line into its product's month.
    void Acumula(const QString& produto, const QString& descricao, const QDate& data, double quantidade, int sinal);
    // Every line of the open query, folded in query order.
    void AcumulaConsulta(Query& q, const char* data, int sinal);
    void MontaRelatorios();
    QString Mes(int mes) const;
    // The row of each product while a run folds its lines: one search a line.
    QHash<QString, int> linhas_;
};

extern TFrm_RelVendasPorProduto6* Frm_RelVendasPorProduto6;
