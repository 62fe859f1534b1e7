#pragma once
// The payables list of the current store, the twin of the receivables list: open or paid titles,
// searched by amount, due dates and cost centre; the entry form of one title, the multiple
// settlement and reversal of several marked ones and the deletion of open titles.
#include "finance/ListaTitulos.h"
#include "finance/TitulosPagar.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

// The select of the list: the titles of a store in one situation with their creditor (inner join
// unless `todosCredores`) and the names of their chart account, means and account, and TOTAL.
QString SqlContasAPagar(bool todosCredores, const QString& condicao = QString());

class TFrm_ConsultaContasAPagar : public TListaTitulos {
    Q_OBJECT
public:
    explicit TFrm_ConsultaContasAPagar(QWidget* parent = nullptr);
    ~TFrm_ConsultaContasAPagar() override;

    // Edt_inicial, Edt_final, BtnPesquisa, Data1, Data2, BtnPesquisa2 and RgSituacao ("A pagar",
    // "pagos") come from TListaTitulos.
    QLineEdit* Edt_Centro;
    QPushButton* BtnCentro;
    QLabel* LblCentro;

    void BaseQuery() override;
    void BtnPesquisaClick() override;
    void BtnPesquisa2Click() override;
    bool Edt_CentroExit();
    void BtnCentroClick();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void Dbg_GridTitleClick(int coluna) override;

    bool Pagos() const;
    void LiquidaContasAPagar(const QDate& data, const QString& meio, const QString& documento, int conta);
    void VoltaContasAPagar();

protected:
    TDetalheCadastro* CriaDetalhe() override;
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;

private:
    void AbreConsulta(bool todosCredores, const QString& condicao, const QVariantMap& parametros, const QString& ordem);
    bool VerificaData();
};

extern TFrm_ConsultaContasAPagar* Frm_ConsultaContasAPagar;
