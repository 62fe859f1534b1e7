#pragma once
// The consignment report: the consigned products with what was sent, what came back, the balance
// and its value, grouped by destination and by consignment, over the consignments of every
// sending store in a period, each further filter only when it is filled. A user tied to a
// representative sees only that representative's consignments, whatever the form says.
#include "db/Decimal.h"
#include "partners/FiltroRelClientes.h"
#include "platform/Report.h"

#include <QString>
#include <QVariantMap>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;
class TRadioGroup;

// What the report is asked for.
struct FiltroRelConsig {
    QString destino, produto, representante, grupo;
    QDate inicio, fim;
    int situacao = 0;          // 0 "Pendentes", 1 "Fechados", 2 "Todos"
    bool porCliente = true;    // the order: by destination, else by consignment
};
// The report's statement and its bound values.
QString SqlRelConsig(const FiltroRelConsig& filtro, QVariantMap* parametros);

class TFrm_RelConsig : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelConsig(QWidget* parent = nullptr);
    ~TFrm_RelConsig() override;

    QLineEdit* Edt_Loja;
    QLabel* LblLoja;
    QLineEdit* Edt_Produto;
    QLabel* LblProduto;
    QLineEdit* Edt_Repr;
    QLabel* LblRepr;
    QLineEdit* Edt_Grupo;
    QLabel* LblGrupo;
    QDateEdit* Dtp_Data1;
    QDateEdit* Dtp_Data2;
    TRadioGroup* RgSituacao;     // "Pendentes", "Fechados", "Todos"
    TRadioGroup* RgOrdem;        // "Consignação", "Cliente"
    TRadioGroup* RgQuantidade;   // "Quantidade <> 0": "Sim", "Não"

    Query* QryRel;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblTitulo = nullptr;
    report::Label* QrLblParametros = nullptr;
    // The sums, each from zero when its band prints.
    Decimal TotalCliente{0, 2}, TotalPedido{0, 2}, TotalGeral{0, 2};
    double SaldoGeral = 0;   // the quantities left

    void TFrame11TbListarClick() override;
    // The representative a user tied to one may use: false (after its message) for any other.
    bool RepresentanteAutorizado();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Decimal valorLinha_{0, 2};   // the line being printed, to the cent
    void MontaRelatorio();
    // A row the options leave out: fully returned, with "Sim" or "Pendentes".
    bool LinhaOculta() const;
    double Saldo() const;
    QString representanteUsuario_;
};

// The menu entry "RelConsignacao".
void RegistraRelatorioConsignacao();
