#pragma once
// Billing by manager: the store's sales of a period by their manager, each with the manager's
// commission, then the totals per representative and per payment means; and the plain list of the
// period's sales written to the parallel port. The window writes nothing to the database.
#include "db/Decimal.h"
#include "platform/Report.h"
#include "reports/FiltroFaturamento.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Query;
class TBotaoPainel;
class TRadioGroup;

// A sale of the port list.
struct VendaListaPorta {
    QDate data;
    qint64 nboleto = 0;
    Decimal total = Decimal(0, 2);
};

// The lines of the port list, in order, without their line ends: the date and the company, the
// period, the time with "FATURAMENTO", the column titles between rules, one line a sale, the total
// and the paper feed.
QStringList LinhasListaPorta(const QDateTime& agora, const QString& empresa, const QDate& inicio, const QDate& fim,
                             const QList<VendaListaPorta>& vendas);

class TFrm_RelBoletoVendas8 : public TFiltroFaturamento {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoVendas8(QWidget* parent = nullptr);
    ~TFrm_RelBoletoVendas8() override;

    TRadioGroup* RgBoleto;   // "Imprimir boletos de vendas ?" "Sim" / "Não"
    TRadioGroup* RgNfe;      // "Imprimir somente boletos com NF-e ?" "Sim" / "Não" (a filled CFOP)
    TBotaoPainel* TBLISTAR;   // the bar's second button: the port list

    std::unique_ptr<Query> Qr_Boleto;
    std::unique_ptr<Query> Qr_Vendedores;
    std::unique_ptr<Query> Qr_Meio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblTipoRel = nullptr;
    report::Label* QrLblParametros = nullptr;

    // The clock of the port list's date and time.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

    void TFrame11TbListarClick() override;
    // The port list: the restriction, the period's sales (no row: the message), the lines written
    // to "LPT1" in one go; a port that fails is told with its reason.
    void Image7Click();

protected:
    // The port list's button takes its key after the bar's own have theirs.
    void showEvent(QShowEvent* event) override;

private:
    CondicoesFaturamento Condicoes(bool cfop) const;
    void MontaQuickRep1();
};

extern TFrm_RelBoletoVendas8* Frm_RelBoletoVendas8;
