#pragma once
// The ABC curve of clients: the clients of the current store ranked by what their sales of a
// period were billed, with the number of sales, the total and its share of the period's total,
// largest first, and the grand total at the end. No A, B or C classes are assigned.
#include "core/ClientesRepresentante.h"
#include "platform/Report.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class Database;
class MemTable;
class QDateEdit;
class QLabel;
class TFrame1;

struct LinhaCurvaAbc {
    int cdclie = 0;
    QString cliente;
    int numeroVendas = 0;
    double total = 0;
};

// The sales (type "V") of the store between the two dates, both included, one row per client in
// the order of the client codes; only the clients of the restriction's representative when it has one.
QList<LinhaCurvaAbc> VendasPorClienteAbc(Database& db, const QString& loja, const QDate& inicio, const QDate& fim,
                                         const RestricaoClientes& restricao = RestricaoClientes());
// The client's share of the grand total in percent; 0 when the grand total is 0.
double PercentualCurvaAbc(double total, double totalGeral);

class TFrm_RelCurvaAbcCliente : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RelCurvaAbcCliente(QWidget* parent = nullptr);
    ~TFrm_RelCurvaAbcCliente() override;

    TFrame1* TFrame11;
    QDateEdit* Dtp_Data1;
    QDateEdit* Dtp_Data2;
    std::unique_ptr<MemTable> ClientDataSet;   // Cliente, NumeroVendas, Total, cdclie; by Total, largest first
    double TotalGeral = 0;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    report::Label* LblPerc = nullptr;
    report::Label* Lbltotal = nullptr;

    void TFrame11TbListarClick();
    void TFrame11TbFecharClick();
    // Fills the in-memory table and the labels; false (after "Arquivo vazio.") without sales.
    bool Monta();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    void BandaDetalhesBeforePrint();
    void BandaSumarioBeforePrint();
    bool mostrada_ = false;
};

extern TFrm_RelCurvaAbcCliente* Frm_RelCurvaAbcCliente;
