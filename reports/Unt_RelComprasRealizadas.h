#pragma once
// The purchases report: the received notes of the current store in a period by entry or issue
// date, each with its items (analytic form) or without them (synthetic form), its products total
// and its total with taxes, and the grand total of the notes.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TRadioGroup;

// The installation's group of suppliers reported together ("grupofornecedores" in the section
// [compras] of conexao.ini, codes separated by commas): a purchases filter on the group's first
// code takes every code of it. The delivered group "1,141,178" when the key is missing; an empty
// value, no group.
QStringList GrupoFornecedoresCompras();

class TFrm_RelComprasRealizadas : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelComprasRealizadas(QWidget* parent = nullptr);
    ~TFrm_RelComprasRealizadas() override;

    QLineEdit* Edt_FornecIni;
    QLineEdit* Edt_DocIni;
    QLineEdit* Edt_DocFim;
    QLineEdit* Edt_Data1;
    QLineEdit* Edt_Data2;
    QLineEdit* Edt_Transportador;
    QLabel* LblFornecedor1;
    QLabel* LblNome;
    QPushButton* BtnfornecIni;
    QPushButton* BtnTransp;
    TRadioGroup* RgData;        // "Emissão", "Entrada"
    TRadioGroup* RgPagar;       // "Sim", "Não", "Todos"
    TRadioGroup* RgRelatorio;   // "Analítico", "Sintético "

    std::unique_ptr<Query> IBQryRelatorio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    report::Label* QrLblTitulo = nullptr;

    void TFrame11TbListarClick() override;
    // Builds the query and the parameter line; none after its message.
    std::optional<ConsultaRel> Monta();
    QString Parametros() const { return parametros_; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    report::Band* detalhe_ = nullptr;
    report::Band* titulosItens_ = nullptr;
    Decimal produtosNota_ = Decimal(0, 2);
    Decimal totalGeral_ = Decimal(0, 2);
    QString parametros_;
};

extern TFrm_RelComprasRealizadas* Frm_RelComprasRealizadas;
