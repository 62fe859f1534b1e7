#pragma once
// What the two sales-return editors (one note, several notes) are alike: the header's number, date,
// freight, CFOP and carrier with their lookups and checks, the credit box and its discount windows,
// the item grid with its total and the bottom bar, the in-memory item and discount tables, the
// posting of the header with both tables in one transaction, leaving (a stored return left without
// items is offered for removal), and the keys. Each editor builds its own header around these
// parts, in its own order, and keeps what differs: the key field (a sale or a client), how items
// load and which item dialog edits them, and the header's columns of its own fields. The header is
// the editor's field table (core/EditorDocumento.h), its save the base's one flow.
#include "core/CamposTela.h"
#include "core/DialogoComSaida.h"
#include "core/EditorDocumento.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

#include "returns/DevolucaoVenda.h"

class DataSetModel;
class MemTable;
class Query;
class QCheckBox;
class QDateEdit;
class QEvent;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRect;
class QTableView;
class TFrameBotoesDeBaixo;
class TGradeTela;
class TItemDevolucaoVenda;
class TRadioGroup;

class TEditorDevolucaoVenda : public TDialogoComSaida, public EditorDocumento {
    Q_OBJECT
public:
    explicit TEditorDevolucaoVenda(QWidget* parent = nullptr);

    QLabel* LblBoleto = nullptr;                // "Nº Devolução"
    QLabel* LblCliente = nullptr;
    QGroupBox* GpCompra = nullptr;
    QDateEdit* Dtp_Devolucao = nullptr;         // "Data"
    QLineEdit* Edt_Nf = nullptr;
    QLineEdit* Edt_Icms = nullptr;
    QLineEdit* Edt_Pgto = nullptr;              // the payment indicator
    TRadioGroup* RgFretePorConta = nullptr;     // "Frete por Conta": "Emitente", "Destinatário"
    QLineEdit* Edt_CfOp1 = nullptr;             // "CFOP"
    QPushButton* BitBtn2 = nullptr;
    QLabel* LblOperacao = nullptr;
    QLineEdit* Edt_Transportador = nullptr;     // "Transportador"
    QPushButton* BtnTransp = nullptr;
    QLabel* LblNome = nullptr;                  // "Nome / Razão Social"
    QCheckBox* ChkDesconta = nullptr;           // "Desconta titulo do contas a receber"
    QPushButton* BtnTitulos = nullptr;          // "Títulos"
    QTableView* Dbg_Grid = nullptr;
    DataSetModel* Modelo = nullptr;
    QLabel* LblTotal = nullptr;                 // "Total a Descontar (R$)"
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1 = nullptr;

    MemTable* ClientDataSet = nullptr;          // the items
    MemTable* ClientDataSetTit = nullptr;       // the discounted receivables

    int NumeroDevolucao() const;
    QString Loja() const;
    QList<ItemDevolucaoVenda> Itens() const;
    QList<DescontoDevolucaoVenda> Descontos() const;

    // ------------------------------------------------------------ handlers
    virtual void FormShow() = 0;
    // The carrier, the CFOP and the key field, in that order; false at the first not found.
    bool Descricoesf2();
    // Every item takes the header's CFOP, when one is typed: a return's items carry the return's
    // operation, not the sale's they were loaded from.
    void CfopDoCabecalhoNosItens();
    void Totaliza();
    bool TotalBateComTotalTitulos() const;
    void Dtp_DevolucaoExit();
    void BtnTranspClick();
    void BitBtn2Click();
    void ChkDescontaClick();
    void BtnTitulosClick();
    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    virtual void TFrameBotoesDeBaixo1Btn_SalvarClick() = 0;
    void TFrameBotoesDeBaixo1Btn_SairClick();

protected:
    // ------------------------------------------------------------ what each editor tells
    // The key field's description (the sale's client, or the client); false when not found (told).
    virtual bool ConfereChave() = 0;
    // The editor's item dialog, new, in its global instance.
    virtual TItemDevolucaoVenda* NovoItem() = 0;
    // The items changed through the dialog or "Excluir produto".
    virtual void ItensMudaram() {}
    // The user left `campo`: the date, the CFOP and the carrier here, the editor's own fields there.
    virtual void SaidaDoCampo(QObject* campo);

    // ------------------------------------------------------------ building the window
    // A named edit of at most `tamanho` characters, typing upper case where asked.
    static QLineEdit* EditCabecalho(QWidget* pai, const char* nome, int tamanho, bool maiusculas = true);
    // "Nº Devolução": the number label, empty for a return not saved yet.
    void CriaNumero(QWidget* corpo, TGradeTela& g);
    // The group box `GpCompra` with its date picker (today), the row of the group returned; the
    // editor adds its fields to it with `PoeNaLinha`.
    QHBoxLayout* CriaGrupoDaData(QWidget* corpo);
    // Each control after its caption, in the row `linha` of `GpCompra`.
    void PoeNaLinha(QHBoxLayout* linha, std::initializer_list<std::pair<const char*, QWidget*>> campos);
    void CriaFrete(QWidget* corpo, TGradeTela& g);
    void CriaCfop(QWidget* corpo, TGradeTela& g);
    // The carrier over `vao` columns of the header's grid.
    void CriaTransportador(QWidget* corpo, TGradeTela& g, int vao);
    // The item and discount tables, the grid over the items at `geometria` (double click: the item
    // dialog), the total at (`xTotal`, `yTotal`) and the bottom bar at `yBotoes`. The grid shows
    // "Item", "Cód Produto", "Embalagem", "Descrição", "Qtde", "Preço Unitário" and "Total", then
    // the editor's own `colunas` under their `titulos`.
    void CriaGrade(const QRect& geometria, const QStringList& colunas, const QStringList& titulos, int xTotal, int yTotal,
                   int yBotoes);
    // `acao` on a click of `b`, its error shown and the window kept.
    void Liga(QPushButton* b, std::function<void()> acao);
    // The common buttons wired, the field exits watched, the window's size fixed.
    void Conclui(int largura, int altura);

    // ------------------------------------------------------------ the header and its save
    // The header's field table: the editor's own fields `campos`, then the shared ones (the date,
    // the freight, the CFOP, the carrier, the credit box).
    void DeclaraCabecalhoDevolucao(QList<CampoTela> campos);
    // A return of several notes (its movements and items): the several-note editor's.
    virtual bool PostaVariasNotas() const { return false; }
    // The save's questions: "Confirma a gravação ?" and, with discounts whose total is not the
    // products', whether to save anyway.
    bool ConfirmaGravacao() override;
    // The header as the table gives it, with both tables, through the rule; the number.
    QVariant GravaDocumento(Transaction& transacao) override;
    QVariant ValorDaChave(const QString& coluna, const QVariant& documento) const override;
    // The number the save gave shown.
    void AposGravar(const QVariant& numero) override;
    void FechaDocumento() override { Fecha(); }

    void showEvent(QShowEvent* event) override;
    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    void AoFechar() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool avisando_ = false;

private:
    // The item dialog over the table's current row (an alteration) or a new one, shown modally.
    void AbreItem(bool inclusao);
    bool mostrado_ = false;
};
