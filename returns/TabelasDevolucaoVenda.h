#pragma once
// What the two sales-return editors (one note, several notes) share: their in-memory item and
// discount tables, the rows of those tables as the posting service takes them, the removal of the
// grid's selected items, the carrier and CFOP of the header with their lookups and checks, the
// credit box, the grid and its total, and the date and save questions.
#include <QList>
#include <QStringList>

#include <functional>

#include "returns/DevolucaoVenda.h"

class DataSetModel;
class MemTable;
class Query;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QRect;
class QTableView;
class QWidget;

// item, CdMrc, cor, DescrMerc, Qtde, PrUnit, cfop, ICMS, Desconto, Venda (the sale picked, shown
// only) and the calculated Total; Descontar, NPARCELA, obs, CdMpg, descrmeio, dtvnc,
// SeqContasaReceber, Cdfrn, cdloja.
MemTable* CriaItensDevolucaoVenda(QObject* pai);
MemTable* CriaTitulosDevolucaoVenda(QObject* pai);

// The tables' rows in their order (the current row kept).
QList<ItemDevolucaoVenda> ItensDaTabelaDevolucao(MemTable& itens);
QList<DescontoDevolucaoVenda> DescontosDaTabelaDevolucao(MemTable& titulos);
// The products' total and the discounts' total agree to the centavo.
bool TotaisDevolucaoBatem(MemTable& itens, MemTable& titulos);

// "Excluir produto": "Arquivo vazio." on an empty table; after its question the selected rows (the
// current one when fewer than two are selected) removed. True when rows were removed.
bool ExcluiItensSelecionadosDevolucao(QTableView* grade, MemTable& itens);

// The carrier (a supplier of type "T") into its label, told and focused when not found; the CFOP
// into its label, told, emptied and focused when not found. True when found or empty.
bool ConfereTransportadorDevolucao(QLineEdit* edit, QLabel* rotulo);
// `aviso` tells the CFOP not found (none: the information box).
bool ConfereCfopDevolucao(QLineEdit* edit, QLabel* rotulo, void (*aviso)(const QString&) = nullptr);

// The carrier lookup of the return windows: the suppliers of type "T".
void BuscaTransportadorDevolucaoVenda(QLineEdit* destino, QLabel* rotulo);
// The CFOP lookup of the return windows: the operations of type 4.
void BuscaCfopDevolucaoVenda(QLineEdit* destino, QLabel* rotulo);

// The returns list read again after a save, standing on the saved return (0: where it opens); a
// list that cannot be read shows what it can, the return being saved.
void ReabreListaDevolucao(Query* lista, int numero);

// The "Tipo de Crédito" box on `pai`: "Desconta titulo do contas a receber" and its "Títulos"
// button, off and out of the focus chain.
QGroupBox* CriaCreditoDevolucaoVenda(QWidget* pai, QCheckBox*& desconta, QPushButton*& titulos);
// The editor's items grid at `geometria` over `itens`: read only, whole rows, several at once, the
// `colunas` under their `titulos` in navy (`modelo` gets the grid's model).
QTableView* CriaGradeDevolucaoVenda(QWidget* pai, MemTable* itens, const QRect& geometria, const QStringList& colunas,
                                    const QStringList& titulos, DataSetModel*& modelo);
// "Total a Descontar (R$)" at (x, y) and the total's label beside it, "0,00"; returns that label.
QLabel* CriaTotalDevolucaoVenda(QWidget* pai, int x, int y);

// "Títulos": the discount windows over the open return's receivables; a zero total is refused and
// the discount box untied.
void AbreTitulosDevolucaoVenda(QWidget* pai, const QLabel* total, QCheckBox* desconta);
// The return's date is not after the system's (told, the focus on it, when it is).
bool DataDevolucaoAceita(QDateEdit* data);
// The save's checks before its questions, each told (and the focus placed) when it refuses:
// "Desconta titulo" ticked with no receivable taken, the key field `chave` empty (`semChave`), no
// item, what leaving the fields refuses (`confere`), and the date. True when all pass.
bool DevolucaoProntaParaGravar(const QCheckBox* desconta, MemTable& itens, MemTable& titulos, QLineEdit* chave,
                               const QString& semChave, const std::function<bool()>& confere, QDateEdit* data);
// The save's questions: "Confirma a gravação ?" and, with discounts whose total is not the
// products', whether to save anyway. True to save.
bool ConfirmaGravacaoDevolucao(bool descontaTitulos, MemTable& itens, MemTable& titulos);
