#pragma once
// What the two quote headers share (the quote form and the 40-column quote): the quote number, the
// date, the representative and its check, the twelve terms, the line table kept until the save and
// its grid, the line bar, the removal of a line and the leaving, and the keys and colours of their
// fields. Each header builds its page in its own order through these and keeps its own client,
// item dialog, save and print.
//
// The mode comes from the caption the opener sets ("Inclu..." / "Alter...").
#include "core/DialogoComSaida.h"
#include "orders/RegrasOrcamentos.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class DataSetModel;
class MemTable;
class QDateEdit;
class QEvent;
class QLabel;
class QLineEdit;
class QPoint;
class QRect;
class QTableView;
class QToolButton;
class TFrameBotoesDeBaixo;
class Transaction;

class TCabOrcamento : public TDialogoComSaida {
    Q_OBJECT
public:
    // The stored header as read when the quote was opened for an alteration.
    RegistroLido LidoOrcamento;
    // The stored lines as the header loaded them: the save refuses lines changed elsewhere since.
    LinhasLidasOrcamento LinhasLidas;

    QLabel* LblOrcamento = nullptr;            // the quote number; empty while a new quote is not saved
    QDateEdit* Dtp_Data = nullptr;
    QLineEdit* Edt_CdCom = nullptr;
    QToolButton* BtnComis = nullptr;
    QLabel* LblComis = nullptr;
    QList<QLineEdit*> Edt_prazo;               // Edt_prazo1 .. Edt_prazo12
    QLabel* LBlSub = nullptr;
    QLabel* lbltotal = nullptr;
    QTableView* Dbg_Grid = nullptr;
    MemTable* ClientDataSet = nullptr;         // the line table, ordered by SeqCadastro
    DataSetModel* Modelo = nullptr;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1 = nullptr;
    QLineEdit* EdtFoco = nullptr;              // hidden: takes the focus so that exit checks run first

    bool Inclusao() const;
    // The table's rows in its order.
    QList<LinhaOrcamento> Linhas() const;
    // The item number proposed when no line has it yet, else the next after the highest: the item
    // number is part of a stored line's key.
    int ItemLivre(int proposto) const;
    // Appends a row (the item dialog and the loading).
    virtual void AdicionaLinha(const LinhaOrcamento& linha) = 0;
    // Writes the current row.
    virtual void AlteraLinhaAtual(const LinhaOrcamento& linha) = 0;
    // Appends the quote's stored lines to the table (after those already in it, renumbered);
    // returns them as read.
    QList<LinhaOrcamento> CarregaClientDataSet(int numero, bool comDesconto = true);

    // The number shown, when there is one.
    std::optional<int> NumeroDoOrcamento() const;
    QStringList Prazos() const;
    void MostraPrazos(const QStringList& prazos);
    // The caption of the mode: a new quote or the alteration of a stored one of the store `textoEmpresa`.
    void DefineModo(bool inclusao, const QString& textoEmpresa);
    // A stored quote into the number, date, representative and terms, its header kept for the
    // stale-row check; none when it is not stored.
    std::optional<OrcamentoLido> MostraGravado(int numero);

    // ------------------------------------------------------------ handlers
    // The stored lines of a quote being altered, the grid's colours, the representative and the total.
    void FormShow();
    // The representative typed: its name into LblComis, among the active ones on inclusion and all
    // on alteration; a code not found is told, focused and refused. An empty code passes.
    bool Descricoesf2();
    virtual void totaliza() = 0;
    virtual void TFrameBotoesDeBaixo1Btn_IncluirClick() = 0;
    virtual void TFrameBotoesDeBaixo1Btn_AlterarClick() = 0;
    void TFrameBotoesDeBaixo1Btn_ExcluirClick();
    virtual void TFrameBotoesDeBaixo1Btn_SalvarClick() = 0;
    // A stored quote left without lines is deleted with them once the clerk confirms; any other
    // quote with changes not saved asks "Deseja sair sem gravar ?".
    void TFrameBotoesDeBaixo1Btn_SairClick();

    // The main transaction the headers read and write in, and the current store.
    static Transaction& Transacao();
    static QString Loja();

protected:
    explicit TCabOrcamento(QWidget* parent);

    // "Nº" caption `rotulo` and the number at the top, the date below them.
    void CriaNumeroEData(const QString& rotulo);
    // The representative's caption, code (at most 3 characters) and lookup button from `x`, its
    // name from `xNome`.
    void CriaRepresentante(int x, int xNome, int larguraNome);
    // The twelve term edits (days: at most 3 digits) in `pai`, the i-th (from 0) at posicao(i),
    // each with its caption "1ª" .. "12ª" at its left where `comRotulos`.
    void CriaPrazos(QWidget* pai, const std::function<QPoint(int)>& posicao, bool comRotulos);
    // The line table: SeqCadastro, CDMRC, Embalagem, descricao, Marca, CdmrcFrn, PrazoEntrega,
    // QtOrcamento, PrUnit, Desconto and the calculated Total; `itemEDiferenca` adds the item number
    // Item (first) and the percentage from the base price Dif (last).
    void CriaTabelaDeLinhas(bool itemEDiferenca);
    // The read-only grid of the lines; `campos` (with their `titulos`) chooses its columns, else it
    // shows every column of the table.
    void CriaGrade(const QRect& geometria, const QStringList& campos = {}, const QStringList& titulos = {});
    // The line bar at `geometria`, Salvar disabled until a change; the grid's double click alters.
    void CriaBotoesDeBaixo(const QRect& geometria);

    // The line's product, description, brand, quantity, price and discount into the row being edited.
    void EscreveLinha(const LinhaOrcamento& linha);
    // Its packaging, maker's code and delivery time: what the 40-column quote keeps without showing.
    void EscreveGuardados(const LinhaOrcamento& linha);
    // Removes the current line, renumbering the others as the header numbers them.
    virtual void RemoveLinhaAtual() = 0;

    // The lookup of the active representatives into the code and its name; with `incluir` the
    // representative editor is its "Incluir" (else hidden), `tituloPesquisa` the caption of its
    // column search (empty: its own). The focus returns to the code.
    void BuscaRepresentante(bool incluir, const QString& tituloPesquisa);

    // The item dialog `item` captioned to alter the current line: its product fixed (the lookup
    // too), its description and brand shown.
    template <class TItem>
    void MostraProdutoDaLinha(TItem& item) const;
    // A text column of the current line.
    QString TextoDaLinha(const char* campo) const;
    // Shows the item dialog and frees it; the quote may have changed.
    void MostraItem(QDialog* item);

    void HabilitaSalvar();

    // What showing does before the lines of a quote being altered load.
    virtual void AoMostrar() {}
    // The field the clerk starts in.
    virtual QWidget* CampoInicial() const = 0;
    // The leaving of a field other than the representative.
    virtual void SaidaDoCampo(QObject* campo) { (void)campo; }

    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool mostrado_ = false;
};

template <class TItem>
void TCabOrcamento::MostraProdutoDaLinha(TItem& item) const
{
    item.setWindowTitle(QStringLiteral("Alteração de produtos"));
    item.Edt_Merc->setText(TextoDaLinha("CDMRC"));
    item.Edt_Merc->setEnabled(false);
    item.BtnMerc->setEnabled(false);
    item.Edt_Descricao->setText(TextoDaLinha("descricao"));
    item.Edt_Marca->setText(TextoDaLinha("Marca"));
}

// The edit colour of a field of a quote window entered or left.
void CorDeEdicaoOrcamento(QObject* campo, const QEvent* event);
