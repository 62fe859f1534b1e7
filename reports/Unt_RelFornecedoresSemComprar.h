#pragma once
// The suppliers without a purchase for more than a number of days (or never), under a state, a
// city and a district. Each run first gives every supplier with purchases the issue date of its
// latest one as its last purchase (FORNEC.ULTCMP).
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class Query;

class TFrm_RelFornecedoresSemComprar : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelFornecedoresSemComprar(QWidget* parent = nullptr);
    ~TFrm_RelFornecedoresSemComprar() override;

    QLineEdit* Edt_Estado;
    QLineEdit* Edt_Cidade;
    QLineEdit* Edt_bairro;
    QLineEdit* EdtQtde;
    QLabel* LblUf;
    QLabel* LblCidade;
    QLabel* LblBairro;
    QPushButton* BtnEstOutro1;
    QPushButton* BtnCidOutro1;
    QPushButton* BtnBaiOutro1;

    std::unique_ptr<Query> Qr_For;
    report::Report QuickRep1;
    report::Label* LblEmpresa = nullptr;
    report::Label* Lbltitulo = nullptr;
    report::Label* LblParametros = nullptr;

    void TFrame11TbListarClick() override;
    // The last purchase of every supplier with purchase headers: the latest issue date among them,
    // committed. Suppliers without purchases keep theirs.
    static void AtualizaUltimaCompra();
    QString Parametros() const { return parametros_; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    QString parametros_;
};

extern TFrm_RelFornecedoresSemComprar* Frm_RelFornecedoresSemComprar;
