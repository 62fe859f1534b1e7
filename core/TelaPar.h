#pragma once
// The editor of the configuration row (CONFIG): the last product code, the NF-e switch, the
// product import file, the sale-ticket notice and the edition flags. Opened by the list
// "Inicializadores", which fills it from its current row.
#include "core/GrupoRadio.h"
#include "core/ListaCadastro.h"

#include <QGroupBox>

class DataSet;
class QLineEdit;
class QRadioButton;

class TFrm_DetalhesPar : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_DetalhesPar(QWidget* parent = nullptr);
    ~TFrm_DetalhesPar() override;

    QLineEdit* Edt_SeqProd;
    QLineEdit* Edt_UsaNfe;
    QLineEdit* Edt_Empr;
    QLineEdit* Edt_Texto;
    QLineEdit* Edt_Mensagem1;
    QLineEdit* Edt_Mensagem2;
    QLineEdit* Edt_Mensagem3;
    QLineEdit* Edt_Mensagem4;
    TRadioGroup* Rg_PedVendas;     // "Não", "Sim"
    QLineEdit* Edt_PercNfe;        // hidden
    TRadioGroup* Rg_Grau;          // "Não", "Sim"; hidden

    // Fills the fields from the configuration row. The flags read "Sim" only when they hold "S",
    // the value their readers test: an empty flag is off and stays off when saved.
    void Preenche(const DataSet& config);

protected:
    void GravaRegistro(Transaction& transacao) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString seqProdLido_;
};

extern TFrm_DetalhesPar* Frm_DetalhesPar;
