#pragma once
// What the forms that show a product's prices and taxes share (the sale-price-1 editor and the
// reference window): the tax code combo boxes and their choice by code, the exit of an amount
// edit, the margin price with its difference to price 1, and the help of the price tab.
#include "core/ConfereCodigos.h"

#include <QString>

#include <optional>

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The plain controls both forms lay out: an edit (`limite` > 0: its length; upper case on request),
// a description label of a minimum width, and the "..." lookup button beside a code edit.
QLineEdit* CriaEditPreco(QWidget* pai, const char* nome, int limite = 0, bool maiusculas = false);
QLabel* CriaRotuloPreco(QWidget* pai, const char* nome, int largura = 160);
QPushButton* CriaBotaoBuscaPreco(QWidget* pai, const char* nome);

// A combo box of the tax column's code list (ListaCodigosImpostoPreco), nothing chosen.
QComboBox* CriaComboImposto(QWidget* pai, const char* nome, const char* coluna);
// The item a stored code selects; a code outside the list leaves the combo box as it was.
void DefineComboImposto(QComboBox* combo, const QString& codigo);
// The stored code of the chosen item (empty for none): "00 " and "102" for ESPECIETRIB.
QString CodigoComboImposto(const QComboBox* combo);

enum class ValorVazio { Zero, Vazio };
// The exit of an amount edit: the text (thousands points removed) rewritten with `casas` decimals;
// an empty text becomes "0,00" or stays empty. A text that is not a number shows the number message,
// keeps its text and takes the focus back: false then.
bool FormataValorPreco(QLineEdit* edit, int casas, ValorVazio vazio = ValorVazio::Zero);

// The margin price of the cost, fixed-cost and margin texts into `total` (left as it was when one
// of them cannot give it).
void MostraPrecoMargem(const QLineEdit* custo, const QLabel* custoFixo, const QLineEdit* margem, QLabel* total);
// Price 1 minus the margin price into `diferenca`; the margin price itself when price 1 is empty.
void MostraDiferencaPreco1(const QLineEdit* custo, const QLabel* custoFixo, const QLineEdit* margem, const QLineEdit* preco1,
                           const QLabel* total, QLabel* diferenca);

// The help window of the price tab, titled "Tela de ajuda: " and the form's caption.
void MostraAjudaPrecos(QWidget* janela);

// The code checks both forms run alike. The fiscal printer's rate: an empty code clears the label
// and passes; a known one shows its percentage and " %"; an unknown one beeps, clears the label,
// tells "O código da aliquota não foi cadastrado." and answers false (the caller moves the focus).
bool ConfereAliquotaPdv(QLineEdit* aliquota, QLabel* rotulo, Database& db);
// The hidden chart-of-accounts edit, the one check of the price tab: the empty mask passes.
bool ConferePlanoPrecos(QLineEdit* plano, QLabel* rotulo, Database& db, const RecusaCodigo& recusa);
// The CFOP's check, beeping and telling "Operação não cadastrada."; none (the label cleared) for
// an empty code or the " 0.00000" of an old row.
std::optional<CodigoConferido> CfopConferido(QLineEdit* cfop, QLabel* rotulo);
