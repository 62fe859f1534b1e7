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

class QEvent;
class QPushButton;
class QWidget;
class Transaction;

// The columns a save writes and their values, in statement order.
using ColunasReferencia = QList<std::pair<QString, QVariant>>;
// Runs the statement with the values and the further parameters; a statement that changes no row
// is refused (the row was deleted elsewhere).
void GravaColunasReferencia(Transaction& transacao, const QString& sql, const ColunasReferencia& valores, const QVariantMap& outros);
QStringList ColunasReferenciaDe(const ColunasReferencia& valores);

class TFrm_DetalhesRef : public TDialogoComSaida, public TelaPrecos {
    Q_OBJECT
public:
    explicit TFrm_DetalhesRef(QWidget* parent = nullptr);
    ~TFrm_DetalhesRef() override;

    // ------------------------------------------------------------ "ICMS / IPI": the lookups beside
    // the shared controls (CamposPaginaImpostos); RgTipoProduto offers "Produtos para venda",
    // "Serviços", "Ativo fixo", ...
    QPushButton* BitBtn2;           // the CFOP lookup
    QPushButton* BtnClas;

    // ------------------------------------------------------------ handlers
    void FormShow();
    bool DescricoesF2() override;
    void TsOutrosShow() override;
    void Btn_SalvarClick() override;
    void Btn_SairClick();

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
    // The save's checks that come before anything is written; false after the message.
    bool PodeGravar();
    // Writes REFERENCIA and IMPOSTOREF in the program's transaction (numbering a new one).
    void GravaReferencia();
    void GravaImposto();
    void FalhaCampo(QWidget* tab, QWidget* controle, const QString& mensagem);
    // The lookups of the group, sub-group, collection, unit, supplier, rate (BtnProduto), fiscal
    // classification (BtnClas) and CFOP (BitBtn2): the code and its description into the form.
    QList<BuscaPreco> BuscasPrecos() const override;
    void PosicionaLista(bool reabre);

    QString sqlReferOriginal_;
    bool salvando_ = false;
    RegistroLido lido_;              // the reference as shown, for the stale-row check
    RegistroLido impostoLido_;       // its tax row as shown (none kept when it had none)
};

extern TFrm_DetalhesRef* Frm_DetalhesRef;
