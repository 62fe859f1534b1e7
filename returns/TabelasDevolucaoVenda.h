#pragma once
// What the two sales-return editors (one note, several notes) share: their in-memory item and
// discount tables, the rows of those tables as the posting service takes them, the removal of the
// grid's selected items, and the carrier and CFOP of the header with their lookups and checks.
#include <QList>

#include "returns/DevolucaoVenda.h"

class MemTable;
class Query;
class QLabel;
class QLineEdit;
class QObject;
class QTableView;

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
bool ConfereCfopDevolucao(QLineEdit* edit, QLabel* rotulo);

// The carrier lookup of the return windows: the suppliers of type "T".
void BuscaTransportadorDevolucaoVenda(QLineEdit* destino, QLabel* rotulo);

// The returns list read again after a save, standing on the saved return (0: where it opens); a
// list that cannot be read shows what it can, the return being saved.
void ReabreListaDevolucao(Query* lista, int numero);
