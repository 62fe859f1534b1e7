#pragma once
// What the two commission reports share: the period, the representative edit with its lookup (no
// check on leaving it: an unknown code simply lists nothing, but the frame's restriction of a user
// tied to a representative), the analytic or synthetic choice, the page header, and the
// representative footer's signature lines.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TGrupoOpcoes;

class TFiltroComissao : public TFiltroRelatorio {
    Q_OBJECT
public:
    ~TFiltroComissao() override;

    QDateEdit* Dtp_Data1;          // "Data inicial ......."
    QDateEdit* Dtp_Data2;          // "Data final .........."
    QLineEdit* Edt_CdCom1;         // "Representante ..."
    QPushButton* BtnCdCom1;
    QLabel* LblDsVendedor1;
    TGrupoOpcoes* RgRelatorio;     // "Analítico", "Sintético"

    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    bool Analitico() const;
    // "Analitico no periodo " or "Sintético no periodo " and the two dates.
    QString Descricao() const;

protected:
    TFiltroComissao(const QString& nome, const QString& legendaRelatorio, QWidget* parent);
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

    // The conditions of the sales of the store, the representative and the clients the user may
    // see, joined to `sql` (which already holds its where); false when the user's restriction
    // cannot be read (nothing may be listed).
    bool CondicoesComissao(QString& sql, QVariantMap& parametros, const char* colunaData) const;
    // The page header with the company, the title, the date, time and page, and the description.
    report::Band& CabecalhoComissao(const QString& titulo, double altura);
    // The four lines the representative signs under his totals, from `topo` down.
    static void AssinaturasComissao(report::Band& rodape, double topo);
    // The items of one sale of the store (:LOJA, :BOLETO) with their products' descriptions.
    static QString SqlItensVenda();
    // Money on the reports: thousands separators and two decimals.
    static QString ValorComissao(double valor);
};
