#pragma once
// What the two commission reports share: the period, the representative edit with its lookup (no
// check on leaving it: an unknown code simply lists nothing, but the frame's restriction of a user
// tied to a representative), the analytic or synthetic choice, the page header, and the
// representative footer's signature lines.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <functional>
#include <initializer_list>
#include <utility>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TRadioGroup;

// Where a totals line of the commission reports stands: its caption, then the value and the
// commission (bold, to the right).
struct ColunasTotaisComissao {
    double legenda, valor, larguraValor, comissao, larguraComissao;
};

class TFiltroComissao : public TFiltroRelatorio {
    Q_OBJECT
public:
    ~TFiltroComissao() override;

    QDateEdit* Dtp_Data1;          // "Data inicial ......."
    QDateEdit* Dtp_Data2;          // "Data final .........."
    QLineEdit* Edt_CdCom1;         // "Representante ..."
    QPushButton* BtnCdCom1;
    QLabel* LblDsVendedor1;
    TRadioGroup* RgRelatorio;     // "Analítico", "Sintético"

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
    // The listing: the user's restriction, `prepara` (where the report starts from), then the run of
    // `monta`.
    void ListaComissao(const std::function<bool()>& monta, const std::function<void()>& prepara = {});
    // The report's run: `sql` (which holds its where) with the commission conditions on
    // `colunaData` and `ordem`, opened on `q` once the items are closed ("Não foram encontrados
    // registros." when it finds nothing), the sale items' text on `itens`, the company and the
    // description, then the preview; false when the user's restriction cannot be read or nothing
    // was shown.
    bool MostraComissao(Query& q, Query& itens, QString sql, const char* colunaData, const char* ordem);
    // Each representative's group ("GrupoVendedor"), on a page of its own, with its header band.
    static report::Group& GrupoRepresentante(report::Report& r, double alturaCabecalho);
    // The items of the sale of each line of `q` (its store and number), reopened for every line;
    // where `soAnalitico`, only in the analytic form.
    report::Section& ItensDaVenda(report::Report& r, Query& q, Query& itens, bool soAnalitico);
    // The items' headings under the sale line (bold, at the band's top), in the analytic form only.
    void TitulosItens(report::Band& linha, const char* nome, std::initializer_list<std::pair<const char*, double>> titulos);
    // A totals line at the band's top 4: the caption, then the value and commission labels.
    static std::pair<report::Label*, report::Label*> TotaisComissaoLinha(report::Band& banda, const char* legenda,
                                                                         const ColunasTotaisComissao& colunas);
    // The representative's footer: "Total do representante " and the lines he signs.
    static std::pair<report::Label*, report::Label*> RodapeRepresentante(report::Group& grupo,
                                                                         const ColunasTotaisComissao& colunas);
    // The summary on a page of its own with "Total Geral".
    static std::pair<report::Label*, report::Label*> SumarioComissao(report::Report& r, const char* nome,
                                                                     const ColunasTotaisComissao& colunas);
    // The page header with the company, the title, the date, time and page, and the description.
    report::Band& CabecalhoComissao(const QString& titulo, double altura);
    // The four lines the representative signs under his totals, from `topo` down.
    static void AssinaturasComissao(report::Band& rodape, double topo);
    // The items of one sale of the store (:LOJA, :BOLETO) with their products' descriptions.
    static QString SqlItensVenda();
    // Money on the reports: thousands separators and two decimals.
    static QString ValorComissao(double valor);
};
