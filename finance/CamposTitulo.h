#pragma once
// What the receivable and payable entry forms build their pages from and read their edits with.
#include "core/ParametrosLoja.h"
#include "finance/RegrasFinanceiras.h"

#include <QDate>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TCurencyEdit;

// The amount of a currency edit in cents, and back.
Centavos CentavosDoCampo(const TCurencyEdit* e);
double ValorDosCentavos(Centavos c);
// A date typed through the mask: empty when only the mask's blanks are there.
bool DataDigitadaVazia(const QLineEdit* e);
QDate DataDigitada(const QLineEdit* e);
// A caption at (x, y) and, below it, a currency edit or a date picker.
QLabel* RotuloDoTitulo(QWidget* pai, const QString& texto, int x, int y);
TCurencyEdit* MoedaDoTitulo(QWidget* pai, const QString& rotulo, const char* nome, int x, int y);
QDateEdit* DataPickerDoTitulo(QWidget* pai, const QString& rotulo, const char* nome, int x, int y);
// The lookup button right of a code edit, and the description label right of that button.
QPushButton* BotaoDoTitulo(QWidget* pai, const char* nome, const QWidget* edit);
QLabel* DescricaoDoTitulo(QWidget* pai, const char* nome, const QWidget* botao, int largura);
// The current store's parameters as the main window last read them (read now when it has none);
// the defaults without a session.
ParametrosLoja ParametrosDaLojaAtual();
