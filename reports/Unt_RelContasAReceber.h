#pragma once
// The receivables report: the open or received titles of a period, one line a title (analytic)
// or one line a client or a day (synthetic), of the current store; its all-stores member
// (Unt_RelContasAReceber1) is the same window with the differences its flag names.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "db/MemTable.h"
#include "platform/Report.h"

#include <QString>

#include <memory>

class QDate;
class QDateEdit;
class Query;
class TRadioGroup;

// The address of the text export: street, number, complement, district, city, state and CEP as
// the layout writes them ("RUA DAS FLORES 12 SALA 2  CENTRO -   CAMPINAS - SP CEP: 13000-123").
QString EnderecoContasReceberRel(const QString& logradouro, const QString& endereco, const QString& numero,
                                 const QString& complemento, const QString& bairro, const QString& cidade,
                                 const QString& estado, const QString& cep);
// The days column: from `de` to `ate` (negative when `ate` is earlier); empty when either date is
// missing.
QString DiasTituloRel(const QDate& ate, const QDate& de);

class TFrm_RelContasAReceber : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelContasAReceber(QWidget* parent = nullptr);
    ~TFrm_RelContasAReceber() override;

    const bool TodasEmpresas;   // the all-stores member

    QLineEdit* Edt_clienteini = nullptr;
    QLineEdit* Edt_PlanoDeContasIni = nullptr;   // masked "99.99.99.9999"
    QLineEdit* Edt_ContaIni = nullptr;
    QLineEdit* Edt_Meiopgto = nullptr;
    QLineEdit* Edt_ComisIni = nullptr;
    QLineEdit* Edt_Centro = nullptr;
    QDateEdit* Dtp_Data1 = nullptr;
    QDateEdit* Dtp_Data2 = nullptr;
    TRadioGroup* RgEscolha = nullptr;       // "Sintético", "Analítico"
    TRadioGroup* RgRecebido = nullptr;      // "A Receber", "Recebido"
    TRadioGroup* RgClassificado = nullptr;  // "Cliente", "Data de vencimento", "Data de cadastro"
    TRadioGroup* RgDuvidosos = nullptr;
    TRadioGroup* RgHistorico = nullptr;     // "Sim", "Não"
    TRadioGroup* RgTxt = nullptr;           // "Não", "Sim" (current-store member only)
    QLabel* LblCliente = nullptr;
    // Which date of the titles the range bounds: due, received or registered, by the choices.
    QLabel* LblPeriodo = nullptr;
    QLabel* LblPlano = nullptr;
    QLabel* LblConta = nullptr;
    QLabel* LblMeio = nullptr;
    QLabel* LblComis = nullptr;
    QLabel* LblCentro = nullptr;

    std::unique_ptr<Query> IBQryRelatorio;
    std::unique_ptr<Query> IbqAux;
    MemTable ClientDataSet1;                 // Valor, Cdclie, data
    report::Report QckRelAnalitico;
    report::Report QckRelSintetico;
    report::Report QckRelTexto;              // the plain layout of the text export

    void TFrame11TbListarClick() override;
    // The filter line of the last run ("Filtro: ...").
    const QString& TextoFiltro() const { return filtro_; }

protected:
    TFrm_RelContasAReceber(bool todasEmpresas, QWidget* parent);
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Monta();
    void MontaAnalitico();
    void MontaSintetico();
    void MontaTexto();
    bool Analitico();
    bool Sintetico();
    // The synthetic query's conditions besides situation and period.
    void FiltrosSintetico(QString& sql, QVariantMap& parametros) const;
    void BandaDetalhesBeforePrint();
    bool Recebido() const;

    QString filtro_, classificado_, grupoCampo_;
    qint64 totalGeral_ = 0, totalGrupo_ = 0, valorLinha_ = 0;   // centavos
    Decimal totalGeralSint_{0, 2}, totalGrupoSint_{0, 2};
    QString documento_, endereco_, dias_;
    report::Label* lblEmpresaA_ = nullptr;
    report::Label* lblEmpresaS_ = nullptr;
    report::Label* lblTituloA_ = nullptr;
    report::Label* lblParamA_ = nullptr;
    report::Label* lblParamS_ = nullptr;
    report::Label* lblClassA_ = nullptr;
    report::Label* lblClassS_ = nullptr;
    report::Label* lblValorA_ = nullptr;
    report::Label* lblDtRecA_ = nullptr;
    report::Label* lblRodapeA_ = nullptr;
    report::Label* lblColuna1S_ = nullptr;
    report::Label* lblColuna2S_ = nullptr;
    report::Item* campoDtRec_ = nullptr;
    report::Band* detalheA_ = nullptr;
    report::Group* grupoA_ = nullptr;
    report::Group* grupoS_ = nullptr;
};

extern TFrm_RelContasAReceber* Frm_RelContasAReceber;
