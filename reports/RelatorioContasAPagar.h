#pragma once
// The one engine of the payables report and its variants (current store, all stores, and the two
// text files): the filter panel, the check of its codes, the query with its conditions, the filter
// line, the classifications, the amounts and days, the band handlers and the running totals.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <QString>

#include <memory>

class QDate;
class QDateEdit;
class Query;
class TRadioGroup;

// The days column of a payable: paid, from the payment date to the due date; open, from today to
// the due date (negative when late); "0" when the date needed is missing.
QString DiasTituloPagarRel(bool pago, const QDate& vencimento, const QDate& pagamento, const QDate& hoje);

class TRelatorioContasAPagar : public TFiltroRelatorio {
    Q_OBJECT
public:
    enum class Variante {
        Empresa,         // the current store, previewed
        TodasEmpresas,   // every store with a LOJA row, previewed with the store column
        TxtTodas,        // every store, written as text
        TxtEmpresa,      // the current store, written as text
    };
    ~TRelatorioContasAPagar() override;

    const Variante variante;

    QLineEdit* Edt_Centro = nullptr;
    QLineEdit* Edt_fornIni = nullptr;
    QLineEdit* Edt_ComisIni = nullptr;
    QLineEdit* Edt_PlanoDeContasIni = nullptr;   // masked "99.99.99.9999"
    QLineEdit* Edt_ContaIni = nullptr;
    QLineEdit* Edt_Meiopgto = nullptr;
    QDateEdit* Dtp_Data1 = nullptr;
    QDateEdit* Dtp_Data2 = nullptr;
    QLabel* LblCentro = nullptr;
    QLabel* LblFornIni = nullptr;
    QLabel* LblDsComissionado = nullptr;
    QLabel* LblPlano = nullptr;
    QLabel* LblConta = nullptr;
    QLabel* LblMeio = nullptr;
    TRadioGroup* RgDuvidosos = nullptr;
    TRadioGroup* RgClassificado = nullptr;   // "Fornecedor", "Data de vencimento", "Plano de contas", "Centro de custo", "Data de Cadastro"
    TRadioGroup* RgEscolha = nullptr;        // "Sintético", "Analítico"
    TRadioGroup* RgRecebido = nullptr;       // "A Pagar", "Pago"
    TRadioGroup* RgCredor = nullptr;

    std::unique_ptr<Query> IBQryRelatorio;
    report::Report QuickRep1;                 // the preview, or the text file's layout

    void TFrame11TbListarClick() override;
    const QString& TextoFiltro() const { return filtro_; }

protected:
    TRelatorioContasAPagar(Variante v, QWidget* parent);
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool Texto() const { return variante == Variante::TxtTodas || variante == Variante::TxtEmpresa; }
    bool Sintetico() const;
    bool Pago() const;
    ConsultaRel MontaConsulta();
    void MontaRelatorio();
    void MontaTexto();
    void BandaDetalhesBeforePrint();
    QString NomeGrupo() const;
    // The payment-date column of the run.
    bool ComDataPagamento() const;

    QString filtro_, classificado_, rodape_, valorCaption_ = QStringLiteral("A Pagar");
    int classificacao_ = 1;
    qint64 totalGrupo_ = 0, totalGeral_ = 0, valorLinha_ = 0;   // centavos
    QString dias_, cnpj_, cpf_;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblTitulo = nullptr;
    report::Label* QrLblParametros = nullptr;
    report::Label* LblClassificado = nullptr;
    report::Label* LblReceber = nullptr;
    report::Label* LblTotalGrupo1 = nullptr;
    report::Label* LblPrimeiraColuna = nullptr;
    QList<report::Item*> colunasAnaliticas_;   // switched off in "Sintético"
    QList<report::Item*> dataPagamento_;       // the payment-date caption and column
    QList<report::Item*> regrasGrupo_;
    report::Group* GrupoPrincipal = nullptr;
};
