#pragma once
// The reference window: one reference (REFERENCIA and its tax row IMPOSTOREF), the model of a
// family of products that differ only in colour and size, typed in insert mode or changed in
// change mode. The references list opens it with ModoEdicao "I" or "A" (the list's Qr_Refer on
// the chosen row). Its save writes both rows and commits, then lets the clerk generate one
// product per colour and size through the three choosers (products/EscolhaReferencia.h), which
// read the values from this window's controls.
#include "core/DialogoComSaida.h"
#include "core/RegistroLido.h"
#include "products/CamposPrecos.h"
#include "products/TelaMrc.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <array>

class QCheckBox;
class Transaction;
class QComboBox;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TBotaoPainel;
class TDestaqueBotoes;

// The columns a save writes and their values, in statement order.
using ColunasReferencia = QList<std::pair<QString, QVariant>>;
// Runs the statement with the values and the further parameters; a statement that changes no row
// is refused (the row was deleted elsewhere).
void GravaColunasReferencia(Transaction& transacao, const QString& sql, const ColunasReferencia& valores, const QVariantMap& outros);
QStringList ColunasReferenciaDe(const ColunasReferencia& valores);

class TFrm_DetalhesRef : public TDialogoComSaida,
                          public CamposCodigosProduto,
                          public CamposPaginaPrecos,
                          public CamposPaginaImpostos {
    Q_OBJECT
public:
    explicit TFrm_DetalhesRef(QWidget* parent = nullptr);
    ~TFrm_DetalhesRef() override;

    QFrame* PnlBotoes;
    TBotaoPainel* Btn_Salvar;
    TBotaoPainel* Btn_Sair;
    TDestaqueBotoes* Destaque;
    QTabWidget* PageControle;
    QWidget* TsProduto;

    // ------------------------------------------------------------ "Produto" (beside CamposCodigosProduto)
    GrupoOpcoesMrc RgMateriaPrima;  // "Produto final": shown for other kinds than products
    GrupoOpcoesMrc RgIncideCusto;
    GrupoOpcoesMrc RgVende;
    GrupoOpcoesMrc RgConsig;
    QLineEdit* Edt_Reduzido;        // hidden: written back as loaded
    QLineEdit* Edt_indice;          // hidden
    QLineEdit* Edt_Transf;          // hidden
    QLabel* LblCadastro;            // hidden
    QLabel* LblAt;                  // hidden

    // ------------------------------------------------------------ "Preços / Peso" (CamposPaginaPrecos)

    // ------------------------------------------------------------ "ICMS / IPI": the lookups and kinds
    // beside the shared controls (CamposPaginaImpostos)
    QPushButton* BitBtn2;           // the CFOP lookup
    QPushButton* BtnClas;
    GrupoOpcoesMrc RgTipoProduto;   // "Produtos para venda", "Serviços", "Ativo fixo", ...

    // ------------------------------------------------------------ handlers
    void FormShow();
    // The code checks of the tab in view; false at the first missing code, after its message.
    bool DescricoesF2();
    void TsOutrosShow();
    void Btn_SalvarClick();
    void Btn_SairClick();
    void mnuPPTbl_ContaClick();      // the group lookup
    void BtnSGrupoClick();
    void BtnLinhaClick();
    void BtnUnidadeClick();
    void BtnFornecClick();
    void BtnProdutoClick();          // the rate lookup
    void BtnClasClick();
    void BitBtn2Click();             // the CFOP lookup
    // The margin price from the cost, fixed-cost and margin texts into LblTotal.
    void CalculaPrecoMargem();

    // What the save and the generation read: MERCAD.TIPOPRODUTO of the chosen kind, the
    // "S"/"N" flags of the radio groups.
    QString TipoProdutoEscolhido() const;
    QString ProdutoFinal() const;
    static QString SimNao(const GrupoOpcoesMrc& grupo);
    // REFERENCIA's columns but the code and DATACAD, and IMPOSTOREF's but the code, as the
    // controls hold them (a text that is not a number throws ErroDeEntrada). The generation of
    // products writes the same values.
    ColunasReferencia ValoresReferencia() const;
    ColunasReferencia ValoresImposto() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void PedeSaida() override { Btn_SairClick(); }
    void AoFechar() override;

private:
    bool Inclusao() const;
    void MontaProduto();
    void MontaPrecos();
    void MontaImpostos();
    void CarregaAlteracao();
    void CarregaInclusao();
    bool ConfereDescricoes();
    void SaiDoValor(QLineEdit* edit);
    // The save's checks that come before anything is written; false after the message.
    bool PodeGravar();
    // Writes REFERENCIA and IMPOSTOREF in the program's transaction (numbering a new one).
    void GravaReferencia();
    void GravaImposto();
    void FalhaCampo(QWidget* tab, QWidget* controle, const QString& mensagem);
    void PosicionaLista(bool reabre);

    QString sqlReferOriginal_;
    bool mostrado_ = false;
    bool conferindo_ = false;
    bool salvando_ = false;
    RegistroLido lido_;              // the reference as shown, for the stale-row check
    QList<QLineEdit*> valores_;      // the amount edits under the key filter
    QList<std::pair<QLineEdit*, int>> formatados_;   // amount edits and their decimals on exit
    QList<QLineEdit*> impostos_;     // the tax amounts: an emptied one stays empty
};

extern TFrm_DetalhesRef* Frm_DetalhesRef;
