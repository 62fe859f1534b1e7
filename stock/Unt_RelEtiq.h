#pragma once
// The client mailing labels: active clients chosen by ranges of state, city, district, client
// name and representative, and by vehicle and plate, printed three across on a sheet of labels.
#include "platform/Report.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class MemTable;
class QLabel;
class QLineEdit;
class QToolButton;
class TFrame1;

// The filter of the labels; an empty "de" leaves its pair out, an empty "ate" makes it equal.
struct FiltroEtiquetasClientes {
    struct Faixa { QString de, ate; };
    Faixa estado, cidade, bairro, cliente, representante;
    QString veiculo, placa;
};

// The select of the labels, every value a parameter into `parametros`.
QString SqlEtiquetasClientes(const FiltroEtiquetasClientes& filtro, QVariantMap* parametros);

// The four lines of a client's label from its columns (NOME, LOGRADOURO, ENDRES, NUMERO,
// COMPLEMENTO, the district's and city's names BAIRRO and CIDADE, ESTRES, CEPRES).
QStringList LinhasEtiquetaCliente(const QVariantMap& cliente);

class TFrm_RelEtiq : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RelEtiq(QWidget* parent = nullptr);
    ~TFrm_RelEtiq() override;

    TFrame1* TFrame11;
    QLineEdit *Edt_EstEntr, *Edt_EstCob, *Edt_CidEntr, *Edt_CidCob, *Edt_baiEntr, *Edt_BaiCob;
    QLineEdit *Edt_CdClie, *Edt_Cdclie2, *Edt_CdCom, *Edt_CdCom2, *Edt_Veiculo, *Edt_Placa;
    QLabel *LblUfOutros1, *LblUfOutros2, *LblCidadeOutros1, *LblCidadeOutros2, *LblBaiOutros1, *LblBaiOutros2;
    QLabel *LblCliente1, *LblCliente2, *LblComissionado1, *LblComissionado2;

    report::Report QuickRep1;
    MemTable* Linhas;        // rows of three labels, four lines each

    FiltroEtiquetasClientes Filtro() const;
    // The check of the coded filter fields, in their order; false at the first code not found.
    bool VerificaCodigos();
    void TFrame11TbListarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MontaRelatorio();
    bool montado_ = false;
    bool verificado_ = false;
};

void RegistraEtiquetasMalaDireta();
