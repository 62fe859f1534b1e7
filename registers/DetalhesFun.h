#pragma once
// The representative editor (also the "Incluir" form of every representative lookup, captioned
// "Inclusão de representantes") and the consultation of the items a salesperson sold.
#include "core/UnitTelaCampo.h"
#include "registers/FuncBase.h"

#include <QVariant>

class TFrm_DetalhesFun : public TDetalhesPessoa {
    Q_OBJECT
public:
    explicit TFrm_DetalhesFun(QWidget* parent = nullptr);
    ~TFrm_DetalhesFun() override;

    QLineEdit* Edt_Radio;
    QLineEdit* Edt_comissaoGerente;
    QLineEdit* Edt_Email;
    QPushButton* btn1;           // "Enviar email"
    QLineEdit* Edt_CdGer;
    QPushButton* BtnComis;
    QLabel* lblgerente;
    TRadioGroup* RgGerente;     // "Sim" / "Nao"
    QLineEdit* Edt_Rg;
    QLineEdit* Edt_Carteira;
    QLineEdit* Edt_Serie;
    QLineEdit* Dt_Admissao;
    QLineEdit* Edt_Habilitacao;
    QLineEdit* Dt_Validade;
    QLineEdit* Edt_Pis;
    QLineEdit* Edt_Aniver;

    void BtnVendasClick() override;
    void BtnComisClick();
    void btn1Click();
    bool DescricoesF2() override;
    // Leaving the manager's code looks the manager up too.
    bool CampoDeDescricao(const QWidget* edit) const override;
    void PreencheDe(const Query& linha) override;

protected:
    QVariantMap Valores(bool* valido) override;
};

class TFrm_ConsultaVendasComis : public TConsultaVendasPessoa {
    Q_OBJECT
public:
    explicit TFrm_ConsultaVendasComis(const QString& cdcom, QWidget* parent = nullptr);
    ~TFrm_ConsultaVendasComis() override;
    // The opening query, parameter cdcom.
    static QString SqlAbertura();
};

extern TFrm_DetalhesFun* Frm_DetalhesFun;
extern TFrm_ConsultaVendasComis* Frm_ConsultaVendasComis;

// Which representatives a lookup lists: every one, the active ones, the active managers, or the
// ones of one store (the `loja` of BuscaRepresentantes).
enum class RepresentantesBusca { Todos, Ativos, Gerentes, DaLoja };

// The representative lookup over the data module's representative query: by code, the code as
// its key and the name into the label, captioned "Representantes" ("Gerentes" for the managers),
// its column search "Pesquisa em representantes" (none for the managers) narrowed as the list
// is. A window whose lookup differs in a detail changes it on the value returned.
BuscaTelaCampo BuscaRepresentantes(RepresentantesBusca quais = RepresentantesBusca::Ativos, const QVariant& loja = {});

// Shows the lookup with the representative editor, captioned "Inclusão de representantes", as
// its "Incluir" under the right of the "Representantes" entry; the chosen (or new) code goes into
// `edit` and the name into `rotulo`. True when a row was chosen.
bool AbreBuscaRepresentantes(const BuscaTelaCampo& busca, QLineEdit* edit, QLabel* rotulo);
