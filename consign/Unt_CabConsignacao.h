#pragma once
// The consignment editor: a consignment of the current store included or altered, its header the
// editor's field table (core/EditorDocumento.h) filled from the list's row, its products gathered in
// the in-memory list by the item dialog and posted by the save (consign/LancamentoConsignacao.h) in
// one transaction. A stored item removed in an alteration
// is taken back and committed at once. Built on the transfer document's frame (pages, grid, memo,
// the representative's field), with the consignment's bar on top.
#include "core/EditorDocumento.h"
#include "stock/TelaTransferencia.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class QLabel;
class QLineEdit;
class QMenu;
class Query;
class QToolButton;
class TRadioGroup;
struct ItemConsignacao;

class TFrm_CabConsignacao : public TDocumentoTransferencia, public EditorDocumento {
    Q_OBJECT
public:
    explicit TFrm_CabConsignacao(QWidget* parent = nullptr);
    ~TFrm_CabConsignacao() override;

    QLineEdit* Edt_Loja;           // the destination
    QToolButton* BtnLocal;
    QLabel* LblDsFantasia;
    QMenu* MenuLoja;               // the destination's context menu: its one item opens the lookup
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_Cfop;
    QToolButton* BtnCfop;
    QLabel* LblCfop;
    QLineEdit* Edt_Transp;
    QToolButton* BtnTransp;
    QLabel* LblTransp;
    TRadioGroup* RgSituacao;       // "Pendente", "Fechada"
    TRadioGroup* RgTipo;           // "Consignação", "Mostruário", "Outros"
    TRadioGroup* RgFrete;          // "Emitente", "Destinatário"
    QLabel* LblTotal;

    // The list's part: a new consignment (the list reopened on it after the save), or the one the
    // list stands on (its header fixed), or the stored one `numero` of the current store.
    void PreparaInclusao(Query* lista = nullptr);
    void PreparaAlteracao(Query& lista);
    void PreparaAlteracao(int numero);

    void Btn_SalvarClick() override;
    void Btn_IncluirClick() override;
    void Btn_ExcluirClick() override;
    void Btn_SairClick() override;
    void BtnLocalClick();
    void BtnCfopClick();
    void BtnTranspClick();
    void Edt_DataExit();
    void Edt_LojaExit();
    void Edt_IcmsExit();
    // Leaving the carrier or the CFOP checks both, the carrier first.
    void Edt_TranspExit();

    // The item dialog's part: a product appended to the list, the list's products, the stored ones.
    void AdicionaItem(const ItemConsignacao& item);
    bool TemItem(const QString& produto) const;
    QList<ItemConsignacao> ItensDaLista() const;
    // The sum of CUSTO × Quantidade over the list, shown in the total.
    void RecalculaTotal();

protected:
    // The document's flow: the key and the labels of the stored header, the checks, the rule.
    void AoAbrir(const DataSet& linha) override;
    bool ConfereDocumento() override;
    bool ConfirmaGravacao() override { return true; }
    QVariant GravaDocumento(Transaction& transacao) override;
    void AposGravar(const QVariant& numero) override;
    void FechaDocumento() override { accept(); }
    void CampoDeixado(QObject* campo) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HabilitaCabecalho(bool habilitado);
};

extern TFrm_CabConsignacao* Frm_CabConsignacao;

// The CFOP lookup of the consignment windows: the operations of type 4 into the edit and label.
void BuscaCfopConsignacao(QLineEdit* edit, QLabel* rotulo);
// The CFOP typed, checked on leaving its edit: empty clears the label; an unknown one beeps, says
// "Operação não cadastrada.", is emptied and keeps the focus (false).
bool ConfereCfopConsignacao(QLineEdit* edit, QLabel* rotulo);
// A percentage as the ICMS edits show it: to its two decimals, as the rate columns keep it, without
// trailing zeros (17,5 "17,5", 18 "18", 17,555 "17,56").
QString IcmsArredondadoConsignacao(double valor);
